// Invented opponents' names for the ladder, waiting cards and reminders. Draws come from
// the run's menu stream (engine::random::Named(kMenuStream)).
#pragma once
#include <string>
#include <vector>

namespace gameplay::utils {

class Utils {
  public:
    // The 50 distinct gamer-tag names.
    static const std::vector<std::string>& _names();
    // One name drawn uniformly.
    static std::string GetRandomName();
    // `amount` distinct names in random order; clamped to the 50 there are.
    static std::vector<std::string> GetRandomName(int amount);
    // 0 .. count-1 shuffled (each position swapped with a later or same one).
    static std::vector<int> GenerateRandomNumber(int count);
};

}  // namespace gameplay::utils
