#pragma once

#include <cstdint>
#include <vector>

namespace velmora::testing {

// A zlib stream of a few megabytes that inflates to the prefix followed by `mebibytes` MiB of
// zeros: the same fully flushed block of 1 MiB of zeros, which refers to nothing before it,
// repeated, then the end and the stream's checksum. For the PNG cost tests (a picture's rows, an
// iCCP profile); it needs zlib, which the tests link on Linux only.
[[nodiscard]] std::vector<std::uint8_t> inflationBomb(const std::vector<std::uint8_t>& prefix, int mebibytes);

} // namespace velmora::testing
