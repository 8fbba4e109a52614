// The external correction commands: the flat external gain, the correction type and the three
// correction tables of the selected analysis's input (the table number is the suffix of the
// keyword EDIT), their settings and points, loaded from and stored to CSV files.
#pragma once

#include <memory>

#include "kestra/pelvane.h"

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Keyword index of EDIT in the ":INPut" headers and in the ":MMEMory" headers.
inline constexpr int kInputEditKeyword = 3;
inline constexpr int kMemoryEditKeyword = 4;

// Getters for the handler shapes; null (with the lookup's error) when missing.
std::shared_ptr<Shared::IBooleanParameter> ExternalGainEnabled(HeaderSrun& header, ParseStatusSrun& status);
std::shared_ptr<Shared::INumericParameter> ExternalGain(HeaderSrun& header, ParseStatusSrun& status);
std::shared_ptr<Shared::IEnumParameterBase> ExternalCorrectionType(HeaderSrun& header,
                                                                   ParseStatusSrun& status);
std::shared_ptr<Shared::IBooleanParameter> CorrectionTableEnabled(HeaderSrun& header,
                                                                  ParseStatusSrun& status);
std::shared_ptr<Shared::IStringParameter> CorrectionTableLabel(HeaderSrun& header, ParseStatusSrun& status);
std::shared_ptr<Shared::IEnumParameterBase> CorrectionTableInterpolation(HeaderSrun& header,
                                                                         ParseStatusSrun& status);

// The type DATA only when the application offers data corrections.
void setExtType(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void setExtEditLabel(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                     ParseStatusSrun& status);
void queryExtEditLabel(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                       ParseStatusSrun& status);
// The table's points: pairs of numbers, each pair one element.
void setExtEditArray(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                     ParseStatusSrun& status);
void loadExtEditArray(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                      ParseStatusSrun& status);
void saveExtEditArray(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                      ParseStatusSrun& status);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
