// The game's views, one virtual camera each.
#pragma once

enum class CameraType { Gameplay = 0, Turret = 1, NukeLaunch = 2, NukeWarhead = 3, NukeWatch = 4 };

inline constexpr int kCameraTypeCount = 5;

const char* ToString(CameraType type);
