// What the bot sees of the game: read-only look-ups into the running scene (the player, the
// base it stands in, the nest, the zombies, the shop's prices, the open panels). Nothing here
// changes the game; every look-up is safe when its object is missing.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "game/SharedTypes.h"
#include "game/session/GameStates.h"

class AmmoFactory;
class BaseController;
class BaseTurret;
class CharacterHandler;
class EnemyController;
class EnemyForest;
class Level;

namespace bot {

class BotView {
public:
    static GameStates State();
    static CharacterHandler* Player();
    static Level* LoadedLevel();
    // The base the player is in, or none (on the way between two bases).
    static BaseController* Base();
    static EnemyForest* Forest();
    // The level's bases, Base1 first.
    static std::vector<BaseController*> Bases();
    // A wave is alive: zombies on the field or still to come.
    static bool InBattle();
    static bool WaveButtonUp();
    static double Coins();
    static bool Mounted();
    static bool RunningAway();
    static int PileCount();
    static int PileLimit();
    static StackType PileType();

    // The base's factory of that kind of box; none without one.
    static AmmoFactory* FactoryOf(BaseController& base, StackType type);
    // The turrets of the base that still stand, the main one first.
    static std::vector<BaseTurret*> TurretsOf(BaseController& base);
    // The living zombies, nearest the point first.
    static std::vector<EnemyController*> ZombiesByDistance(const glm::vec3& from);
    static int LiveZombies();
    // Coins lying on the ground in the base's yard (not yet picked up or flying).
    static std::vector<glm::vec3> CoinsOnGround(BaseController& base);

    static bool AnyPanelShown();
    static bool BasePanelShown();
    static bool PlayerPanelShown();
    static bool TutorialFinished();
    static TutorialStates TutorialStep();

    static float Flat(const glm::vec3& a, const glm::vec3& b);
};

}  // namespace bot
