/*
 * Converts the skill catalogue and the gacha counters to JSON text and back. Parse treats damage
 * at two levels: a broken structure (root, list or record) rejects the whole text, while a bad
 * single field is replaced or clamped and reading goes on. A caller therefore gets every record or
 * none. Record order survives the round trip, which matters because SkillManager matches stored
 * and shipped records by position.
 */
#include "progression/skill_data_file.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "progression/json_fields.h"
#include "progression/stored_values.h"

namespace gameplay::skill_data_file {
namespace {

// Joins the source and the field name into one label, so the shared clamp's warning tells both.
int ClampWithWarning(int value, int lo, int hi, std::string_view where, std::string_view what) {
    return stored_values::ClampWithWarning(value, lo, hi,
                                           std::string(where) + ": " + std::string(what));
}

}  // namespace

std::string ToText(const SkillManager::SkillData& data) {
    engine::Json root = engine::Json::object();
    root["gacha_lv"] = data.gacha_lv;
    root["gacha_count"] = data.gacha_count;
    engine::Json skills = engine::Json::array();
    for (const auto& s : data.skills) {
        engine::Json rec = engine::Json::object();
        rec["id"] = s->id;
        rec["name"] = s->name;
        rec["desc"] = s->desc;
        rec["rarity"] = s->rarity;
        rec["count"] = s->count;
        skills.push_back(std::move(rec));
    }
    root["skills"] = std::move(skills);
    // Replace rather than throw on a text that is not valid UTF-8.
    return root.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::optional<SkillManager::SkillData> Parse(std::string_view text, std::string_view where) {
    using namespace json_fields;
    auto json = engine::ParseJson(text, where);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        engine::log::Warning(std::string(where) + ": the root is not a JSON object");
        return std::nullopt;
    }
    auto skills = json->find("skills");
    // An empty list is accepted here; SkillManager rejects it for the shipped catalogue only.
    if (skills == json->end() || !skills->is_array()) {
        engine::log::Warning(std::string(where) + ": \"skills\" is missing or not a list");
        return std::nullopt;
    }

    SkillManager::SkillData data;
    data.gacha_lv = ClampWithWarning(ReadInt(*json, "gacha_lv", 1, where), 1,
                                     SkillManager::maxGachaLevel, where, "gacha_lv");
    // Stopping one short of INT_MAX leaves room for the increment in UpdateGachaLevel, which would
    // otherwise overflow.
    data.gacha_count = ClampWithWarning(ReadInt(*json, "gacha_count", 0, where), 0, INT_MAX - 1,
                                        where, "gacha_count");
    for (const auto& rec : *skills) {
        // A record that is not an object means the file's structure is damaged.
        if (!rec.is_object()) {
            engine::log::Warning(std::string(where) + ": a skill record is not a JSON object");
            // Drops the records read so far too: skipping just this one would shift all later
            // records against the shipped list.
            return std::nullopt;
        }
        auto info = std::make_shared<SkillInfo>();
        info->id = ReadInt(rec, "id", 0, where);
        info->name = ReadString(rec, "name", "", where);
        info->desc = ReadString(rec, "desc", "", where);
        info->rarity = ReadInt(rec, "rarity", 0, where);
        // The id must be read before this, as the warning label uses it. Id and rarity themselves
        // are not range-checked.
        info->count = ClampWithWarning(ReadInt(rec, "count", 0, where), 0, INT_MAX - 1, where,
                                       "card count of skill " + std::to_string(info->id));
        data.skills.push_back(std::move(info));
    }
    return data;
}

}  // namespace gameplay::skill_data_file
