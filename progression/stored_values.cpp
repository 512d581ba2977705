/*
 * Reads preference ints and brings them into their allowed range, warning when a stored value had
 * to change. The corrected value is only returned or cached, not written back to the store.
 */
#include "progression/stored_values.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace gameplay::stored_values {

// lo must not exceed hi, as std::clamp requires. With 0..10, a value of 12 comes back as 10 with a
// warning.
int ClampWithWarning(int value, int lo, int hi, std::string_view subject) {
    const int clamped = std::clamp(value, lo, hi);
    if (clamped != value)
        engine::log::Warning(std::string(subject) + " " + std::to_string(value) + " is outside " +
                             std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                             std::to_string(clamped));
    return clamped;
}

int GetClampedInt(std::string_view key, int fallback, int minValue, int maxValue) {
    return ClampWithWarning(engine::PlayerPrefs::GetInt(key, fallback), minValue, maxValue,
                            "[progression] stored \"" + std::string(key) + "\" =");
}

bool CachedFlag::Get() {
    if (_value == -1) {
        _value = engine::PlayerPrefs::GetInt(_key, 0);
        if (_value != 0 && _value != 1) {
            engine::log::Warning("[progression] stored \"" + std::string(_key) +
                                 "\" = " + std::to_string(_value) + " is not 0 or 1; using 0");
            _value = 0;
        }
    }
    return _value == 1;
}

void CachedFlag::Set(bool value) {
    const int v = value ? 1 : 0;
    // Before the first read _value is -1, which matches neither 0 nor 1, so an early Set still
    // writes.
    if (v == _value) return;
    _value = v;
    engine::PlayerPrefs::SetInt(_key, v);
}

}  // namespace gameplay::stored_values
