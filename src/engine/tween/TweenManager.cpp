#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/CosHalfTurn.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Float steps of 1/60 s do not add up to whole seconds exactly; a tween of 1 s must still end
// on the 60th frame, not the 61st.
constexpr float kTimeEpsilon = 1e-5f;
// A very short loop on a long frame could otherwise spin here for ever.
constexpr int kMaxLoopsPerStep = 64;

glm::vec4 ToVec(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

// Stateless hash to a float in [-1, 1]: shake keys are drawn from a seed taken from the game's
// random generator, so a shake needs no stored key list and stays deterministic.
float HashUnit(uint32_t seed, uint32_t n) {
    uint32_t x = seed ^ (n * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x) / 2147483647.5f - 1.f;
}

glm::vec3 HashDirection(uint32_t seed, uint32_t key) {
    return {HashUnit(seed, key * 3u), HashUnit(seed, key * 3u + 1u), HashUnit(seed, key * 3u + 2u)};
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
    hookId_ = world_.AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    world_.RemovePhaseHook(hookId_);
}

void TweenManager::Reserve(std::size_t tweens) {
    while (PoolCapacity() < tweens) {
        uint32_t base = static_cast<uint32_t>(PoolCapacity());
        chunks_.push_back(std::make_unique<Chunk>());
        free_.reserve(PoolCapacity());
        active_.reserve(PoolCapacity());
        for (uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
    }
}

uint32_t TweenManager::Acquire() {
    if (free_.empty()) Reserve(PoolCapacity() + kChunkSize);
    uint32_t index = free_.back();
    free_.pop_back();
    Slot& s = At(index);
    // Keep the generation (handles) and the curve's buffer (so a curve ease reuses it).
    uint32_t generation = s.generation;
    AnimationCurve curve = std::move(s.curve);
    s = Slot{};
    s.generation = generation;
    s.curve = std::move(curve);
    s.inUse = true;
    return index;
}

TweenHandle TweenManager::Launch(uint32_t index) {
    active_.push_back(index);
    ++activeCount_;
    return TweenHandle(this, index, At(index).generation);
}

namespace {
bool CheckDuration(float& duration) {
    if (duration >= 0.f) return true;  // false for NaN too
    LogWarning("Tween: negative or invalid duration " + std::to_string(duration) +
               "; the tween ends at once");
    duration = 0.f;
    return false;
}
}  // namespace

TweenHandle TweenManager::Start(Transform* transform, const Setup& setup) {
    if (!transform || !IsAlive(transform)) {
        LogError("Tween: the transform to tween is null or destroyed");
        return {};
    }
    if (setup.binding == Binding::Custom) {
        LogError("Tween: a transform tween needs a transform binding");
        return {};
    }
    uint32_t index = Acquire();
    Slot& s = At(index);
    s.binding = setup.binding;
    s.shape = setup.shape;
    s.blend = setup.blend;
    s.components = 3;
    s.axisMask = setup.axisMask;
    s.param = setup.end;
    s.duration = setup.duration;
    CheckDuration(s.duration);
    s.vibrato = std::max(0, setup.vibrato);
    s.elasticity = std::clamp(setup.elasticity, 0.f, 1.f);
    s.randomness = std::clamp(setup.randomness, 0.f, 180.f);
    s.fadeOut = setup.fadeOut;
    s.jumpPower = setup.jumpPower;
    s.jumps = std::max(1, setup.jumps);
    s.target = transform;
    s.hasTarget = true;
    if (setup.shape == Shape::Shake) s.seed = Random::NextUInt();
    return Launch(index);
}

TweenHandle TweenManager::StartCustom(const Setup& setup, detail::TweenSetter setter,
                                      detail::TweenGetter getter) {
    if (!setter) {
        LogError("Tween: a value tween needs a setter");
        return {};
    }
    if (!setup.hasFrom && !getter) {
        LogError("Tween: a value tween needs a start value or a getter");
        return {};
    }
    uint32_t index = Acquire();
    Slot& s = At(index);
    s.binding = Binding::Custom;
    s.shape = setup.shape == Shape::Jump ? Shape::To : setup.shape;
    s.blend = Blend::Linear;
    s.components = static_cast<uint8_t>(std::clamp<int>(setup.components, 1, 4));
    s.param = setup.end;
    s.hasFrom = setup.hasFrom;
    s.from = setup.from;
    s.duration = setup.duration;
    CheckDuration(s.duration);
    s.vibrato = std::max(0, setup.vibrato);
    s.elasticity = std::clamp(setup.elasticity, 0.f, 1.f);
    s.randomness = std::clamp(setup.randomness, 0.f, 180.f);
    s.fadeOut = setup.fadeOut;
    if (setup.shape == Shape::Shake) s.seed = Random::NextUInt();
    s.setter = std::move(setter);
    s.getter = std::move(getter);
    if (setup.target) {
        s.target = setup.target;
        s.hasTarget = true;
    }
    return Launch(index);
}

// ---------------------------------------------------------------------------------------
// The pass

void TweenManager::Update() {
    if (passDepth_ > 0) {
        LogError("TweenManager::Update called from inside a tween pass; ignored");
        return;
    }
    ++passDepth_;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens started during the pass wait for the next one.
    const std::size_t n = active_.size();
    // Plain moves in the middle of a loop run no game code, so a run of them is stepped in
    // two sweeps: the eases of all first (independent of one another, so the processor
    // overlaps them), then the writes, in the same order as one at a time.
    std::array<Slot*, kBatch> batch;
    std::array<Transform*, kBatch> targets;  // looked up once, when the move joined the run
    std::array<float, kBatch> progress;
    std::array<double, kBatch> cosines;
    std::array<float, kBatch> eased;
    std::size_t queued = 0;
    auto flush = [&] {
        for (std::size_t k = 0; k < queued; ++k) {
            const Slot& s = *batch[k];
            float t = std::clamp(s.elapsed / s.duration, 0.f, 1.f);
            if (s.loopType == LoopType::Yoyo && (s.completedLoops & 1)) t = 1.f - t;
            progress[k] = t;
        }
        // The in-out sine, the usual ease of a looping move, in one sweep of the run without a
        // branch (the processor works on several at once), then checked one by one; every
        // other ease, the ends and the rare doubtful rounding go through Eased. The same
        // floats as Eased gives for each.
        for (std::size_t k = 0; k < queued; ++k) {
            cosines[k] = detail::CosHalfTurnPolynomial(kHalfTurnF * progress[k]);
        }
        for (std::size_t k = 0; k < queued; ++k) {
            const Slot& s = *batch[k];
            const float t = progress[k];
            float c;
            if (!s.useCurve && t > 0.f && t < 1.f &&
                (s.ease == Ease::Unset ? defaultEase_ : s.ease) == Ease::InOutSine &&
                detail::CosHalfTurnRounds(cosines[k], c)) {
                eased[k] = -0.5f * (c - 1.f);
            } else {
                eased[k] = Eased(s, t);
            }
        }
        for (std::size_t k = 0; k < queued; ++k) {
            Slot& s = *batch[k];
            const glm::vec4 v = s.start + (s.end - s.start) * eased[k];
            // What Write does for a whole-vector, non-additive move, without asking the
            // registry for the target again: no game code ran since it was looked up.
            if (!s.additive && s.axisMask == 0x7) {
                switch (s.binding) {
                    case Binding::Position:
                        targets[k]->SetPosition(glm::vec3(v));
                        continue;
                    case Binding::LocalPosition:
                        targets[k]->SetLocalPosition(glm::vec3(v));
                        continue;
                    case Binding::LocalScale:
                        targets[k]->SetLocalScale(glm::vec3(v));
                        continue;
                    default:
                        break;
                }
            }
            Write(s, v);
        }
        queued = 0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        // The slots a long pass reads are far apart in memory: ask for them ahead, both of
        // the lines the pass reads.
        if (i + kPrefetchAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(&At(active_[i + kPrefetchAhead]));
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Slot& s = At(active_[i]);
        if (s.dead || s.paused) continue;
        Object* target = nullptr;
        if (s.hasTarget) {
            target = s.target.get();
            if (!target) {  // TargetGone
                flush();
                Retire(s, false);
                continue;
            }
        }
        const float dt = s.unscaled ? unscaled : scaled;
        if (s.started && s.binding != Binding::Custom && s.shape == Shape::To &&
            s.blend == Blend::Linear && !s.onUpdate && s.delayLeft <= 0.f && s.duration > 0.f &&
            !(s.elapsed + dt >= s.duration - kTimeEpsilon)) {
            s.elapsed += dt;
            // Transform bindings always target their transform.
            targets[queued] = static_cast<Transform*>(target);
            batch[queued++] = &s;
            if (queued == kBatch) flush();
            continue;
        }
        flush();
        Advance(s, dt);
    }
    flush();
    --passDepth_;
    if (needsRelease_) Release();
}

void TweenManager::Release() {
    needsRelease_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < active_.size(); ++r) {
        uint32_t index = active_[r];
        Slot& s = At(index);
        if (!s.dead) {
            active_[w++] = index;
            continue;
        }
        // No callback of this slot can be running now: drop the captures.
        s.setter = nullptr;
        s.getter = nullptr;
        s.onStart = nullptr;
        s.onUpdate = nullptr;
        s.onStepComplete = nullptr;
        s.onComplete = nullptr;
        s.onKill = nullptr;
        s.target.Reset();
        s.inUse = false;
        free_.push_back(index);
    }
    active_.resize(w);
}

bool TweenManager::TargetGone(const Slot& s) const {
    return s.hasTarget && !s.target;
}

bool TweenManager::Call(Slot& s, TweenCallback& callback) {
    if (s.dead) return false;
    if (callback) callback();
    return !s.dead;
}

void TweenManager::Advance(Slot& s, float dt) {
    if (s.delayLeft > 0.f) {
        s.delayLeft -= dt;
        if (s.delayLeft > kTimeEpsilon) return;
        dt = std::max(0.f, -s.delayLeft);  // what is left of this frame plays the tween
        s.delayLeft = 0.f;
    }
    if (!s.started) {
        if (!Begin(s)) {
            Retire(s, false);
            return;
        }
        if (!Call(s, s.onStart)) return;
    }
    if (s.duration <= 0.f) {
        Finish(s);
        return;
    }
    s.elapsed += dt;
    int guard = 0;
    while (s.elapsed >= s.duration - kTimeEpsilon) {
        const bool last = s.loops > 0 && s.completedLoops + 1 >= s.loops;
        if (last) {
            Finish(s);
            return;
        }
        ApplyAt(s, 1.f);
        ++s.completedLoops;
        s.elapsed = std::max(0.f, s.elapsed - s.duration);
        if (s.loopType == LoopType::Incremental && s.shape != Shape::Punch &&
            s.shape != Shape::Shake) {
            if (s.blend == Blend::Slerp) {
                glm::quat step = ToQuat(s.end) * glm::inverse(ToQuat(s.start));
                s.start = s.end;
                s.end = ToVec(glm::normalize(step * ToQuat(s.end)));
            } else {
                glm::vec4 d = s.end - s.start;
                s.start = s.end;
                s.end += d;
            }
        }
        if (!Call(s, s.onStepComplete)) return;
        if (++guard >= kMaxLoopsPerStep) {
            s.elapsed = std::fmod(s.elapsed, s.duration);
            break;
        }
    }
    ApplyAt(s, s.elapsed / s.duration);
    Call(s, s.onUpdate);
}

bool TweenManager::Begin(Slot& s) {
    if (TargetGone(s)) return false;
    s.started = true;
    s.delayLeft = 0.f;
    glm::vec4 current = ReadCurrent(s);
    s.start = s.hasFrom ? s.from : current;
    switch (s.shape) {
        case Shape::To:
        case Shape::Jump:
            if (s.blend == Blend::Slerp) {
                glm::quat to = glm::normalize(ToQuat(s.param));
                s.end = ToVec(s.relative ? ToQuat(s.start) * to : to);
            } else if (s.blend == Blend::Euler) {
                s.start = glm::vec4(EulerAngles(ToQuat(s.start)), 0.f);
                s.end = s.relative ? s.start + s.param : s.param;
            } else {
                s.end = s.relative ? s.start + s.param : s.param;
                // Axes a move or scale leaves alone keep their start value.
                for (int k = 0; k < 3; ++k) {
                    if (s.binding != Binding::Custom && !(s.axisMask & (1u << k)))
                        s.end[k] = s.start[k];
                }
                // Relative moves and scales add up: several on one object each add their own
                // change (an item's straight flight plus its rise), instead of the last one
                // written winning.
                s.additive = s.relative && s.binding != Binding::Custom;
                s.applied = s.start;
            }
            break;
        case Shape::Punch:
        case Shape::Shake:
            s.end = s.start;
            break;
    }
    if (s.speedBased) {
        float distance = 0.f;
        if (s.blend == Blend::Slerp) {
            distance = Angle(ToQuat(s.start), ToQuat(s.end));
        } else {
            glm::vec4 d = s.end - s.start;
            for (int k = 0; k < s.components; ++k) distance += d[k] * d[k];
            distance = std::sqrt(distance);
        }
        const float speed = s.duration;
        if (speed > 0.f) {
            s.duration = distance / speed;
        } else {
            LogWarning("Tween: speed-based tween with a speed of zero ends at once");
            s.duration = 0.f;
        }
    }
    return true;
}

glm::vec4 TweenManager::ReadCurrent(Slot& s) {
    if (s.binding == Binding::Custom) return s.getter ? s.getter() : s.from;
    // Transform bindings always target their transform.
    auto* t = static_cast<Transform*>(s.target.get());
    switch (s.binding) {
        case Binding::Position:
            return t ? glm::vec4(t->position(), 0.f) : glm::vec4(0.f);
        case Binding::LocalPosition:
            return t ? glm::vec4(t->localPosition(), 0.f) : glm::vec4(0.f);
        case Binding::LocalScale:
            return t ? glm::vec4(t->localScale(), 0.f) : glm::vec4(0.f);
        case Binding::Rotation:
            return ToVec(t ? t->rotation() : kIdentity);
        case Binding::LocalRotation:
            return ToVec(t ? t->localRotation() : kIdentity);
        case Binding::Custom:
            return s.getter ? s.getter() : s.from;
    }
    return glm::vec4(0.f);
}

void TweenManager::Write(Slot& s, const glm::vec4& value) {
    if (s.binding == Binding::Custom) {
        if (!TargetGone(s)) s.setter(value);
        return;
    }
    auto* t = static_cast<Transform*>(s.target.get());
    if (!t) return;
    glm::vec4 v = value;
    if (s.additive) {
        v = ReadCurrent(s) + (value - s.applied);
        s.applied = value;
    }
    auto masked = [&](glm::vec3 current) {
        for (int k = 0; k < 3; ++k) {
            if (s.axisMask & (1u << k)) current[k] = v[k];
        }
        return current;
    };
    switch (s.binding) {
        case Binding::Position:
            t->SetPosition(s.axisMask == 0x7 ? glm::vec3(v) : masked(t->position()));
            break;
        case Binding::LocalPosition:
            t->SetLocalPosition(s.axisMask == 0x7 ? glm::vec3(v) : masked(t->localPosition()));
            break;
        case Binding::LocalScale:
            t->SetLocalScale(s.axisMask == 0x7 ? glm::vec3(v) : masked(t->localScale()));
            break;
        case Binding::Rotation:
            t->SetRotation(glm::normalize(ToQuat(v)));
            break;
        case Binding::LocalRotation:
            t->SetLocalRotation(glm::normalize(ToQuat(v)));
            break;
        case Binding::Custom:
            break;
    }
}

void TweenManager::WriteOffset(Slot& s, const glm::vec3& offset) {
    if (s.binding == Binding::Rotation || s.binding == Binding::LocalRotation) {
        Write(s, ToVec(ToQuat(s.start) * Euler(offset)));
    } else {
        Write(s, s.start + glm::vec4(offset, 0.f));
    }
}

float TweenManager::Eased(const Slot& s, float t) const {
    if (s.useCurve) return s.curve.Evaluate(t);
    // The ends are exact whatever the ease, so a tween lands on its end value.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const Ease ease = s.ease == Ease::Unset ? defaultEase_ : s.ease;
    // The in-out sine is the usual ease of a looping move: inline here, the same float.
    if (ease == Ease::InOutSine) return EaseInOutSine(t);
    return EvaluateEase(ease, t);
}

void TweenManager::ApplyAt(Slot& s, float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (s.loopType == LoopType::Yoyo && (s.completedLoops & 1)) t = 1.f - t;
    switch (s.shape) {
        case Shape::To: {
            const float e = Eased(s, t);
            if (s.blend == Blend::Slerp) {
                Write(s, ToVec(glm::slerp(ToQuat(s.start), ToQuat(s.end), e)));
            } else if (s.blend == Blend::Euler) {
                glm::vec4 angles = s.start + (s.end - s.start) * e;
                Write(s, ToVec(Euler(glm::vec3(angles))));
            } else {
                Write(s, s.start + (s.end - s.start) * e);
            }
            break;
        }
        case Shape::Jump: {
            const float e = Eased(s, t);
            glm::vec4 p = s.start + (s.end - s.start) * e;
            if (e > 0.f && e < 1.f) {
                p.y +=
                    s.jumpPower * std::abs(std::sin(3.14159265f * static_cast<float>(s.jumps) * e));
            }
            Write(s, p);
            break;
        }
        case Shape::Punch:
        case Shape::Shake: {
            // The motion is a chain of keys, one every 1/vibrato seconds (at least two):
            // it starts and ends at the start value; the tween's ease shapes each leg.
            const int legs =
                std::max(2, static_cast<int>(static_cast<float>(s.vibrato) * s.duration));
            const float x = t * static_cast<float>(legs);
            const int leg = std::min(static_cast<int>(x), legs - 1);
            const float u = Eased(s, x - static_cast<float>(leg));
            auto key = [&](int i) -> glm::vec3 {
                if (i <= 0 || i >= legs) return glm::vec3(0.f);
                const glm::vec3 strength(s.param);
                const float decay = static_cast<float>(legs - i + 1) / static_cast<float>(legs);
                if (s.shape == Shape::Punch) {
                    // Out along the punch, back past the start by the elasticity, shrinking.
                    return strength * decay * ((i & 1) ? 1.f : -s.elasticity);
                }
                // Shake: alternate about a first direction, turned away from it at random by
                // up to `randomness` degrees' worth, within the strength on every axis.
                const glm::vec3 base = HashDirection(s.seed, 0) * ((i & 1) ? 1.f : -1.f);
                const glm::vec3 wild = HashDirection(s.seed, static_cast<uint32_t>(i));
                glm::vec3 dir = glm::mix(base, wild, s.randomness / 180.f);
                dir = glm::clamp(dir, glm::vec3(-1.f), glm::vec3(1.f));
                return strength * dir * (s.fadeOut ? decay : 1.f);
            };
            WriteOffset(s, glm::mix(key(leg), key(leg + 1), u));
            break;
        }
    }
}

void TweenManager::Finish(Slot& s) {
    if (s.dead || s.completing) return;
    s.completing = true;
    if (TargetGone(s)) {
        Retire(s, false);
        return;
    }
    if (!s.started) {
        if (!Begin(s)) {
            Retire(s, false);
            return;
        }
        if (!Call(s, s.onStart)) return;
    }
    if (s.loops > 0 && s.completedLoops + 1 < s.loops) {
        // Jump over the loops not played yet.
        const int skipped = s.loops - 1 - s.completedLoops;
        if (s.loopType == LoopType::Incremental && s.shape != Shape::Punch &&
            s.shape != Shape::Shake) {
            if (s.blend == Blend::Slerp) {
                glm::quat step = ToQuat(s.end) * glm::inverse(ToQuat(s.start));
                for (int i = 0; i < skipped; ++i) {
                    s.start = s.end;
                    s.end = ToVec(glm::normalize(step * ToQuat(s.end)));
                }
            } else {
                glm::vec4 d = s.end - s.start;
                s.start = s.end + d * static_cast<float>(skipped - 1);
                s.end = s.start + d;
            }
        }
        s.completedLoops = s.loops - 1;
    }
    ApplyAt(s, 1.f);
    s.elapsed = s.duration;
    ++s.completedLoops;
    if (!Call(s, s.onUpdate)) return;
    if (!Call(s, s.onStepComplete)) return;
    if (!Call(s, s.onComplete)) return;
    Retire(s, true);
}

void TweenManager::Retire(Slot& s, bool notify) {
    if (s.dead) return;
    s.dead = true;
    ++s.generation;  // handles read inactive from here on
    --activeCount_;
    needsRelease_ = true;
    if (notify && s.onKill && !TargetGone(s)) s.onKill();
}

void TweenManager::End(Slot& s, bool complete) {
    if (s.dead) return;
    if (TargetGone(s)) {
        Retire(s, false);
    } else if (complete) {
        Finish(s);
    } else {
        Retire(s, true);
    }
}

// ---------------------------------------------------------------------------------------
// Kills and queries

uint32_t TweenManager::InternId(std::string_view id) {
    if (id.empty()) return 0;
    if (auto it = ids_.find(id); it != ids_.end()) return it->second;
    idNames_.emplace_back(id);
    auto number = static_cast<uint32_t>(idNames_.size());
    ids_.emplace(std::string(id), number);
    return number;
}

uint32_t TweenManager::FindId(std::string_view id) const {
    if (id.empty()) return 0;
    auto it = ids_.find(id);
    return it == ids_.end() ? 0 : it->second;
}

int TweenManager::KillById(std::string_view id, bool complete) {
    const uint32_t number = FindId(id);
    if (number == 0) return 0;
    int killed = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = At(active_[i]);
        if (s.dead || s.id != number) continue;
        End(s, complete);
        ++killed;
    }
    return killed;
}

namespace {
bool Matches(const Object* tweenTarget, const Object* target, const GameObject* asObject) {
    if (!tweenTarget) return false;
    if (tweenTarget == target) return true;
    if (!asObject) return false;
    auto* c = dynamic_cast<const Component*>(tweenTarget);
    return c && c->gameObject() == asObject;
}
}  // namespace

int TweenManager::KillByTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const auto* asObject = dynamic_cast<const GameObject*>(target);
    int killed = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = At(active_[i]);
        if (s.dead || !Matches(s.target.get(), target, asObject)) continue;
        End(s, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = At(active_[i]);
        if (s.dead) continue;
        End(s, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::CountById(std::string_view id) const {
    const uint32_t number = FindId(id);
    if (number == 0) return 0;
    int count = 0;
    for (uint32_t index : active_) {
        const Slot& s = At(index);
        if (!s.dead && s.id == number) ++count;
    }
    return count;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const auto* asObject = dynamic_cast<const GameObject*>(target);
    for (uint32_t index : active_) {
        const Slot& s = At(index);
        if (!s.dead && !TargetGone(s) && Matches(s.target.get(), target, asObject)) return true;
    }
    return false;
}

TweenManager::Slot* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (index >= PoolCapacity()) return nullptr;
    Slot& s = At(index);
    return s.inUse && !s.dead && s.generation == generation ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= PoolCapacity()) return nullptr;
    const Slot& s = At(index);
    return s.inUse && !s.dead && s.generation == generation ? &s : nullptr;
}

}  // namespace engine
