/*
 * Turns damage events into floating numbers taken from a pool of reusable objects. The spawner's
 * callback takes a number, places it and calls Show; the number then animates itself in Update and
 * at the end calls back, which returns it to the pool. _dmgPools holds the idle numbers, while
 * all_ also tracks those in use so that shownNumbers can find them. The object itself carries the
 * front text, with a shadow and four rim copies as children that Show and Update keep in step with
 * it.
 */
#include "battle/damage_number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/world_text.h"
#include "fighter/damage.h"
#include "presentation/palette.h"

namespace gameplay {
namespace {
constexpr glm::vec3 kShadowOffset{0.025f, -0.025f, 0.02f};  // behind, down-right
constexpr float kRim = 0.012f;                              // the rim, small numbers
constexpr std::array<glm::vec3, 4> kOutline = {glm::vec3{kRim, kRim, 0.01f},
                                               {-kRim, kRim, 0.01f},
                                               {kRim, -kRim, 0.01f},
                                               {-kRim, -kRim, 0.01f}};
}  // namespace

UI_DamageNumber& UI_DamageNumber::Create(engine::World& world) {
    engine::GameObject& obj = world.CreateObject("damage number");
    auto& n = obj.AddComponent<UI_DamageNumber>();
    engine::GameObject& back = world.CreateObject("shadow", &obj.transform());
    back.transform().SetLocalPosition(kShadowOffset);
    auto& shadow = back.AddComponent<engine::WorldText>();
    shadow.bold = true;
    shadow.richText = false;
    shadow.color = palette::kInk;
    // An ink rim all round as well, so a white number reads over a white floor.
    for (size_t i = 0; i < kOutline.size(); ++i) {
        engine::GameObject& rim = world.CreateObject("outline", &obj.transform());
        rim.transform().SetLocalPosition(kOutline[i]);
        auto& t = rim.AddComponent<engine::WorldText>();
        t.bold = true;
        t.richText = false;
        t.color = palette::kInk;
        n.outline_[i] = &t;
    }
    auto& txt = obj.AddComponent<engine::WorldText>();
    txt.bold = true;
    txt.richText = false;
    n._txt = &txt;
    n.shadow_ = &shadow;
    obj.SetActive(false);
    return n;
}

// Restarts a fresh or reused number. The transform must already be at the hit, since start_ is
// taken from it here. Text, size and colour are all set again because the previous use left them
// faded and perhaps at another size.
void UI_DamageNumber::Show(float damage, bool isCritical,
                           std::function<void(UI_DamageNumber&)> onEnded) {
    gameObject().SetActive(true);
    _onEnded = std::move(onEnded);
    const bool big = damage > kMaxShown || isCritical;
    // Capped as a float before the cast, so a huge value cannot overflow the int: 12345.6 shows
    // 9999 and 87.9 shows 87.
    const int shown = static_cast<int>(std::min(damage, static_cast<float>(kMaxShown)));
    engine::WorldText* txt = _txt.Get();
    engine::WorldText* shadow = shadow_.Get();
    if (!txt || !shadow) return;
    txt->text = std::to_string(std::max(shown, 0));
    shadow->text = txt->text;
    txt->color = big ? kCriticalColor : glm::vec4(1.f);
    txt->fontSize = big ? 0.8f : 0.4f;
    shadow->fontSize = txt->fontSize;
    shadow->color = palette::kInk;
    for (auto& h : outline_)
        if (engine::WorldText* r = h.Get()) {
            r->text = txt->text;
            r->fontSize = txt->fontSize;
            r->color = palette::kInk;
            // The rim scales with the number (the offsets are for the small size).
            const glm::vec3 at = r->transform().localPosition();
            const float k = big ? 2.f : 1.f;
            // Dividing by the magnitude leaves the sign, so a reused number gets 0.012 or 0.024
            // afresh instead of doubling its last offset. The floor avoids a division by zero.
            const float len = std::max(std::abs(at.x), 1e-6f);
            r->transform().SetLocalPosition(
                {at.x / len * kRim * k, at.y / std::max(std::abs(at.y), 1e-6f) * kRim * k, at.z});
        }
    duration_ = big ? 1.f : 0.5f;
    startColor_ = txt->color;
    start_ = transform().position();
    t_ = 0.f;
    running_ = true;
}

void UI_DamageNumber::Update() {
    if (!running_) return;
    // t_ is a fraction of the duration, so rise and fade take half of it each: 0.25 s for a small
    // number, 0.5 s for a big one.
    t_ += engine::Time::deltaTime() / duration_;
    engine::WorldText* txt = _txt.Get();
    engine::WorldText* shadow = shadow_.Get();
    if (t_ < 0.5f) {
        const glm::vec3 target = start_ + glm::vec3(0.f, 0.2f, 0.f);
        const glm::vec3 at = transform().position();
        // Covers the fraction t_ of the remaining distance each frame, so the rise starts gently
        // and closes in on the target; the path depends on the frame steps as well as on t_.
        transform().SetPosition(at + (target - at) * t_);
    } else if (t_ < 1.f && txt) {
        // Blends from the stored start colour, not the current one, so the fade does not compound:
        // at t_ = 0.75 a quarter of colour and alpha is left.
        txt->color = startColor_ + (glm::vec4(0.f) - startColor_) * t_;
        if (shadow) shadow->color.a = palette::kInk.a * txt->color.a;
        for (auto& h : outline_)
            if (engine::WorldText* r = h.Get()) r->color.a = palette::kInk.a * txt->color.a;
    }
    if (t_ >= 1.f) {
        running_ = false;
        // The callback is moved out before the call because it may pool or destroy this number,
        // after which the member must not be in use.
        if (auto done = std::move(_onEnded)) done(*this);
    }
}

// Spawner --------------------------------------------------------------------------------

void UI_DamageNumberSpawner::Awake() {
    for (int i = 0; i < kInitialCapacity; ++i) {
        UI_DamageNumber& n = UI_DamageNumber::Create(world());
        _dmgPools.emplace_back(&n);
        all_.emplace_back(&n);
    }
}

void UI_DamageNumberSpawner::OnEnable() {
    IDamage::onGotDamage.Subscribe(
        [this](glm::vec3 at, float damage, bool critical) {
            ShowDamageNumber(at, damage, critical);
        },
        this);
}

void UI_DamageNumberSpawner::OnDisable() {
    IDamage::onGotDamage.UnsubscribeOwner(this);
}

// Takes from the back and drops handles whose number is gone. When the pool runs dry a new number
// is made, so more than the initial 10 can be on screen. The result is still inactive until Show.
UI_DamageNumber& UI_DamageNumberSpawner::Take() {
    while (!_dmgPools.empty()) {
        engine::Handle<UI_DamageNumber> h = _dmgPools.back();
        _dmgPools.pop_back();
        if (UI_DamageNumber* n = h.Get()) return *n;
    }
    UI_DamageNumber& n = UI_DamageNumber::Create(world());
    all_.emplace_back(&n);
    return n;
}

void UI_DamageNumberSpawner::Return(UI_DamageNumber& number) {
    number.gameObject().SetActive(false);
    if (static_cast<int>(_dmgPools.size()) < kMaxKept) {
        _dmgPools.emplace_back(&number);
        return;
    }
    // The entry has to leave all_ while its handle still resolves to this number, so this comes
    // before the destruction.
    std::erase_if(all_,
                  [&](const engine::Handle<UI_DamageNumber>& h) { return h.Get() == &number; });
    world().Destroy(number.gameObject());
}

void UI_DamageNumberSpawner::ShowDamageNumber(const glm::vec3& position, float damage,
                                              bool critical) {
    UI_DamageNumber& n = Take();
    n.transform().SetPosition(position +
                              glm::vec3(jitter_.Range(-0.1f, 0.1f), jitter_.Range(0.f, 0.1f), 0.f));
    // A handle instead of a raw pointer, since a number can outlive the spawner; it then just
    // switches itself off.
    engine::Handle<UI_DamageNumberSpawner> self(this);
    n.Show(damage, critical, [self](UI_DamageNumber& done) {
        if (UI_DamageNumberSpawner* s = self.Get())
            s->Return(done);
        else
            done.gameObject().SetActive(false);
    });
}

std::vector<UI_DamageNumber*> UI_DamageNumberSpawner::shownNumbers() const {
    std::vector<UI_DamageNumber*> out;
    for (auto& h : all_)
        if (UI_DamageNumber* n = h.Get(); n && n->gameObject().activeSelf()) out.push_back(n);
    return out;
}

}  // namespace gameplay
