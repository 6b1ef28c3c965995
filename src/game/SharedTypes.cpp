/*
 * Turns the shared enums into fixed text. Each overload answers an out-of-range value with the
 * name of the enum's zero value, so the result is never null but can't reveal a bad value. The
 * pointers refer to string literals, so callers never free them.
 */
#include "game/SharedTypes.h"

const char* ToString(StackType v) {
    switch (v) {
        case StackType::None:
            return "None";
        case StackType::Arrow:
            return "Arrow";
        case StackType::Bullet:
            return "Bullet";
        case StackType::Resource:
            return "Resource";
        case StackType::Laser:
            return "Laser";
    }
    return "None";
}

const char* ToString(BaseType v) {
    switch (v) {
        case BaseType::None:
            return "None";
        case BaseType::Base1:
            return "Base1";
        case BaseType::Base2:
            return "Base2";
        case BaseType::Base3:
            return "Base3";
    }
    return "None";
}

const char* ToString(EnemyType v) {
    switch (v) {
        case EnemyType::None:
            return "None";
        case EnemyType::ZombieA:
            return "ZombieA";
        case EnemyType::ZombieB:
            return "ZombieB";
        case EnemyType::ZombieC:
            return "ZombieC";
    }
    return "None";
}

const char* ToString(CharacterType v) {
    switch (v) {
        case CharacterType::ShooterAI:
            return "ShooterAI";
        case CharacterType::CarrierAI:
            return "CarrierAI";
        case CharacterType::Player:
            return "Player";
    }
    // This enum has no None, so an unknown value reads the same as a real ShooterAI.
    return "ShooterAI";
}

const char* ToString(TutorialStates v) {
    // Indexed by the enum's number, so the order here must match the declaration: Aim = 3 picks
    // the fourth name.
    static const char* names[] = {
        "GatherAmmo",   "GoToTurret",    "StartBattle",       "Aim",
        "FinishBattle", "Dismount",      "CoinDroneActivate", "HelperAmmo",
        "BaseUpgrade",  "PlayerUpgrade", "HelperTurret",      "Nuke"};
    int i = static_cast<int>(v);
    // The bound 12 is the table's length and must change with it; a value of 12 or -1 gives
    // "GatherAmmo".
    return i >= 0 && i < 12 ? names[i] : "GatherAmmo";
}
