#include "progression/stored_values.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace gameplay::stored_values {

int GetClampedInt(std::string_view key, int fallback, int minValue, int maxValue) {
    const int stored = engine::PlayerPrefs::GetInt(key, fallback);
    const int clamped = std::clamp(stored, minValue, maxValue);
    if (clamped != stored) {
        engine::log::Warning("[progression] stored \"" + std::string(key) +
                             "\" = " + std::to_string(stored) + " is outside " +
                             std::to_string(minValue) + ".." + std::to_string(maxValue) +
                             "; using " + std::to_string(clamped));
    }
    return clamped;
}

}  // namespace gameplay::stored_values
