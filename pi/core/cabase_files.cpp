// File operations through the application: full file names, trace save and load, and the saving,
// restoring and exporting of set-ups and data on the client's thread.
#include <filesystem>

#include "app_globals.h"
#include "kestra/dossel.h"
#include "kestra/measurement_view.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

// SaveTrace and LoadTrace share both constants, so a load builds the file name under the same save
// action and restores the same subset as the save. Change them for both directions together.
constexpr int kTraceSaveAction = 3;
constexpr Shared::SaveSubset kTraceSubset = 32;

// The extension of `path` without its leading dots ("" when it has none).
std::string ExtensionOf(const std::string& path) {
  // Only the last extension counts: "run.tar.gz" gives "gz". A bare trailing dot, as in "run.",
  // yields "." from the library and therefore an empty string here, and a name such as ".profile"
  // has no extension by the library's rules.
  const std::string extension = std::filesystem::path(path).extension().string();
  const auto start = extension.find_first_not_of('.');
  return start == std::string::npos ? std::string() : extension.substr(start);
}

// Runs a file operation; its exception's message is the failure text.
template <class F>
std::optional<std::string> Attempt(F&& operation) {
  // An empty optional means success. A caught exception always yields an engaged optional, even
  // when its message is empty, so callers must test the optional and not the text. Because both
  // handlers return, nothing thrown by the operation travels further.
  try {
    operation();
    return std::nullopt;
  } catch (const std::exception& exception) {
    return std::string(exception.what());
  } catch (...) {
    return std::string("Unknown exception");
  }
}

// The caller's message goes in as the main text and the exception's message as the detail. Without
// a failure the status is overwritten with success, so call this last.
void Report(const std::optional<std::string>& failure, const std::string& message, ParseStatusSrun& status) {
  if (failure) {
    status.setError(200, message.c_str(), failure->c_str());
  } else {
    status.setSuccess();
  }
}

}  // namespace

// The two ways of failing differ in the result: nullopt means that no application was found, while
// an empty string means that name generation threw and HandleException was given the status.
std::optional<std::string> CABase::GetFileName(const std::string& fileName, ParseStatusSrun& status,
                                               const std::string& extension) {
  const auto system = GetSystem(status);
  if (!system) return std::nullopt;
  try {
    return system->FileNames().GenerateSaveFilename(std::nullopt, std::nullopt, fileName, extension);
  } catch (const std::exception& exception) {
    HandleException(status, exception);
    return std::string();
  }
}

// Works like the overload above, but ties the name to a measurement and a save action. With
// defaultExtension set, an empty extension is passed on; otherwise the file name's own is used, so
// "run1.csv" passes "csv".
std::optional<std::string> CABase::GetFileName(const std::string& measurementId, const std::string& fileName,
                                               ParseStatusSrun& status, int saveAction,
                                               bool defaultExtension) {
  const auto system = GetSystem(status);
  if (!system) return std::nullopt;
  try {
    auto& names = system->FileNames();
    // This changes the shared file name object and must come before the name is generated; the
    // setting is not put back afterwards.
    names.SetDefaultSaveAction(saveAction);
    const std::string extension = defaultExtension ? std::string() : ExtensionOf(fileName);
    return names.GenerateSaveFilename(std::nullopt, measurementId, fileName, extension);
  } catch (const std::exception& exception) {
    HandleException(status, exception);
    return std::string();
  }
}

// A trace save or load that the application refuses, or whose window cannot be made primary,
// reports the failure instead of success.
void CABase::SaveTrace(const std::string& windowName, const std::string& fileName,
                       Shared::ITraceParameters& trace, ParseStatusSrun& status) {
  // The window has to be selected first, since the steps below act on it; a refusal ends the save
  // with the status as the helper left it.
  if (!SelectMeasWindowHelper(windowName, status)) return;
  if (const auto active = trace.Active()) active->SetValue(true);
  const auto name = GetFileName(Shared::MeasurementViewParser::MeasurementIdentifier(windowName), fileName,
                                status, kTraceSaveAction);
  if (!name) return;
  const auto system = GetSystem();
  // Attempt runs inside ClientInvoke, so an exception is caught on the thread that raised it and
  // comes back as a value. The lambdas capture locals by reference, which holds because the result
  // is awaited here.
  const auto failure =
      ClientInvoke([&] { return Attempt([&] { system->Save(*name, kTraceSubset, std::nullopt); }); });
  // Only a failure is written; otherwise the status left by the earlier steps stands.
  if (failure) Report(failure, "Unable to save trace", status);
}

void CABase::LoadTrace(const std::string& windowName, const std::string& fileName,
                       Shared::ITraceParameters& trace, ParseStatusSrun& status) {
  if (!SelectMeasWindowHelper(windowName, status)) return;
  const auto name = GetFileName(Shared::MeasurementViewParser::MeasurementIdentifier(windowName), fileName,
                                status, kTraceSaveAction);
  if (!name) return;
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be examined also gives
  // false, so it is answered with error 256 just like a missing file.
  if (!std::filesystem::exists(*name, error)) {
    status.setError(256, "");
    return;
  }
  // The trace is switched on only once the file is known to exist, so a missing file leaves its
  // active state as it was.
  if (const auto active = trace.Active()) active->SetValue(true);
  const auto system = GetSystem();
  const auto failure =
      ClientInvoke([&] { return Attempt([&] { system->Restore(*name, kTraceSubset, std::nullopt); }); });
  Report(failure, "Unable to load trace", status);
}

// The file name is used as given, without GetFileName; callers that want a generated name must
// build it first. The message is used only when the operation throws.
void CABase::Save(const std::string& fileName, Shared::SaveSubset subset, ParseStatusSrun& status,
                  const std::string& message) {
  const auto system = GetSystem(status);
  if (!system) return;
  Report(ClientInvoke([&] { return Attempt([&] { system->Save(fileName, subset, std::nullopt); }); }),
         message, status);
}

void CABase::Restore(const std::string& fileName, Shared::SaveSubset subset, ParseStatusSrun& status,
                     const std::string& message) {
  const auto system = GetSystem(status);
  if (!system) return;
  Report(ClientInvoke([&] { return Attempt([&] { system->Restore(fileName, subset, std::nullopt); }); }),
         message, status);
}

void CABase::SaveData(const std::string& fileName, bool flag, Shared::DataFormat format,
                      ParseStatusSrun& status, const std::string& message) {
  const auto system = GetSystem(status);
  if (!system) return;
  Report(ClientInvoke([&] {
           return Attempt([&] { system->SaveData(fileName, flag, format, std::nullopt, std::nullopt); });
         }),
         message, status);
}

void CABase::RestoreData(const std::string& fileName, bool flag, Shared::DataFormat format,
                         ParseStatusSrun& status, const std::string& message) {
  const auto system = GetSystem(status);
  if (!system) return;
  Report(ClientInvoke([&] {
           return Attempt(
               [&] { system->RestoreData(fileName, flag, false, format, std::nullopt, std::nullopt); });
         }),
         message, status);
}

void CABase::Export(const std::string& fileName, Shared::SaveSubset subset, Shared::ExportFormat format,
                    ParseStatusSrun& status, const std::string& message) {
  const auto system = GetSystem(status);
  if (!system) return;
  // The selected analysis is read before the call is handed over, so the export keeps the
  // identifier chosen at this moment. With no analysis selected, the identifier is passed as
  // nullopt.
  const auto analysis = GetSelectedAnalysis();
  const std::optional<Shared::Identifier> id = analysis ? std::optional(analysis->ID()) : std::nullopt;
  Report(ClientInvoke([&] { return Attempt([&] { system->Export(fileName, subset, format, id); }); }),
         message, status);
}

// A path without an extension is accepted too, so "setup" gives true. The extension is compared
// without its leading dot and without any change of case.
bool AppGlobals::RecallDosselExtensionIsQIF(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  return extension.empty() || extension == Orvanta::Data::TarvexDossel::FileExtension;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
