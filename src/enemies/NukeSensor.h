// The paying area of the nuke pad: while the player stands in its trigger with no finger on
// the screen, during play, the pad takes its payment steps.
#pragma once

#include "engine/scene/Component.h"

class NukeBaseController;
namespace engine {
class Collider;
}

class NukeSensor : public engine::Component {
    LW_COMPONENT(NukeSensor)

    engine::Ref<NukeBaseController> nukeBaseController;

    static constexpr const char* CharacterTag = "Character";
    static constexpr const char* PlayerLayer = "Player";

    // The player stepping on is logged (info), once per visit.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    // The player stepping off puts the price back where a refusal was shown.
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsPlayer(const engine::Collider& other) const;
};
