// Enumerations that several subsystems share. Values are fixed: saved data and tables use them.
#pragma once

enum class StackType { None = 0, Arrow = 1, Bullet = 2, Resource = 3, Laser = 4 };
enum class BaseType { None = 0, Base1 = 1, Base2 = 2, Base3 = 3 };
enum class EnemyType { None = 0, ZombieA = 1, ZombieB = 2, ZombieC = 3 };
// Zero is a real type here, so a zero-initialised value means ShooterAI, not "unset".
enum class CharacterType { ShooterAI = 0, CarrierAI = 1, Player = 2 };
// Values run from 0 to 11 without gaps because ToString uses them as table indices; a new state
// needs its name at the same position.
enum class TutorialStates {
    GatherAmmo = 0,
    GoToTurret = 1,
    StartBattle = 2,
    Aim = 3,
    FinishBattle = 4,
    Dismount = 5,
    CoinDroneActivate = 6,
    HelperAmmo = 7,
    BaseUpgrade = 8,
    PlayerUpgrade = 9,
    HelperTurret = 10,
    Nuke = 11
};

const char* ToString(StackType v);
const char* ToString(BaseType v);
const char* ToString(EnemyType v);
const char* ToString(CharacterType v);
const char* ToString(TutorialStates v);
