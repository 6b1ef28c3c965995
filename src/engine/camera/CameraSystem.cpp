/*
 * Keeps the lists of virtual cameras and brains that register themselves on enable, and advances
 * them once per LateFrame. Virtual cameras are updated before brains, so a brain choosing through
 * HighestPriority reads poses computed in the same tick. The lists hold Refs that are checked
 * before use, and Tick walks copies of them.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

CameraSystem::CameraSystem(World& world) : world_(world) {
    hookId_ = world_.AddPhaseHook(FramePhase::LateFrame, [this] { Tick(Time::deltaTime()); });
}

CameraSystem::~CameraSystem() {
    // The hook's lambda captures this, so it must not outlive the system.
    world_.RemovePhaseHook(hookId_);
}

void CameraSystem::Add(VirtualCamera* camera) {
    // Removing first keeps a camera from being listed twice, and also drops empty Refs.
    Remove(camera);
    cameras_.push_back(Ref<VirtualCamera>(camera));
}

void CameraSystem::Remove(const VirtualCamera* camera) {
    std::erase_if(cameras_, [camera](const Ref<VirtualCamera>& c) { return !c || c == camera; });
}

void CameraSystem::Add(CameraBrain* brain) {
    Remove(brain);
    brains_.push_back(Ref<CameraBrain>(brain));
}

void CameraSystem::Remove(const CameraBrain* brain) {
    std::erase_if(brains_, [brain](const Ref<CameraBrain>& b) { return !b || b == brain; });
}

VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : cameras_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // With priority and serial pairs (10, 3), (10, 5) and (5, 9), the second wins: the serial
        // counts only between equal priorities.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enableSerial() > best->enableSerial())) {
            best = c;
        }
    }
    return best;
}

bool CameraSystem::IsLive(const VirtualCamera* camera) const {
    if (!camera) return false;
    for (const Ref<CameraBrain>& b : brains_) {
        if (b && b->ActiveVirtualCamera() == camera) return true;
    }
    return false;
}

void CameraSystem::Tick(float deltaTime) {
    // Walk copies: a listener of a brain's change event may enable or disable cameras. The
    // copies are kept members; a nested tick (from such a listener) uses its own.
    std::vector<Ref<VirtualCamera>> nestedCameras;
    std::vector<Ref<CameraBrain>> nestedBrains;
    // A nested tick that reassigned the kept members would invalidate the loop still running over
    // them in the outer call.
    std::vector<Ref<VirtualCamera>>& cameras = ticking_ ? nestedCameras : cameraWalk_;
    std::vector<Ref<CameraBrain>>& brains = ticking_ ? nestedBrains : brainWalk_;
    const bool outer = !ticking_;
    ticking_ = true;
    cameras.assign(cameras_.begin(), cameras_.end());
    for (const Ref<VirtualCamera>& c : cameras) {
        if (c && c->isActiveAndEnabled()) c->UpdateState(deltaTime);
    }
    brains.assign(brains_.begin(), brains_.end());
    for (const Ref<CameraBrain>& b : brains) {
        // Checked at the moment of the call, since an earlier brain's listener may have disabled
        // or destroyed this one.
        if (b && b->isActiveAndEnabled()) b->Tick(deltaTime, *this);
    }
    // Only the outermost call clears the flag; the kept copies stay in use until it returns.
    if (outer) ticking_ = false;
}

}  // namespace engine
