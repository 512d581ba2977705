#include "skills/skill_clip.h"

#include <array>
#include <utility>

namespace skill {
namespace {

struct NamedTiming {
    std::string_view name;
    SkillClipTiming timing;
};

// Short wind-ups keep skills snappy; auras hold their pose while their owner is immune.
constexpr std::array<NamedTiming, 7> kClips = {{
    {"skill_throw", {0.22f, 0.45f}},
    {"skill_slam", {0.3f, 0.55f}},
    {"skill_cast", {0.3f, 0.6f}},
    {"skill_spin", {0.08f, 1.2f}},
    {"skill_dash", {0.06f, 0.65f}},
    {"skill_uppercut", {0.06f, 0.55f}},
    {"skill_punch", {0.15f, 0.4f}},
}};

}  // namespace

SkillClipTiming ClipTiming(std::string_view clip) {
    for (const NamedTiming& c : kClips)
        if (c.name == clip) return c.timing;
    return {};
}

}  // namespace skill
