// The game's named physics layers, set once before any scene is built.
#pragma once

namespace content {

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerPlayer = 8;
inline constexpr int kLayerEnemy = 9;
inline constexpr int kLayerEnemySensor = 10;
inline constexpr int kLayerCoinSensor = 11;
inline constexpr int kLayerWall = 12;
inline constexpr int kLayerCoin = 13;
// Keeps the player in its yard; nothing else meets it.
inline constexpr int kLayerFence = 14;
// The ground dropped coins land on; nothing else meets it (characters walk on the plane).
inline constexpr int kLayerGround = 15;

void RegisterLayers();

}  // namespace content
