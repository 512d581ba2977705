/*
 * Runs the interface each frame: it sorts and fits canvases, lays them out, flattens their trees
 * into one list of items in drawing order, routes the pointer over that list and fills quads from
 * it. Refresh hashes every root canvas and does the layout and the walk only when a key differs;
 * BeginFrame calls it before routing the pointer, Render again after tinting controls. Drawing
 * reads items_ forwards and raycasts read it backwards. Pointer handlers may change the UI, so
 * press and drag targets are kept as handles and checked again between calls.
 */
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
#include "engine/ui/ui_key.h"

namespace engine {
namespace {

// The first active, enabled component of type T from `from` up through its parents.
template <class T>
Component* FindHandler(GameObject* from) {
    // A disabled match does not end the search: the walk goes on to the object's other components
    // and then its parents. A null `from` finds nothing.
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
    // Disjoint rectangles give a size of zero and not a negative one, so an empty clip stays empty
    // when it is intersected further.
    return {mn, glm::max(mx - mn, glm::vec2(0.f))};
}

bool AxisAligned(const Quad2D& q) {
    const auto& c = q.corners;
    // Corners run bottom-left, bottom-right, top-right, top-left. The comparison is exact, and the
    // last two tests refuse mirrored quads and the folded ones of a radial fill.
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
        // t is where p lies in the uncut box, from 0 to 1. Cutting a box 100 wide at x = 25 gives
        // t.x = 0.25, so the new left edge takes the coordinate a quarter of the way across.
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

UiSystem::UiSystem() : fonts_(std::make_unique<FontLibrary>()) {
    fonts_->Preload();  // shared by every screen: read at boot, not on a first frame
}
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

DragHandler* UiSystem::LiveDrag() const {
    const Component* c = dragTarget_.Get();
    // dragHandler_ is a raw pointer into the component, so it is handed out only while the handle
    // still resolves to an active one.
    return c && c->isActiveAndEnabled() ? dragHandler_ : nullptr;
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

// Gathers a parent before its children, and on one object the fitter before the group. SetLayout
// runs in this order, so a parent's controllers have run when its children's turn comes.
void UiSystem::CollectLayout(Transform& t, const RectTransform* rt) {
    if (!t.gameObject().activeSelf()) return;
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        if (parts.fitter && parts.fitter->enabled())
            layoutControllers_.push_back({parts.fitter, nullptr});
        if (parts.layoutGroup && parts.layoutGroup->enabled())
            layoutControllers_.push_back({nullptr, parts.layoutGroup});
    }
    const auto& kids = t.children();
    for (size_t i = 0; i < kids.size(); ++i)
        CollectLayout(*kids[i],
                      rt ? rt->ChildRect(i) : kids[i]->gameObject().GetComponent<RectTransform>());
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    layoutControllers_.clear();
    CollectLayout(canvas.transform(), canvas.rect());
    // Widths first: wrapped text needs its width before it knows its height.
    for (int axis = 0; axis < 2; ++axis)
        for (const LayoutController& c : layoutControllers_) {
            if (c.fitter)
                c.fitter->SetLayout(axis);
            else
                c.group->SetLayout(axis);
        }
    ++work_.layoutPasses;
}

void UiSystem::UpdateLayout() {
    FitCanvases();
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) LayoutCanvas(*c);
}

// Change check -----------------------------------------------------------------------

uint64_t UiSystem::CanvasListKey() {
    // Covers what affects all canvases at once: screen size, which canvases there are, their order
    // and which are roots. Order counts because Refresh sorts first, so a sortingOrder that moves
    // a canvas in the list changes this key.
    UiKey key;
    key.Add(screenSize());
    for (const Canvas* c : canvases_) {
        key.Add(c);
        key.Add(c->isRootCanvas());
    }
    return key.value();
}

void UiSystem::ScanNode(Transform& t, const RectTransform* rt, UiKey& layout, UiKey& draw) {
    const GameObject& go = t.gameObject();
    // The pointer and active flag go in before the early return, so hiding or showing an object
    // changes the key, while changes below a hidden object do not.
    layout.Add(&t);
    layout.Add(go.activeSelf());
    if (!go.activeSelf()) return;
    layout.Add(t.localPosition());
    layout.Add(t.localRotation());
    layout.Add(t.localScale());
    if (rt) {
        rt->AddLayoutKey(layout);
        const RectTransform::Parts& p = rt->parts();
        // Which parts there are shows in the pointers; whether each is on in one word.
        uint64_t enabled = 0;
        const auto part = [&](const Component* c) {
            if (!c) return;
            layout.Add(c);
            // One bit per present part, in call order: an enabled canvas, a disabled group and an
            // enabled graphic give binary 101.
            enabled = enabled << 1 | (c->enabled() ? 1u : 0u);
        };
        part(p.canvas);
        if (p.canvas) p.canvas->AddLayoutKey(layout);
        part(p.group);
        if (p.group) p.group->AddLayoutKey(layout);
        part(p.mask);
        part(p.selectable);
        part(p.layoutGroup);
        if (p.layoutGroup) p.layoutGroup->AddLayoutKey(layout);
        part(p.fitter);
        if (p.fitter) p.fitter->AddLayoutKey(layout);
        for (int i = 0; i < p.layoutSourceCount; ++i) {
            part(p.layoutOwners[static_cast<size_t>(i)]);
            p.layoutSources[static_cast<size_t>(i)]->AddSizeKey(layout);
        }
        part(p.graphic);
        if (p.graphic) {
            // Two keys, two costs: a change in the layout key brings layout and a new walk, one in
            // the draw key alone only refills the quads.
            p.graphic->AddLayoutKey(layout);
            p.graphic->AddDrawKey(draw);
        }
        layout.Add(enabled);
    }
    const auto& kids = t.children();
    // The count marks where a node's children end, so moving an object to another depth changes
    // the key even if the visiting order stays the same.
    layout.Add(static_cast<uint64_t>(kids.size()));
    for (size_t i = 0; i < kids.size(); ++i)
        ScanNode(*kids[i],
                 rt ? rt->ChildRect(i) : kids[i]->gameObject().GetComponent<RectTransform>(),
                 layout, draw);
}

void UiSystem::ScanCanvas(Canvas& canvas, uint64_t& layoutKey, uint64_t& drawKey) {
    UiKey layout, draw;
    ScanNode(canvas.transform(), canvas.rect(), layout, draw);
    // Never 0, which stands for "not built yet".
    layoutKey = layout.value() | 1;
    drawKey = draw.value() | 1;
}

// Returns whether the items were rebuilt. Only canvases whose key differs are laid out, unless the
// canvas list changed, but Collect walks them all, since items_ is one list for the whole screen.
// `refreshVisuals` makes that walk tint the controls as it meets them.
bool UiSystem::Refresh(bool refreshVisuals) {
    SortCanvases();
    const uint64_t listKey = CanvasListKey();
    const bool allChanged = listKey != builtListKey_;
    dirtyCanvases_.clear();
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas()) continue;
        uint64_t layoutKey;
        ScanCanvas(*c, layoutKey, c->scannedDrawKey_);
        if (allChanged || layoutKey != c->builtLayoutKey_) dirtyCanvases_.push_back(c);
    }
    // allChanged is tested too because removing the last root canvas leaves nothing dirty, yet
    // items_ must still be emptied.
    if (dirtyCanvases_.empty() && !allChanged) return false;
    FitCanvases();
    for (Canvas* c : dirtyCanvases_) LayoutCanvas(*c);
    refreshVisuals_ = refreshVisuals;
    Collect();
    refreshVisuals_ = false;
    // Keys as the pass left things: resolving writes Transforms, which is no change.
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) ScanCanvas(*c, c->builtLayoutKey_, c->scannedDrawKey_);
    builtListKey_ = listKey;
    // Collect has replaced the items, so Render must refill the quads even when this ran in
    // BeginFrame and its own Refresh finds no change.
    canvasQuadsValid_ = false;
    return true;
}

void UiSystem::RefreshSelectables() {
    for (const SelectableSeen& s : selectables_)
        if (UiSelectable* control = s.control.Get(); control && control->isActiveAndEnabled())
            control->RefreshVisuals(s.groupsInteractable, IsPressing(*control));
}

// Collection -----------------------------------------------------------------------------

void UiSystem::Collect() {
    items_.clear();
    selectables_.clear();
    ++work_.collects;
    SortCanvases();
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas()) continue;
        Visit(c->transform(), c->rect(), c->frame(), CanvasGroup::State{}, Clip{}, *c);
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

// `group` and `clip` are passed by value, so what a node adds reaches its subtree and not its
// siblings.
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
        // The clip is the screen-space box around the mask, so a rotated mask clips to its
        // bounding rectangle.
        const UiRect box = Bounds(
            {f.ToScreen(mn), f.ToScreen({mx.x, mn.y}), f.ToScreen(mx), f.ToScreen({mn.x, mx.y})});
        clip.rect = clip.on ? Intersect(clip.rect, box) : box;
        clip.on = true;
    }
    if (parts.selectable && parts.selectable->enabled()) {
        selectables_.push_back({Handle<UiSelectable>(parts.selectable), group.interactable});
        if (refreshVisuals_)
            parts.selectable->RefreshVisuals(group.interactable, IsPressing(*parts.selectable));
    }
    // Added before the children are visited, so children draw over their parent and, in the
    // backward raycast, are hit first.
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
    // Walks the tree afresh, so objects moved or hidden since the last frame are tested as they
    // are now; layout groups and fitters are not rerun.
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
    dragHandler_ = nullptr;
    heldTop_.Reset();
    heldUnder_.Reset();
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
        // A press handler is preferred to a click handler, even if it sits further up the parents.
        // The component found is the one IsPressing reports.
        Component* press = FindHandler<PointerDownHandler>(top);
        if (!press) press = FindHandler<PointerClickHandler>(top);
        pressTarget_ = press;
        dragTarget_ = FindHandler<DragHandler>(top);
        dragHandler_ = dynamic_cast<DragHandler*>(dragTarget_.Get());
        pressInside_ = press != nullptr;
        if (auto* h = dynamic_cast<PointerDownHandler*>(press)) h->OnPointerDown(e);
        if (auto* d = LiveDrag()) d->OnInitializePotentialDrag(e);
    } else if (pressActive_) {
        // While the pointer stays on one object its handler is looked up once, not every
        // frame of the press.
        Component* under = heldUnder_.Get();
        if (top != heldTop_.Get() || !under || !under->isActiveAndEnabled()) {
            under = FindHandler<PointerDownHandler>(top);
            if (!under) under = FindHandler<PointerClickHandler>(top);
            heldTop_ = top;
            heldUnder_ = under;
        }
        Component* press = pressTarget_.Get();
        pressInside_ = press && under == press;
    }
    if (!pressActive_) return;

    if (auto* drag = LiveDrag()) {
        bool moved = e.delta != glm::vec2(0.f);
        // Measured from the press point and not per frame, so a slow movement still becomes a drag
        // once it has gone far enough.
        if (!dragging_ && glm::distance(pos, pressPosition_) >= dragThreshold) {
            dragging_ = true;
            moved = true;
            drag->OnBeginDrag(e);
            // The drag takes over: the press ends without a click.
            if (pressTarget_.Get() != dragTarget_.Get()) {
                // A component that is both press and drag target skips this and keeps its press,
                // so it can still be clicked on release.
                if (auto* up = Live<PointerUpHandler>(pressTarget_)) up->OnPointerUp(e);
                pressTarget_.Reset();
                pressInside_ = false;
            }
        }
        // LiveDrag is asked again because OnBeginDrag may have disabled or destroyed the target.
        // In a drag's first frame OnDrag follows OnBeginDrag at once.
        if (dragging_ && moved)
            if (auto* d = LiveDrag()) d->OnDrag(e);
    }

    if (in->GetPointerUp()) {
        if (Component* press = pressTarget_.Get(); press && press->isActiveAndEnabled()) {
            if (auto* up = dynamic_cast<PointerUpHandler*>(press)) up->OnPointerUp(e);
            // A click needs the release to be over an object whose click handler is the pressed
            // component. pressTarget_ is read again since OnPointerUp may have ended the press or
            // disabled the component.
            if (FindHandler<PointerClickHandler>(top) == press && pressTarget_.Get())
                if (auto* click = Live<PointerClickHandler>(pressTarget_)) click->OnPointerClick(e);
        }
        if (dragging_)
            if (auto* d = LiveDrag()) d->OnEndDrag(e);
        EndPress();
    }
}

// Frame hooks ----------------------------------------------------------------------------

void UiSystem::BeginFrame() {
    // Brings the items up to date before the pointer is tested against them. Tints are left to
    // Render, when the press state is known.
    Refresh(false);
    RoutePointer();
}

void UiSystem::Render() {
    // Tints first, so that the change check below sees them.
    RefreshSelectables();
    const bool collected = Refresh(true);
    bool drawChanged = collected || !canvasQuadsValid_;
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas()) continue;
        // The loop goes on after a change is found, so the stored key of each root canvas matches
        // the quads about to be built.
        if (c->scannedDrawKey_ != c->builtDrawKey_) drawChanged = true;
        c->builtDrawKey_ = c->scannedDrawKey_;
    }
    BuildDrawList(drawChanged);
    if (target_) target_->Append(own_);
}

void UiSystem::BuildDrawList(bool canvasesChanged) {
    // A text may grow a glyph atlas, moving the coordinates of texts drawn before it in
    // this list: build once more then (the glyphs now exist, so it cannot grow again).
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before anything is drawn: world texts and canvases may both add glyphs, and a later
        // difference means some quads may hold outdated coordinates.
        const uint64_t generation = fonts_->generation();
        own_.Clear();
        FillWorldTexts(own_);
        if (canvasesChanged || canvasQuadsGeneration_ != fonts_->generation()) {
            FillCanvases(canvasQuads_);
            canvasQuadsGeneration_ = fonts_->generation();
            canvasQuadsValid_ = true;
        }
        if (fonts_->generation() == generation) break;
        // Needed because canvasQuadsGeneration_ was taken after filling: quads early in the canvas
        // list may predate the growth although the numbers now agree.
        canvasesChanged = true;
    }
    // Canvas quads go last, so canvases cover world texts.
    own_.Append(canvasQuads_);
}

void UiSystem::FillWorldTexts(DrawList2D& out) {
    // Projects the world texts first, then draws from the greatest depth to the least so that
    // nearer ones cover farther ones. Texts that Project turns down are skipped, and without
    // worldToScreen_ none are drawn.
    placed_.clear();
    if (!worldToScreen_) return;
    for (WorldText* t : worldTexts_) {
        WorldText::Placement where;
        if (t->Project(worldToScreen_, where)) placed_.push_back({t, where});
    }
    std::sort(placed_.begin(), placed_.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.where.depth > b.where.depth;
    });
    for (const PlacedText& p : placed_) p.text->Populate(p.where, *fonts_, out);
}

void UiSystem::FillCanvases(DrawList2D& out) {
    out.Clear();
    ++work_.canvasFills;
    for (const Item& it : items_) {
        if (!it.clipped) {
            it.graphic->Populate({out, *fonts_, it.frame, it.alpha});
            continue;
        }
        scratch_.Clear();
        // Quads go to a scratch list first, since Populate is not given the clip; AddClipped then
        // cuts, drops or passes them whole.
        it.graphic->Populate({scratch_, *fonts_, it.frame, it.alpha});
        for (const Quad2D& q : scratch_.quads()) AddClipped(q, it.clip, out);
    }
}

// Free helpers ---------------------------------------------------------------------------

glm::vec2 UiScreenSize() {
    // The system's own size comes first, then the input's, then the reference resolution, so
    // callers get a size even with neither present.
    if (const UiSystem* ui = UiSystem::Current()) return ui->screenSize();
    if (const Input* in = Input::Current()) return in->screenSize();
    return viewport::kReferenceResolution;
}

FontLibrary* UiFonts() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->fonts() : nullptr;
}

}  // namespace engine
