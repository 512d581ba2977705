/*
 * Chooses how a battle's fighters and stage look and hands that to GamePlay as colours, characters
 * and templates. Dress fills the battle's fields, and the fighter template it installs builds each
 * model later, when the fighter's id is known. Character records and stage looks are loaded on
 * first use into one per-run store, which later battles of the run read again.
 */
#include "battle/battle_look.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "battle/battle_effects.h"
#include "battle/fighter_skill_pose.h"
#include "battle/game_play.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/core/transform.h"
#include "fighter/player.h"
#include "fighter/player_factory.h"
#include "fighter/presentation/player_character.h"
#include "fighter/presentation/player_effect.h"
#include "presentation/accessibility.h"
#include "presentation/palette.h"
#include "presentation/stage_look.h"
#include "progression/character_database.h"
#include "progression/game_play_manager.h"

namespace gameplay::battle_look {

// Bots 1, 2 and 3 wear skins 1, 0 and 1. The test for zero or less also keeps a negative id from
// giving a negative remainder, and so a negative skin.
int SkinFor(int playerId) {
    return playerId <= 0 ? 0 : playerId % 2;
}

engine::ObjectTemplate FighterTemplate(glm::vec4 humanColor) {
    const engine::ObjectTemplate base = PlayerTemplate();
    // The base template and the colour are captured by value because the returned template runs
    // after this function has ended.
    return [base, humanColor](engine::World& world) -> engine::GameObject& {
        engine::GameObject& obj = base(world);
        Player* p = obj.GetComponent<Player>();
        // The id is set after the template runs, before Init builds the model.
        p->m_ModelBuilder = [humanColor](engine::World& w, const Character& character,
                                         engine::Transform& parent) -> engine::GameObject* {
            // The fighter is found through the parent the model hangs on, which is how the builder
            // learns an id that did not exist when it was installed. A parent without a Player
            // counts as fighter 0 and gets the human's skin and colour.
            Player* owner = parent.gameObject().GetComponent<Player>();
            const int id = owner ? owner->playerID() : 0;
            engine::GameObject& model =
                PlayerCharacter::Build(w, parent, PlayerCharacter::StyleOf(character), SkinFor(id));
            if (id == 0)
                if (auto* c = model.GetComponent<PlayerCharacter>()) c->SetColor(humanColor);
            return &model;
        };
        obj.AddComponent<PlayerEffect>();
        obj.AddComponent<FighterSkillPose>();
        return obj;
    };
}

namespace {

// The shipped character records and the league looks, read once per run: every battle of
// the run dresses from them. Decoding the avatars and painting the stage textures for each
// battle cost more than the rest of its set-up. Nothing changes them after they are made
// (renderers copy a material before changing it).
struct ShippedLooks {
    std::optional<CharacterDataBase> characters;
    std::map<int, stage_scene::Look> stages;
};

ShippedLooks& Shipped() {
    return engine::PerRun<ShippedLooks>::Get();
}

const CharacterDataBase& ShippedCharacters() {
    ShippedLooks& shipped = Shipped();
    // Loaded on the first request only; the reference returned stays valid while the run's store
    // does.
    if (!shipped.characters) shipped.characters = CharacterDataBase::LoadShipped();
    return *shipped.characters;
}

stage_scene::Look MakeStageLook(int league) {
    const stagelook::LeagueLook& look = stagelook::Look(league);
    stage_scene::Look out;
    out.materials = stagelook::MakeSurfaceMaterials(league);
    // Gives the stage at least one material even when the league supplies none.
    if (out.materials.empty()) out.materials.push_back(stagelook::NeutralMaterial());
    // Copied field by field between two separate types, so a field added to the lighting set
    // reaches the stage only if it is added here too.
    for (const stagelook::LightingSet& set : look.lighting) {
        stage_scene::LightSet l;
        l.sky = set.sky;
        l.sunColor = set.sunColor;
        l.sunIntensity = set.sunIntensity;
        l.ambient = set.ambient;
        l.sunEuler = set.sunEuler;
        out.lighting.push_back(l);
    }
    return out;
}

}  // namespace

// Looks are stored under the league number exactly as passed, so 10 and 12 would take separate
// entries even if they looked alike. The caller receives its own copy of the stored look.
stage_scene::Look StageLook(int league) {
    auto& stages = Shipped().stages;
    auto it = stages.find(league);
    if (it == stages.end()) it = stages.emplace(league, MakeStageLook(league)).first;
    return it->second;
}

namespace {

// Gives null, after a warning naming `who`, both when the id has no record and when the record
// holds no character. Callers must accept null.
CharacterPtr CharacterOf(const CharacterDataBase& db, int id, const char* who) {
    if (const CharacterDataBase::CharacterData* d = db.GetCharacterData(id); d && d->character)
        return d->character;
    engine::log::Warning(std::string("[gameplay] no character ") + std::to_string(id) + " for " +
                         who + ": the battle's stick figure stands in");
    return nullptr;
}

}  // namespace

CharacterPtr HumanCharacter() {
    return CharacterOf(ShippedCharacters(), GamePlayManager::playerCharacterID.get(), "the human");
}

// Every call replaces what an earlier one set, and the bot colours are cleared first so that they
// do not pile up.
void Dress(GamePlay& play) {
    const bool safe = Accessibility::colorBlindPalette();
    play._p1Color = palette::FighterColor(0, safe);
    play._aiColors.clear();
    // Starts at 1 because colour 0 is the human's, so _aiColors[0] belongs to fighter 1.
    for (int i = 1; i < palette::kFighterColorCount; ++i)
        play._aiColors.push_back(palette::FighterColor(i, safe));
    // Needs _p1Color set above: the template keeps a copy, and a later change to the field would
    // not reach the human's model.
    play.PF_Player = FighterTemplate(play._p1Color);
    // The bots' character and the human's, from the records (with their avatars).
    const CharacterDataBase& db = ShippedCharacters();
    // The bots' character is replaced only when one was found, leaving the battle's own stickman
    // in place otherwise. The human's is assigned either way and may be null.
    if (CharacterPtr bots = CharacterOf(db, GamePlayManager::aiCharacterID.get(), "the bots"))
        play.stickman = std::move(bots);
    play.playerCharacter = CharacterOf(db, GamePlayManager::playerCharacterID.get(), "the human");
    play.eff_dead = effects::KnockOutBurst();
    play.eff_finalBlow = effects::FinalBlowFlash();
    play.eff_levelComplete = effects::VictoryConfetti();
}

}  // namespace gameplay::battle_look
