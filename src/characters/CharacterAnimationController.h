// The character's front to its animator: four parameters ("Run", "RunSpeed", "Dance", "Die"),
// the aiming weight of the IK controller, and foot-dust particles fired from the run clip's
// events.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
class CharacterIKController;

class CharacterAnimationController : public engine::Component {
    LW_COMPONENT(CharacterAnimationController)
    engine::Ref<engine::Animator> animator;
    engine::Ref<CharacterIKController> ikController;
    engine::Ref<engine::ParticleSystem> leftFootParticle;
    engine::Ref<engine::ParticleSystem> rightFootParticle;

    // Parameter ids, resolved once for the class.
    static int RunId();
    static int RunSpeedId();
    static int DanceId();
    static int DieId();

    void Initialize() {}
    void PlayRun();
    void PlayIdle();
    void PlayUseWeapon() { PlayIdle(); }
    void SetRunSpeed(float speed);
    void PlayDance();
    void PlayDie();
    void PlayIKFirePos();
    void StopIKFirePos();
    // 1: left foot dust, 2: right foot dust; other ids nothing.
    void FootHit(int footId);

    // The run clip's event "FootHit" (its integer: the foot) arrives here; "FootHit1" and
    // "FootHit2" name the foot themselves.
    void OnAnimationEvent(std::string_view name) override;

private:
    void SetAimWeight(float weight);
};
