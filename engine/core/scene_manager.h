// Scenes are registered by build index and name with a builder that creates the scene's
// objects. Loads are single-scene and deferred to the end of the frame: every object not
// kept across loads is destroyed, the builder runs (Awake/OnEnable of the new objects),
// then sceneLoaded is raised; Start runs at the next frame.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class World;

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

using SceneBuilder = std::function<void(World&)>;

class SceneManager {
  public:
    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool IsRegistered(int buildIndex) const;

    // Asks for a load at the end of the frame; false (with a warning) for an unknown scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    bool loadPending() const { return pending_.has_value(); }

    int activeSceneIndex() const { return active_.buildIndex; }
    const std::string& activeSceneName() const { return active_.name; }
    const SceneInfo& activeScene() const { return active_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    Event<const SceneInfo&> sceneLoaded;

    // Engine: performs a pending load now. Returns true if a scene was loaded.
    bool ProcessPending(World& world);

  private:
    struct Entry {
        SceneInfo info;
        SceneBuilder builder;
    };
    const Entry* FindEntry(int buildIndex) const;
    std::vector<Entry> scenes_;
    std::optional<int> pending_;
    SceneInfo active_;
};

}  // namespace engine
