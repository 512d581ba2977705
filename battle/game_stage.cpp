/*
 * Builds the battle's stage and keeps what fighters need from it afterwards. Create lays out a
 * tutorial and a generated stage under one inactive root, then wakes it; InitStage, run from Start
 * or an earlier start-position request, switches one off and prepares the other. The generated
 * path draws type, platforms, start points, material, traps and wind from one random stream, so
 * moving a step changes what later ones draw. The position queries read the start points collected
 * on the way. The last section answers fight questions from the live GamePlay or, without one,
 * from a searched roster.
 */
#include "battle/game_stage.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>

#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "fighter/player.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "stage/stage_ground.h"
#include "stage/stage_layers.h"
#include "stage/stage_lighting.h"
#include "stage/stage_platform.h"
#include "stage/stage_trap_electric_platform.h"
#include "stage/stage_trap_fire.h"
#include "stage/stage_trap_laser_gun.h"

namespace gameplay {
namespace {

constexpr int kMinLeague = 1;
constexpr int kMaxLeague = 10;
constexpr int kRespawnCandidates = 4;  // respawns use the first four start points
constexpr float kStartHeight = 1.5f;   // ground start points above the ground's centre
constexpr float kPlatformStartLift = 0.25f;
constexpr float kRespawnDrop = 10.f;   // respawning fighters fall in from this high
constexpr float kTrapEdgeInset = 2.f;  // side traps on the ground's top stay this far in
constexpr const char* kElectricName = "electric_platform";

// Cumulative shares of stage types 1, 2, 3 (the rest is type 4), by league 1-10.
constexpr std::array<std::array<int, 3>, 10> kStageTypeShares = {{
    {100, 0, 0},
    {60, 40, 0},
    {50, 25, 25},
    {40, 25, 25},
    {30, 30, 30},
    {30, 30, 30},
    {30, 30, 30},
    {30, 30, 30},
    {0, 45, 45},
    {0, 45, 45},
}};

// The rotation that turns +y into `up` in the x/y plane (a trap on the left side points
// left, one under a platform hangs upside down).
glm::quat UpRotation(const glm::vec3& up) {
    // Negating x gives a counter-clockwise angle about z: for left, (-1, 0), atan2(1, 0) is 90
    // degrees, which carries +y to -x. Down gives a half turn and up gives none.
    return glm::angleAxis(std::atan2(-up.x, up.y), glm::vec3(0.f, 0.f, 1.f));
}

}  // namespace

// Creation --------------------------------------------------------------------------------

GameStage& GameStage::Create(engine::World& w, engine::random::Stream& random,
                             const stage_scene::Look& look) {
    using namespace stage_scene;
    if (GameStage* live = Instance()) {
        // Building a second one would also relight the scene before it removed itself.
        engine::log::Warning("[stage] a second GameStage was asked for: the live one stays");
        return *live;
    }
    engine::GameObject& root = w.CreateObject("GameStage");
    root.SetActive(false);  // wakes once its scene data is in place
    auto& stage = root.AddComponent<GameStage>();
    // The templates and the lighting below take the same stream as the build, so reordering these
    // calls can change the stage that a given seed produces.
    stage.SetRandom(random);
    stage._materials = look.materials;
    stage._fireTrap = FireTrapTemplate();
    stage._electPlat = ElectricPlatformTemplate();
    stage._laserGun = LaserGunTemplate(random);
    stage._envWind = WindTemplate(random);

    // The fixed tutorial stage, in its own plain material.
    engine::GameObject& tutorial = w.CreateObject("Tutorial", &root.transform());
    StageGround& tutorialGround = StageGround::Create(
        w, &tutorial.transform(), {kTutorialGroundWidth, kGroundSize.y, kGroundSize.z});
    tutorialGround.transform().SetLocalPosition({0.f, kGroundY, 0.f});
    engine::GameObject& tutorialPlatforms = w.CreateObject("Platforms", &tutorial.transform());
    int n = 0;
    for (const PlatformSlot& slot : TutorialPlatforms()) {
        StagePlatform& p =
            StagePlatform::Create(w, &tutorialPlatforms.transform(),
                                  "platform_" + std::to_string(n++), slot.position, slot.size);
        if (!look.materials.empty()) p.SetMaterial(look.materials.front());
    }
    if (!look.materials.empty()) tutorialGround.SetMaterial(look.materials.front());
    // Both stages are left active here; InitStage later turns off the one that is not played.
    stage._tutorial = &tutorial;

    // The generated stage: a ground resized per type and the platform slots.
    engine::GameObject& generate = w.CreateObject("Generate", &root.transform());
    StageGround& ground = StageGround::Create(w, &generate.transform(), kGroundSize);
    ground.transform().SetLocalPosition({0.f, kGroundY, 0.f});
    engine::GameObject& platforms = w.CreateObject("Platforms", &generate.transform());
    n = 0;
    for (const PlatformSlot& slot : GeneratedSlots())
        StagePlatform::Create(w, &platforms.transform(), "platform_" + std::to_string(n++),
                              slot.position, slot.size);
    stage._generate = &generate;
    // Points at the generated slots for now; InitStage replaces it with the tutorial's own
    // Platforms node in a tutorial battle.
    stage._platforms = &platforms.transform();

    CreateLighting(w, &root.transform(), look.lighting).Apply(random);
    root.SetActive(true);
    return stage;
}

// A second copy returns before it touches the shared handle, so Instance() goes on naming the
// first one.
void GameStage::Awake() {
    if (GameStage* live = Instance(); live && live != this) {
        engine::log::Warning("[stage] a second GameStage removes itself");
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void GameStage::Start() {
    if (!_ready) InitStage();
}

// The check matters for a second copy: its destruction must leave the live stage's handle in
// place.
void GameStage::OnDestroy() {
    if (Instance() == this) instance_.Reset();
}

// Settles on a stream at the first draw and keeps it. The fallback has a fixed seed, so it starts
// from the same sequence each time; a later SetRandom still replaces it.
engine::random::Stream& GameStage::random() {
    if (!random_) {
        engine::log::Warning("[stage] no random stream given: the stage uses its own");
        random_ = &fallbackRandom_;
    }
    return *random_;
}

// Tables ----------------------------------------------------------------------------------

int GameStage::ClampLeague(int league) {
    // League 0 becomes 1 and 14 becomes 10; a league already in range passes without a warning.
    const int clamped = std::clamp(league, kMinLeague, kMaxLeague);
    if (clamped != league)
        engine::log::Warning("[stage] league " + std::to_string(league) +
                             " is outside 1-10: the stage plays at league " +
                             std::to_string(clamped));
    return clamped;
}

// Compares one draw, scaled to run from 1 up to 100, with the running sum of the league's shares.
// League 4 has {40, 25, 25}: a draw of 30 gives type 1, 60 type 2, 85 type 3 and 95 type 4.
int GameStage::StageTypeByLeague(int league, engine::random::Stream& random) {
    engine::log::Info("Stage leauge " + std::to_string(league));
    if (league < 2 || league > kMaxLeague) return 1;
    // Starting at 1 rather than 0 keeps a share of 0 from matching: in leagues 9 and 10 no draw is
    // at or below t[0], so type 1 cannot come up.
    const float x = random.Value() * 99.f + 1.f;
    const std::array<int, 3>& t = kStageTypeShares[league - 1];
    if (x <= t[0]) return 1;
    if (x <= t[0] + t[1]) return 2;
    if (x <= t[0] + t[1] + t[2]) return 3;
    return 4;
}

// The upper bound is exclusive, so type 1 gets 0 to 4 platforms. Type 4 gets at least 5: its
// ground is switched off, which leaves platforms as its only source of start points.
std::array<int, 2> GameStage::PlatformCountRange(int stageType) {
    switch (stageType) {
        case 2:
            return {0, 6};
        case 3:
            return {2, 8};
        case 4:
            return {5, 8};
        default:
            return {0, 5};
    }
}

// Chooses by league, then by surface. It draws only for platforms in league 8, and in leagues 9
// and 10 for platforms and the ground's top; the other cases are fixed. Electric traps come up for
// platforms alone.
GameStage::TrapKind GameStage::GetTrap(int league, bool onGround, const glm::vec3& side,
                                       engine::random::Stream& random) {
    // The exact comparison works because the build passes unit axes: x is 0 for up and down, and 1
    // or -1 for the sides.
    const bool topOrBottom = side.x == 0.f;
    switch (league) {
        case 2:
        case 5:
            return TrapKind::Fire;
        case 3:
        case 6:
            return onGround ? TrapKind::None : TrapKind::ElectricPlatform;
        case 4:
        case 7:
            // Rejects only the ground's sides; the ground's top and both faces of a platform take
            // a laser gun.
            return onGround && !topOrBottom ? TrapKind::None : TrapKind::LaserGun;
        case 8:
            if (onGround) return TrapKind::Fire;
            return random.Value() < 0.5f ? TrapKind::Fire : TrapKind::ElectricPlatform;
        case 9:
        case 10:
            if (onGround) {
                if (!topOrBottom) return TrapKind::Fire;
                return random.Value() < 0.5f ? TrapKind::LaserGun : TrapKind::Fire;
            }
            switch (random.Range(0, 3)) {
                case 0:
                    return TrapKind::Fire;
                case 1:
                    return TrapKind::ElectricPlatform;
                default:
                    return TrapKind::LaserGun;
            }
        default:
            return TrapKind::None;
    }
}

// Build -----------------------------------------------------------------------------------

void GameStage::InitStage() {
    if (_ready) return;
    // Set before the work, and left set when a scene object turns out to be missing: the build is
    // tried once, and later position requests use whatever start points there are.
    _ready = true;
    // The live battle's own set-up, when there is one, is what this stage is built for.
    const GamePlay* battle = GamePlay::Instance();
    league_ = ClampLeague(battle ? battle->setup().league : GamePlayManager::play_league());
    if (battle ? battle->setup().isTutorial : GamePlayManager::isTutorial) {
        if (engine::GameObject* g = _generate.Get()) g->SetActive(false);
        engine::GameObject* tutorial = _tutorial.Get();
        if (!tutorial) {
            engine::log::Warning("[stage] no tutorial stage in the scene");
            return;
        }
        tutorial->SetActive(true);
        _ground = tutorial->GetComponentInChildren<StageGround>();
        _platforms = tutorial->transform().Find("Platforms");
        // These points stay unshuffled, so fighter 0 starts just left of the centre and fighter 1
        // just right of it.
        AddStartPointsFromGround();
        return;
    }
    if (engine::GameObject* t = _tutorial.Get()) t->SetActive(false);
    InitStageGen();
}

void GameStage::InitStageGen() {
    engine::GameObject* generate = _generate.Get();
    if (!generate) {
        engine::log::Warning("[stage] no generated stage in the scene");
        return;
    }
    generate->SetActive(true);
    _ground = generate->GetComponentInChildren<StageGround>(true);
    // A forced type above 4 is treated as 4. Forcing also skips the type draw, which shifts the
    // draws that follow.
    _stageType =
        _testStageType >= 1 ? std::min(_testStageType, 4) : StageTypeByLeague(league_, random());
    if (StageGround* g = _ground.Get()) {
        // The index is the type less one, and type 4 has no width. Switching its ground off makes
        // the start-point, material and trap steps below pass over it.
        if (_stageType <= 3)
            g->SetSize(_groundScale[_stageType - 1]);
        else
            g->gameObject().SetActive(false);
    }
    const std::array<int, 2> range = PlatformCountRange(_stageType);
    // Platform points enter the list before the ground's; ShuffleStartPoints then mixes the two
    // sources.
    SetPlatforms(random().Range(range[0], range[1]));
    AddStartPointsFromGround();
    ShuffleStartPoints();
    SetRandomMaterial();
    PlaceTraps();
    // Leagues up to 4 spend no draw here. The template is tested after the draw, so a missing wind
    // does not change how far the stream advances.
    if (league_ > 4 && random().Value() > 0.5f && _envWind)
        wind_ = &world().Instantiate(_envWind, &transform());
}

// Switches on a random `count` of the slots and gives some of them a behaviour. A count above the
// number of slots switches them all on.
void GameStage::SetPlatforms(int count) {
    engine::Transform* platforms = _platforms.Get();
    if (!platforms) return;
    if (count <= 0) {
        platforms->gameObject().SetActive(false);
        return;
    }
    platforms->gameObject().SetActive(true);
    const int n = static_cast<int>(platforms->childCount());
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    // A full shuffle of slot numbers: position k takes one of the entries not yet placed. With
    // four slots and a count of 2, an order of 3,0,1,2 leaves slots 3 and 0 active.
    for (int k = 0; k < n; ++k) std::swap(order[k], order[random().Range(k, n)]);
    std::string line = std::to_string(count) + " [";
    for (int i = 0; i < n; ++i) line += (i ? "," : "") + std::to_string(order[i]);
    engine::log::Info(line + "]");

    // Traps go under the platforms, not this node; walk a copy all the same.
    std::vector<engine::Transform*> children(platforms->children());
    for (int i = 0; i < n; ++i) {
        engine::Transform* child = children[order[i]];
        const bool active = i < count;
        child->gameObject().SetActive(active);
        if (!active) continue;
        // Added before a behaviour is chosen, so platforms that will move or disappear are start
        // points too, at the spot where they stand now.
        _startPoints.push_back(child->position() + glm::vec3(0.f, kPlatformStartLift, 0.f));
        StagePlatform* platform = child->gameObject().GetComponent<StagePlatform>();
        // About half the platforms stay plain. In leagues 1 and 2 the rest all move; from league 3
        // they split again, giving about 50% plain, 25% moving and 25% disappearing. Only moving
        // platforms are offered traps.
        if (!platform || random().Value() >= 0.5f) continue;
        const bool moves = league_ <= 2 || random().Value() < 0.5f;
        if (!moves) {
            platform->AddRandomDisappeared(random());
            continue;
        }
        platform->AddRandomMove(random());
        // If the top attempt turns the platform electric, the bottom attempt is turned away by
        // name.
        PlaceTrap(*child, {0.f, 1.f, 0.f}, glm::vec3(0.f));
        PlaceTrap(*child, {0.f, -1.f, 0.f}, glm::vec3(0.f));
    }
}

void GameStage::AddStartPointsFromGround() {
    StageGround* g = _ground.Get();
    if (!g || !g->gameObject().activeInHierarchy()) return;
    // Splits the width into four equal parts and uses the middle of each, the inner two first. A
    // ground 16 wide has q = 4 and gives x = -2, 2, -6 and 6.
    const float q = groundSize() / 4.f;
    const float y = g->position().y + kStartHeight;
    for (float k : {-0.5f, 0.5f, -1.5f, 1.5f}) _startPoints.emplace_back(k * q, y, 0.f);
}

// A partial shuffle: only the first four places are settled, each drawn from the points not yet
// placed. With nine points, the first four become a pick from all nine without repeats. An empty
// list draws nothing.
void GameStage::ShuffleStartPoints() {
    const int n = static_cast<int>(_startPoints.size());
    for (int k = 0; k < std::min(kRespawnCandidates, n); ++k)
        std::swap(_startPoints[k], _startPoints[random().Range(k, n)]);
}

void GameStage::SetRandomMaterial() {
    if (_materials.empty()) {
        engine::log::Warning("[stage] no stage materials: surfaces stay plain");
        return;
    }
    // One draw for the whole stage, so ground and platforms match. The early return above keeps
    // the range from being empty.
    const engine::MaterialPtr& mat =
        _materials[random().Range(0, static_cast<int>(_materials.size()))];
    if (StageGround* g = _ground.Get(); g && g->gameObject().activeInHierarchy())
        g->SetMaterial(mat);
    engine::Transform* platforms = _platforms.Get();
    // Slots keep their own active flag when the parent is switched off for a count of 0, so the
    // parent has to be tested separately.
    if (!platforms || !platforms->gameObject().activeInHierarchy()) return;
    for (engine::Transform* child : platforms->children())
        if (child->gameObject().activeSelf())
            if (StagePlatform* p = child->gameObject().GetComponent<StagePlatform>())
                p->SetMaterial(mat);
}

// These are attempts, not certain placements: PlaceTrap drops about half of them, so type 1 tries
// five spots and often fills fewer. A zero offset means the middle of the face.
void GameStage::PlaceTraps() {
    StageGround* g = _ground.Get();
    if (!g || !g->gameObject().activeInHierarchy()) return;
    engine::Transform& place = g->transform();
    // A ground 20 wide gives d = 8, so the outer traps sit 8 units either side of the middle.
    const float d = groundSize() * 0.5f - kTrapEdgeInset;
    const glm::vec3 up(0.f, 1.f, 0.f), left(-1.f, 0.f, 0.f), right(1.f, 0.f, 0.f);
    switch (_stageType) {
        case 1:
            PlaceTrap(place, up, glm::vec3(0.f));
            PlaceTrap(place, up, {-d, 0.f, 0.f});
            PlaceTrap(place, up, {d, 0.f, 0.f});
            PlaceTrap(place, left, glm::vec3(0.f));
            PlaceTrap(place, right, glm::vec3(0.f));
            break;
        case 2:
            if (random().Value() > 0.5f) {
                PlaceTrap(place, up, glm::vec3(0.f));
            } else {
                PlaceTrap(place, up, {-d, 0.f, 0.f});
                PlaceTrap(place, up, {d, 0.f, 0.f});
            }
            PlaceTrap(place, left, glm::vec3(0.f));
            PlaceTrap(place, right, glm::vec3(0.f));
            break;
        case 3:
            PlaceTrap(place, up, glm::vec3(0.f));
            PlaceTrap(place, left, glm::vec3(0.f));
            PlaceTrap(place, right, glm::vec3(0.f));
            break;
        default:
            break;
    }
}

// Makes one attempt to put a trap on the face of `place` that `upDir` points out of. It ends
// without a trap on an even chance, when the table gives none, or when the template or collider is
// missing. A trap that is made hangs under `place`, so it travels with a moving platform.
void GameStage::PlaceTrap(engine::Transform& place, const glm::vec3& upDir,
                          const glm::vec3& offset) {
    engine::GameObject& go = place.gameObject();
    // The name doubles as the mark of a platform already turned electric, which takes no further
    // trap. It is tested first, so such a platform costs no draw.
    if (go.name() == kElectricName || random().Value() < 0.5f) return;
    const bool onGround = go.CompareTag(stage_layers::kTagGround);
    const TrapKind kind = GetTrap(league_, onGround, upDir, random());
    const int playerLeague = RankManager::youLeague();
    if (kind == TrapKind::None) return;
    if (kind == TrapKind::ElectricPlatform) {
        if (!_electPlat) return;
        go.SetName(kElectricName);
        engine::GameObject& trap = world().Instantiate(_electPlat, &place);
        if (auto* e = trap.GetComponent<Stage_TrapElectricPlatform>()) e->league = playerLeague;
        placedTraps_.push_back({kind, onGround, &trap});
        return;
    }
    const engine::ObjectTemplate& tmpl = kind == TrapKind::Fire ? _fireTrap : _laserGun;
    const engine::BoxCollider* box = go.GetComponentInChildren<engine::BoxCollider>();
    if (!tmpl || !box) return;
    const glm::vec3 e = box->bounds().extents;
    const glm::vec3 c = box->center();
    engine::GameObject& trap = world().Instantiate(tmpl, &place);
    // Goes from the box's centre to the chosen face: with extents (5, 0.5, 2), centre 0 and no
    // offset, up gives (0, 0.5, 0) and left gives (-5, 0, 0).
    trap.transform().SetLocalPosition(
        {offset.x + upDir.x * e.x + c.x, offset.y + upDir.y * e.y + c.y, offset.z});
    trap.transform().SetRotation(UpRotation(upDir));
    // Fire traps, like electric ones, take the league from RankManager; the laser gun takes the
    // one the stage was built for.
    if (auto* fire = trap.GetComponent<Stage_TrapFire>()) fire->league = playerLeague;
    if (auto* gun = trap.GetComponent<Stage_TrapLaserGun>()) gun->league = league_;
    placedTraps_.push_back({kind, onGround, &trap});
}

// Queries ---------------------------------------------------------------------------------

float GameStage::groundSize() const {
    const StageGround* g = _ground.Get();
    return g && g->gameObject().activeInHierarchy() ? g->size().x : 0.f;
}

StageGround* GameStage::ground() const {
    return _ground.Get();
}

glm::vec3 GameStage::GetPlayerStartPosition(int i) {
    if (!_ready) InitStage();
    const int n = static_cast<int>(_startPoints.size());
    if (n == 0) {
        engine::log::Warning("[stage] no start points: fighter " + std::to_string(i) +
                             " starts above the centre");
        return {0.f, kRespawnDrop, 0.f};
    }
    if (i < 0 || i >= n) {
        engine::log::Warning("[stage] no start point " + std::to_string(i) + " of " +
                             std::to_string(n) + ": reusing one");
        // Wraps in both directions; the second modulo is needed because % keeps the dividend's
        // sign. Of four points, 5 becomes 1 and -1 becomes 3.
        i = ((i % n) + n) % n;
    }
    return _startPoints[i];
}

glm::vec3 GameStage::GetRandomRespawnPosition() {
    // The outer max keeps the range non-empty while there are no start points: index 0 is asked
    // for, and GetPlayerStartPosition builds the stage or falls back to the centre.
    const glm::vec3 base = GetPlayerStartPosition(random().Range(
        0, std::max(1, std::min(kRespawnCandidates, static_cast<int>(_startPoints.size())))));
    // A start point at x = 4, y = 2 gives y = 12 and an x between 3 and 5.
    return base + glm::vec3(random().Range(-1.f, 1.f), kRespawnDrop, 0.f);
}

// StageBattle -----------------------------------------------------------------------------

bool GameStage::IsFightStarted() const {
    const GamePlay* battle = GamePlay::Instance();
    return !battle || battle->isPlay();
}

void GameStage::RefreshRoster() const {
    // A sandbox without a battle: searched again only when components come or go (gone
    // fighters read as empty handles meanwhile), and at most once a frame.
    const size_t components = world().componentCount();
    const int64_t frame = engine::Time::frameCount();
    // The initial -1 lets the first call search whatever the component count is. After a search on
    // frame 100, a fighter added later in that frame is not picked up before frame 101.
    if (rosterFrame_ == frame || (rosterFrame_ >= 0 && components == rosterComponents_)) return;
    rosterFrame_ = frame;
    rosterComponents_ = components;
    roster_.clear();
    for (Player* p : world().FindObjectsOfType<Player>()) roster_.emplace_back(p);
}

int GameStage::FighterCount() const {
    if (const GamePlay* battle = GamePlay::Instance()) return battle->playerCount();
    RefreshRoster();
    // Counts handles, including those whose fighter has gone since the last search.
    return static_cast<int>(roster_.size());
}

Player* GameStage::GetFighter(int i) const {
    if (const GamePlay* battle = GamePlay::Instance()) return battle->GetPlayer(i);
    RefreshRoster();
    return i >= 0 && i < static_cast<int>(roster_.size()) ? roster_[i].Get() : nullptr;
}

// Without a battle the index comes from a count that may include gone fighters, so the answer can
// be null even when FighterCount() is above 0.
Player* GameStage::GetRandomFighter() {
    if (GamePlay* battle = GamePlay::Instance()) return battle->GetRandomTarget(nullptr);
    const int n = FighterCount();
    return n > 0 ? GetFighter(random().Range(0, n)) : nullptr;
}

}  // namespace gameplay
