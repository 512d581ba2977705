// Reference values of the current stage that every bot reads: the left and right stage
// limits, the stage bottom and a safe point to head for. One guide per battle scene; it
// copies the values from its reference transforms on its first frame.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace gameplay {

class AIGuide : public engine::Component {
  public:
    static AIGuide* instance() { return instance_.Get(); }

    // Reference points placed in the scene.
    engine::Handle<engine::GameObject> _safePosition;
    engine::Handle<engine::GameObject> _stageLimitLeft;
    engine::Handle<engine::GameObject> _stageLimitRight;
    engine::Handle<engine::GameObject> _stageBottom;
    engine::Handle<engine::GameObject> _ledgeLeft;  // placed; not read
    engine::Handle<engine::GameObject> _ledgeRight;

    static inline glm::vec3 SafePosition{0.f, 2.f, 0.f};
    static inline float StageLimitLeft = -8.f;
    static inline float StageLimitRight = 8.f;
    static inline float StageBottom = -1.f;
    static inline glm::vec3 LedgeGrabLeft{0.f};  // declared; nothing fills or reads them
    static inline glm::vec3 LedgeGrabRight{0.f};

    // Copies the reference values now (the first frame does it too).
    void ReadReferences();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<AIGuide> instance_;
};

}  // namespace gameplay
