// Collects the log lines written while it lives, for tests that expect warnings.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testsupport {

class LogCapture {
  public:
    struct Line {
        engine::log::Level level;
        std::string text;
    };

    LogCapture() {
        id_ = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
            all_.push_back({level, std::string(text)});
            if (level != engine::log::Level::Info) lines_.emplace_back(text);
        });
    }
    ~LogCapture() { engine::log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }  // warnings and errors
    const std::vector<Line>& all() const { return all_; }             // every level
    bool Contains(std::string_view fragment) const {
        for (const auto& l : lines_)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Lines of `level` that contain `part` (every line of that level for an empty part).
    int Count(engine::log::Level level, std::string_view part = {}) const {
        int n = 0;
        for (const auto& l : all_)
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    int WarningCount() const { return Count(engine::log::Level::Warning); }
    bool HasWarning(std::string_view part) const {
        return Count(engine::log::Level::Warning, part) > 0;
    }
    bool HasInfo(std::string_view part) const { return Count(engine::log::Level::Info, part) > 0; }
    void Clear() {
        lines_.clear();
        all_.clear();
    }

  private:
    int id_ = 0;
    std::vector<std::string> lines_;
    std::vector<Line> all_;
};

}  // namespace testsupport
