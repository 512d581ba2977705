// IPlayerSkill: the fighter's view of its skill slots. The slots component on the fighter's
// object implements it (the fighter library does not depend on the skills library); a
// fighter without one simply never uses a skill.
#pragma once

namespace gameplay {

class IPlayerSkill {
  public:
    virtual ~IPlayerSkill() = default;
    // A skill is playing.
    virtual bool isUsing() const = 0;
    // The playing skill makes its user immune to hits (a self skill).
    virtual bool isUsingSelfSkill() const = 0;
    // Restarts every slot's cooldown (0.15 s each while the fighter is in god mode).
    virtual void StartCooldown() = 0;
    // Ends the playing skill; the slots call Player::SkillEnd once it no longer plays.
    virtual void EndSkill() = 0;
};

}  // namespace gameplay
