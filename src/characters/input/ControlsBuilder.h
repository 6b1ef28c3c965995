// Builds the player's controls and the game's cameras into the game scene: the input manager,
// the joystick on its own screen canvas, the main camera (tag "MainCamera", Camera and
// CameraBrain) and the camera manager with one virtual camera per CameraType. Call it inside
// or outside an activation batch; it opens its own, so every field is set before Awake.
//
// The views start without targets: the character calls CameraManager::SetFollowTarget for
// Gameplay and Turret, the nuke base and warhead the three nuke setters.
#pragma once

namespace engine {
class Camera;
class CameraBrain;
class Canvas;
class Scene;
class World;
}  // namespace engine

class CameraManager;
class InputManager;
class OnScreenJoystick;
class TouchGestureController;
class UiStickController;
namespace engine {
class GameObject;
}

// What was built, as same-frame borrows (ask the singletons later).
struct ControlsAndCameras {
    InputManager* input = nullptr;
    engine::Canvas* joystickCanvas = nullptr;
    OnScreenJoystick* joystick = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::CameraBrain* brain = nullptr;
    CameraManager* cameras = nullptr;
    // Dots under the fingers, on a canvas of their own over everything but the loading cover.
    TouchGestureController* touchHints = nullptr;
};

ControlsAndCameras BuildControlsAndCameras(engine::World& world, engine::Scene& scene);

// Turns the pause button's caption into the animated stick / cross icon: an animator with the
// triggers "ToCross" and "ToStick" and the UiStickController that poses the caption from it.
// Null when there is no button or it has no caption.
UiStickController* BuildPauseStickIcon(engine::GameObject* pauseButton);
