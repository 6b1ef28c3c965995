// The values of the three zombie templates, from data/zombies.json: health, speed, size,
// colours, the death time and the blow damage by level. A bad file gives a message naming
// the file, the JSON path, what was expected and what was found.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "game/SharedTypes.h"

// The values of one zombie template.
struct ZombieSettings {
    EnemyType type = EnemyType::ZombieA;
    float maxHealth = 5.f;
    float moveSpeed = 5.f;
    float scale = 1.f;  // of the model; bigger zombies also play their walk slower
    engine::Color bodyColor = engine::Color::white();
    engine::Color headColor = engine::Color::white();
    engine::AnimationCurve damageCurve;  // blow damage by level number
    float deathTime = 5.f;
};

struct ZombieSettingsLoadResult {
    std::optional<std::vector<ZombieSettings>> zombies;
    std::string error;
    explicit operator bool() const { return zombies.has_value(); }
};
// The text of a zombies file; `source` names it in messages. Never throws.
ZombieSettingsLoadResult ParseZombieSettings(const std::string& text, const std::string& source);
// data/zombies.json (or another file): one entry per zombie type.
ZombieSettingsLoadResult LoadZombieSettings(const std::string& path);
// zombies.json of the game's data folder.
ZombieSettingsLoadResult LoadZombieSettings();
// Built-in values, the same as the shipped file (a fallback for tools and tests).
ZombieSettings DefaultZombieSettings(EnemyType type);
