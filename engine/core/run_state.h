// The state of one run of the app: values made on first use inside the live engine and
// destroyed with it (after the world, before the platform subsystems), so a relaunch, the
// next test or the next simulated run starts from scratch. Reach a value through
// engine::PerRun<T> (engine/core/per_run.h); the engine owns the holder.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class RunState {
  public:
    RunState() = default;
    ~RunState() { Clear(); }
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // This run's T, made (value-initialised) on first use.
    template <class T>
    T& Get() {
        const size_t index = IndexOf<T>();
        if (index >= slots_.size()) slots_.resize(index + 1);
        if (!slots_[index]) {
            slots_[index] = std::make_unique<Box<T>>();
            order_.push_back(index);
        }
        return static_cast<Box<T>*>(slots_[index].get())->value;
    }
    // This run's T if it was made; null otherwise.
    template <class T>
    T* Find() const {
        const size_t index = IndexOf<T>();
        if (index >= slots_.size() || !slots_[index]) return nullptr;
        return &static_cast<Box<T>*>(slots_[index].get())->value;
    }
    // Destroys every value, the last made first.
    void Clear();

  private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Box final : Slot {
        T value{};
    };
    // A small number per type, handed out once per process (the numbering is not state
    // of a run: it only picks the slot).
    static size_t NextIndex();
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<size_t> order_;  // creation order
};

}  // namespace engine
