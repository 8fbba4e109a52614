/*
 * Holds one event or bus message record, and a parse status built on it, and maps event codes to
 * texts. kind_ decides whether code_ is an event code or the type of a bus message, and the
 * getters check for the kind they serve. An event's primary text is looked up from the code on
 * each call, its ternary text is copied into the record, and its secondary text may be just a
 * borrowed pointer until copySecondary() or copySecondaryFrom() copies it. The parse status
 * setters fill the record first and then mark the error soft or hard.
 */
#include "srun/eeinfo.h"

#include "srun/driver.h"

#include <cstring>

namespace {

struct EventRow {
  ErrorCodeSrun code;
  const char* text;
};

// The system's vocabulary of event texts, searched from the first row; the first match wins.
constexpr EventRow eventTable[] = {
    {0, "No events to report - queue empty"},
    {1, "No events to report - new events pending *ESR?"},
    {2270, "Alias error"},
    {2271, "Alias syntax error"},
    {2273, "Illegal alias label"},
    {2276, "Alias expansion error"},
    {2277, "Alias redefinition not allowed"},
    {2278, "Alias header not found"},
    {100, "Command error"},
    {101, "Invalid character"},
    {102, "Syntax error"},
    {103, "Invalid separator"},
    {104, "Data type error"},
    {105, "GET not allowed"},
    {108, "Parameter not allowed"},
    {109, "Missing parameter"},
    {110, "Command header error"},
    {111, "Header separator error"},
    {112, "Program mnemonic too long"},
    {113, "Undefined header"},
    {114, "Header suffix out of range"},
    {120, "Numeric data error"},
    {121, "Invalid character in numeric"},
    {123, "Exponent too large"},
    {124, "Too many digits"},
    {128, "Numeric data not allowed"},
    {130, "Suffix error"},
    {131, "Invalid suffix"},
    {134, "Suffix too long"},
    {138, "Suffix not allowed"},
    {140, "Character data error"},
    {141, "Invalid character data"},
    {144, "Character data too long"},
    {148, "Character data not allowed"},
    {150, "String data error"},
    {151, "Invalid string data"},
    {158, "String data not allowed"},
    {160, "Block data error"},
    {161, "Invalid block data"},
    {168, "Block data not allowed"},
    {170, "Command expression error"},
    {171, "Invalid expression"},
    {178, "Expression data not allowed"},
    {180, "Macro error"},
    {181, "Invalid outside macro definition"},
    {183, "Invalid inside macro definition"},
    {184, "Macro parameter error"},
    {200, "Execution error"},
    {201, "Invalid while in local"},
    {202, "Settings lost due to RTL"},
    {210, "Trigger error"},
    {211, "Trigger ignored"},
    {212, "Arm ignored"},
    {213, "Init ignored"},
    {214, "Trigger deadlock"},
    {215, "Arm deadlock"},
    {219, "Trigger delay not available"},
    {220, "Parameter error"},
    {221, "Settings conflict"},
    {222, "Data out of range"},
    {223, "Too much data"},
    {224, "Illegal parameter value"},
    {225, "Out of memory"},
    {226, "Lists not same length"},
    {230, "Data corrupt or stale"},
    {231, "Data questionable"},
    {240, "Hardware error"},
    {241, "Hardware missing"},
    {244, "Invalid Printer Selected"},
    {245, "Hardcopy/Export operation timed out"},
    {250, "Mass storage error"},
    {251, "Missing mass storage"},
    {252, "Missing media"},
    {253, "Corrupt media"},
    {254, "Media full"},
    {255, "Directory full"},
    {256, "File name not found"},
    {257, "File name error"},
    {258, "Media protected"},
    {259, "File system error"},
    {260, "Execution expression error"},
    {261, "Math error in expression"},
    {270, "Execution macro error"},
    {271, "Macro syntax error"},
    {272, "Macro execution error"},
    {273, "Illegal macro label"},
    {274, "Execution macro parameter error"},
    {275, "Macro definition too long"},
    {276, "Macro recursion error"},
    {277, "Macro redefinition not allowed"},
    {278, "Macro header not found"},
    {280, "Program error"},
    {281, "Cannot create program"},
    {282, "Illegal program name"},
    {283, "Illegal variable name"},
    {284, "Program currently running"},
    {285, "Program syntax error"},
    {286, "Program runtime error"},
    {300, "Device-specific error"},
    {310, "System error"},
    {311, "Memory error"},
    {312, "PUD memory lost"},
    {313, "Calibration memory lost"},
    {314, "Save/recall memory lost"},
    {315, "Configuration memory lost"},
    {330, "Self test failed"},
    {350, "Queue overflow"},
    {400, "Query event"},
    {410, "Query INTERRUPTED"},
    {420, "Query UNTERMINATED"},
    {430, "Query DEADLOCKED"},
    {440, "Query UNTERMINATED after indefinite response"},
    {401, "Power on"},
    {402, "Operation complete"},
    {403, "User request"},
    {404, "Power fail"},
    {405, "Request control"},
    {468, "Knob/Keypad value changed"},
    {469, "App button pressed"},
    {470, "Pennick minimized"},
    {471, "Pennick restored"},
    {472, "Application variable changed"},
    {485, "Ch1 probe button pressed"},
    {486, "Ch2 probe button pressed"},
    {487, "Ch3 probe button pressed"},
    {488, "Ch4 probe button pressed"},
    {489, "Aux probe button pressed"},
    {532, "Curve data too long, Curve truncated"},
    {533, "Curve error, Preamble values are inconsistant"},
    {535, "Curve error, Reference data sources not allowed in streaming or next-waveform mode"},
    {536, "Curve error, Acquistion mode must be set to Run for streaming or next-waveform mode"},
    {537, "Curve error, Cannot stream or next-waveform math waveforms while in roll mode"},
    {540, "Measurement warning"},
    {541, "Measurement warning, Low signal amplitude"},
    {542, "Measurement warning, Unstable histogram"},
    {543, "Measurement warning, Low resolution"},
    {544, "Measurement warning, Uncertain edge"},
    {545, "Measurement warning, Invalid in minmax"},
    {546, "Measurement warning, Need 3 edges"},
    {547, "Measurement warning, Clipping positive/negative"},
    {548, "Measurement warning, Clipping positive"},
    {549, "Measurement warning, Clipping negative"},
    {590, "Diagnostic warning, running GPIB diagnostic over GPIB may affect talk/listen program"},
    {600, "Internal warning"},
    {630, "Internal warning, 50 W overload"},
    {2200, "Measurement error, Measurement system error"},
    {2201, "Measurement error, Zero period"},
    {2202, "Measurement error, No period found"},
    {2203, "Measurement error, No period, second waveform"},
    {2204, "Measurement error, Low signal amplitude"},
    {2205, "Measurement error, Low amplitude, second waveform"},
    {2206, "Measurement error, Invalid gate"},
    {2207, "Measurement error, Measurement overflow"},
    {2208, "Measurement error, Waveform does not cross Mid Ref"},
    {2209, "Measurement error, No second Mid Ref crossing"},
    {2210, "Measurement error, No Mid Ref crossing, second waveform"},
    {2211, "Measurement error, No backwards Mid Ref crossing"},
    {2212, "Measurement error, No negative crossing"},
    {2213, "Measurement error, No positive crossing"},
    {2214, "Measurement error, No crossing"},
    {2215, "Measurement error, No crossing, second waveform"},
    {2216, "Measurement error, No crossing, target waveform"},
    {2217, "Measurement error, Constant waveform"},
    {2218, "Measurement error, Unused"},
    {2219, "Measurement error, No valid edge - No arm sample"},
    {2220, "Measurement error, No valid edge - No arm cross"},
    {2221, "Measurement error, No valid edge - No trigger cross"},
    {2222, "Measurement error, No valid edge - No second cross"},
    {2223, "Measurement error, Waveform mismatch"},
    {2225, "Measurement error, No waveform to measure"},
    {2226, "Measurement error, Null Waveform"},
    {2227, "Measurement error, Positive and Negative Clipping"},
    {2228, "Measurement error, Positive Clipping"},
    {2229, "Measurement error, Negative Clipping"},
    {2230, "Measurement error, High Ref < Low Ref"},
    {2231, "Measurement error, No statistics available"},
    {2233, "Requested waveform is temporarily unavailable"},
    {2321, "Histogram warning, histogram turned off because Zoom or Quillmark was enabled"},
    {2322, "Histogram warning, turning histogram on turned other features off"},
    {2330, "Quillmark time stamp query requested too many time stamps"},
    {2350, "When Quillmark is active, the reference waveform source must be displayed"},
    {2351, "Acquire Modes (Avg|Env) incompatible with Quillmark"},
    {2352, "Acquire Modes (Avg|Env) incompatible with Quillmark. Set to Sample"},
    {2360, "Zephyrin warning, Zephyrin turned Off"},
    {2370, "Zoom warning, Zoom turned Off"},
    {2371, "Zoom error, Zoom has circular definition"},
    {2372, "Zoom error, Source zoom is not active"},
    {2241, "Waveform requested is invalid"},
    {2243, "The measurement cannot be turned on because the source for the measurement is incompatible"},
    {2244, "Source waveform is not active"},
    {2248, "This reference waveform cannot be activated"},
    {2249, "Reference deletion error, the reference waveform is in use for math"},
    {2257, "Reference warning, saving a previewed waveform results in an empty reference"},
    {2258, "Reference warning, saving a Zephyrin waveform may result in an empty reference"},
    {2250, "Reference error, the reference waveform file is invalid"},
    {2251, "Reference error, the waveform preamble does not match actual"},
    {2252, "Reference error, the source waveform is not valid"},
    {2253, "Reference error, too many points received"},
    {2254, "Reference error, too few points received"},
    {2255, "Reference error, destination reference is used by a math source"},
    {2256,
     "Reference error, cannot reposition or rescale a reference waveform that was saved in Zephyrin mode"},
    {2259, "File too big"},
    {2261, "Calibration error, wait for the warmup interval to expire before invoking SPC"},
    {551, "Zephyrin mode is active - deactivate to use math"},
    {2400, "Not enough memory available"},
    {2401, "This channel cannot be activated"},
    {2402, "Math/Meas/Histo have circular definition"},
    {2403, "Cannot enter XYZ mode because Channel 4 is active (in use)"},
    {2404, "XY waveform error, cannot activate channel while in XY mode"},
    {2405, "XYZ waveform error, cannot activate channel while in XYZ mode"},
    {2410, "Empty math string"},
    {2411, "Syntax error in math string"},
    {2412, "Semantic error in math string"},
    {2413, "Math expression is too complex"},
    {2414, "Spectral Function Syntax Error, can operate only on single Channel or Math source"},
    {2415, "Spectral Function Semantic Error, cannot operate on static (Reference) sources"},
    {191, "Unable to open or parse arbitrary filter file"},
    {2420, "Histogram cannot be performed on this type of wfm"},
    {2425, "Mask counting cannot be performed on this type of wfm"},
    {2430, "Glennor cannot be built on this type of wfm"},
    {2470, "Trigger error, cannot enter Random holdoff unless type is set to Edge"},
    {2471, "Trigger error, cannot enter Random holdoff unless source is set to Channel 1-4"},
    {2472, "Trigger error; cannot enter Random holdoff unless A->B Sequence is set to A Only."},
    {2473, "Trigger T cannot be turned on when in XY display format mode"},
    {2474, "Trigger slope not available, coerced to Rise"},
    {2500, "Setup error, file does not look like a setup file"},
    {2501, "Setup warning, could not recall all values from external setup"},
    {2600, "Mask testing complete"},
    {2601, "Mask testing failed"},
    {2610, "Standard Mask Autoset failed, not allowed for Math or Ref Waveforms"},
    {2611, "Standard Mask Autoset failed, source of selected mask type not found"},
    {2612, "Turn off Optical Filtering to allow this to work"},
    {2613, "Optical Filtering not allowed"},
    {2614, "Autoset is not allowed during Edit User Mask"},
    {2615, "Mask setup error, file does not look like a setup file"},
    {2620, "Mask error, too few points received"},
    {2296,
     "To guarantee accuracy the vertical amplifiers must use the same coupling and the same model probes"},
    {2297,
     "CH1 and AUX cannot be selected as the A trigger event and the B trigger event respectively or vice "
     "versa"},
    {2298,
     "CAL: failed to read NVram, will use uncalibrated factory defaults. The scope must be calibrated at the "
     "factory."},
    {2299,
     "Failed to read SPC Calibration file, will use uncalibrated factory defaults until SPC has been "
     "performed."},
    {2309, "Video Trigger does not allow selection of default trigger holdoff."},
    {2310, "CAL: invalid command."},
    {2312, "Deskew not applied when Zephyrin is on."},
    {2313, "Probe error, wait for the warmup interval to expire before doing probe calibration."},
    {2319, "Deskew is re-enabled."},
    {2318, "Consider system bandwidth when testing at this bit rate."},
    {2705, "Limit Test Failure:  Cannot compare a reference to itself."},
    {2702, "Template creation error: Source waveform not compatible."},
    {2701, "Limit Test Failure:  Incompatible record lengths."},
    {2700, "Limit Test Error: Reference and source channel have different horizontal settings."},
    {2703, "Template creation error:  Target reference is being used in an active limit test."},
    {2704, "Limit Test Error:  Referance is not a valid template."},
    {2706, "Limit Test Error: Disk Full."},
    {2707, "Limit testing failed"},
    {2708, "Select a source and template to compare before turning on the limit test."},
    {2740, "No SMTP Server address has been entered."},
    {2741, "Sending E-mail..."},
    {2742, "Email on Trigger is disabled when Fast Acquisitions are enabled."},
    {2743, "Email error; must have measurements active before selecting this option"},
    {2750, "H-Bar cursors are not supported in xy mode"},
    {2751, "V-Bar cursors are not supported in xy mode"},
    {2752, "Cursor Error; the current source is invalid or inactive."},
    {2760, "Mark limit reached"},
    {2761, "No mark present"},
    {2762, "Search copy failed"},
    {2763, "Unable to recall the Marks"},
    {2764, "Reference error, the reference waveform file is unsupported"},
    {2765, "The Search cannot be turned on due to Zephyrin or Glennor mode"},
    {2767, "Inputs CH1-CH4 incompatible; set state clock source to CH4"},
    {2768, "Inputs incompatible; first set CH1-4 inputs to XXXX"},
    {2900, "External application error"},
};

constexpr ErrorCodeSrun firstExternalCode = 2900;
constexpr ErrorCodeSrun lastExternalCode = 2999;

// Copies at most limit characters of text into destination and terminates; the two may overlap.
int copyBounded(char* destination, const char* text, int limit) {
  // Ends as the number of characters kept, not counting the terminator. A null text leaves it at
  // 0, so destination becomes an empty string. For "ABCDE" and a limit of 3 it ends at 3, the
  // letters ABC go to indexes 0 to 2 and the terminator to index 3, so destination needs limit + 1
  // bytes.
  int length = 0;
  if (text != nullptr) {
    while (length < limit && text[length] != '\0') {
      ++length;
    }
    // memmove and not memcpy, because text may point into destination, as when a record is given
    // its own ternaryString() again. The terminator is written afterwards; writing it earlier
    // could overwrite a character of an overlapping text that has still to be moved.
    std::memmove(destination, text, static_cast<std::size_t>(length));
  }
  destination[length] = '\0';
  return length;
}

}  // namespace

EEInfoSrun::EEInfoSrun() {
  clear();
}

ErrorCodeSrun EEInfoSrun::errorCode() const {
  checkSrun(kind_ == EventInfoSrun);
  return code_;
}

// The text is looked up anew from code_, so it is not stored in the record and follows each
// setEvent(). The result is null when the code has no text, for example 99, so a caller has to be
// ready for that.
const char* EEInfoSrun::primaryString() const {
  checkSrun(kind_ == EventInfoSrun);
  return primaryStringSrun(code_);
}

const char* EEInfoSrun::secondaryString() const {
  checkSrun(kind_ == EventInfoSrun);
  // Goes by the flag and not by secondary_ alone. After a memberwise copy of a record with copied
  // text, secondary_ would still hold the address of the source's buffer, while secondaryBuffer_
  // is this record's own. The result is null when no text was given, but an empty string when an
  // empty text was copied.
  return secondaryCopied_ != 0 ? secondaryBuffer_ : secondary_;
}

const char* EEInfoSrun::ternaryString() const {
  checkSrun(kind_ == EventInfoSrun);
  // An empty ternary text reads as null, so a null and an empty argument to setEvent() cannot be
  // told apart later. The pointer leads into this record, and its characters change with the next
  // setEvent() or fillTernaryFromDriver().
  return ternaryLength_ > 0 ? ternaryBuffer_ : nullptr;
}

int EEInfoSrun::ternaryLength() const {
  checkSrun(kind_ == EventInfoSrun);
  return ternaryLength_;
}

int EEInfoSrun::busMessageType() const {
  checkSrun(kind_ == BusMessageInfoSrun);
  return code_;
}

// The two texts are treated differently. ternary is copied at once and cut at maxTextLength, so
// the caller may reuse its buffer after the call. secondary is kept as a bare pointer, so its
// characters must stay valid until copySecondary() has run or the record is no longer read.
void EEInfoSrun::setEvent(ErrorCodeSrun code, const char* secondary, const char* ternary) {
  kind_ = EventInfoSrun;
  code_ = code;
  secondary_ = secondary;
  // Without this reset, secondaryString() would go on returning the text copied for an earlier
  // event instead of the new pointer.
  secondaryCopied_ = 0;
  ternaryLength_ = copyBounded(ternaryBuffer_, ternary, maxTextLength);
}

void EEInfoSrun::setBusMessage(int elementType) {
  // The clearing comes before the two assignments and has to drop the secondary text of an earlier
  // event, since checkInvariants() accepts a secondary pointer or a set copied flag only on
  // events.
  clear();
  kind_ = BusMessageInfoSrun;
  code_ = elementType;
}

// Replaces just the ternary text; kind, code and secondary text stay as they were. The driver is
// given no size, so it must write at most maxTextLength characters and return their number, which
// then serves as the index of the terminator.
void EEInfoSrun::fillTernaryFromDriver(DriverSrun& driver) {
  ternaryLength_ = driver.lastCharacters(ternaryBuffer_);
  ternaryBuffer_[ternaryLength_] = '\0';
}

void EEInfoSrun::copySecondaryFrom(const char* text) {
  // The text may already be this record's own buffer, as when setError() is passed a copied
  // secondaryString(). Nothing has to move then, and only the pointer and the flag below are set.
  // Otherwise a text longer than maxTextLength is cut, and a null text empties the buffer.
  if (text != secondaryBuffer_) {
    copyBounded(secondaryBuffer_, text, maxTextLength);
  }
  // Null stays null rather than turning into an empty string: the buffer is emptied, but the flag
  // becomes 0 and secondaryString() returns null. An empty text that is not null sets the flag and
  // reads back as an empty string.
  secondary_ = text != nullptr ? secondaryBuffer_ : nullptr;
  secondaryCopied_ = text != nullptr ? 1 : 0;
}

void EEInfoSrun::copySecondary() {
  // Text already copied is left alone, so the call may be repeated. When secondary_ is null the
  // flag remains 0, and each further call comes to the same null result.
  if (secondaryCopied_ == 0) {
    copySecondaryFrom(secondary_);
  }
}

void EEInfoSrun::checkInvariants() const {
  checkSrun(kind_ == EmptyInfoSrun || kind_ == EventInfoSrun || kind_ == BusMessageInfoSrun);
  checkSrun(kind_ == EventInfoSrun || (secondary_ == nullptr && secondaryCopied_ == 0));
  checkSrun(ternaryLength_ >= 0 && ternaryLength_ <= maxTextLength);
}

ParseStatusSrun::ParseStatusSrun() : state_(SuccessStateSrun) {}

// text is copied at once, unlike in setSoftError(), so it may lie in a buffer of the caller that
// ends soon after the call. text2 becomes the ternary text, which setEvent() copies itself.
void ParseStatusSrun::setError(ErrorCodeSrun code, const char* text, const char* text2) {
  setEvent(code, text, text2);
  // Has to follow setEvent(), which points secondary_ at the caller's text and sets the copied
  // flag to 0; the other way round the copy would be forgotten.
  copySecondaryFrom(text);
  state_ = HardErrorStateSrun;
}

// Only the pointer to text is kept, so text must outlive the status or be copied through
// copySecondary(), as the event queue does when it stores a record. The null ternary argument
// empties whatever an earlier error left there.
void ParseStatusSrun::setSoftError(ErrorCodeSrun code, const char* text) {
  setEvent(code, text, nullptr);
  state_ = SoftErrorStateSrun;
}

// Turns a bus message into a hard error. Only the element's type is kept, so the cause is read
// through busMessageType() and not errorCode(). Elements of type NoMsgSrun or CharMsgSrun must not
// be passed in.
void ParseStatusSrun::setFromElement(const DriverMsgSrun& element) {
  checkSrun(element.type() != NoMsgSrun && element.type() != CharMsgSrun);
  setBusMessage(element.type());
  state_ = HardErrorStateSrun;
}

// Only the state changes: the code and texts of the soft error stay, and a secondary text that was
// borrowed stays borrowed. A status that is successful or already hard must not come here.
void ParseStatusSrun::makeHard() {
  checkSrun(state_ == SoftErrorStateSrun);
  state_ = HardErrorStateSrun;
}

// Returns null for a code that is neither in the external range nor in the table. 2950 has no row
// but gets the shared text from the range test; 2899 lies below the range, matches no row and
// gives null. The texts are string literals, so the caller never frees them.
const char* primaryStringSrun(ErrorCodeSrun code) {
  if (code >= firstExternalCode && code <= lastExternalCode) {
    return "External application error";
  }
  // The search is linear because the rows do not follow the order of the codes: 2270 stands before
  // 100, and 551 between 2261 and 2400. A binary search would miss rows.
  for (const EventRow& row : eventTable) {
    if (row.code == code) {
      return row.text;
    }
  }
  return nullptr;
}
