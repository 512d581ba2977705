// Small reusable controls of the lobby screens: the yes/no popup, a press-down picture
// button, a toggle that swaps two pictures, an information bubble that closes on the next
// touch and a one-shot screen with a close callback.
#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
class UiToggle;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace gameplay {

// Yes/no popup. Every opening starts with both answers hiding it; the opener adds its own
// listeners after Show(), and the next opening drops them, so none piles up.
class PopupConfirm final : public engine::Component {
  public:
    engine::Handle<engine::UiText> _text;
    engine::Handle<engine::UiButton> _yes;
    engine::Handle<engine::UiButton> _no;

    // A hidden popup on its own canvas at `sortingOrder`. Transient reference.
    static PopupConfirm& Create(engine::World& world, int sortingOrder);

    const std::string& text() const;
    void SetText(const std::string& value);  // shown upper case
    engine::Event<>& OnYes();
    engine::Event<>& OnNo();
    void Show();
    void Hide();

    // Drops the last opening's listeners, then both answers hide it.
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string shown_;
};

// A picture button that reacts on press down (not on release), with a disabled picture.
class UIButtonImage final : public engine::Component, public engine::PointerDownHandler {
  public:
    engine::ImagePtr _disabledSprite;
    engine::ImagePtr _sprite;
    engine::Event<> OnPress;
    engine::Handle<engine::UiImage> _image;
    bool _interacable = true;

    bool interacable() const { return _interacable; }
    void SetInteracable(bool value);

    void Awake() override;  // takes its image and remembers its picture
    void OnPointerDown(const engine::PointerEventData& e) override;
};

// Shows `_isOn` or `_isOff` on `_image` as its toggle is on or off.
class UIMyToggle final : public engine::Component {
  public:
    engine::Handle<engine::UiImage> _image;
    engine::ImagePtr _isOn;
    engine::ImagePtr _isOff;
    engine::Handle<engine::UiToggle> _toggle;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

  private:
    engine::ListenerId listener_ = 0;
};

// A text bubble: hidden on its first frame; once shown, the next new press closes it.
class UI_InfoBubble final : public engine::Component {
  public:
    engine::Handle<engine::UiText> _txt;

    void Show();
    void Show(const std::string& info);
    void SetTextInfo(const std::string& info);

    void Start() override;
    void Update() override;

  private:
    int64_t shownFrame_ = -1;
};

// A display spot for a character model: on its first frame it moves itself to `position`;
// a character shown there is put on the "Character" layer and moved to the spot.
class CharacterDispBox final : public engine::Component {
  public:
    // The layer named "Character": the one fighters live on.
    static int CharacterLayer();

    glm::vec3 position{0.f};
    engine::Handle<engine::Transform> characterPoint;  // scene data, no behaviour

    void ShowCharacter(engine::GameObject& character);
    void Start() override;
};

// A one-shot screen: closing runs the callback once and destroys the screen.
class TutorialScreen final : public engine::Component {
  public:
    std::function<void()> m_OnClose;
    void OnClose();
};

}  // namespace gameplay
