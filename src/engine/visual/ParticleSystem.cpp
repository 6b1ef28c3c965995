/*
 * Simulates particles in a block whose front part holds the live ones. Enabling registers the
 * system and arms a deferred start; from then on Step does the work, ageing and moving live
 * particles before it emits new ones and turns the cycle over. Two flags carry the state:
 * emitting_ covers the cycle, and playing_ can outlast it until count_ reaches zero.
 */
#include "engine/visual/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

void ParticleSystem::Play() {
    autoPlayDue_ = false;
    // A call during emission leaves the cycle running. After a Stop that left particles alive, a
    // new cycle starts alongside them.
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    burstDue_ = true;
    time_ = 0.f;
    rateAccumulator_ = 0.f;
}

void ParticleSystem::Stop(bool clear) {
    autoPlayDue_ = false;
    emitting_ = false;
    burstDue_ = false;
    if (clear) Clear();
    if (count_ == 0) playing_ = false;
}

void ParticleSystem::Clear() {
    count_ = 0;
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (particles_.empty()) particles_.resize(static_cast<std::size_t>(std::max(maxParticles, 1)));
    // EmitOne does no bounds check, so the count is cut to the free room here: with 250 of 256
    // alive, a request for 10 emits 6.
    const int room = static_cast<int>(particles_.size()) - count_;
    for (int i = 0, n = std::min(count, room); i < n; ++i) EmitOne();
    if (count_ > 0) playing_ = true;
}

void ParticleSystem::SetParticles(std::span<const Particle> live) {
    if (particles_.empty()) particles_.resize(static_cast<std::size_t>(std::max(maxParticles, 1)));
    const std::size_t n = std::min(live.size(), particles_.size());
    std::copy_n(live.begin(), n, particles_.begin());
    count_ = static_cast<int>(n);
    playing_ = count_ > 0 || emitting_;
}

void ParticleSystem::EmitOne() {
    const Transform* t = transform();
    glm::vec3 direction;
    glm::vec3 offset(0.f);
    if (shape == ParticleShape::Cone) {
        // Uniform over the spherical cap of the cone's half-angle, around local +z.
        const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.f, 180.f)));
        // A sphere's area between two heights depends only on their difference, so an even draw of
        // z covers the cap evenly. At 25 degrees cosMax is about 0.906, and z runs from there to
        // 1.
        const float z = cosMax + (1.f - cosMax) * Random::value();
        const float phi = Random::Range(0.f, glm::two_pi<float>());
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        direction = t->rotation() * glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    } else {
        direction = Random::onUnitSphere();
        offset = direction * (shapeRadius * Random::value());
    }
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    p.position = t->position() + offset;
    p.velocity = direction * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.age = 0.f;
    // The floor keeps the fade's division by lifetime defined when startLifetime is zero or
    // negative.
    p.lifetime = std::max(startLifetime, 1e-4f);
}

void ParticleSystem::Step(float dt) {
    if (autoPlayDue_) {
        autoPlayDue_ = false;
        // The block is taken at the first step after the system comes on, with the fields as
        // set, rather than at its first burst: a burst that first comes in the middle of play
        // (a building's blast at the level's end) allocates nothing.
        if (particles_.empty())
            particles_.resize(static_cast<std::size_t>(std::max(maxParticles, 1)));
        if (playOnAwake) Play();
    }
    const glm::vec3 gravity(0.f, -kGravity * gravityModifier * dt, 0.f);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so the moved one is still aged
            // and moved in this step.
            p = particles_[static_cast<std::size_t>(--count_)];  // order does not matter
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        if (fadeOut) p.color.a = startColor.a * (1.f - p.age / p.lifetime);
        ++i;
    }

    if (emitting_) {
        // Emission follows the movement loop, so new particles are first drawn where they were
        // born.
        if (burstDue_) {
            burstDue_ = false;
            Emit(burstCount);
        }
        time_ += dt;
        // The fraction carries over between steps: at 10 a second and a dt of 0.016, each step
        // adds 0.16, the seventh reaches 1.12, one particle leaves and 0.12 remains.
        rateAccumulator_ += std::max(rateOverTime, 0.f) * dt;
        const int due = static_cast<int>(rateAccumulator_);
        rateAccumulator_ -= static_cast<float>(due);
        Emit(due);
        if (time_ >= duration) {
            // The duration test also keeps fmod from dividing by zero. A time of 1.02 in a
            // one-second cycle becomes 0.02, and the new burst leaves on the next step.
            if (loop && duration > 0.f) {
                time_ = std::fmod(time_, duration);
                burstDue_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::OnEnable() {
    gameObject()->world()->Service<VisualRegistry>().particleSystems().Add(this, visualSlot_);
    // Deferred to the first step, so fields set right after AddComponent still count.
    autoPlayDue_ = true;
}

void ParticleSystem::OnDisable() {
    Stop(true);
    autoPlayDue_ = false;
    if (auto* r = gameObject()->world()->FindService<VisualRegistry>()) {
        r->particleSystems().Remove(visualSlot_);
    }
}

namespace {
// Reused by the two calls below; they never nest.
std::vector<ParticleSystem*>& EffectSystems(ParticleSystem& root, bool includeInactive) {
    // The returned reference is good only until the next call on this thread, which clears and
    // refills the same vector.
    thread_local std::vector<ParticleSystem*> systems;
    systems.clear();
    root.gameObject()->GetComponentsInChildren<ParticleSystem>(systems, includeInactive);
    return systems;
}
}  // namespace

void PlayWithChildren(ParticleSystem& root, bool restart, bool includeInactive) {
    for (ParticleSystem* p : EffectSystems(root, includeInactive)) {
        if (restart) p->Clear();
        p->Play();
    }
}

void StopWithChildren(ParticleSystem& root, bool clear, bool includeInactive) {
    for (ParticleSystem* p : EffectSystems(root, includeInactive)) p->Stop(clear);
}

}  // namespace engine
