#include "platform/system/simulator_folder.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora {

// What the searching thread and the asking one share; the thread keeps it alive on its own,
// since it may outlive the search object that started it.
struct SimulatorFolderSearch::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::optional<SimulatorFolder> found;
};

SimulatorFolderSearch::SimulatorFolderSearch(Finder finder, std::chrono::milliseconds timeLimit)
    : shared_(std::make_shared<Shared>()), deadline_(std::chrono::steady_clock::now() + timeLimit) {
    std::thread([shared = shared_, finder = std::move(finder)] {
        std::optional<SimulatorFolder> found;
        try {
            found = finder();
        } catch (...) {
            // A search that fails has found nothing; the user still saves where they choose.
        }
        const std::lock_guard lock(shared->mutex);
        shared->found = std::move(found);
        shared->done = true;
        shared->ended.notify_all();
    }).detach();
}

std::optional<SimulatorFolder> SimulatorFolderSearch::result() const {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->ended.wait_until(lock, deadline_, [this] { return shared_->done; })) return std::nullopt;
    return shared_->found;
}

} // namespace velmora
