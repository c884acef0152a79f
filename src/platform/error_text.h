#pragma once

#include <string>
#include <string_view>

namespace velmora {

// An error message as the user is shown it: a full stop is added when the message's last
// character sorts after "." (so "Cannot open file a.bmp" gets one, "Stream read error." and
// "(.)" do not). An empty message stays empty.
[[nodiscard]] std::string withFullStop(std::string_view message);

} // namespace velmora
