// Tuning values of the game, loaded from data/game_settings.json.
#pragma once

struct GameSettings {
    float TopDownSensitivity = 8.f;  // walking speed = upgrade power x this - speed damping
    float RunnerSensitivity = 8.f;   // read by nothing; kept with the settings
    float DroneBulletDamage = 50.f;  // damage of each war-drone bullet
    int BonusCoinAmount = 5;         // added to the income power for one coin's value
};
