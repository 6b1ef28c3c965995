/*
 * Keeps one entry of the cameras list enabled and remembers the type that was current before it.
 * The static calls that change a view look up the scene's instance and do nothing without one;
 * then they hand over to Switch or ShakeLive, or write a view's follow target. Switch sets
 * currentCamera_, and the shake code reads that field again at each tween step, so a shake has no
 * effect until a live view is set.
 */
#include "game/camera/CameraManager.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

engine::Camera* CameraManager::MainCamera() {
    if (HasInstance()) {
        if (engine::Camera* c = Instance()->mainCamera.get()) return c;
    }
    return engine::Camera::main();
}

void CameraManager::ChangeCamera(CameraType type) {
    if (CameraManager* m = Instance()) m->Switch(type);
}

// Switch overwrites previousCamera, so it must take its argument by value. With Turret live after
// Gameplay, this switches to Gameplay and leaves Turret as the previous view, which the next call
// goes back to.
void CameraManager::OpenPreviousCamera() {
    if (CameraManager* m = Instance()) m->Switch(m->previousCamera);
}

void CameraManager::SetFollowTarget(CameraType type, engine::Transform* target) {
    CameraManager* m = Instance();
    if (!m) return;
    engine::VirtualCamera* view = m->CameraFor(type);
    if (!view) {
        engine::LogWarning(std::string("CameraManager: no view for ") + ToString(type) +
                           " to follow a target");
        return;
    }
    view->follow = target;
}

namespace {

// The three nuke setters work on their own named fields, not on the cameras list. Only the follow
// target changes; the view is not enabled here.
void SetTarget(engine::VirtualCamera* view, engine::Transform* target, const char* what) {
    if (!view) {
        engine::LogWarning(std::string("CameraManager: ") + what + " is not set");
        return;
    }
    view->follow = target;
}

}  // namespace

void CameraManager::SetNukeCameraTarget(engine::Transform* target) {
    if (CameraManager* m = Instance()) SetTarget(m->nukeCamera.get(), target, "nukeCamera");
}

void CameraManager::SetWarheadCameraTarget(engine::Transform* target) {
    if (CameraManager* m = Instance()) SetTarget(m->warheadCamera.get(), target, "warheadCamera");
}

void CameraManager::SetNukeWatchCameraTarget(engine::Transform* target) {
    if (CameraManager* m = Instance()) {
        SetTarget(m->nukeWatchCamera.get(), target, "nukeWatchCamera");
    }
}

void CameraManager::Shake(float time, float intensity) {
    // A NaN or infinite value would otherwise reach the noise gain and the tween. Zero time and a
    // negative intensity are let through.
    if (!std::isfinite(time) || !std::isfinite(intensity) || time < 0.f) {
        engine::LogWarning("CameraManager::Shake: refused time " + std::to_string(time) +
                           " and intensity " + std::to_string(intensity));
        return;
    }
    if (CameraManager* m = Instance()) m->ShakeLive(time, intensity);
}

engine::VirtualCamera* CameraManager::CurrentCamera() const {
    return currentCamera_.get();
}

// Changes only which view shakes go to: no view is enabled or disabled and currentCameraType stays
// as it was. The next Switch replaces it.
void CameraManager::SetCurrentCamera(engine::VirtualCamera* camera) {
    currentCamera_ = camera;
}

engine::CameraNoise* CameraManager::currentShake() const {
    engine::VirtualCamera* view = currentCamera_.get();
    return view && view->noise ? &*view->noise : nullptr;
}

// The list may be shorter than the enum: with three entries, NukeWatch (4) gives null, as does an
// entry left unset.
engine::VirtualCamera* CameraManager::CameraFor(CameraType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(cameras.size())) return nullptr;
    return cameras[index].get();
}

void CameraManager::Start() {
    previousCamera = defaultCamera;
    const engine::Camera* cam = mainCamera.get();
    if (cam && topRight) {
        // Measured once, before Switch enables the default view; a later change of screen size
        // does not update it.
        const glm::vec3 p = cam->WorldToScreenPoint(topRight->position());
        screenResolution_ = glm::vec2(p.x, p.y);
    } else {
        // Without the marker the visible play area is the whole screen.
        engine::LogWarning(
            "CameraManager: topRight or mainCamera is not set; "
            "ScreenResolution is the screen size");
        screenResolution_ = glm::vec2(static_cast<float>(engine::Screen::width()),
                                      static_cast<float>(engine::Screen::height()));
    }
    Switch(defaultCamera);
}

// The types are recorded even when the new one has no view. Asking for the type already current
// makes it the previous one as well.
void CameraManager::Switch(CameraType type) {
    previousCamera = currentCameraType;
    currentCameraType = type;
    const int index = static_cast<int>(type);
    // Cleared first so that an unset entry leaves no live view, instead of the old one that the
    // loop has just disabled.
    currentCamera_.Reset();
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i) {
        engine::VirtualCamera* view = cameras[i].get();
        if (!view) continue;
        view->SetEnabled(i == index);
        if (i == index) currentCamera_ = view;
    }
    if (!currentCamera_) {
        engine::LogWarning(std::string("CameraManager: no view for ") + ToString(type) +
                           "; every view is off");
    }
}

// With intensity 2 and time 0.5 the gain starts at 0.4 and is 0.2 after a quarter of a second. A
// live view without noise returns before the kill, so a shake already running goes on.
void CameraManager::ShakeLive(float time, float intensity) {
    engine::CameraNoise* noise = currentShake();
    if (!noise) return;
    // The old tween has to go before the new gain is set, or both would write to the same noise.
    engine::Tween::KillById(ShakeTweenId);
    const float start = intensity * 0.2f;
    noise->amplitudeGain = start;
    // Each step writes to whichever view is live then, so a switch mid-shake carries it over.
    engine::Ref<CameraManager> self(this);
    engine::Tween::Value(
        start, 0.f,
        [self](float gain) {
            if (CameraManager* m = self.get()) {
                if (engine::CameraNoise* n = m->currentShake()) n->amplitudeGain = gain;
            }
        },
        time)
        .SetEase(engine::Ease::Linear)
        .SetId(ShakeTweenId)
        .SetTarget(this);
}
