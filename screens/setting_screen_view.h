// What the lobby asks of the scene's settings screen (which lives with the game settings,
// above this library): hide it while a lobby screen covers the view, show it again after.
#pragma once
#include "engine/core/component.h"

namespace gameplay {

class SettingScreenView : public engine::Component {
  public:
    // The settings button (and panel, when open) shown or hidden.
    virtual void SetShown(bool shown) = 0;
};

}  // namespace gameplay
