// The mass memory commands: IQ acquisition data, setups, measurement settings, screen pictures,
// results and the selected trace, stored, loaded and exported through the application's file
// operations. The file name is passed on as the controller sent it; the application makes the
// full path and opens the file.
#pragma once

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Which file command a header is (the wrappers pass it).
enum class FileCommand {
  LoadIQ,
  LoadSetup,
  LoadTrace,
  SaveIQ,
  ExportIQCsv,
  ExportIQMat,
  ExportSettings,
  ExportPicture,
  ExportResults,
  SaveSetup,
  SaveTrace,
};

void fileCommand(HandlerContext& c, FileCommand command);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
