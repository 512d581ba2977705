#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

// The first active, enabled component of type T from `from` up through its parents.
template <class T>
Component* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// The handler interface of a live, active component (null otherwise).
template <class T>
T* Live(const Handle<Component>& h) {
    Component* c = h.Get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<T*>(c) : nullptr;
}

UiRect Bounds(const std::array<glm::vec2, 4>& p) {
    glm::vec2 mn = p[0], mx = p[0];
    for (const auto& q : p) {
        mn = glm::min(mn, q);
        mx = glm::max(mx, q);
    }
    return {mn, mx - mn};
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 mn = glm::max(a.min, b.min);
    const glm::vec2 mx = glm::min(a.max(), b.max());
    return {mn, glm::max(mx - mn, glm::vec2(0.f))};
}

bool AxisAligned(const Quad2D& q) {
    const auto& c = q.corners;
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
           c[0].x < c[1].x && c[0].y < c[3].y;
}

// Appends `q` cut to `clip`; texture coordinates follow the cut.
void AddClipped(const Quad2D& q, const UiRect& clip, DrawList2D& out) {
    const UiRect box = Bounds(q.corners);
    const UiRect cut = Intersect(box, clip);
    if (cut.size.x <= 0.f || cut.size.y <= 0.f) return;
    if (!AxisAligned(q) || cut == box) {
        out.Add(q);  // wholly inside, or rotated: kept whole
        return;
    }
    const auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t = (p - box.min) / box.size;
        const glm::vec2 bottom = q.uvs[0] + (q.uvs[1] - q.uvs[0]) * t.x;
        const glm::vec2 top = q.uvs[3] + (q.uvs[2] - q.uvs[3]) * t.x;
        return bottom + (top - bottom) * t.y;
    };
    Quad2D c = q;
    const glm::vec2 mn = cut.min, mx = cut.max();
    c.corners = {glm::vec2{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    for (int i = 0; i < 4; ++i) c.uvs[i] = uvAt(c.corners[i]);
    out.Add(c);
}

}  // namespace

UiSystem::UiSystem() : fonts_(std::make_unique<FontLibrary>()) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    return SubsystemSlot<UiSystem>::Get();
}

void UiSystem::OnInstalled() {
    SubsystemSlot<UiSystem>::Install(this);
}

void UiSystem::OnRemoved() {
    SubsystemSlot<UiSystem>::Remove(this);
}

Input* UiSystem::input() const {
    if (!input_) input_ = Input::Current();
    return input_;
}

glm::vec2 UiSystem::screenSize() const {
    const Input* in = input();
    return in ? in->screenSize() : screenSize_;
}

// Registration ---------------------------------------------------------------------------

void UiSystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvas.enableSequence_ = ++nextSequence_;
    canvases_.push_back(&canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::RegisterWorldText(WorldText& text) {
    if (std::find(worldTexts_.begin(), worldTexts_.end(), &text) == worldTexts_.end())
        worldTexts_.push_back(&text);
}

void UiSystem::UnregisterWorldText(WorldText& text) {
    std::erase(worldTexts_, &text);
}

// Layout ---------------------------------------------------------------------------------

void UiSystem::SortCanvases() {
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSequence() < b->enableSequence();
    });
}

void UiSystem::FitCanvases() {
    const glm::vec2 screen = screenSize();
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas()) continue;
        // Keeps Transform::position() of UI objects in screen pixels.
        Transform& t = c->transform();
        const float s = c->scaleFactor();
        const glm::vec3 centre(screen * 0.5f, 0.f);
        if (t.parent())
            t.SetPosition(centre);
        else if (t.localPosition() != centre)
            t.SetLocalPosition(centre);
        if (t.localScale() != glm::vec3(s, s, 1.f)) t.SetLocalScale({s, s, 1.f});
    }
}

void UiSystem::CollectLayout(Transform& t, const RectTransform* rt) {
    if (!t.gameObject().activeSelf()) return;
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        if (parts.fitter && parts.fitter->enabled()) layoutControllers_.push_back(parts.fitter);
        if (parts.layoutGroup && parts.layoutGroup->enabled())
            layoutControllers_.push_back(parts.layoutGroup);
    }
    const auto& kids = t.children();
    for (size_t i = 0; i < kids.size(); ++i)
        CollectLayout(*kids[i],
                      rt ? rt->ChildRect(i) : kids[i]->gameObject().GetComponent<RectTransform>());
}

void UiSystem::UpdateLayout() {
    FitCanvases();
    layoutControllers_.clear();
    for (Canvas* c : canvases_)
        if (c->isRootCanvas())
            CollectLayout(c->transform(), c->gameObject().GetComponent<RectTransform>());
    // Widths first: wrapped text needs its width before it knows its height.
    for (int axis = 0; axis < 2; ++axis) {
        for (Component* c : layoutControllers_) {
            if (auto* f = dynamic_cast<ContentSizeFitter*>(c))
                f->SetLayout(axis);
            else if (auto* g = dynamic_cast<LinearLayoutGroup*>(c))
                g->SetLayout(axis);
        }
    }
}

// Collection -----------------------------------------------------------------------------

void UiSystem::Collect() {
    items_.clear();
    SortCanvases();
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas()) continue;
        const RectTransform* rt = c->gameObject().GetComponent<RectTransform>();
        Visit(c->transform(), rt, c->frame(), CanvasGroup::State{}, Clip{}, *c);
    }
}

void UiSystem::VisitChildren(Transform& t, const RectTransform* rt, const RectTransform::Frame& f,
                             CanvasGroup::State group, Clip clip, const Canvas& canvas) {
    const auto& kids = t.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        const RectTransform* child =
            rt ? rt->ChildRect(i) : kids[i]->gameObject().GetComponent<RectTransform>();
        Visit(*kids[i], child, f, group, clip, canvas);
    }
}

void UiSystem::Visit(Transform& t, const RectTransform* rt, const RectTransform::Frame& parent,
                     CanvasGroup::State group, Clip clip, const Canvas& canvas) {
    if (!t.gameObject().activeSelf()) return;
    if (!rt) {  // a plain object inside the UI: only passes its transform on
        VisitChildren(t, nullptr, RectTransform::ResolvePlain(t, parent), group, clip, canvas);
        return;
    }
    const RectTransform::Frame f = rt->ResolveUnder(parent);
    const RectTransform::Parts& parts = rt->parts();
    if (const CanvasGroup* g = parts.group; g && g->enabled()) {
        // Walking down, an isolating group starts afresh before adding itself.
        if (g->ignoreParentGroups) group = {};
        g->CombineInto(group);
    }
    if (parts.mask && parts.mask->enabled()) {
        const UiRect r = f.localRect();
        const glm::vec2 mn = r.min, mx = r.max();
        const UiRect box = Bounds(
            {f.ToScreen(mn), f.ToScreen({mx.x, mn.y}), f.ToScreen(mx), f.ToScreen({mn.x, mx.y})});
        clip.rect = clip.on ? Intersect(clip.rect, box) : box;
        clip.on = true;
    }
    if (refreshVisuals_ && parts.selectable && parts.selectable->enabled())
        parts.selectable->RefreshVisuals(group.interactable, IsPressing(*parts.selectable));
    if (UiGraphic* g = parts.graphic; g && g->enabled())
        items_.push_back({g, f, group.alpha, canvas.acceptsPointer && group.blocksRaycasts, clip.on,
                          clip.rect, canvas.sortingOrder});
    VisitChildren(t, rt, f, group, clip, canvas);
}

// Pointer --------------------------------------------------------------------------------

void UiSystem::RaycastInto(glm::vec2 p, std::vector<UiRaycastHit>& out) const {
    out.clear();
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        if (!it.hittable || !it.graphic->raycastTarget) continue;
        if (it.clipped && !it.clip.Contains(p)) continue;
        if (!it.graphic->Raycast(p, it.frame)) continue;
        out.push_back(
            {it.graphic, &it.graphic->gameObject(), it.sortingOrder, static_cast<int>(i)});
    }
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(glm::vec2 screenPoint) {
    Collect();
    std::vector<UiRaycastHit> out;
    RaycastInto(screenPoint, out);
    return out;
}

bool UiSystem::IsPressing(const Component& control) const {
    return pressActive_ && pressInside_ && pressTarget_.Get() == &control;
}

void UiSystem::EndPress() {
    pressActive_ = dragging_ = pressInside_ = false;
    pressTarget_.Reset();
    dragTarget_.Reset();
}

void UiSystem::RoutePointer() {
    Input* in = input();
    if (!in) {
        pointerOverUi_ = false;
        return;
    }
    const glm::vec2 pos = in->pointerPosition();
    RaycastInto(pos, hits_);
    // Everything needed from the hits is taken now: handlers may change the UI.
    GameObject* top = hits_.empty() ? nullptr : hits_.front().gameObject;
    pointerOverUi_ = top != nullptr;
    PointerEventData e{pos, pressPosition_, pos - lastPosition_};
    lastPosition_ = pos;

    if (in->GetPointerDown()) {
        EndPress();
        pressActive_ = true;
        pressPosition_ = e.pressPosition = pos;
        e.delta = glm::vec2(0.f);
        Component* press = FindHandler<PointerDownHandler>(top);
        if (!press) press = FindHandler<PointerClickHandler>(top);
        pressTarget_ = press;
        dragTarget_ = FindHandler<DragHandler>(top);
        pressInside_ = press != nullptr;
        if (auto* h = dynamic_cast<PointerDownHandler*>(press)) h->OnPointerDown(e);
        if (auto* d = Live<DragHandler>(dragTarget_)) d->OnInitializePotentialDrag(e);
    } else if (pressActive_) {
        Component* press = pressTarget_.Get();
        Component* under = FindHandler<PointerDownHandler>(top);
        if (!under) under = FindHandler<PointerClickHandler>(top);
        pressInside_ = press && under == press;
    }
    if (!pressActive_) return;

    if (auto* drag = Live<DragHandler>(dragTarget_)) {
        bool moved = e.delta != glm::vec2(0.f);
        if (!dragging_ && glm::distance(pos, pressPosition_) >= dragThreshold) {
            dragging_ = true;
            moved = true;
            drag->OnBeginDrag(e);
            // The drag takes over: the press ends without a click.
            if (pressTarget_.Get() != dragTarget_.Get()) {
                if (auto* up = Live<PointerUpHandler>(pressTarget_)) up->OnPointerUp(e);
                pressTarget_.Reset();
                pressInside_ = false;
            }
        }
        if (dragging_ && moved)
            if (auto* d = Live<DragHandler>(dragTarget_)) d->OnDrag(e);
    }

    if (in->GetPointerUp()) {
        if (Component* press = pressTarget_.Get(); press && press->isActiveAndEnabled()) {
            if (auto* up = dynamic_cast<PointerUpHandler*>(press)) up->OnPointerUp(e);
            if (FindHandler<PointerClickHandler>(top) == press && pressTarget_.Get())
                if (auto* click = Live<PointerClickHandler>(pressTarget_)) click->OnPointerClick(e);
        }
        if (dragging_)
            if (auto* d = Live<DragHandler>(dragTarget_)) d->OnEndDrag(e);
        EndPress();
    }
}

// Frame hooks ----------------------------------------------------------------------------

void UiSystem::BeginFrame() {
    UpdateLayout();
    Collect();
    RoutePointer();
}

void UiSystem::Render() {
    UpdateLayout();
    refreshVisuals_ = true;  // control tints follow this frame's final state
    Collect();
    refreshVisuals_ = false;
    BuildDrawList();
    if (target_)
        for (const Quad2D& q : own_.quads()) target_->Add(q);
}

void UiSystem::BuildDrawList() {
    // A text may grow a glyph atlas, moving the coordinates of texts drawn before it in
    // this list: build once more then (the glyphs now exist, so it cannot grow again).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = fonts_->generation();
        FillDrawList();
        if (fonts_->generation() == generation) break;
    }
}

void UiSystem::FillDrawList() {
    DrawList2D& out = drawList();
    out.Clear();
    placed_.clear();
    if (worldToScreen_) {
        for (WorldText* t : worldTexts_) {
            WorldText::Placement where;
            if (t->Project(worldToScreen_, where)) placed_.push_back({t, where});
        }
        std::sort(placed_.begin(), placed_.end(), [](const PlacedText& a, const PlacedText& b) {
            return a.where.depth > b.where.depth;
        });
        for (const PlacedText& p : placed_) p.text->Populate(p.where, *fonts_, out);
    }
    for (const Item& it : items_) {
        if (!it.clipped) {
            it.graphic->Populate({out, *fonts_, it.frame, it.alpha});
            continue;
        }
        scratch_.Clear();
        it.graphic->Populate({scratch_, *fonts_, it.frame, it.alpha});
        for (const Quad2D& q : scratch_.quads()) AddClipped(q, it.clip, out);
    }
}

// Free helpers ---------------------------------------------------------------------------

glm::vec2 UiScreenSize() {
    if (const UiSystem* ui = UiSystem::Current()) return ui->screenSize();
    if (const Input* in = Input::Current()) return in->screenSize();
    return viewport::kReferenceResolution;
}

FontLibrary* UiFonts() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->fonts() : nullptr;
}

}  // namespace engine
