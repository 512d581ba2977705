// The lobby's way into battles until the full lobby screens arrive: ranked play and the
// free-play choice of a completed league.
#pragma once

#include "engine/core/component.h"

namespace gameplay {

class LobbyEntry : public engine::Component {
  public:
    void OnPressPlay();                 // next ranked battle
    void OnSelectFreePlay(int league);  // free battle at an already completed league
    // Leagues the free-play choice offers: 1 .. the highest completed one.
    static int freePlayTopLeague();

    void Start() override;  // builds the lobby's buttons
};

}  // namespace gameplay
