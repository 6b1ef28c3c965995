#include "engine/visual/VisualRegistry.h"

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"

namespace engine {

VisualRegistry::VisualRegistry(World& world) : world_(world) {
    hookId_ = world_.AddPhaseHook(FramePhase::LateFrame, [this] { Step(Time::deltaTime()); });
}

VisualRegistry::~VisualRegistry() {
    world_.RemovePhaseHook(hookId_);
}

void VisualRegistry::Step(float dt) {
    // A step never enables or disables components, so the lists hold still during the walk.
    for (TrailRenderer* t : trails_.items()) t->Step(dt);
    for (ParticleSystem* p : particles_.items()) p->Step(dt);
}

}  // namespace engine
