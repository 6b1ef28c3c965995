// The game's scenes in build order, each a builder that makes its objects:
//   0 "Logo"       the title clip and the final logo
//   1 "Bootstrap"  LoadingManager: frame rate, permanent scenes, the first game scene
//   2 "Permanent"  what lives for the whole run (the object pool)
//   3 "GameScene"  one play session: GameManager, LevelManager and the level, the screens
#pragma once

#include "content/GameData.h"

namespace engine {
class Transform;
class World;
}  // namespace engine
class Level;

namespace content {

inline constexpr const char* kLogoScene = "Logo";
inline constexpr const char* kBootstrapScene = "Bootstrap";
inline constexpr const char* kPermanentScene = "Permanent";
inline constexpr const char* kGameScene = "GameScene";

// Registers the scenes with the world's scene loader (once per world).
void RegisterGameScenes(engine::World& world);
// Registers the scenes and loads the logo scene at once: the start of a run of the game.
void BootGame(engine::World& world);

// Width of the door in the wall of a base behind another.
inline constexpr float kGateWidth = 6.f;

// Turns a level layout into a level template under `parent`: the bases one behind the other
// (Base1 nearest the forest), each with its wall, turrets, factories and the yard fence that
// keeps the player off its sides, the doors between the bases, the ground and the nest.
Level* BuildLevelTemplate(engine::World& world, engine::Transform* parent,
                          const LevelLayout& layout);

}  // namespace content
