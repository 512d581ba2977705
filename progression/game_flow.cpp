/*
 * Remembers which component serves the GameFlow requests and gives out its interface only while
 * that component's handle is still live, so callers get null after the controller is destroyed.
 */
#include "progression/game_flow.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"

namespace gameplay {
namespace {

struct Binding {
    engine::Handle<engine::Component> owner;
    GameFlow* flow = nullptr;  // valid while `owner` lives
};

}  // namespace

GameFlow* GameFlow::Current() {
    const Binding* b = engine::PerRun<Binding>::Find();
    return b && b->owner ? b->flow : nullptr;
}

GameFlow* GameFlow::For(const char* request) {
    GameFlow* flow = Current();
    if (!flow) engine::log::Warning(std::string("[flow] ") + request + ": no game controller");
    return flow;
}

void GameFlow::Bind(engine::Component& owner, GameFlow& flow) {
    engine::PerRun<Binding>::Get() = {&owner, &flow};
}

void GameFlow::Unbind(const engine::Component& owner) {
    Binding* b = engine::PerRun<Binding>::Find();
    // The ids are compared so that a late Unbind by an old owner cannot clear a newer binding.
    if (b && b->owner.id() == owner.id()) *b = {};
}

}  // namespace gameplay
