/*
 * Simulates a burst of particles by hand and turns their arrivals into currency. Collect fills the
 * list and starts the delay, then LateUpdate advances the list and passes it to the emitter.
 * Simulate has two phases split by canMove: free fall until the delay runs out, then a pull
 * towards attractorPosition. Once the pull phase finds the list empty the object deactivates, and
 * CleanUp books what a recalled burst still holds.
 */
#include "economy/CurrencyFlowParticle.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "economy/CurrencyManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void CurrencyFlowParticle::Collect(const glm::vec3& targetPos, int amount, int /*particleCount*/) {
    perParticleAmount = 1.f;
    currentCollectedAmount = 0.f;
    canMove = false;
    currentSpeed = 0.f;
    attractorPosition = targetPos;
    particles.clear();

    const engine::ParticleSystem* ps = particle.get();
    gravityModifier = ps ? ps->gravityModifier : 0.f;
    gravityModifierMultiplier = 1.f;
    activeGravity_ = gravityModifier * gravityModifierMultiplier;
    const float lifetime = ps ? ps->startLifetime : 5.f;
    const float startSpeed = ps ? ps->startSpeed : 2.f;
    const float size = ps ? ps->startSize : 0.2f;
    const engine::Color color = ps ? ps->startColor : engine::Color::white();
    const glm::vec3 origin = transform()->position();
    // A negative amount is clamped first, because cast to size_t it would ask for an enormous
    // reservation.
    particles.reserve(static_cast<std::size_t>(std::max(amount, 0)));
    for (int i = 0; i < amount; ++i) {
        glm::vec3 dir = engine::Random::onUnitSphere();
        particles.push_back(engine::Particle{origin, dir * startSpeed, color, size, 0.f, lifetime});
    }
    playing_ = true;
    delayLeft_ = delay;
}

void CurrencyFlowParticle::LateUpdate() {
    if (!playing_) return;
    Simulate(engine::Time::deltaTime());
    // The emitter draws what is simulated here.
    if (engine::ParticleSystem* ps = particle.get()) ps->SetParticles(particles);
}

void CurrencyFlowParticle::Simulate(float dt) {
    if (!canMove) {
        delayLeft_ -= dt;
        // canMove flips before the loop below, so this frame already skips the fall and starts the
        // pull.
        if (delayLeft_ <= 0.f) {
            // The gravity is switched off while the particles are drawn in.
            activeGravity_ = 0.f;
            currentSpeed = 0.f;
            canMove = true;
        }
    }
    // Age and fall; a particle that dies of age books nothing.
    for (engine::Particle& p : particles) {
        p.age += dt;
        if (!canMove) {
            p.velocity.y -= activeGravity_ * engine::ParticleSystem::kGravity * dt;
            p.position += p.velocity * dt;
        }
    }
    std::erase_if(particles, [](const engine::Particle& p) { return p.age >= p.lifetime; });
    if (!canMove) return;

    const std::size_t n = particles.size();
    // With the defaults of 20 and 20 the top speed is reached after 1 s.
    currentSpeed = std::min(speed, currentSpeed + speedModifySpeed * dt);
    const float step = currentSpeed * dt;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        engine::Particle& p = particles[i];
        glm::vec3 to = attractorPosition - p.position;
        float dist = glm::length(to);
        // Snapping within one step prevents overshoot and also keeps a distance of 0 out of the
        // division.
        p.position = dist <= step ? attractorPosition : p.position + to * (step / dist);
        p.velocity = glm::vec3(0.f);  // drawn where it is put, not moved on by the emitter
        bool arrived = glm::length(attractorPosition - p.position) < 0.1f;
        if (arrived) currentCollectedAmount += perParticleAmount;
        // Fractions carry over between particles: at 0.5 each, every second arrival would book a
        // unit. Collect sets 1, so each arrival books one.
        if (currentCollectedAmount >= 1.f) {
            currentCollectedAmount -= 1.f;
            CurrencyManager::CurrencyAdd(1.0, currencyType);
        }
        // Compacts in place; kept never passes i, so no unread particle is overwritten.
        if (!arrived) particles[kept++] = p;
    }
    particles.resize(kept);
    // n was taken before this frame's arrivals, so deactivation waits for the call after the last
    // landing.
    if (n == 0) Deactivate();
}

void CurrencyFlowParticle::CleanUp() {
    PoolableObject::CleanUp();
    if (engine::ParticleSystem* ps = particle.get()) ps->SetParticles({});
    // Recalled before every particle arrived: the ones still in the air are booked now.
    if (playing_) {
        // Three particles in the air at 1 each give 3; after a finished burst this is 0 and
        // nothing is booked. It must be read before the list is cleared.
        double owed =
            static_cast<double>(particles.size()) * perParticleAmount + currentCollectedAmount;
        double whole = std::floor(owed);
        if (whole >= 1.0) CurrencyManager::CurrencyAdd(whole, currencyType);
    }
    canMove = false;
    playing_ = false;
    currentCollectedAmount = 0.f;
    currentSpeed = 0.f;
    activeGravity_ = gravityModifier * gravityModifierMultiplier;
    particles.clear();
}
