// Collects the log lines written while it lives, for tests that expect warnings.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testsupport {

class LogCapture {
  public:
    LogCapture() {
        id_ = engine::log::AddListener([this](engine::log::Level level, std::string_view line) {
            if (level != engine::log::Level::Info) lines_.emplace_back(line);
        });
    }
    ~LogCapture() { engine::log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }  // warnings and errors
    bool Contains(std::string_view fragment) const {
        for (const auto& l : lines_)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines_.clear(); }

  private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace testsupport
