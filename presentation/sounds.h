// The game's packaged sounds (synthesised by tools/gen_audio.py into assets/Audio) and
// their loading. A missing or undecodable file logs one warning and gives none, which
// every player of sounds treats as silence.
#pragma once
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace gameplay::sounds {

inline constexpr std::string_view kDash = "sfx_dash";
inline constexpr std::string_view kAttackHit = "sfx_attack_hit";
inline constexpr std::string_view kAttackClash = "sfx_attack_clash";
inline constexpr std::string_view kKnocked = "sfx_knocked";
inline constexpr std::string_view kBlowToDead = "sfx_blow_to_dead";
inline constexpr std::string_view kDead = "sfx_dead";
inline constexpr std::string_view kRebirth = "sfx_rebirth";
inline constexpr std::string_view kStatUp = "sfx_stat_up";
inline constexpr std::string_view kSkillStart = "sfx_skill_start";
inline constexpr std::string_view kSkillTrigger = "sfx_skill_trigger";
inline constexpr std::string_view kButton = "sfx_button";
inline constexpr std::string_view kGrunts[] = {"grunt_1", "grunt_2", "grunt_3", "grunt_4"};
inline constexpr std::string_view kLobbyTheme = "bgm_lobby";
inline constexpr std::string_view kBattleTheme = "bgm_battle";

// "Audio/" + name + ".wav" under the asset folder.
engine::AudioClipPtr Load(std::string_view name);

}  // namespace gameplay::sounds
