// Layout sizes of an element as seen by layout groups and size fitters. Components that
// derive from LayoutSource state a minimum, preferred and flexible size per axis (0 x,
// 1 y); a negative value means "no opinion". Where several sources on one object have an
// opinion, the highest priority wins, then the largest value; with none the size is 0.
// At most RectTransform::Parts::kMaxLayoutSources sources per object are consulted.
#pragma once

namespace engine {

class RectTransform;
struct UiKey;

class LayoutSource {
  public:
    virtual ~LayoutSource() = default;
    virtual float minSize(int /*axis*/) const { return -1.f; }
    virtual float preferredSize(int /*axis*/) const { return -1.f; }
    virtual float flexibleSize(int /*axis*/) const { return -1.f; }
    virtual int layoutPriority() const { return 0; }
    // True leaves the element out of its parent's layout group.
    virtual bool ignoresLayout() const { return false; }
    // UI pass, every frame: folds in what the sizes above depend on (by default the sizes
    // themselves). Sources whose inputs the UI system hashes elsewhere add nothing.
    virtual void AddSizeKey(UiKey& key) const;
};

namespace layout {
float MinSize(const RectTransform& rect, int axis);
float PreferredSize(const RectTransform& rect, int axis);  // never below MinSize
float FlexibleSize(const RectTransform& rect, int axis);
bool IgnoresLayout(const RectTransform& rect);
}  // namespace layout

}  // namespace engine
