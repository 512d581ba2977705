// Stored values for the progression managers: preference ints kept inside the range the
// rules allow, and cached 0/1 flags. A value outside its range (a hand-edited or damaged
// store or data file) is clamped with a warning naming it, so one odd value never breaks
// a rule further on.
#pragma once
#include <string_view>

namespace gameplay::stored_values {

// `value` clamped to [lo, hi]; when that changes it, warns "<subject> <value> is outside
// lo..hi; using <clamped>". Shared by the preference reads and the data file readers.
int ClampWithWarning(int value, int lo, int hi, std::string_view subject);

// The int under `key` (`fallback` when absent), clamped to [minValue, maxValue].
int GetClampedInt(std::string_view key, int fallback, int minValue, int maxValue);

// A 0/1 preference read once and then cached; Set writes the key only when the value
// differs from the cached one.
class CachedFlag {
  public:
    explicit constexpr CachedFlag(std::string_view key) : _key(key) {}
    bool Get();
    void Set(bool value);
    // The next Get reads the store again.
    void Forget() { _value = -1; }

  private:
    std::string_view _key;
    int _value = -1;  // -1 = not read yet
};

}  // namespace gameplay::stored_values
