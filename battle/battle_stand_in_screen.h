// The battle screen until fighters exist: the player decides the result, then (after a
// ranked battle) picks the next battle or the lobby, as the ranking screen will.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gameplay {

class BattleStandInScreen : public engine::Component {
  public:
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowResultChoice();
    void ShowSummaryChoice();
    engine::Handle<engine::GameObject> menu_;
};

}  // namespace gameplay
