#pragma once

// For tests of the Windows side only: a stand-in for ReplaceFileW, so that tests can make it fail
// in the ways Wine never does (ERROR_UNABLE_TO_MOVE_REPLACEMENT and _2, which leave the old file
// gone or renamed). Nothing else calls it.

namespace velmora::windows {

// Takes the replaced and the replacement file's names, does whatever the test needs and returns
// the Windows error code (0 for success).
using ReplaceFileStandIn = unsigned long (*)(const wchar_t* replaced, const wchar_t* replacement);

// From now on saves call standIn where they would call ReplaceFileW; nullptr restores the call.
void replaceFileForTesting(ReplaceFileStandIn standIn);

} // namespace velmora::windows
