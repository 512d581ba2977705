// Runs the routines of all components. Internal to the engine's frame loop.
#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class GameObject;

class RoutineScheduler {
  public:
    ~RoutineScheduler();
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopForComponent(const Component& owner);
    void StopForObject(const GameObject& object);
    // Stops every routine whose component is gone or waiting to be destroyed: one pass,
    // before a batch of destroys.
    void StopForDestroyPending();
    void StopAll();
    // Resumes routines whose wait is over; `endOfFrame` selects the end-of-frame waits.
    void Resume(bool endOfFrame);
    size_t ActiveCount() const;

  private:
    struct Entry {
        RoutineId id = 0;
        ObjectId owner;
        const GameObject* object = nullptr;  // compared only, never dereferenced
        Routine::Handle root;
        Routine::Handle leaf;
        bool stopped = false;
    };
    bool Advance(size_t index);  // runs until the next unfinished wait; false when finished
    static bool Ready(const WaitState& w, bool endOfFrame);
    void Sweep();

    std::vector<Entry> entries_;
    std::vector<Routine::Handle> dead_;  // Sweep's scratch
    RoutineId nextId_ = 0;
    int running_ = 0;
};

}  // namespace engine
