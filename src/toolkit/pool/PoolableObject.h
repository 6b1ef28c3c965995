// Base of every component whose object comes from the object pool (projectiles, particles,
// boxes, coins, flights, sound players). Whoever takes one sets all of its state; a reused
// object keeps whatever its last use left, except what Init and CleanUp reset.
#pragma once

#include <functional>

#include "engine/scene/World.h"

class PoolableObject : public engine::Component {
public:
    // Handed out?
    bool IsActive() const { return isActive_; }

    // Called once at the next Deactivate, then cleared.
    std::function<void(PoolableObject*)> OnDeactivate;

    // Hands the object out (the pool calls it): active object, Init, then IsActive.
    void Activate();
    // Gives the object back: IsActive false, OnDeactivate, CleanUp, back under the pool's
    // object, inactive. Safe to call twice (the cleared callback does not run again).
    void Deactivate();

    // Each time the object is handed out / given back.
    virtual void Init() {}
    virtual void CleanUp() {}

protected:
    PoolableObject() = default;
    PoolableObject(const PoolableObject& other) : engine::Component(other) {}

private:
    bool isActive_ = false;
};
