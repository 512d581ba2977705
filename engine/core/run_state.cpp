#include "engine/core/run_state.h"

#include <atomic>

namespace engine {

size_t RunState::NextIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

void RunState::Clear() {
    // A value's destructor may reach another value of the run; never a destroyed one.
    while (!order_.empty()) {
        const size_t index = order_.back();
        std::unique_ptr<Slot> doomed = std::move(slots_[index]);
        order_.pop_back();
        doomed.reset();
    }
    slots_.clear();
}

}  // namespace engine
