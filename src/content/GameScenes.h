// The game's scenes in build order, each a builder that makes its objects:
//   0 "Logo"       the title clip and the final logo
//   1 "Bootstrap"  LoadingManager: frame rate, permanent scenes, the first game scene
//   2 "Permanent"  what lives for the whole run (the object pool)
//   3 "GameScene"  one play session: GameManager, LevelManager and the level, the screens
#pragma once

namespace engine {
class World;
}

namespace content {

inline constexpr const char* kLogoScene = "Logo";
inline constexpr const char* kBootstrapScene = "Bootstrap";
inline constexpr const char* kPermanentScene = "Permanent";
inline constexpr const char* kGameScene = "GameScene";

// Registers the scenes with the world's scene loader (once per world).
void RegisterGameScenes(engine::World& world);
// Registers the scenes and loads the logo scene at once: the start of a run of the game.
void BootGame(engine::World& world);

}  // namespace content
