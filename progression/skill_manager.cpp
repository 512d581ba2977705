/*
 * Owns the catalogue that holds both the skill texts and the player's card counts, and moves it
 * between the save file, the shipped catalogue and memory. Load comes first. A spin then draws
 * shared records with Gacha10Skills, which changes no counts; GotSkill books the cards and notes
 * the values before them, and UpdateGachaLevel counts the spin. These changes stay in memory until
 * Save. Bot skills are picked from the same catalogue, with rarity and level limited by the
 * player's league.
 */
#include "progression/skill_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/storage/files.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/resources.h"
#include "progression/rank_manager.h"
#include "progression/skill_data_file.h"

namespace gameplay {
namespace {

constexpr float kGuaranteedThreeStarChance = 0.3f;  // of each guaranteed card, 0..1
constexpr int kSpinCards = 10;
constexpr int kStarterSkillId = 1001;

std::string BoolText(bool b) {
    return b ? "True" : "False";
}

// The shipped catalogue; none (with a warning) when missing, unparsable or empty, so a
// broken package never trims the player's stored cards.
std::optional<SkillManager::SkillData> LoadShipped() {
    auto text = engine::resources::LoadText(SkillManager::shippedCatalogue);
    if (!text || text->empty()) return std::nullopt;
    auto data = skill_data_file::Parse(*text, SkillManager::shippedCatalogue);
    if (data && data->skills.empty()) {
        engine::log::Warning("[skill data] the shipped catalogue lists no skills");
        return std::nullopt;
    }
    return data;
}

std::vector<SkillInfoPtr> OfRarity(const std::vector<SkillInfoPtr>& skills, int rarity) {
    std::vector<SkillInfoPtr> found;
    for (const auto& s : skills)
        if (s->rarity == rarity) found.push_back(s);
    return found;
}

// A uniform pick among the records of `rarity`; `draw(n)` gives an index below n.
template <class Draw>
SkillInfoPtr PickOfRarity(const std::vector<SkillInfoPtr>& skills, int rarity, Draw draw) {
    auto candidates = OfRarity(skills, rarity);
    // Must be caught before drawing, since an empty list has no valid index.
    if (candidates.empty()) {
        engine::log::Warning("[skill] no skill of rarity " + std::to_string(rarity) +
                             " in the catalogue");
        return nullptr;
    }
    return candidates[static_cast<size_t>(draw(static_cast<int>(candidates.size())))];
}

}  // namespace

std::filesystem::path SkillManager::dataPath() {
    return engine::files::DataPath(dataFileName);
}

void SkillManager::Load() {
    _tutorialFlag->Forget();
    // The entries hold records of the catalogue about to be replaced; kept, they would describe
    // objects the new one does not own.
    _lastGotSkillList->clear();
    const auto path = dataPath();

    std::optional<SkillData> loaded;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // A file that cannot be read and one that does not parse both leave `loaded` empty and
        // share the path below.
        auto text = engine::files::ReadText(path);
        if (text) loaded = skill_data_file::Parse(*text, path.string());
        if (!loaded) {
            // Keep the damaged file for recovery; the next Save starts a fresh one.
            const auto aside = engine::files::MoveAside(path);
            engine::log::Warning("[skill data] " + path.string() + " is unreadable or corrupt; " +
                                 engine::files::AsideNote(aside) + "; using the shipped catalogue");
        }
    }
    // Noted now because the fallback below fills `loaded` as well, and the two sources could no
    // longer be told apart.
    const bool fromSave = loaded.has_value();
    if (!loaded) {
        loaded = LoadShipped();
        if (!loaded) engine::log::Error("[skill data] no usable skill catalogue");
    }
    _skillData = loaded ? std::move(*loaded) : SkillData{};
    // Set even when neither source was usable, so EnsureLoaded does not repeat the attempt on
    // every call.
    _loaded = true;
    // Data just taken from the shipped catalogue has nothing to refresh.
    if (fromSave && !_skillData->skills.empty()) CheckAndUpdateSkillData(LoadShipped());
}

void SkillManager::CheckAndUpdateSkillData(const std::optional<SkillData>& shipped) {
    if (!shipped) {
        engine::log::Warning(
            "[skill data] cannot refresh from the shipped catalogue; "
            "keeping the stored one as it is");
        return;
    }
    auto& stored = _skillData->skills;
    while (stored.size() > shipped->skills.size()) stored.pop_back();

    bool changed = false;
    for (size_t i = 0; i < shipped->skills.size(); ++i) {
        const auto& ship = shipped->skills[i];
        if (i >= stored.size()) {
            // Shares the shipped record itself, including its card count; the stored list keeps it
            // alive once the shipped data is gone.
            stored.push_back(ship);
            changed = true;
            continue;
        }
        auto& mine = stored[i];
        // A record whose id differs is left entirely as it is, so the shipped list should grow
        // only at its end and keep its order.
        if (mine->id != ship->id) continue;  // matched by position, not by id
        // The card count is neither compared nor copied, because it belongs to the player; the
        // gacha counters are left alone for the same reason.
        if (mine->name != ship->name || mine->desc != ship->desc || mine->rarity != ship->rarity) {
            mine->name = ship->name;
            mine->desc = ship->desc;
            mine->rarity = ship->rarity;
            changed = true;
        }
    }
    if (changed) {
        engine::log::Info(" skill data had updated");
        Save();
    }
}

bool SkillManager::Save() {
    if (!_loaded) {
        // Writing the empty state would wipe the player's cards.
        engine::log::Warning("[skill data] Save before Load; nothing written");
        return false;
    }
    const auto path = dataPath();
    engine::log::Info("save path " + path.string());
    const std::string text = skill_data_file::ToText(_skillData);
    engine::log::Info("save json " + text);
    if (!engine::files::WriteTextAtomic(path, text)) {
        engine::log::Warning("[skill data] could not save " + path.string() +
                             "; the previous file is kept");
        return false;
    }
    return true;
}

void SkillManager::ResetData() {
    std::error_code ec;
    // Removes only the file: the catalogue in memory stays until the next Load, and a Save before
    // that writes it back. The error code form keeps a failed removal from throwing.
    std::filesystem::remove(dataPath(), ec);
}

// Guards the calls that change cards or gacha counters. Lookups such as FindSkill do not come
// through here and simply search an empty catalogue before Load.
void SkillManager::EnsureLoaded(std::string_view operation) {
    if (_loaded) return;
    engine::log::Warning("[skill data] " + std::string(operation) + " before Load; loading now");
    Load();
}

SkillTemplatePtr SkillManager::GetSkillByID(int id) {
    const std::string path = "Skills/skill_" + std::to_string(id);
    auto json = engine::resources::LoadJson(path);
    if (!json) {
        engine::log::Warning("[skill] no usable template for skill id " + std::to_string(id));
        return nullptr;
    }
    auto t = std::make_shared<SkillTemplate>(SkillTemplate::FromJson(*json, path));
    // An id of 0 counts as not given, so the template takes the one it was requested by.
    if (t->id == 0) t->id = id;
    return t;
}

SkillInfoPtr SkillManager::FindSkill(int id) {
    for (const auto& s : _skillData->skills)
        if (s->id == id) return s;
    return nullptr;
}

SkillInfoPtr SkillManager::GetSkillInfo(int id) {
    if (auto s = FindSkill(id)) return s;
    engine::log::Warning("[skill] unknown skill id " + std::to_string(id));
    // A blank record with id 0 spares callers a null check, but it is not in the catalogue, so
    // changes made to it are never saved.
    return std::make_shared<SkillInfo>();
}

SkillInfoPtr SkillManager::GachaSkill() {
    const float lv = static_cast<float>(_skillData->gacha_lv);
    // Both entries are thresholds on one draw, refreshed here so that they follow the gacha level.
    // At level 5 they are 20 and 3: below 3 gives three stars, from 3 to below 20 two stars, the
    // rest one star. At level 1 they are 0 and -1, which leaves only one star.
    gachaChance[1] = 5.f * lv - 5.f;
    gachaChance[2] = lv - 2.f;
    const float r = engine::random::Range(0.f, 100.f);
    int rarity = 1;
    // Tested first because the three-star range lies inside the two-star range.
    if (r < gachaChance[2])
        rarity = 3;
    else if (r < gachaChance[1])
        rarity = 2;
    return GachaSkill(rarity);
}

SkillInfoPtr SkillManager::GachaSkill(int rarity) {
    return PickOfRarity(_skillData->skills, rarity,
                        [](int n) { return engine::random::Range(0, n); });
}

// Draws from the caller's stream, so the global generator's sequence is not disturbed.
SkillInfoPtr SkillManager::GachaSkill(int rarity, engine::random::Stream& stream) {
    return PickOfRarity(_skillData->skills, rarity,
                        [&stream](int n) { return stream.Range(0, n); });
}

std::vector<SkillInfoPtr> SkillManager::Gacha10Skills() {
    std::vector<SkillInfoPtr> cards;
    // Level 3 guarantees 2 cards, level 4 also 2, level 5 guarantees 3.
    const int guaranteed = (_skillData->gacha_lv + 1) / 2;  // ceil(gacha_lv / 2)
    for (int i = 0; i < guaranteed; ++i) {
        const int rarity = engine::random::Value() < kGuaranteedThreeStarChance ? 3 : 2;
        // A rarity without records adds nothing here; the next loop starts at the number of cards
        // held, so an ordinary draw takes the place.
        if (auto card = GachaSkill(rarity)) cards.push_back(std::move(card));
    }
    // A catalogue without some rarity yields fewer cards instead of looping forever.
    for (int attempt = static_cast<int>(cards.size()); attempt < kSpinCards; ++attempt)
        if (auto card = GachaSkill()) cards.push_back(std::move(card));
    const int count = static_cast<int>(cards.size());
    // The guaranteed cards sit at the front until now; each is swapped with a random position so
    // that the order does not give them away. The smaller bound matters when few cards were found,
    // and with none the loop never asks for a random index.
    for (int i = 0; i < std::min(guaranteed, count); ++i)
        std::swap(cards[static_cast<size_t>(i)],
                  cards[static_cast<size_t>(engine::random::Range(0, count))]);
    return cards;
}

void SkillManager::UpdateGachaLevel() {
    EnsureLoaded("UpdateGachaLevel");
    _skillData->gacha_count += 1;
    // At the top level the counter keeps rising without effect. Below it, a level-up restarts the
    // counter at 0 and carries nothing over.
    if (_skillData->gacha_lv <= maxGachaLevel - 1 &&
        _skillData->gacha_count >= gachaNextLevelUp()) {
        _skillData->gacha_lv += 1;
        _skillData->gacha_count = 0;
    }
}

void SkillManager::ClearLastGotSkillList() {
    // Needed before the first GotSkill of a new spin or reward; otherwise its cards are added to
    // the old entries, which keep their older "before" values.
    _lastGotSkillList->clear();
}

void SkillManager::GotSkill(int id, int amount) {
    EnsureLoaded("GotSkill");
    auto skill = FindSkill(id);
    if (!skill) {
        engine::log::Warning("[skill] GotSkill: unknown skill id " + std::to_string(id));
        return;
    }
    // With 8 cards and an amount of 5 the entry records 8 cards at level 1 and then 13 at level 2,
    // so isLvUp holds. Called after the update, it would take 13 as the starting count.
    AddToLastGotSkillList(id, amount);  // takes the "before" values first
    // Summed in 64 bits because an int sum could overflow before the clamp sees it. The upper
    // limit matches the one Parse applies.
    const int64_t total = static_cast<int64_t>(skill->count) + amount;
    skill->count = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX - 1));
}

void SkillManager::AddToLastGotSkillList(int id, int amount) {
    bool found = false;
    for (auto& entry : _lastGotSkillList.get()) {
        if (entry.id() != id) continue;
        // A repeated card in the same spin raises only the final count: 8 cards plus two single
        // ones read 8 before and 10 after.
        entry.count += amount;
        found = true;
    }
    if (found) return;
    auto info = GetSkillInfo(id);
    SkillInfo::LastUpdatedInfo entry;
    entry.skillInfo = info;
    entry.lv_before = info->lv();
    entry.count_before = info->count;
    entry.count = info->count + amount;
    _lastGotSkillList->push_back(std::move(entry));
}

void SkillManager::LogGotSkillInfo() {
    // Pairs print as before/after, for example "lv 1/2 count 8/13".
    for (const auto& e : _lastGotSkillList.get()) {
        engine::log::Info("id " + std::to_string(e.id()) + " lv " + std::to_string(e.lv_before) +
                          "/" + std::to_string(e.lv()) + " count " +
                          std::to_string(e.count_before) + "/" + std::to_string(e.count) + " new " +
                          BoolText(e.isNew()) + " lvUp " + BoolText(e.isLvUp()));
    }
}

void SkillManager::UnlockAllSkills() {
    EnsureLoaded("UnlockAllSkills");
    // Replaces the counts rather than adding to them, in memory only until Save.
    for (auto& s : _skillData->skills) s->count = 1;
}

void SkillManager::ResetAllSkills() {
    EnsureLoaded("ResetAllSkills");
    // Leaves the starter skill with one card; the gacha level and counter are not touched.
    for (auto& s : _skillData->skills) s->count = s->id == kStarterSkillId ? 1 : 0;
}

namespace {

// Rarities 1 to min(league / 3, 2) + 1; levels 1 to min(league / 2, 9) + 1.
int AIRarityEnd(int league) {
    // The draw excludes its end, hence 2 where the highest rarity needs 1. League 1 gives 2 (one
    // star only), league 3 gives 3, and leagues from 6 up give 4, which allows three stars.
    return std::min(league / 3, 2) + 2;
}
int AILevelEnd(int league) {
    // League 1 gives 2, so level 1 only; league 10 gives 7, so levels 1 to 6. The cap of 9 is not
    // reached with ten leagues.
    return std::min(league / 2, 9) + 2;
}

}  // namespace

SkillTemplatePtr SkillManager::GetAISkill(engine::random::Stream& stream) {
    // Rarity is drawn before the record; changing the order or number of draws changes which skill
    // a given stream state yields.
    const int rarity = stream.Range(1, AIRarityEnd(RankManager::youLeague()));
    // The record caches its template, so a bot pick does not reread the file.
    auto pick = GachaSkill(rarity, stream);
    return pick ? pick->skill() : nullptr;
}

int SkillManager::GetAISkillLevel(engine::random::Stream& stream) {
    return stream.Range(1, AILevelEnd(RankManager::youLeague()));
}

SkillTemplatePtr SkillManager::GetAISkill() {
    const int rarity = engine::random::Range(1, AIRarityEnd(RankManager::youLeague()));
    auto pick = GachaSkill(rarity);
    // Null when the catalogue has no record of that rarity or the record has no usable template.
    return pick ? pick->skill() : nullptr;
}

int SkillManager::GetAISkillLevel() {
    return engine::random::Range(1, AILevelEnd(RankManager::youLeague()));
}

float SkillManager::DamageByLevel(int lv, float baseDmg) {
    const float l = static_cast<float>(lv);
    // The factor is 1 at level 1, about 1.91 at level 5 and about 5.09 at level 10, so the gain
    // per level itself grows.
    return ((l - 1.f) * (l / 22.f) + 1.f) * baseDmg;
}

float SkillManager::ImpactByLevel(int lv, float baseImpact) {
    // Impact follows the damage curve, so a change there moves both.
    return DamageByLevel(lv, baseImpact);
}

float SkillManager::CooldownByLevel(int lv, float baseCooldown) {
    const float l = static_cast<float>(std::max(lv, 1));  // level 0 would divide by zero
    // A base of 8 gives 8.1 at level 1 and about 1.7 at level 10. The added 0.1 keeps the result
    // above that value for any positive base, however high the level.
    return baseCooldown / std::pow(l, 0.7f) + 0.1f;
}

bool SkillManager::tutorialPassed() {
    return _tutorialFlag->Get();
}

void SkillManager::SetTutorialPassed(bool passed) {
    _tutorialFlag->Set(passed);
}

}  // namespace gameplay
