// UI_ComboCount: the human's running combo on the battle screen: the count, growing and
// warming from white through orange to red as it climbs, and the attack multiplier.
//
//   count          font size                     colour
//   1 .. 5         100 + 50 min(count/10, 1)     white -> orange by min(count/7, 1)
//   6 and more     (150 from 10 on)              orange -> red by min(count/15, 1)
#pragma once
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Transform;
class UiText;
}  // namespace engine

namespace gameplay {

class UI_ComboCount final : public engine::Component {
  public:
    glm::vec4 _colorOrange{1.f, 0.5f, 0.f, 1.f};

    // Builds the counter under `parent` (the battle screen's canvas).
    static UI_ComboCount& Create(engine::Transform& parent);

    void ShowCombo(int count, float aktMult);
    void Hide();

    // The look a count gets.
    static float FontSizeFor(int count);
    glm::vec4 ColorFor(int count) const;

    bool shown() const;
    engine::UiText* txtCombo() const { return txtCombo_.Get(); }
    engine::UiText* txtAtkMult() const { return txtAtkMult_.Get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Handle<engine::GameObject> _panel;
    engine::Handle<engine::UiText> txtCombo_;
    engine::Handle<engine::UiText> txtAtkMult_;
    char buffer_[16] = {};
};

}  // namespace gameplay
