/*
 * Keeps a table of scene builders and switches scenes in two steps. A load request is checked
 * against the table and only remembered; ProcessPending later destroys the old scene's objects,
 * makes the new scene active, runs its builder and tells the listeners. The active scene is
 * therefore already set while the builder runs.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& e : scenes_)
        if (e.info.buildIndex == buildIndex) {
            e.info.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    scenes_.push_back({{buildIndex, std::move(name)}, std::move(builder)});
}

bool SceneManager::IsRegistered(int buildIndex) const {
    return FindEntry(buildIndex) != nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    for (auto& e : scenes_)
        if (e.info.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!FindEntry(buildIndex)) {
        log::Warning("[engine] no scene with build index " + std::to_string(buildIndex) +
                     "; register it before loading");
        return false;
    }
    // A second request before the load replaces the first, so the last one wins.
    pending_ = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    for (auto& e : scenes_)
        if (e.info.name == name) return LoadScene(e.info.buildIndex);
    log::Warning("[engine] no scene named '" + std::string(name) + "'");
    return false;
}

bool SceneManager::ProcessPending(World& world) {
    if (!pending_) return false;
    const Entry* entry = FindEntry(*pending_);
    // Cleared before the builder runs, so a load requested by the builder or a listener stays
    // pending for the next call.
    pending_.reset();
    if (!entry) return false;
    world.DestroySceneObjects();
    active_ = entry->info;
    world.SetCurrentScene(active_.buildIndex);
    SceneInfo info = active_;
    if (entry->builder) entry->builder(world);
    sceneLoaded.Raise(info);
    return true;
}

}  // namespace engine
