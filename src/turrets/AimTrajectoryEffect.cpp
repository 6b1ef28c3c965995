#include "turrets/AimTrajectoryEffect.h"

#include <cmath>

#include "engine/core/Time.h"

void AimTrajectoryEffect::Update() {
    float x = texOffset.x + scrollSpeed * engine::Time::deltaTime();
    x -= std::floor(x);
    // floor can leave exactly 1 for a value a hair below an integer
    if (x >= 1.f) x = 0.f;
    texOffset.x = x;
}
