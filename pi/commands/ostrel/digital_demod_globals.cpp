// The digital demodulation family's maps and lookups.
#include "digital_demod_globals.h"

namespace DigitalDemodAnalysis {

// Holds the tables between command mnemonics and the application's names, and finds the running
// measurements that the handlers work on. Most handlers reach GetGPDDAnalysis through a root such
// as gpdd(), while the sync word, preset and filter handlers call it directly. Some roots set an
// error text of their own after this lookup has failed, so the lookup must report before it
// returns. Nothing is cached here: each call asks CABase again, and a caller tests the returned
// pointer before using it.
const EnumMappings GPDemodGlobals::MapTimeUnits{{"SEConds", "Seconds"}, {"SYMBols", "Symbols"}};
// By SCPI convention the capitals are the short form, so MANual stands for MAN or MANUAL.
const EnumMappings GPDemodGlobals::MapMeasBWMode{
    {"AUTO", "Auto"}, {"MANual", "Manual"}, {"LSPan", "LinkToSpan"}};
const EnumMappings GPDemodGlobals::MapGPEVMNormalization{{"RSYMbol", "RMSSymbolMagnitude"},
                                                         {"MSYMbol", "MaxSymbolMagnitude"}};
// The right side has to keep the exact spelling of the application's member, even where only the
// case differs, as with IS95REF and IS95Ref. OFF selects the member None.
const EnumMappings GPDemodGlobals::MapGPFilterType{{"OFF", "None"},
                                                   {"RRCosine", "RootRaisedCosine"},
                                                   {"RCOSine", "RaisedCosine"},
                                                   {"GAUSsian", "Gaussian"},
                                                   {"RECTangular", "Rectangular"},
                                                   {"IS95TXEQ_MEA", "IS95TXEQ_MEA"},
                                                   {"IS95TX_MEA", "IS95TX_MEA"},
                                                   {"IS95REF", "IS95Ref"},
                                                   {"HSINe", "HalfSine"},
                                                   {"SOQPSK_MIL", "SOQPSK_MIL"},
                                                   {"SOQPSK_ARTM", "SOQPSK_ARTM"},
                                                   {"SBPSK_MIL", "SBPSK_MIL"},
                                                   {"C4FM_P25", "C4FM_P25"},
                                                   {"USER1", "User1"},
                                                   {"USER2", "User2"},
                                                   {"USER3", "User3"},
                                                   {"UOTHer", "UserOther"}};
// Several names differ between the sides, so a mnemonic cannot be passed on as it is: PSK8 becomes
// EightPSK and MSK becomes MSK_HP. PSK8 and D8PSK are separate entries.
const EnumMappings GPDemodGlobals::MapGPModulationType{{"QPSK", "QPSK"},
                                                       {"PSK8", "EightPSK"},
                                                       {"D8PSK", "D8PSK"},
                                                       {"PIOVER4DQPSK", "PIOverFourDQPSK"},
                                                       {"PIOVER2DBPSK", "PIOverTwoDBPSK"},
                                                       {"BPSK", "BPSK"},
                                                       {"SBPSK", "SBPSK"},
                                                       {"OQPSK", "OQPSK"},
                                                       {"SOQPSK", "SOQPSK"},
                                                       {"QAM16", "QAM16"},
                                                       {"QAM32", "QAM32"},
                                                       {"QAM64", "QAM64"},
                                                       {"QAM128", "QAM128"},
                                                       {"QAM256", "QAM256"},
                                                       {"MSK", "MSK_HP"},
                                                       {"DQPSK", "DQPSK"},
                                                       {"FSK2", "FSK2"},
                                                       {"FSK4", "FSK4"},
                                                       {"FSK8", "FSK8"},
                                                       {"FSK16", "FSK16"},
                                                       {"CPM", "CPM"},
                                                       {"C4FM", "C4FM"}};
const EnumMappings GPDemodGlobals::MapGPSymbolCoding{{"NONE", "None"}, {"DIFFerential", "Differential"}};
const EnumMappings GPDemodGlobals::MapPointsPerSymbol{
    {"ONE", "One"}, {"TWO", "Two"}, {"FOUR", "Four"}, {"EIGHt", "Eight"}};
// ON and OFF are members of an enumeration here, so they go through a map like the other settings.
const EnumMappings GPDemodGlobals::MapBurstDetect{{"ON", "On"}, {"OFF", "Off"}};
const EnumMappings GPDemodGlobals::MapGPSymbolReadout{{"BINary", "Binary"}, {"HEXadecimal", "Hex"}};
const EnumMappings GPDemodGlobals::MapGPFSKDecodingFormat{
    {"NRZ", "NRZ"}, {"MANChester", "Manchester"}, {"MILLer", "Miller"}};
// The two sides use different words: MIDDle is PulseCenter and EDGe is PulseEnd.
const EnumMappings GPDemodGlobals::MapGPSymbolPointLocationType{{"MIDDle", "PulseCenter"},
                                                                {"EDGe", "PulseEnd"}};
// The part before the bar is spelled like the identifiers used for lookups, such as
// "constellation", "eyeDiagram" and "symboltable". Renaming one means changing both places.
const EnumMappings GPDemodGlobals::MapMeasurements{
    {"CONSte", "constellation|0"}, {"PERRor", "phaseErrorVsTime|0"},  {"MERRor", "magnitudeErrorVsTime|0"},
    {"EVM", "evmVsTime|0"},        {"SIGNalqual", "signalquality|0"}, {"STABle", "symboltable|0"},
    {"EDIagram", "eyeDiagram|0"},  {"TDIagram", "trellisDiagram|0"},  {"DIQVtime", "gpddIqVsTime|0"},
    {"FDVTime", "freqDevVsTime|0"}};

// Walks the measurements in the order CABase gives them and stops at the first of the demodulation
// kind. With a measurement of another kind first and an EVM measurement second, the first cast
// gives null and the second supplies the parameters.
std::shared_ptr<IGPDigitalDemodParameters> GPDemodGlobals::GetGPDDAnalysis(ParseStatusSrun& status) {
  const auto measurements = CABase::CA.GetMeasurements(status);
  // A null list skips the loop and ends in the same error as an empty one.
  if (measurements) {
    for (const auto& measurement : *measurements) {
      if (const auto demodulation = std::dynamic_pointer_cast<IGPDigitalDemodMeasurementBase>(measurement))
        return demodulation->SharedParameters();
    }
  }
  // Reached when there is no list, or when it holds no measurement of the demodulation kind. It is
  // set after the CABase call, so this text is the last error on the status.
  status.setError(200, "DDEM measurement not running");
  return nullptr;
}

std::shared_ptr<ISymbolTableMeasurement> GPDemodGlobals::GetSTABLEMeasurement(ParseStatusSrun& status) {
  const auto measurement = CABase::CA.GetMeasurement(status, "symboltable");
  // The cast gives null both for a null measurement and for one of another kind, so a single
  // Required call covers the two cases with one text.
  return Required(std::dynamic_pointer_cast<ISymbolTableMeasurement>(measurement), status,
                  "Unable to get measurement");
}

}  // namespace DigitalDemodAnalysis
