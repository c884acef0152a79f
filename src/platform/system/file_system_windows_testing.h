#pragma once

// For tests of the Windows side only: stand-ins for what Wine never does, so that tests can make
// saves fail in those ways. Nothing else calls them.

#include <string>

namespace velmora::windows {

// Takes the replaced and the replacement file's names, does whatever the test needs and returns
// the Windows error code (0 for success).
using ReplaceFileStandIn = unsigned long (*)(const wchar_t* replaced, const wchar_t* replacement);

// From now on saves call standIn where they would call ReplaceFileW; nullptr restores the call.
void replaceFileForTesting(ReplaceFileStandIn standIn);

// While refuse is true, saves fail as in a folder under Program Files for a user without
// administrator rights (Wine gives every user every right): no new file can be made, no
// existing one opened for writing, ERROR_ACCESS_DENIED. Files are still read.
void refuseWritesForTesting(bool refuse);

// From now on a save with administrator rights runs program in place of the velmora-cli.exe
// beside the running program (a test program has none beside it); "" restores that.
void elevatedProgramForTesting(const std::wstring& program);

} // namespace velmora::windows
