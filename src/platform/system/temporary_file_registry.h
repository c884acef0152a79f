#pragma once

// The names of the temporary files that writes in progress hold, where an interruption can find
// them and remove them. The interruption runs in a signal handler (on Windows, in the console's
// control thread), which may take no lock and allocate nothing, so the names sit in a fixed table
// of atomic pointers; each name belongs to the write that listed it and stays valid until that
// write takes it off the table. Used only inside the system seam.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

namespace velmora::system_seam {

// Once an interruption has begun removing files, a thread that lists or unlists a name waits here
// for the program to end instead of going on: its name may be in use by the interruption, and
// whatever the thread would do next is about to be ended anyway.
[[noreturn]] inline void waitForTheEnd() {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

template <typename Char>
class TemporaryFileRegistry {
public:
    static constexpr std::size_t kSlots = 64;

    // Lists the name and returns its slot. With every slot taken (more writes at once than the
    // table holds) it waits for one to come free. The caller checks interrupted() right after:
    // an interruption that had already looked at the table will not remove this file.
    std::size_t add(const Char* name) {
        for (;;) {
            for (std::size_t slot = 0; slot < kSlots; ++slot) {
                const Char* expected = nullptr;
                if (names_[slot].compare_exchange_strong(expected, name)) return slot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Takes the name off the table; the caller may free it afterwards.
    void remove(std::size_t slot) {
        names_[slot].store(nullptr);
        if (interrupted()) waitForTheEnd();
    }

    // Sequentially consistent with add and remove: either the interruption sees a listed name, or
    // the thread that listed it sees the interruption.
    [[nodiscard]] bool interrupted() const { return interrupted_.load(); }

    // For the interruption: marks the program as ending, then hands every listed name to
    // removeFile (which must be safe in a signal handler).
    template <typename RemoveFile>
    void removeAll(RemoveFile removeFile) {
        interrupted_.store(true);
        for (const std::atomic<const Char*>& entry : names_)
            if (const Char* name = entry.load()) removeFile(name);
    }

private:
    std::array<std::atomic<const Char*>, kSlots> names_{};
    std::atomic<bool> interrupted_{false};
};

// The one table of each program; each system's side lists its names in its own character type.
// Filled at compile time, so a signal handler never meets it half made.
template <typename Char>
inline constinit TemporaryFileRegistry<Char> temporaryFiles{};

} // namespace velmora::system_seam
