// The external correction commands: the flat external gain, the correction type and the three
// correction tables of the selected analysis's input (the table number is the suffix of the
// keyword EDIT), their settings and points, loaded from and stored to CSV files.
#pragma once

#include <memory>

#include "kestra/pelvane.h"

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Keyword index of EDIT in the ":INPut" headers and in the ":MMEMory" headers.
inline constexpr int kInputEditKeyword = 3;
inline constexpr int kMemoryEditKeyword = 4;

// Getters for the handler shapes; null (with the lookup's error) when missing.
std::shared_ptr<Shared::IBooleanParameter> ExternalGainEnabled(HandlerContext& c);
std::shared_ptr<Shared::INumericParameter> ExternalGain(HandlerContext& c);
std::shared_ptr<Shared::IEnumParameterBase> ExternalCorrectionType(HandlerContext& c);
std::shared_ptr<Shared::IBooleanParameter> CorrectionTableEnabled(HandlerContext& c);
std::shared_ptr<Shared::IStringParameter> CorrectionTableLabel(HandlerContext& c);
std::shared_ptr<Shared::IEnumParameterBase> CorrectionTableInterpolation(HandlerContext& c);

// The type DATA only when the application offers data corrections.
void setExtType(HandlerContext& c);
void setExtEditLabel(HandlerContext& c);
void queryExtEditLabel(HandlerContext& c);
// The table's points: pairs of numbers, each pair one element.
void setExtEditArray(HandlerContext& c);
void loadExtEditArray(HandlerContext& c);
void saveExtEditArray(HandlerContext& c);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
