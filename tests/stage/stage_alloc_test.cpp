// A stage in play costs no heap allocation frame by frame: a league-10 stage with its
// traps and wind running, the battle camera framing four fighters, once warmed up. Only
// the frames where a hazard switches its effects on or off may allocate (the engine copies
// a child list when an object with children changes state); a per-frame cost anywhere
// would show in every frame.
#include <gtest/gtest.h>

#include "battle/game_camera_manager.h"
#include "battle/game_stage.h"
#include "fighter/player_state.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

class StageAllocTest : public stage_test::StageTest {};

TEST_F(StageAllocTest, SteadyFramesOfAHazardousStageAllocateNothing) {
    SetLeagues(10, 10);
    gameplay::GameStage* stage = nullptr;
    for (uint32_t seed = 1; !stage; ++seed) {
        random.Reseed(seed);
        gameplay::GameStage& s = Build(1);
        if (s.wind() && s.placedTraps().size() >= 3) {
            stage = &s;
        } else {
            Dispose(s);
        }
    }
    auto& cam = gameplay::GameCameraManager::Create(world());
    cam.Init();
    for (int i = 0; i < 4; ++i) {
        gameplay::Player& p = AddFighter(stage->GetPlayerStartPosition(i), 400.f);
        p.state().isGod = true;  // stays where it is: no knock-back off the stage
        cam.targetGroup->AddMember(p.transform(), 1.f, 1.f);
    }
    eng().RunSeconds(20.f);  // every hazard through a cycle or two; caches fill

    constexpr int kFrames = 600;
    int allocatingFrames = 0;
    size_t bytes = 0;
    for (int i = 0; i < kFrames; ++i) {
        testsupport::CountAllocations count;
        eng().Step();
        allocatingFrames += count.count() > 0;
        bytes += count.bytes();
    }
    EXPECT_LT(allocatingFrames, kFrames / 20)
        << bytes << " bytes over " << allocatingFrames << " of " << kFrames << " frames";
}

}  // namespace
