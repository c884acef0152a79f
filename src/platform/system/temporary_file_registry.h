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

template <typename Char> class TemporaryFileRegistry {
public:
    static constexpr std::size_t kSlots = 64;

    // Around making a temporary file and listing it, so that an interruption never ends the
    // program between the two: it waits for every making under way to be listed. False, making
    // nothing, once an interruption has begun: the caller waits for the end instead.
    [[nodiscard]] bool startMaking() {
        making_.fetch_add(1);
        if (!interrupted()) return true;
        making_.fetch_sub(1);
        return false;
    }
    void doneMaking() { making_.fetch_sub(1); }

    // Lists the name, between startMaking and doneMaking, and returns its slot. With every slot
    // taken (more writes at once than the table holds) it waits for one to come free.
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

    // For the interruption: marks the program as ending, waits for the makings under way (calling
    // pause, at most a thousand times, should one hang in the file system), then hands every listed
    // name to removeFile. Both must be safe in a signal handler.
    template <typename RemoveFile, typename Pause> void removeAll(RemoveFile removeFile, Pause pause) {
        interrupted_.store(true);
        for (int wait = 0; wait < 1000 && making_.load() != 0; ++wait) pause();
        for (const std::atomic<const Char*>& entry : names_)
            if (const Char* name = entry.load()) removeFile(name);
    }

private:
    std::array<std::atomic<const Char*>, kSlots> names_{};
    std::atomic<bool> interrupted_{false};
    std::atomic<int> making_{0};
};

// The one table of each program; each system's side lists its names in its own character type.
// Filled at compile time, so a signal handler never meets it half made.
template <typename Char> inline constinit TemporaryFileRegistry<Char> temporaryFiles{};

} // namespace velmora::system_seam
