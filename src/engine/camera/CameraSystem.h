// The world's service behind the virtual cameras: it knows the enabled virtual cameras and
// camera brains, and in the LateFrame phase of every frame moves each virtual camera, then
// lets each brain pick its live camera and drive its rendering camera.
#pragma once

#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class CameraBrain;
class VirtualCamera;
class World;

class CameraSystem {
public:
    explicit CameraSystem(World& world);
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    void Add(VirtualCamera* camera);
    void Remove(const VirtualCamera* camera);
    void Add(CameraBrain* brain);
    void Remove(const CameraBrain* brain);

    // The enabled virtual camera of highest priority (ties: the most recently enabled), or null.
    VirtualCamera* HighestPriority() const;
    bool IsLive(const VirtualCamera* camera) const;

    // One frame of `deltaTime` seconds (the LateFrame hook calls it with the frame's delta).
    void Tick(float deltaTime);

private:
    World& world_;
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    // Tick's copies of the lists, kept between frames so that a frame allocates nothing.
    std::vector<Ref<VirtualCamera>> cameraWalk_;
    std::vector<Ref<CameraBrain>> brainWalk_;
    bool ticking_ = false;
    int hookId_ = 0;
};

}  // namespace engine
