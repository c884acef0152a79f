#pragma once

// The program's only door to files. Names are UTF-8 inside the program; each operating system's
// side of this seam converts them where it must (to UTF-16 on Windows). Every failure throws
// PlatformError with the message the user sees.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// What a name refers to, links followed.
enum class PathKind {
    Missing,      // nothing of that name (or a link to nothing)
    RegularFile,
    Directory,
    Other,        // a device, a FIFO, a socket
    Inaccessible, // something is there, but its folder may not be searched
};

[[nodiscard]] PathKind pathKind(const std::string& name);

// The content of a regular file (a link to one counts), at most maxBytes of it: a longer file is
// read up to maxBytes and the rest is left unread, so no file can cost more than the caller
// allows. Opening never blocks: a FIFO, a device or a folder is refused like a file that cannot
// be opened.
// Throws "Cannot open file <fileName>" (the name exactly as passed) when the file cannot be
// opened or is not a regular file, and "Stream read error" when reading fails part-way.
[[nodiscard]] std::vector<std::uint8_t> readFileUpTo(const std::string& fileName, std::uint64_t maxBytes);

// Makes fileName hold exactly bytes, treating the user's file with care:
// - the old content stays whole until the new content is completely on disk: the bytes go to a
//   temporary file in the same folder first (with a short name that fits wherever the target's
//   name fits), which is flushed before it takes the old file's place;
// - a symbolic link is followed: the file it points to is written and the link stays a link;
// - an existing file keeps its identity: its permission bits, owner and group where the process
//   may set them, and every hard link to it;
// - an existing file that the user may not write is refused, and nothing changes;
// - when the folder refuses a new file but the existing file may be written, the file is
//   rewritten in place (a full disk is still found before the old content is touched where the
//   folder allows a temporary file at all);
// - a device or FIFO is written directly, in place, and never replaced by a file;
// - on any failure the old file is byte for byte as it was and no temporary file remains.
// Throws "Cannot create file <fileName>" when the file cannot be created, replaced or opened for
// writing (a folder of that name, a read-only file, a missing folder), and "Stream write error"
// when writing fails part-way (a full disk, a file-size limit).
void writeFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes);

// Creates the folder that holds fileName, with every missing folder above it. Throws
// "Cannot create file <folder>" when a folder cannot be made (a file in its place, no access).
void createFolderOf(const std::string& fileName);

// The name of the device that swallows what is written and reads as empty ("/dev/null", "NUL").
[[nodiscard]] std::string nullDeviceName();

// folder + the operating system's own separator + name, so messages show the paths a user of
// that system would type.
[[nodiscard]] std::string joinPath(const std::string& folder, const std::string& name);

} // namespace velmora
