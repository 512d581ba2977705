// What a bot asks of the battle it fights in. The battle flow implements it (the AI
// library does not depend on the battle); tests may give a small stand-in.
#pragma once

namespace engine {
class World;
}

namespace gameplay {

class Player;

class AIBattle {
  public:
    virtual ~AIBattle() = default;
    virtual bool aiPlayBegun() const = 0;
    virtual bool aiBattleOver() const = 0;
    // A random other fighter still in the battle, or null.
    virtual Player* GetRandomTarget(Player* excludePlayer) = 0;
    // A uniform draw in [min, max] from the battle's own random stream.
    virtual float aiRange(float minInclusive, float maxInclusive) = 0;

    // The battle of `world` (through its BattleRules), or null. Transient pointer.
    static AIBattle* Find(const engine::World& world);
};

}  // namespace gameplay
