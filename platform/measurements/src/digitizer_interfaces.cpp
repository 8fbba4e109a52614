// Anchors the vtables and type information of the digitizer source interfaces in libFerrolt.
#include "measurements/digitizer_source.h"

namespace Orvanta::RF::Pelvane::DigitizerSource {

IAcquisitionParametersInternal::~IAcquisitionParametersInternal() = default;
IRFInputSourceSettingsInternal::~IRFInputSourceSettingsInternal() = default;
IDataSource::~IDataSource() = default;
IAcqSource::~IAcqSource() = default;
IRFInputDataSettings::~IRFInputDataSettings() = default;

}  // namespace Orvanta::RF::Pelvane::DigitizerSource
