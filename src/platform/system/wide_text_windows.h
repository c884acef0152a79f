#pragma once

// The one place where the program's UTF-8 text meets Windows' UTF-16 (Windows builds only).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::windows {

// UTF-16 for a system call; nothing when the text is not valid UTF-8 (such a name cannot name
// any file, and guessing at it could name the wrong one).
[[nodiscard]] std::optional<std::wstring> toWide(std::string_view utf8);

// UTF-8 for the program; an unpaired surrogate, which UTF-8 cannot hold, becomes U+FFFD.
[[nodiscard]] std::string toUtf8(std::wstring_view utf16);

// The text of a system call that writes UTF-16 into a buffer of the size it is given and returns
// the length written, or the size it needs when the buffer is too small (GetFullPathNameW and
// its kind). Nothing when the call returns 0: its GetLastError() is then still the call's own.
[[nodiscard]] std::optional<std::wstring>
wideTextOf(const std::function<unsigned long(wchar_t* buffer, unsigned long size)>& call);

} // namespace velmora::windows
