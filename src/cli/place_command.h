#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::cli {

inline constexpr std::string_view kPlaceUsage = "place IN OUT";

// Writes the bytes of the file IN, unchanged, to OUT as the wizard saves a splash screen: a
// dlgsplash.bmp in a UIRES folder is kept as dlgsplash-original.bmp first, then OUT is written
// the safe way. The wizard runs it with administrator rights to save into a folder the user may
// not write. Returns the exit status; throws UsageError for unusable arguments and
// PlatformError when reading or writing fails, in which case OUT is left as it was.
int runPlace(std::span<const std::string> arguments);

} // namespace velmora::cli
