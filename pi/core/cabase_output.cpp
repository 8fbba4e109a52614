// Response output: each helper builds one response object, hands it to the handler's response
// list (which then owns it) and reports whether the list took it.
#include <cstring>
#include <limits>
#include <new>

#include "solvane/cabase.h"
#include "srun/arbasciidto.h"
#include "srun/blockdto.h"
#include "srun/booldto.h"
#include "srun/dtolist.h"
#include "srun/enumdto.h"
#include "srun/nrfarraydto.h"
#include "srun/numericdto.h"
#include "srun/stringdto.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

constexpr const char* kInvalidEnumerationValue = "Invalid enumeration value";
constexpr const char* kParameterNotAvailable = "Parameter not available";

// Appends the new object, owned by the list from then on; a refused object is destroyed again.
bool Append(DTO* response, ParseStatusSrun& status, DTOListSrun* out) {
  response->makeDynamic();
  out->add(response, status);
  // The status left by add decides who owns the object: the list on success, nobody otherwise, so
  // it is deleted here. In both cases a caller must not use or delete the pointer once Append has
  // returned.
  if (status.isSuccess()) return true;
  response->deleteSelf(1);
  return false;
}

// Returns false so that a caller can set the error and return in one expression, as the parameter
// helpers do when their pointer is null.
bool ParameterMissing(ParseStatusSrun& status) {
  status.setError(200, kParameterNotAvailable);
  return false;
}

}  // namespace

bool CABase::OutputDouble(double value, ParseStatusSrun& status, DTOListSrun* out) {
  auto* number = new NrfDTO(0.0, EngineeringOutputSrun);
  number->setValue(value);
  return Append(number, status, out);
}

bool CABase::OutputInteger(int value, ParseStatusSrun& status, DTOListSrun* out) {
  return Append(new NrfDTO(value, IntegerOutputSrun), status, out);
}

bool CABase::OutputScalarResult(const Shared::IScalarResult& result, ParseStatusSrun& status,
                                DTOListSrun* out) {
  auto* number = new NrfDTO(0.0, EngineeringOutputSrun);
  // A status of 0 does not become an error: the reply still carries one number, the InvalidValue
  // marker, so the client gets a response of the same form either way.
  if (result.Status() != 0) {
    number->setValue(result.Value());
  } else {
    number->setValue(Shared::WaveformValue::InvalidValue);
  }
  return Append(number, status, out);
}

bool CABase::OutputBool(bool value, ParseStatusSrun& status, DTOListSrun* out) {
  return Append(new BoolDTO(value ? 1 : 0), status, out);
}

bool CABase::OutputString(const std::optional<std::string>& text, ParseStatusSrun& status, DTOListSrun* out) {
  // Absent text is answered as an empty string, not as an error. The conditional yields a
  // temporary copy of the string, and the reference keeps that copy alive until the function
  // returns.
  const std::string& value = text ? *text : std::string();
  // The response object takes its length as int, so a longer text is refused before the cast could
  // overflow.
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    status.setError(200, "Text too long");
    return false;
  }
  return Append(new StringBufDTO(value.c_str(), static_cast<int>(value.size()), 1, 1), status, out);
}

// The length is counted up to the terminating zero, so text must not be null and nothing after an
// embedded zero is sent.
bool CABase::OutputArbitraryAscii(ParseStatusSrun& status, DTOListSrun* out, const char* text) {
  return Append(new ArbAsciiDTO(text, static_cast<int>(std::strlen(text))), status, out);
}

bool CABase::OutputFloatArray(const float* values, int count, ParseStatusSrun& status, DTOListSrun* out) {
  auto* array = new NrfArrayDTO(count, EngineeringOutputSrun);
  // An empty array skips the copy, so values is not read when count is 0. With four-byte floats a
  // count of 3 copies 12 bytes.
  if (count > 0) std::memcpy(array->data(), values, sizeof(float) * static_cast<std::size_t>(count));
  return Append(array, status, out);
}

bool CABase::OutputBlock(const void* data, int byteCount, ParseStatusSrun& status, DTOListSrun* out) {
  auto* block = new BlockDTO(static_cast<const char*>(data), byteCount, 1, 1);
  block->setFormat(DefiniteBlockSrun);
  if (!Append(block, status, out)) return false;
  status.setSuccess();
  return true;
}

bool CABase::OutputEnumDto(const char* mnemonic, ParseStatusSrun& status, DTOListSrun* out) {
  auto* response = new EnumDTO(mnemonic);
  response->setValue(mnemonic, status);
  // An object that refuses its mnemonic was never offered to the list and must be deleted here.
  // After a failed Append it is already gone, so the other branch must not delete it again.
  if (!status.isSuccess()) {
    response->deleteSelf(1);
  } else if (Append(response, status, out)) {
    status.setSuccess();
    return true;
  }
  // Both failures end here, and this text replaces the error that setValue or Append left.
  status.setError(200, kInvalidEnumerationValue);
  return false;
}

bool CABase::OutputEnum(std::string_view valueName, const EnumMappings& map, ParseStatusSrun& status,
                        DTOListSrun* out) {
  // Goes through the map backwards, from the application's value name to the mnemonic. An unknown
  // name is reported with that name as the detail, and no response object is built.
  const auto mnemonic = map.Map.GetKey(valueName, true);
  if (!mnemonic) {
    status.setError(200, "No mnemonic for the application value", std::string(valueName).c_str());
    return false;
  }
  return OutputEnumDto(mnemonic->c_str(), status, out);
}

bool CABase::OutputNumericParameter(const std::shared_ptr<Shared::INumericSetting>& setting,
                                    ParseStatusSrun& status, DTOListSrun* out) {
  return setting ? OutputDouble(setting->Value(), status, out) : ParameterMissing(status);
}

bool CABase::OutputNumericParameterAuto(const std::shared_ptr<Shared::INumericParameter>& parameter,
                                        ParseStatusSrun& status, DTOListSrun* out) {
  return parameter ? OutputBool(parameter->Auto(), status, out) : ParameterMissing(status);
}

bool CABase::OutputBooleanParameter(const std::shared_ptr<Shared::IBooleanParameter>& parameter,
                                    ParseStatusSrun& status, DTOListSrun* out) {
  return parameter ? OutputBool(parameter->Value(), status, out) : ParameterMissing(status);
}

bool CABase::OutputStringParameter(const std::shared_ptr<Shared::IStringParameter>& parameter,
                                   ParseStatusSrun& status, DTOListSrun* out) {
  return parameter ? OutputString(parameter->Value(), status, out) : ParameterMissing(status);
}

bool CABase::OutputEnumParameter(const std::shared_ptr<Shared::IEnumParameterBase>& parameter,
                                 const EnumMappings& map, ParseStatusSrun& status, DTOListSrun* out) {
  return parameter ? OutputEnum(parameter->ValueString(), map, status, out) : ParameterMissing(status);
}

bool CABase::OutputWaveformResult(const Shared::IWaveformResult& result, int property,
                                  ParseStatusSrun& status, DTOListSrun* out) {
  const auto waveform = result.GetValue();
  if (!waveform) return ParameterMissing(status);
  return OutputWaveform(*waveform, status, out, property);
}

bool CABase::OutputWaveform(const Shared::IWaveform& waveform, ParseStatusSrun& status, DTOListSrun* out,
                            int property) {
  const bool withX = (property & Shared::X) != 0;
  const bool withMaximum = (property & Shared::YMaximum) != 0;
  const bool withMinimum = (property & Shared::YMinimum) != 0;
  // Each selected field adds one float per point. With X and YMaximum selected, 1001 points give
  // 2002 floats, or 8008 bytes.
  const std::size_t fields = (withX ? 1 : 0) + (withMaximum ? 1 : 0) + (withMinimum ? 1 : 0);
  const std::size_t points = waveform.Count();
  // Dividing the limit avoids the overflow a multiplication could cause. With four-byte floats and
  // three fields, 2147483647 / 4 / 3 allows 178956970 points. Testing fields first prevents a
  // division by zero.
  if (fields != 0 &&
      points > static_cast<std::size_t>(std::numeric_limits<int>::max()) / sizeof(float) / fields) {
    status.setError(200, "Waveform too large for one block");
    return false;
  }
  std::vector<float> values;
  values.reserve(points * fields);
  // The fields of one point stay together, in the order x, maximum, minimum. With no field
  // selected the loop does not run and an empty block is sent.
  for (std::size_t k = 0; k < points && fields != 0; ++k) {
    const Shared::WaveformPoint point = waveform.Point(k);
    if (withX) values.push_back(static_cast<float>(point.x));
    if (withMaximum) values.push_back(point.yMaximum);
    if (withMinimum) values.push_back(point.yMinimum);
  }
  return OutputBlock(values.data(), static_cast<int>(values.size() * sizeof(float)), status, out);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
