/*
 * Draws invented player names from a fixed list. A single name is one indexed draw; several
 * distinct names come from shuffling all the list's indexes and taking the first few. Both go
 * through MenuRandom, so they advance only that named stream.
 */
#include "presentation/utils.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace gameplay::utils {

const std::vector<std::string>& Utils::_names() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {
        "RocketRider", "PixelMan",   "DriftDemon",  "BraveGamer",  "QuestKnight",  "SavageSlayer",
        "FlashFury",   "Phantom",    "Blitz",       "Toad",        "N1njaNoodle",  "ShadowStep",
        "IronFist",    "NeonViper",  "C0smicCat",   "TurboTaco",   "StormBreaker", "LuckyLlama",
        "FrostBite",   "VoidWalker", "BlazeRunner", "MightyMoose", "Sn1perWolf",   "GlitchKing",
        "PunchPanda",  "ThunderToe", "HyperHawk",   "SilentSam",   "RogueRabbit",  "CrimsonCobra",
        "WildWasabi",  "BoltBandit", "Sp1nDoctor",  "JellyJudo",   "MetalMango",   "ZeroGravity",
        "DashDragon",  "KickKoala",  "NovaNinja",   "B0unceBoss",  "QuickQuokka",  "RuneRaider",
        "TitanTurtle", "EchoEagle",  "VortexVex",   "Gr1mGoblin",  "SmashSloth",   "LaserLynx",
        "OrbitOtter",  "FuryFalcon"};
    return names;
}

namespace {
// Invented names and menu shuffles keep off the battle's and the game's draws.
engine::random::Stream& MenuRandom() {
    return engine::random::Named(engine::random::kMenuStream);
}
}  // namespace

std::string Utils::GetRandomName() {
    const auto& names = _names();
    // The list's size is passed as the upper bound, which relies on Range leaving that bound out.
    return names[static_cast<size_t>(MenuRandom().Range(0, static_cast<int>(names.size())))];
}

std::vector<std::string> Utils::GetRandomName(int amount) {
    const auto& names = _names();
    const int total = static_cast<int>(names.size());
    if (amount > total) {
        engine::log::Warning("[utils] asked for " + std::to_string(amount) + " names; there are " +
                             std::to_string(total));
        amount = total;
    }
    std::vector<std::string> out;
    // Returns before the shuffle, so a request for no names takes no draws from the stream.
    if (amount <= 0) return out;
    // Shuffles all 50 indexes however few names are wanted; no index repeats, so no name does.
    const std::vector<int> order = GenerateRandomNumber(total);
    out.reserve(static_cast<size_t>(amount));
    for (int i = 0; i < amount; ++i) out.push_back(names[static_cast<size_t>(order[i])]);
    return out;
}

std::vector<int> Utils::GenerateRandomNumber(int count) {
    // A negative count gives an empty list, and neither loop below runs.
    std::vector<int> a(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) a[static_cast<size_t>(i)] = i;
    for (int i = 0; i < count; ++i) {
        // Drawing from i upwards leaves settled positions alone and makes all orders equally
        // likely. For a count of 3, draws of 2, 1, 2 turn 0 1 2 into 2 1 0.
        const int j = MenuRandom().Range(i, count);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
    return a;
}

}  // namespace gameplay::utils
