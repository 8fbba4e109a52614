// The basic command set's acquisition control: continuous and single acquisition, abort,
// hardware-settings refresh, and the reanalysis run commands. ":INITiate[:IMMediate]",
// ":INITiate:RESume" and the reanalysis run forms are overlapped commands: they end at once and
// the host's operation-complete state follows the acquisition.
#pragma once

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

void setInitCont(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                 ParseStatusSrun& status);
void qryInitCont(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                 HeaderSrun& header, ParseStatusSrun& status);
// `resume`: start with the analysis's Resume instead of Run.
void setInitImmediate(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                      ParseStatusSrun& status, bool resume);
void abortCmd(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
              ParseStatusSrun& status);
void setUpdateSettings(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                       ParseStatusSrun& status);
// `selection`: the application's ReanalysisSelection value.
void Reanalyze(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
               ParseStatusSrun& status, int selection);
void setReanalyzePause(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                       ParseStatusSrun& status);
void qryReanalyzePause(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                       HeaderSrun& header, ParseStatusSrun& status);
void ReanalyzeStop(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                   ParseStatusSrun& status);
void ReanalyzeDeleteData(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                         ParseStatusSrun& status);
