// A particle emitter simulated by the engine, so hit sparks, blood, smoke and the nuke's
// blast behave the same headless as on screen and repeat exactly for a given seed (every
// random draw goes through engine::Random). The renderer draws the live particles as
// camera-facing discs.
//
// A cycle lasts `duration` seconds: at its start `burstCount` particles leave at once, and
// during it `rateOverTime` particles a second. A looping system starts a new cycle when one
// ends; otherwise it stops emitting and stays playing until its last particle has died.
// Particles start at the object's position (spread by the shape) and move in world space.
// Storage is a fixed block of `maxParticles`, taken at the first step after the system comes on
// (or its first use before that); emissions beyond it are dropped, so a long battle never
// allocates.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/visual/VisualRegistry.h"

namespace engine {

enum class ParticleShape : uint8_t {
    Cone,    // around the object's forward (+z), spread by shapeAngle
    Sphere,  // every direction, from inside a ball of shapeRadius
};

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    Color color;  // start colour; alpha fades over the life when fadeOut is on
    float size;   // diameter, metres
    float age;
    float lifetime;
};

class ParticleSystem : public Component {
    LW_COMPONENT(ParticleSystem)
public:
    float duration = 1.f;  // seconds per cycle
    bool loop = true;
    // Plays from the first frame after each enabling, unless Play or Stop came first.
    bool playOnAwake = true;
    float startLifetime = 1.f;
    float startSpeed = 5.f;
    float startSize = 0.2f;
    Color startColor = Color::white();
    float gravityModifier = 0.f;  // multiples of 9.81 m/s² downwards
    float rateOverTime = 10.f;    // particles a second while emitting
    int burstCount = 0;           // particles at the start of each cycle
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.f;  // cone half-angle, degrees
    float shapeRadius = 0.f;  // sphere: emission ball radius, metres
    bool fadeOut = true;
    int maxParticles = 256;

    static constexpr float kGravity = 9.81f;

    void Play();
    // Stops emitting; the live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, playing or not (the system then simulates them).
    void Emit(int count);
    // Puts these particles up in place of the live ones (at most maxParticles), for a component
    // that moves them itself and hands them over each frame to be drawn; an empty span clears.
    void SetParticles(std::span<const Particle> live);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    std::span<const Particle> particles() const {
        return {particles_.data(), static_cast<std::size_t>(count_)};
    }
    float time() const { return time_; }  // seconds into the current cycle

    // One step of the simulation (the registry calls it every frame).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VisualList<ParticleSystem>;
    void EmitOne();

    VisualSlot visualSlot_;
    std::vector<Particle> particles_;  // capacity taken once; [0, count_) are alive
    int count_ = 0;
    float time_ = 0.f;
    float rateAccumulator_ = 0.f;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool autoPlayDue_ = false;
};

// One effect made of a system and the systems below it (a trail with its sparks, a burst with
// its smoke): all of them start (from empty when `restart`) or stop together. Inactive objects
// count unless `includeInactive` is false. No allocation after the first calls.
void PlayWithChildren(ParticleSystem& root, bool restart = false, bool includeInactive = true);
void StopWithChildren(ParticleSystem& root, bool clear = false, bool includeInactive = true);

}  // namespace engine
