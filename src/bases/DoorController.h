// A door between two bases: its leaf drops into the ground to open and rises to close; the
// blocking collider is off only while it is fully open. Characters call Open every physics
// step while they stand in the "DoorUp" trigger and Close from the "DoorExit" trigger.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class DoorController : public engine::Component {
    LW_COMPONENT(DoorController)

    engine::Ref<engine::Transform> visual;          // the moving leaf
    engine::Ref<engine::Collider> physicsCollider;  // blocks passage while closed

    bool isOpening = false;
    bool isClosing = false;

    static constexpr float OpenHeight = -2.7f;
    static constexpr float MoveDuration = 0.2f;

    void Open();
    void Close();
};
