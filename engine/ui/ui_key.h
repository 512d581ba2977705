// UiKey: a running hash of the values a UI pass depends on. The UI system folds each
// screen's values into one key per frame and lays out or redraws the screen only when the
// key differs from the one it last built from (a steady screen costs one walk, no layout).
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace engine {

struct UiKey {
    // Four independent lanes, so that successive values do not wait on each other.
    uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull,
                         0x7f4a7c159e3779b9ull};
    unsigned count = 0;

    void Add(uint64_t v) {
        uint64_t& lane = lanes[count++ & 3u];
        lane = std::rotl((lane ^ v) * 0x100000001b3ull, 29);
    }
    uint64_t value() const {
        uint64_t h = lanes[0];
        for (int i = 1; i < 4; ++i) h = std::rotl((h ^ lanes[i]) * 0x100000001b3ull, 29);
        return h ^ count;
    }

    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add(bool b) { Add(static_cast<uint64_t>(b ? 0x9e37u : 0x7f4au)); }
    void Add(int i) { Add(static_cast<uint64_t>(static_cast<int64_t>(i))); }
    void Add(float f) { Add(static_cast<uint64_t>(Bits(f))); }
    void Add(float a, float b) { Add(static_cast<uint64_t>(Bits(a)) << 32 | Bits(b)); }
    void Add(glm::vec2 v) { Add(v.x, v.y); }
    void Add(const glm::vec3& v) {
        Add(v.x, v.y);
        Add(v.z);
    }
    void Add(const glm::vec4& v) {
        Add(v.x, v.y);
        Add(v.z, v.w);
    }
    void Add(const glm::quat& q) {
        Add(q.x, q.y);
        Add(q.z, q.w);
    }
    void Add(std::string_view s) {
        Add(static_cast<uint64_t>(s.size()));
        uint64_t word = 0;
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::memcpy(&word, s.data() + i, 8);
            Add(word);
        }
        word = 0;
        std::memcpy(&word, s.data() + i, s.size() - i);
        Add(word);
    }

  private:
    static uint32_t Bits(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
};

}  // namespace engine
