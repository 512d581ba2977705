/*
 * Routes a component's calls through its GameObject to the world, which syncs enabled state and
 * runs routines. Most methods here accept a component without an object, but transform and world
 * dereference gameObject_ untested.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag is stored.
    if (gameObject_ && awoken_) world().SyncComponentState(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    // enabled_ is not tested, so a disabled component can start routines; 0 also means refused.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) return 0;
    return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (gameObject_) world().routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (gameObject_) world().routines().StopForComponent(*this);
}

}  // namespace engine
