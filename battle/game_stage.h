// GameStage: builds the battle's stage when the battle scene starts, either the fixed
// tutorial stage or a generated one whose type, ground width, platforms, material, traps and
// wind follow the league the battle is played at, and answers where fighters start and
// respawn. One per battle scene (GameStage::Instance()); a second copy destroys itself.
//
// Build (once, at the first frame or the first start-position request):
//   tutorial   its ground's four start points, in order; nothing else
//   generated  type by league -> ground width (type 4: no ground) -> platforms and their
//              behaviours -> ground start points -> first four start points shuffled ->
//              one random material -> ground traps -> wind (leagues 5-10, half the time)
//
// Every draw comes from the random stream handed to Create/SetRandom (the battle's), which
// must outlive the stage. A league outside 1-10 plays at the nearest valid one, with a
// warning. The stage also tells its pieces whether the fight has started and who fights
// (StageBattle), from the live GamePlay.
#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "stage/stage_battle.h"
#include "stage/stage_scene_data.h"

namespace gameplay {

class Player;
class StageGround;
class StageLighting;

class GameStage final : public engine::Component, public StageBattle {
  public:
    enum class TrapKind { None, Fire, ElectricPlatform, LaserGun };
    struct PlacedTrap {
        TrapKind kind = TrapKind::None;
        bool onGround = false;
        engine::Handle<engine::GameObject> object;
    };

    static GameStage* Instance() { return instance_.Get(); }

    // Scene data -----------------------------------------------------------------------
    std::array<float, 3> _groundScale = stage_scene::kGroundScale;  // widths of types 1-3
    engine::Handle<engine::Transform> _platforms;  // the generated stage's platform slots
    engine::Handle<engine::GameObject> _tutorial;
    engine::Handle<engine::GameObject> _generate;
    std::vector<engine::MaterialPtr> _materials;
    engine::ObjectTemplate _fireTrap, _electPlat, _laserGun, _envWind;
    int _testStageType = -1;  // 1-4 forces that type

    // Builds the stage's scene objects under a new "GameStage" object at the origin, with
    // `look`'s materials and lighting (one light and sky picked now). While a stage lives
    // it is returned instead, with a warning. Transient reference.
    static GameStage& Create(engine::World& world, engine::random::Stream& random,
                             const stage_scene::Look& look);
    // The stream every stage draw comes from; must outlive the stage.
    void SetRandom(engine::random::Stream& random) { random_ = &random; }

    // Queries (build the stage first when it is not built yet) ------------------------
    glm::vec3 GetPlayerStartPosition(int i);
    // One of the first four start points, lifted 10 units and moved up to 1 unit sideways.
    glm::vec3 GetRandomRespawnPosition();
    float groundSize() const;  // the ground's width; 0 without an active ground
    StageGround* ground() const;
    const std::vector<glm::vec3>& startPoints() const { return _startPoints; }
    bool ready() const { return _ready; }
    int stageType() const { return _stageType; }
    int league() const { return league_; }  // the league the stage was built for
    const std::vector<PlacedTrap>& placedTraps() const { return placedTraps_; }
    engine::GameObject* wind() const { return wind_.Get(); }

    void InitStage();

    // Tables ---------------------------------------------------------------------------
    // Stage type 1-4 for `league` (leagues outside 2-10 give 1).
    static int StageTypeByLeague(int league, engine::random::Stream& random);
    // Trap for one attempt: on the ground or a platform, `side` with x = 0 for top/bottom.
    static TrapKind GetTrap(int league, bool onGround, const glm::vec3& side,
                            engine::random::Stream& random);
    // Platform count range [min, max) of a stage type.
    static std::array<int, 2> PlatformCountRange(int stageType);
    // `league` moved into 1-10, with a warning when it was outside.
    static int ClampLeague(int league);

    // StageBattle: the live battle's answers; without a battle (a sandbox) the fight counts
    // as started and the fighters are the active ones in the world.
    bool IsFightStarted() const override;
    int FighterCount() const override;
    Player* GetFighter(int i) const override;
    Player* GetRandomFighter() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::random::Stream& random();
    void InitStageGen();
    void SetPlatforms(int count);
    void AddStartPointsFromGround();
    void ShuffleStartPoints();
    void SetRandomMaterial();
    void PlaceTraps();
    void PlaceTrap(engine::Transform& place, const glm::vec3& upDir, const glm::vec3& offset);
    void RefreshRoster() const;

    static inline engine::Handle<GameStage> instance_;
    engine::Handle<StageGround> _ground;
    std::vector<glm::vec3> _startPoints;
    bool _ready = false;
    int _stageType = 0;
    int league_ = 1;
    engine::random::Stream* random_ = nullptr;
    engine::random::Stream fallbackRandom_{12345u};
    std::vector<PlacedTrap> placedTraps_;
    engine::Handle<engine::GameObject> wind_;
    mutable std::vector<engine::Handle<Player>> roster_;
    mutable int64_t rosterFrame_ = -1;
    mutable size_t rosterComponents_ = 0;
};

}  // namespace gameplay
