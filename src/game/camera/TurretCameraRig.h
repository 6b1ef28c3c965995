// The mounted turret's view: from above and behind the gun, over the wall at the field, so
// the zombies from the nest to the wall fill most of the screen. It turns with the gun's aim
// up to `yawLimit` degrees either way (past that the gun turns on in a view that stays put),
// easing after it so a drag does not jerk the picture.
//
// Sits on the turret's virtual camera and drives it in LateUpdate, before the camera system
// moves the views: it sets the view's follow offset and its own rotation from the follow
// target's (the gun shaft's) heading.
#pragma once

#include "engine/scene/Component.h"

class TurretCameraRig : public engine::Component {
    LW_COMPONENT(TurretCameraRig)

    // Behind the gun (-z along its rest heading), above it, and how far down the view looks.
    float height = 12.f;
    float back = 3.f;
    float pitchDegrees = 42.f;
    // How far the view turns with the gun, and how quickly it follows (seconds to close about
    // two thirds of the gap; 0 is rigid).
    float yawLimit = 35.f;
    float yawDamping = 0.12f;

    // The heading the view has now, in degrees about +y (0 looks along +z, at the forest).
    float yaw() const { return yaw_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(float targetYaw, float deltaTime, bool snap);
    float yaw_ = 0.f;
    bool snap_ = true;
};
