// The engine service that runs every tween: world.Service<TweenManager>(). It updates all
// tweens once per frame in the Tweens phase (after routines, before LateUpdate), on scaled time
// or, for tweens set so, on unscaled time.
//
// Tweens live in a pool of fixed-size slots that are recycled, so a battle that starts and
// kills hundreds of tweens a second allocates nothing once the pool has grown to its peak.
// Slots never move (they come in chunks), so callbacks may start, kill or complete tweens
// freely, including KillAll from inside a tween's own callback. An ended tween's slot goes back
// to the pool at the end of the next tween pass, never during one.
//
// Game code usually goes through the static façade in Tween.h.
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;
class World;

class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One pass over every tween; the world calls it in the Tweens phase.
    void Update();

    // Each returns how many tweens it ended. With `complete` they jump to their end values and
    // run OnComplete first. Safe from inside tween callbacks.
    int KillById(std::string_view id, bool complete = false);
    // Tweens whose target is `target`, or (when `target` is a game object) one of its
    // components, its transform included.
    int KillByTarget(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    int CountById(std::string_view id) const;
    bool IsTweening(const Object* target) const;

    // Running tweens (not yet ended).
    int ActiveCount() const { return activeCount_; }
    // Slots held by the pool, used or free.
    std::size_t PoolCapacity() const { return chunks_.size() * kChunkSize; }
    // Grows the pool to at least `tweens` slots up front.
    void Reserve(std::size_t tweens);

    // The ease of tweens that set none (Ease::Unset). Starts as OutQuad.
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }

    // --- creation (Tween.h wraps these) ----------------------------------------------------
    enum class Binding : uint8_t {
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        Custom
    };
    enum class Shape : uint8_t { To, Punch, Shake, Jump };
    // The way values are blended: componentwise, slerp between orientations, or Euler angles.
    enum class Blend : uint8_t { Linear, Slerp, Euler };

    struct Setup {
        Binding binding = Binding::Custom;
        Shape shape = Shape::To;
        Blend blend = Blend::Linear;
        uint8_t components = 3;  // how many of x, y, z, w a custom tween carries
        uint8_t axisMask = 0x7;  // which of x, y, z a transform move or scale writes
        glm::vec4 end{0.f};      // end value, punch or shake strength; a quaternion as x y z w
        float duration = 0.f;
        const Object* target = nullptr;
        // Custom tweens: an explicit start value, else the getter reads one when it starts.
        bool hasFrom = false;
        glm::vec4 from{0.f};
        // Punch and shake.
        int vibrato = 10;
        float elasticity = 1.f;
        float randomness = 90.f;
        bool fadeOut = true;
        // Jump.
        float jumpPower = 0.f;
        int jumps = 1;
    };
    // Starts a tween on a transform (binding other than Custom). Null transform: logged, none.
    TweenHandle Start(Transform* transform, const Setup& setup);
    // Starts a tween that writes through `setter`.
    TweenHandle StartCustom(const Setup& setup, detail::TweenSetter setter,
                            detail::TweenGetter getter = nullptr);

private:
    friend class TweenHandle;

    // What a pass reads for a running tween comes first (flags, clocks, start and end, the
    // target and the update callback: two cache lines), what only starting, ending or the rarer
    // shapes read comes after.
    struct alignas(64) Slot {
        uint32_t generation = 1;
        bool inUse = false;
        bool dead = false;
        bool started = false;
        bool paused = false;
        bool unscaled = false;
        bool hasTarget = false;
        bool useCurve = false;
        bool additive = false;
        Binding binding = Binding::Custom;
        Shape shape = Shape::To;
        Blend blend = Blend::Linear;
        LoopType loopType = LoopType::Restart;
        uint8_t components = 3;
        uint8_t axisMask = 0x7;
        Ease ease = Ease::Unset;
        int loops = 1;
        int completedLoops = 0;
        float delayLeft = 0.f;
        float duration = 0.f;
        float elapsed = 0.f;
        glm::vec4 start{0.f};    // value read when the tween started (a quaternion for rotations)
        glm::vec4 end{0.f};      // where this loop ends
        glm::vec4 applied{0.f};  // last value written by an additive (relative) tween
        Ref<Object> target;
        TweenCallback onUpdate;
        // Colder: set-up, the end, punch / shake / jump, custom tweens.
        bool completing = false;
        bool relative = false;
        bool speedBased = false;
        bool hasFrom = false;
        bool fadeOut = true;
        int vibrato = 10;
        float elasticity = 1.f;
        float randomness = 90.f;
        uint32_t seed = 0;
        float jumpPower = 0.f;
        int jumps = 1;
        uint32_t id = 0;       // interned; 0 = none
        glm::vec4 from{0.f};   // given start (custom tweens)
        glm::vec4 param{0.f};  // end value, or punch / shake strength, as handed in
        AnimationCurve curve;
        detail::TweenSetter setter;
        detail::TweenGetter getter;
        TweenCallback onStart, onStepComplete, onComplete, onKill;
    };

    static constexpr std::size_t kChunkSize = 256;
    // Plain moves stepped together in one pass (see Update).
    static constexpr std::size_t kBatch = 16;
    static constexpr std::size_t kPrefetchAhead = 8;
    using Chunk = std::array<Slot, kChunkSize>;

    Slot& At(uint32_t index) { return (*chunks_[index / kChunkSize])[index % kChunkSize]; }
    const Slot& At(uint32_t index) const {
        return (*chunks_[index / kChunkSize])[index % kChunkSize];
    }
    // The live slot a handle names, or null.
    Slot* Resolve(uint32_t index, uint32_t generation);
    const Slot* Resolve(uint32_t index, uint32_t generation) const;

    uint32_t Acquire();
    TweenHandle Launch(uint32_t index);
    uint32_t InternId(std::string_view id);
    uint32_t FindId(std::string_view id) const;

    // One tween's step by `dt` seconds of its clock.
    void Advance(Slot& s, float dt);
    // Reads the start value and works out the end; false when the target is gone.
    bool Begin(Slot& s);
    // Writes the value at `t` (0..1 of the current loop, before easing).
    void ApplyAt(Slot& s, float t);
    float Eased(const Slot& s, float t) const;
    glm::vec4 ReadCurrent(Slot& s);
    void Write(Slot& s, const glm::vec4& value);
    void WriteOffset(Slot& s, const glm::vec3& offset);
    // Jumps to the end and runs the end callbacks; then ends the tween.
    void Finish(Slot& s);
    // Ends the tween; `notify` runs OnKill.
    void Retire(Slot& s, bool notify);
    void End(Slot& s, bool complete);
    bool TargetGone(const Slot& s) const;
    void Release();
    // Runs a callback of `s` and tells whether the tween is still running afterwards.
    bool Call(Slot& s, TweenCallback& callback);

    World& world_;
    int hookId_ = 0;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // in start order; ended ones are dropped after a pass
    int activeCount_ = 0;
    int passDepth_ = 0;  // > 0 during an update pass or a kill sweep
    bool needsRelease_ = false;
    Ease defaultEase_ = Ease::OutQuad;

    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, uint32_t, IdHash, std::equal_to<>> ids_;
    std::vector<std::string> idNames_;
};

}  // namespace engine
