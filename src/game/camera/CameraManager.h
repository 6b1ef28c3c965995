// Owns the game's views. Exactly one virtual camera (one per CameraType) is enabled at a time;
// the CameraBrain on the main camera blends from the old view to it. Also remembers the
// previous view, shakes the live view through its noise, points the three nuke views at
// their targets, and records where the top-right marker falls on the screen.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Object.h"
#include "game/camera/CameraType.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class Camera;
class Transform;
class VirtualCamera;
struct CameraNoise;
}  // namespace engine

class CameraManager : public MonoSingleton<CameraManager> {
    LW_COMPONENT(CameraManager)

    // --- scene data --------------------------------------------------------------------------
    // Marker at the top-right corner of the visible play area.
    engine::Ref<engine::Transform> topRight;
    engine::Ref<engine::Camera> mainCamera;
    CameraType defaultCamera = CameraType::Gameplay;
    // Indexed by CameraType value: entry i is the view for type i.
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;
    engine::Ref<engine::VirtualCamera> nukeCamera;
    engine::Ref<engine::VirtualCamera> warheadCamera;
    engine::Ref<engine::VirtualCamera> nukeWatchCamera;

    // --- state -------------------------------------------------------------------------------
    CameraType currentCameraType = CameraType::Gameplay;
    CameraType previousCamera = CameraType::Gameplay;

    // The tween id of a running shake.
    static constexpr const char* ShakeTweenId = "CameraShake";

    // --- class-level operations (the scene's instance) ----------------------------------------
    // The rendering camera: the manager's, or the engine's main camera when there is no
    // manager or it has none.
    static engine::Camera* MainCamera();
    // Makes `type` the only enabled view; the old type becomes previousCamera.
    static void ChangeCamera(CameraType type);
    // Back to the view before; twice in a row toggles between two views.
    static void OpenPreviousCamera();
    static void SetNukeCameraTarget(engine::Transform* target);
    static void SetWarheadCameraTarget(engine::Transform* target);
    static void SetNukeWatchCameraTarget(engine::Transform* target);
    // The follow target of any view (the character sets the gameplay and turret views).
    static void SetFollowTarget(CameraType type, engine::Transform* target);
    // Shakes the live view: the noise gain starts at intensity x 0.2 and falls linearly to 0
    // over `time` seconds. A new shake replaces a running one.
    static void Shake(float time, float intensity);

    // --- instance ------------------------------------------------------------------------------
    engine::VirtualCamera* CurrentCamera() const;
    void SetCurrentCamera(engine::VirtualCamera* camera);
    // The live view's noise, or null when it has none (a same-frame borrow).
    engine::CameraNoise* currentShake() const;
    // The screen position (pixels) of topRight as seen by mainCamera at start.
    const glm::vec2& ScreenResolution() const { return screenResolution_; }
    // The view for a type, or null.
    engine::VirtualCamera* CameraFor(CameraType type) const;

    void Start() override;

private:
    void Switch(CameraType type);
    void ShakeLive(float time, float intensity);

    engine::Ref<engine::VirtualCamera> currentCamera_;
    glm::vec2 screenResolution_{0.f};
};
