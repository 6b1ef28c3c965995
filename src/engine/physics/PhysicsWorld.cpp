#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A walk along a ray through the grid's columns of cells: the ray's t at the next cell border
// on x and on z, the t between two borders on each, and which way each steps.
struct CellWalk {
    float tMaxX, tMaxZ, tDeltaX, tDeltaZ;
    int stepX, stepZ;
    // Into the neighbour whose border comes first; the t at which it is entered.
    float Step(int& cx, int& cz) {
        if (tMaxX < tMaxZ) {
            const float t = tMaxX;
            tMaxX += tDeltaX;
            cx += stepX;
            return t;
        }
        const float t = tMaxZ;
        tMaxZ += tDeltaZ;
        cz += stepZ;
        return t;
    }
};

// A proxy that covers more cells than this is kept aside and tested by every query (a long
// wall, the ground).
constexpr int kMaxCellsPerProxy = 64;
// Pairs are gathered with boxes this much larger, so pushes during the passes do not miss
// a neighbour.
constexpr float kPairMargin = 0.05f;
// The grid files each collider under its box grown by this much, and keeps the grid and the
// neighbour list until some collider leaves that loose box. Larger keeps them longer but
// lists more neighbours that do not touch.
constexpr float kLooseMargin = 0.25f;
// Overlaps shallower than this are left alone (resting contact does not jitter).
constexpr float kSlop = 0.001f;
// A solver pass that pushes no pair further than this is the last: what is left is resolved
// over the next steps. (Pushes of the last pass are applied either way.)
constexpr float kSettled = 0.002f;
// Queries never walk further than this along a ray.
constexpr float kMaxRayLength = 1e5f;
// The grid's entries are proxy indices; this bit marks a trigger's, so a query that sees no
// triggers passes over them without reading anything else.
constexpr uint32_t kTriggerEntry = 1u << 31;

// Trigger pairs are ordered by this, so it is the order the colliders were made in, the same
// in every run of one input (an instance id's slot and generation depend on what the process
// made and destroyed before).
uint64_t IdOf(const Collider* c) {
    return c->CreationSerial();
}

// Lists kept from step to step get half as much again as they hold, in one go, once they are
// nearly full: a crowd that closes up over a few hundred steps then fits in what it has, and
// the steps after it allocate nothing.
template <class T>
void KeepRoom(std::vector<T>& list, std::size_t needed) {
    if (list.capacity() < needed + needed / 2) list.reserve(needed * 2);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    for (auto& m : collisionMask_) m = 0xffffffffu;
    hookId_ = world_.AddPhaseHook(FramePhase::Physics, [this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHook(hookId_);
    // Whatever is still registered outlives us only in a world being torn down.
    for (Proxy& p : proxies_) {
        p.collider->physics_ = nullptr;
        p.collider->proxy_ = -1;
    }
    for (Rigidbody* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->index_ = -1;
    }
}

void PhysicsWorld::SetCellSize(float metres) {
    if (!(metres >= 0.25f && metres <= 64.f)) {
        LogError(fmt::format("PhysicsWorld::SetCellSize: {} m is outside 0.25..64", metres));
        return;
    }
    cellSize_ = metres;
    int exponent = 0;
    cellPow2_ = std::frexp(metres, &exponent) == 0.5f;
    cellInverse_ = 1.f / metres;
    gridValid_ = false;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        LogError(fmt::format("Physics::IgnoreLayerCollision: layers {} and {} must be in 0..31",
                             layer1, layer2));
        return;
    }
    if (ignore) {
        collisionMask_[layer1] &= ~(1u << layer2);
        collisionMask_[layer2] &= ~(1u << layer1);
    } else {
        collisionMask_[layer1] |= 1u << layer2;
        collisionMask_[layer2] |= 1u << layer1;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !LayersCollide(layer1, layer2);
}

std::size_t PhysicsWorld::triggerContactCount() const {
    return static_cast<std::size_t>(std::count_if(contacts_.begin(), contacts_.end(),
                                                  [](const Contact& c) { return c.alive; }));
}

// ---------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider* c) {
    if (c->proxy_ >= 0) return;
    Proxy p{};
    p.collider = c;
    p.transform = c->transform();
    p.gameObject = c->gameObject();
    p.trigger = c->isTrigger();
    c->proxy_ = static_cast<int>(proxies_.size());
    c->physics_ = this;
    proxies_.push_back(p);
    boxes_.emplace_back();
    stamps_.push_back(0);
    targets_.emplace_back();
    stayQuiet_.push_back(0);
    columns_.emplace_back();
    sweeps_.emplace_back();
    ++layoutVersion_;
    RefreshProxy(proxies_.back());
    gridValid_ = false;
}

void PhysicsWorld::Unregister(Collider* c, bool sendExits) {
    if (c->proxy_ < 0) return;
    ++removals_;
    std::size_t i = static_cast<std::size_t>(c->proxy_);
    if (i + 1 != proxies_.size()) {
        proxies_[i] = proxies_.back();
        proxies_[i].collider->proxy_ = static_cast<int>(i);
        targets_[i] = targets_.back();
        boxes_[i] = boxes_.back();
        stayQuiet_[i] = stayQuiet_.back();
        columns_[i] = columns_.back();
        sweeps_[i] = sweeps_.back();
    }
    proxies_.pop_back();
    columns_.pop_back();
    sweeps_.pop_back();
    boxes_.pop_back();
    stamps_.pop_back();
    targets_.pop_back();
    stayQuiet_.pop_back();
    ++layoutVersion_;
    c->proxy_ = -1;
    c->physics_ = nullptr;
    gridValid_ = false;

    // The world is going and no step runs again: nobody hears an exit, and every collider's
    // contacts go with it (a walk over all contacts per collider would make a large crowd's
    // teardown quadratic).
    if (world_.isTearingDown() && !dispatching_) {
        contacts_.clear();
        return;
    }
    // End its contacts. The other side hears of it now, while the collider still exists.
    // Gathered a few at a time into a local buffer: a callback may end more contacts.
    const uint64_t id = IdOf(c);
    bool notify = sendExits && !world_.isQuitting();
    for (;;) {
        std::array<Ref<Collider>, 16> others;
        std::size_t n = 0;
        for (Contact& k : contacts_) {
            if (!k.alive || (k.ka != id && k.kb != id)) continue;
            k.alive = false;
            bool otherEntered = k.ka == id ? k.enteredB : k.enteredA;
            if (!notify || !otherEntered) continue;
            others[n++] = k.ka == id ? k.b : k.a;
            if (n == others.size()) break;
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (Collider* o = others[j].get(); o && IsAlive(c)) Send(*o, *c, Message::Exit);
        }
        if (n < others.size()) break;
    }
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->index_ >= 0) return;
    rb->index_ = static_cast<int>(bodies_.size());
    rb->physics_ = this;
    bodies_.push_back(rb);
    bodyStates_.emplace_back();
    ++bodyEpoch_;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (rb->index_ < 0) return;
    ++removals_;
    std::size_t i = static_cast<std::size_t>(rb->index_);
    if (i + 1 != bodies_.size()) {
        bodies_[i] = bodies_.back();
        bodyStates_[i] = bodyStates_.back();
        bodies_[i]->index_ = static_cast<int>(i);
    }
    bodies_.pop_back();
    bodyStates_.pop_back();
    rb->index_ = -1;
    rb->physics_ = nullptr;
    ++bodyEpoch_;
    neighboursValid_ = false;
    // Proxies still point at it until their next refresh; drop those pointers now.
    for (std::size_t j = 0; j < proxies_.size(); ++j) {
        Proxy& p = proxies_[j];
        if (p.body == rb) {
            p.body = nullptr;
            p.bodyObject = nullptr;
            p.bodyEpoch = 0;
            p.bodyIndex = -1;
            sweeps_[j].bodyIndex = -1;
        }
    }
}

void PhysicsWorld::MarkShapeDirty(Collider* c) {
    if (c->proxy_ >= 0) {
        proxies_[static_cast<std::size_t>(c->proxy_)].shapeValid = false;
        gridValid_ = false;
    }
}

void PhysicsWorld::SetTrigger(Collider* c, bool trigger) {
    if (c->proxy_ < 0) return;
    Proxy& p = proxies_[static_cast<std::size_t>(c->proxy_)];
    if (p.trigger != trigger) {
        neighboursValid_ = false;  // the pair changes list
        gridValid_ = false;        // and its grid entries their mark
    }
    p.trigger = trigger;
    SetBox(static_cast<std::size_t>(c->proxy_));
    sweeps_[static_cast<std::size_t>(c->proxy_)].radius = SweepRadiusOf(p);
}

Rigidbody* PhysicsWorld::AttachedBodyOf(const Collider* c) {
    if (c->proxy_ < 0) return nullptr;
    Proxy& p = proxies_[static_cast<std::size_t>(c->proxy_)];
    if (p.bodyEpoch != bodyEpoch_ || p.parentSeen != p.transform->parent()) RefreshProxy(p);
    return p.body;
}

// ---------------------------------------------------------------------------------------
// Proxies and the grid

void PhysicsWorld::RefreshProxy(Proxy& p) {
    // The parent is read only when some transform's parent changed since the last look.
    const uint64_t parentEpoch = Transform::ParentEpoch();
    bool reparented = false;
    if (p.parentEpoch != parentEpoch) {
        reparented = p.parentSeen != p.transform->parent();
        p.parentEpoch = parentEpoch;
    }
    if (p.bodyEpoch != bodyEpoch_ || reparented) {
        Rigidbody* before = p.body;
        p.body = nullptr;
        for (Transform* t = p.transform; t; t = t->parent()) {
            for (const auto& comp : t->gameObject()->components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                if (rb && rb->index_ >= 0) {
                    p.body = rb;
                    break;
                }
            }
            if (p.body) break;
        }
        p.bodyObject = p.body ? p.body->gameObject() : nullptr;
        p.bodyIndex = p.body ? p.body->index_ : -1;
        sweeps_[static_cast<std::size_t>(&p - proxies_.data())].bodyIndex = p.bodyIndex;
        p.bodyEpoch = bodyEpoch_;
        p.parentSeen = p.transform->parent();
        // Which colliders may pair depends on the bodies they belong to.
        if (p.body != before) {
            neighboursValid_ = false;
            stayQuiet_[static_cast<std::size_t>(&p - proxies_.data())] = 0;
        }
    }
    bool boxChanged = false;
    if (p.layerEpoch != GameObject::LayerEpoch()) {
        p.layer = p.gameObject->layer() & 31;
        p.layerEpoch = GameObject::LayerEpoch();
        boxChanged = true;
    }
    uint32_t v = p.transform->version();
    if (!p.shapeValid || v != p.version) {
        p.shape = p.collider->WorldShape();
        p.aabb = p.shape.Aabb();
        const std::size_t i = static_cast<std::size_t>(&p - proxies_.data());
        columns_[i] = geometry::ColumnOf(p.shape);
        sweeps_[i].radius = SweepRadiusOf(p);
        p.version = v;
        p.shapeValid = true;
        CheckLoose(p);
        boxChanged = true;
    }
    // The box, layer and trigger flag are the query box's; the trigger flag keeps it in step
    // itself (SetTrigger), and the solver moves both together.
    if (boxChanged) SetBox(static_cast<std::size_t>(&p - proxies_.data()));
}

// The grid and the neighbour list hold while every box, grown by the pair margin, stays in
// its loose box: then any two colliders that could meet this step are listed.
void PhysicsWorld::CheckLoose(const Proxy& p) {
    if (!gridValid_) return;
    glm::vec3 d = glm::abs(p.aabb.center - p.loose.center);
    glm::vec3 room = p.loose.extents - p.aabb.extents - glm::vec3(kPairMargin);
    if (!(d.x <= room.x && d.y <= room.y && d.z <= room.z)) gridValid_ = false;
}

void PhysicsWorld::SyncProxies() {
    for (Proxy& p : proxies_) RefreshProxy(p);
}

int PhysicsWorld::Cell(float v) const {
    // A power of two's inverse is exact, and so is the product: the same cell as the quotient.
    float c = std::floor(cellPow2_ ? v * cellInverse_ : v / cellSize_);
    c = std::clamp(c, -1e6f, 1e6f);
    return static_cast<int>(c);
}

void PhysicsWorld::RebuildGrid() {
    const std::size_t n = proxies_.size();
    // Buckets: a power of two, at least twice the proxies, so chains stay short.
    uint32_t want = 1024;
    while (want < n * 2) want <<= 1;
    if (bucketMask_ + 1 != want) {
        bucketMask_ = want - 1;
        bucketStart_.assign(want + 1, 0);
        bucketFill_.assign(want, 0);
        solidStart_.assign(want + 1, 0);
        solidFill_.assign(want, 0);
    } else {
        std::fill(bucketStart_.begin(), bucketStart_.end(), 0u);
        std::fill(solidStart_.begin(), solidStart_.end(), 0u);
    }
    oversized_.clear();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    std::size_t total = 0, solids = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Proxy& p = proxies_[i];
        p.loose = p.aabb;
        p.loose.extents += glm::vec3(kLooseMargin);
        glm::vec3 mn = p.loose.min(), mx = p.loose.max();
        lo = glm::min(lo, mn);
        hi = glm::max(hi, mx);
        p.cx0 = Cell(mn.x);
        p.cz0 = Cell(mn.z);
        p.cx1 = Cell(mx.x);
        p.cz1 = Cell(mx.z);
        long cells = static_cast<long>(p.cx1 - p.cx0 + 1) * static_cast<long>(p.cz1 - p.cz0 + 1);
        p.oversized = cells > kMaxCellsPerProxy;
        if (p.oversized) {
            oversized_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        const uint32_t solid = p.trigger ? 0u : 1u;
        for (int cz = p.cz0; cz <= p.cz1; ++cz) {
            for (int cx = p.cx0; cx <= p.cx1; ++cx) {
                const uint32_t b = Bucket(cx, cz) + 1;
                ++bucketStart_[b];
                solidStart_[b] += solid;
            }
        }
        total += static_cast<std::size_t>(cells);
        solids += solid * static_cast<std::size_t>(cells);
    }
    for (std::size_t b = 1; b < bucketStart_.size(); ++b) {
        bucketStart_[b] += bucketStart_[b - 1];
        solidStart_[b] += solidStart_[b - 1];
    }
    KeepRoom(entries_, total);
    entries_.resize(total);
    KeepRoom(solidEntries_, solids);
    solidEntries_.resize(solids);
    std::copy(bucketStart_.begin(), bucketStart_.end() - 1, bucketFill_.begin());
    std::copy(solidStart_.begin(), solidStart_.end() - 1, solidFill_.begin());
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[i];
        if (p.oversized) continue;
        for (int cz = p.cz0; cz <= p.cz1; ++cz) {
            for (int cx = p.cx0; cx <= p.cx1; ++cx) {
                const uint32_t b = Bucket(cx, cz);
                entries_[bucketFill_[b]++] =
                    static_cast<uint32_t>(i) | (p.trigger ? kTriggerEntry : 0u);
                if (!p.trigger) solidEntries_[solidFill_[b]++] = static_cast<uint32_t>(i);
            }
        }
    }
    gridBounds_ = n ? Bounds::FromMinMax(lo, hi) : Bounds();
    gridValid_ = true;
    neighboursValid_ = false;
}

void PhysicsWorld::EnsureQueryable() {
    if (autoSyncTransforms) SyncProxies();
    if (gridValid_) return;
    // Added colliders need a shape before they can be found.
    for (Proxy& p : proxies_) {
        if (!p.shapeValid) RefreshProxy(p);
    }
    RebuildGrid();
}

void PhysicsWorld::SyncTransforms() {
    SyncProxies();
    if (!gridValid_) RebuildGrid();
}

uint32_t PhysicsWorld::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

template <class Fn>
void PhysicsWorld::ForEachInBounds(const Bounds& box, Fn&& fn, Bounds Proxy::*which) {
    uint32_t stamp = NextStamp();
    glm::vec3 mn = box.min(), mx = box.max();
    int cx0 = Cell(mn.x), cz0 = Cell(mn.z), cx1 = Cell(mx.x), cz1 = Cell(mx.z);
    long cells = static_cast<long>(cx1 - cx0 + 1) * static_cast<long>(cz1 - cz0 + 1);
    if (cells > static_cast<long>(entries_.size()) + 16) {
        // A query wider than the crowd: walking everything is cheaper than walking cells.
        for (std::size_t i = 0; i < proxies_.size(); ++i) {
            if ((proxies_[i].*which).Intersects(box)) fn(static_cast<int>(i));
        }
        return;
    }
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            uint32_t b = Bucket(cx, cz);
            for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e) {
                uint32_t i = entries_[e] & ~kTriggerEntry;
                if (stamps_[i] == stamp) continue;
                stamps_[i] = stamp;
                if ((proxies_[i].*which).Intersects(box)) fn(static_cast<int>(i));
            }
        }
    }
    for (uint32_t i : oversized_) {
        if (stamps_[i] != stamp && (proxies_[i].*which).Intersects(box)) {
            stamps_[i] = stamp;
            fn(static_cast<int>(i));
        }
    }
}

// Visits the proxies in the cells along the ray (widened by `pad` metres), nearest cells
// first. fn(proxy, tEnter) returns false to stop: tEnter is where the ray enters the cell,
// so a caller that already has a hit nearer than that can stop.
template <class Fn, class CellDone>
void PhysicsWorld::WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                           float pad, bool triggersSeen, Fn&& fn, CellDone&& cellDone) {
    uint32_t stamp = NextStamp();
    const uint32_t skipMask = triggersSeen ? 0u : kTriggerEntry;
    for (uint32_t i : oversized_) {
        stamps_[i] = stamp;
        if (!fn(static_cast<int>(i), 0.f)) return;
    }
    cellDone();
    if (proxies_.empty()) return;
    // Clip the ray to the populated area (grown by the pad).
    Bounds area = gridBounds_;
    area.extents += glm::vec3(pad + 1e-3f);
    float t0 = 0.f, t1 = std::min(maxDistance, kMaxRayLength);
    for (int a = 0; a < 3; ++a) {
        float lo = area.center[a] - area.extents[a], hi = area.center[a] + area.extents[a];
        if (std::abs(dir[a]) < 1e-9f) {
            if (origin[a] < lo || origin[a] > hi) return;
            continue;
        }
        float ta = (lo - origin[a]) / dir[a], tb = (hi - origin[a]) / dir[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    const int reach = static_cast<int>(std::ceil(pad / cellSize_));
    glm::vec3 start = origin + dir * t0;
    int cx = Cell(start.x), cz = Cell(start.z);
    const int endX = Cell(origin.x + dir.x * t1), endZ = Cell(origin.z + dir.z * t1);
    const int stepX = dir.x > 0.f ? 1 : -1, stepZ = dir.z > 0.f ? 1 : -1;
    auto boundary = [&](int c, int step) {
        return static_cast<float>(step > 0 ? c + 1 : c) * cellSize_;
    };
    CellWalk walk{std::abs(dir.x) > 1e-9f ? (boundary(cx, stepX) - origin.x) / dir.x : 1e30f,
                  std::abs(dir.z) > 1e-9f ? (boundary(cz, stepZ) - origin.z) / dir.z : 1e30f,
                  std::abs(dir.x) > 1e-9f ? cellSize_ / std::abs(dir.x) : 1e30f,
                  std::abs(dir.z) > 1e-9f ? cellSize_ / std::abs(dir.z) : 1e30f,
                  stepX,
                  stepZ};
    float tEnter = t0;
    for (int guard = 0; guard < 1 << 20; ++guard) {
        // With a pad the reach of a cell starts earlier than the cell does.
        float tReach = std::max(t0, tEnter - pad);
        for (int dz = -reach; dz <= reach; ++dz) {
            for (int dx = -reach; dx <= reach; ++dx) {
                uint32_t b = Bucket(cx + dx, cz + dz);
                for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e) {
                    uint32_t i = entries_[e];
                    if (i & skipMask) continue;  // a trigger, and the query sees none
                    i &= ~kTriggerEntry;
                    if (stamps_[i] == stamp) continue;
                    stamps_[i] = stamp;
                    if (!fn(static_cast<int>(i), tReach)) return;
                }
            }
        }
        cellDone();
        if (cx == endX && cz == endZ) return;
        tEnter = walk.Step(cx, cz);
        if (tEnter > t1) return;
    }
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.f) return;
    IntegrateBodies(dt);
    SyncProxies();
    if (!gridValid_) RebuildGrid();
    FindPairs();
    SolveContacts();
    UpdateTriggerContacts();
    DispatchEvents();
}

void PhysicsWorld::IntegrateBodies(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        BodyState& st = bodyStates_[i];
        st.delta = glm::vec3(0.f);
        st.pushes = 0;
        st.dynamic = !rb->isKinematic_;
        st.mass = rb->mass_;
        st.freezeMask =
            (HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX) ? 1u : 0u) |
            (HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY) ? 2u : 0u) |
            (HasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionZ) ? 4u : 0u);
        Transform* t = rb->transform();
        if (rb->hasMoveRotation_) {
            t->SetRotation(rb->moveRotation_);
            rb->hasMoveRotation_ = false;
        }
        if (rb->hasMovePosition_) {
            t->SetPosition(rb->movePosition_);
            rb->hasMovePosition_ = false;
            rb->pendingAcceleration_ = glm::vec3(0.f);
            continue;
        }
        if (rb->isKinematic_) {
            rb->pendingAcceleration_ = glm::vec3(0.f);
            continue;
        }
        glm::vec3 v = rb->velocity_ + rb->pendingAcceleration_ * dt;
        if (rb->useGravity_) v += gravity * dt;
        rb->pendingAcceleration_ = glm::vec3(0.f);
        if (rb->drag_ > 0.f) v /= 1.f + rb->drag_ * dt;
        v = rb->Constrain(v);
        rb->velocity_ = v;
        glm::vec3 move = v * dt;
        if (move == glm::vec3(0.f)) continue;
        if (st.sweepRadius > 0.f && glm::length(move) > st.sweepRadius * 0.5f) {
            SweepBody(rb, st, move);
        }
        t->SetPosition(t->position() + move);
    }
}

// A fast body casts its thickest solid shape (as a sphere) along its move and stops at the
// first solid thing in the way; the push-out then settles it against the surface.
void PhysicsWorld::SweepBody(Rigidbody* rb, const BodyState& st, glm::vec3& move) {
    EnsureQueryable();
    float len = glm::length(move);
    glm::vec3 dir = move / len;
    Ray ray(rb->transform()->position() + st.sweepOffset, dir);
    RaycastHit hit;
    int layer = rb->gameObject()->layer() & 31;
    if (!CastNearest(ray, st.sweepRadius * 0.9f, hit, len, -1, QueryTriggerInteraction::Ignore, rb,
                     true, layer)) {
        return;
    }
    move = dir * std::max(hit.distance - 0.01f, 0.f);
    float into = glm::dot(rb->velocity_, hit.normal);
    if (into < 0.f) rb->velocity_ -= hit.normal * into;
}

// Every pair of colliders whose loose boxes meet, at least one with a body, not both of one
// body. Solid pairs keep the order they are found in; trigger pairs are sorted by their
// instance ids, so each step's contacts come out in the order the merge with the last
// step's needs.
void PhysicsWorld::RebuildNeighbours() {
    solidNeighbours_.clear();
    keyedScratch_.clear();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& pa = proxies_[i];
        if (!pa.body) continue;  // static colliders never start a pair
        ForEachInBounds(
            pa.loose,
            [&](int j) {
                if (static_cast<std::size_t>(j) == i) return;
                const Proxy& pb = proxies_[static_cast<std::size_t>(j)];
                if (pb.body == pa.body) return;                          // one body
                if (pb.body && static_cast<std::size_t>(j) < i) return;  // seen from j's side
                if (pa.trigger || pb.trigger) {
                    uint64_t ka = IdOf(pa.collider), kb = IdOf(pb.collider);
                    const int ia = static_cast<int>(i);
                    PairKey k = ka < kb ? PairKey{ka, kb, pa.collider, pb.collider, ia, j}
                                        : PairKey{kb, ka, pb.collider, pa.collider, j, ia};
                    keyedScratch_.push_back(KeyedNeighbours{{static_cast<int>(i), j}, k});
                } else {
                    solidNeighbours_.push_back(Neighbours{static_cast<int>(i), j});
                }
            },
            &Proxy::loose);
    }
    std::sort(keyedScratch_.begin(), keyedScratch_.end(),
              [](const KeyedNeighbours& x, const KeyedNeighbours& y) {
                  return x.key.lo != y.key.lo ? x.key.lo < y.key.lo : x.key.hi < y.key.hi;
              });
    // Room to grow, so the lists of later rebuilds (a crowd that closes up) fit as they are.
    const std::size_t triggers = keyedScratch_.size();
    KeepRoom(solidNeighbours_, solidNeighbours_.size());
    KeepRoom(keyedScratch_, triggers);
    KeepRoom(triggerNeighbours_, triggers);
    KeepRoom(triggerKeys_, triggers);
    triggerNeighbours_.resize(triggers);
    triggerKeys_.resize(triggers);
    for (std::size_t k = 0; k < triggers; ++k) {
        triggerNeighbours_[k] = keyedScratch_[k].n;
        triggerKeys_[k] = keyedScratch_[k].key;
    }
    neighboursValid_ = true;
}

void PhysicsWorld::FindPairs() {
    solidPairs_.clear();
    for (BodyState& st : bodyStates_) st.sweepRadius = 0.f;
    for (std::size_t i = 0; i < sweeps_.size(); ++i) {
        // Note the thickest solid shape of each body for next step's sweep.
        const SweepSource& s = sweeps_[i];
        if (s.bodyIndex < 0) continue;
        BodyState& st = bodyStates_[static_cast<std::size_t>(s.bodyIndex)];
        const float r = s.radius;
        if (r > st.sweepRadius) {
            const Proxy& pa = proxies_[i];
            st.sweepRadius = r;
            // A collider on the body's own object shares its transform: no read of the body.
            Transform* bt = pa.bodyObject == pa.gameObject ? pa.transform : pa.body->transform();
            st.sweepOffset = pa.shape.center - bt->position();
        }
    }
    if (!neighboursValid_) RebuildNeighbours();
    // This step's solid pairs: neighbours whose boxes (one grown by the margin) meet, whose
    // layers collide and of which at least one is pushed.
    for (const Neighbours& n : solidNeighbours_) {
        const QueryBox& qa = boxes_[static_cast<std::size_t>(n.a)];
        const QueryBox& qb = boxes_[static_cast<std::size_t>(n.b)];
        if (!LayersCollide(qa.layer, qb.layer)) continue;
        Bounds box = qa.aabb;
        box.extents += glm::vec3(kPairMargin);
        if (!box.Intersects(qb.aabb)) continue;
        // The bodies' places and kinematic flags as IntegrateBodies took them this step.
        const int sa = sweeps_[static_cast<std::size_t>(n.a)].bodyIndex;
        const int sb = sweeps_[static_cast<std::size_t>(n.b)].bodyIndex;
        bool dynA = bodyStates_[static_cast<std::size_t>(sa)].dynamic;
        bool dynB = sb >= 0 && bodyStates_[static_cast<std::size_t>(sb)].dynamic;
        if (dynA || dynB) solidPairs_.push_back(SolidPair{n.a, n.b, sa, sb});
    }
}

void PhysicsWorld::SolveContacts() {
    if (solidPairs_.empty()) return;
    // The pair's bodies as IntegrateBodies took them this step (a always has one).
    auto dynamic = [&](int s) {
        return s >= 0 && bodyStates_[static_cast<std::size_t>(s)].dynamic;
    };
    auto freeze = [](glm::vec3 v, uint32_t mask) {
        if (mask & 1u) v.x = 0.f;
        if (mask & 2u) v.y = 0.f;
        if (mask & 4u) v.z = 0.f;
        return v;
    };
    // Pairs of two dynamic bodies first, then those against static or kinematic colliders, so
    // a crowd pressing on a wall ends each pass outside the wall, not squeezed through it.
    auto firstStatic =
        std::partition(solidPairs_.begin(), solidPairs_.end(),
                       [&](const SolidPair& p) { return dynamic(p.sb) && dynamic(p.sa); });
    // Returns how far it pushed the pair apart (0: not touching).
    auto solve = [&](SolidPair& pair) -> float {
        const Proxy& pa = proxies_[static_cast<std::size_t>(pair.a)];
        const Proxy& pb = proxies_[static_cast<std::size_t>(pair.b)];
        BodyState* ba = pair.sa >= 0 ? &bodyStates_[static_cast<std::size_t>(pair.sa)] : nullptr;
        BodyState* bb = pair.sb >= 0 ? &bodyStates_[static_cast<std::size_t>(pair.sb)] : nullptr;
        // Found apart before, and neither side pushed since: still apart.
        const uint32_t pushesA = ba ? ba->pushes : 0u, pushesB = bb ? bb->pushes : 0u;
        if (pair.apartA == pushesA && pair.apartB == pushesB) return 0.f;
        geometry::Penetration pen;
        const glm::vec3 da = ba ? ba->delta : glm::vec3(0.f);
        const glm::vec3 db = bb ? bb->delta : glm::vec3(0.f);
        const geometry::Column& ca = columns_[static_cast<std::size_t>(pair.a)];
        const geometry::Column& cb = columns_[static_cast<std::size_t>(pair.b)];
        int quick = ca.upright && cb.upright ? geometry::ColumnsPenetrate(ca, da, cb, db, pen) : -1;
        bool hit =
            quick >= 0 ? quick > 0 : geometry::PenetrateMoved(pa.shape, da, pb.shape, db, pen);
        if (!hit || pen.depth <= kSlop) {
            pair.apartA = pushesA;
            pair.apartB = pushesB;
            return 0.f;
        }
        bool dynA = ba && ba->dynamic, dynB = bb && bb->dynamic;
        float wa = 1.f, wb = 0.f;
        if (dynA && dynB) {
            float ma = ba->mass, mb = bb->mass;
            wa = mb / (ma + mb);
            wb = 1.f - wa;
        } else if (!dynA) {
            wa = 0.f;
            wb = 1.f;
        }
        glm::vec3 push = pen.normal * (pen.depth - kSlop * 0.5f);
        if (wa > 0.f) {
            ba->delta += freeze(push * wa, ba->freezeMask);
            ++ba->pushes;
        }
        if (wb > 0.f) {
            bb->delta -= freeze(push * wb, bb->freezeMask);
            ++bb->pushes;
        }
        pair.normal = pen.normal;
        pair.touched = true;
        return pen.depth;
    };
    // Passes stop once none pushed any pair more than kSettled.
    for (int iter = 0; iter < std::max(1, solverIterations); ++iter) {
        float most = 0.f;
        for (SolidPair& pair : solidPairs_) most = std::max(most, solve(pair));
        if (most <= kSettled) break;
    }
    // A body squeezed hard by its neighbours (a group spawned on one spot) spreads out over a
    // few steps: in one step it moves at most its own thickness, which keeps it from being
    // squeezed past the middle of a wall and out the other side.
    for (BodyState& st : bodyStates_) {
        float limit = std::max(st.sweepRadius, 0.05f);
        float len2 = glm::dot(st.delta, st.delta);
        if (len2 > limit * limit) {
            st.delta *= limit / std::sqrt(len2);
            ++st.pushes;
        }
    }
    // Walls have the last word.
    for (int iter = 0; iter < 2; ++iter) {
        bool any = false;
        for (auto it = firstStatic; it != solidPairs_.end(); ++it) any |= solve(*it) > 0.f;
        if (!any) break;
    }
    // Write the pushes back and take the velocity into the contacts away.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyState& st = bodyStates_[i];
        if (st.delta == glm::vec3(0.f)) continue;
        Transform* t = bodies_[i]->transform();
        t->SetPosition(t->position() + st.delta);
    }
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        const int s = sweeps_[i].bodyIndex;
        if (s < 0) continue;
        const BodyState& st = bodyStates_[static_cast<std::size_t>(s)];
        if (st.delta == glm::vec3(0.f)) continue;
        Proxy& p = proxies_[i];
        p.shape.Translate(st.delta);
        columns_[i] = geometry::ColumnOf(p.shape);
        p.aabb.center += st.delta;
        boxes_[i].aabb.center = p.aabb.center;
        p.version = p.transform->version();
        CheckLoose(p);
    }
    for (const SolidPair& pair : solidPairs_) {
        if (!pair.touched) continue;
        const Proxy& pa = proxies_[static_cast<std::size_t>(pair.a)];
        const Proxy& pb = proxies_[static_cast<std::size_t>(pair.b)];
        auto project = [](Rigidbody* rb, const glm::vec3& n) {
            if (!rb || rb->isKinematic_) return;
            float into = glm::dot(rb->velocity_, n);
            if (into < 0.f) rb->velocity_ -= n * into;
        };
        project(pa.body, pair.normal);
        project(pb.body, -pair.normal);
    }
}

void PhysicsWorld::UpdateTriggerContacts() {
    // The pushes may have carried a collider out of its loose box.
    if (!gridValid_) RebuildGrid();
    if (!neighboursValid_) RebuildNeighbours();
    nextContacts_.clear();
    // In key order already: the neighbour list is sorted by it.
    for (std::size_t t = 0; t < triggerNeighbours_.size(); ++t) {
        const Neighbours& n = triggerNeighbours_[t];
        const QueryBox& qa = boxes_[static_cast<std::size_t>(n.a)];
        const QueryBox& qb = boxes_[static_cast<std::size_t>(n.b)];
        if (!LayersCollide(qa.layer, qb.layer) || !qa.aabb.Intersects(qb.aabb)) continue;
        const geometry::Column& ca = columns_[static_cast<std::size_t>(n.a)];
        const geometry::Column& cb = columns_[static_cast<std::size_t>(n.b)];
        int quick = -1;
        if (ca.upright && cb.upright) {
            quick = geometry::ColumnsOverlap(ca, cb);
            // Two sensor spheres at different heights (zombies of different sizes): still
            // decided here, without reading either proxy's shape.
            if (quick < 0 && ca.y0 == ca.y1 && cb.y0 == cb.y1) {
                quick = geometry::PointColumnsOverlap(ca, cb) ? 1 : 0;
            }
        }
        if (quick == 0 ||
            (quick < 0 && !geometry::Overlap(proxies_[static_cast<std::size_t>(n.a)].shape,
                                             proxies_[static_cast<std::size_t>(n.b)].shape))) {
            continue;
        }
        const PairKey& k = triggerKeys_[t];
        nextContacts_.push_back(Contact{k.lo, k.hi, k.low, k.high, k.lowProxy, k.highProxy});
    }
    auto less = [](const Contact& x, const Contact& y) {
        return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb;
    };

    // Merge the two sorted lists into messages.
    events_.clear();
    std::size_t p = 0, q = 0;
    while (p < contacts_.size() || q < nextContacts_.size()) {
        if (p < contacts_.size() && !contacts_[p].alive) {
            ++p;
            continue;
        }
        bool takeOld = q == nextContacts_.size() ||
                       (p < contacts_.size() && less(contacts_[p], nextContacts_[q]));
        bool takeNew = p == contacts_.size() ||
                       (q < nextContacts_.size() && less(nextContacts_[q], contacts_[p]));
        if (takeOld) {
            const Contact& k = contacts_[p++];
            if (k.enteredA || k.enteredB) {
                events_.push_back(Event{Message::Exit, -1, k.ka, k.kb, k.a, k.b});
            }
        } else if (takeNew) {
            Contact& k = nextContacts_[q];
            k.enteredA = k.enteredB = false;
            events_.push_back(Event{Message::Enter, static_cast<int>(q), k.ka, k.kb, k.a, k.b});
            ++q;
        } else {  // in both
            const Contact& old = contacts_[p];
            Contact& k = nextContacts_[q];
            bool staying = old.enteredA && old.enteredB;
            k.enteredA = k.enteredB = staying;
            k.stay = staying;
            if (!staying) {
                events_.push_back(Event{Message::Enter, static_cast<int>(q), k.ka, k.kb, k.a, k.b});
            }
            ++p;
            ++q;
        }
    }
    contacts_.swap(nextContacts_);
    KeepRoom(nextContacts_, contacts_.size());
    KeepRoom(events_, events_.size());
}

Collider* PhysicsWorld::Live(uint64_t id, Collider* c) {
    Object* o =
        detail::ObjectRegistry::Get(static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32));
    return o == c ? c : nullptr;
}

void PhysicsWorld::DispatchEvents() {
    dispatching_ = true;
    // Every collider named by an event is registered now. Until a callback unregisters some
    // collider or body (removals_ moves) they all still live; after that each is looked up.
    const uint32_t removals = removals_;
    // Exits first, then enters, then stays; within each kind in key order (the contacts' own).
    for (Message pass : {Message::Exit, Message::Enter}) {
        for (std::size_t e = 0; e < events_.size(); ++e) {
            const Event& ev = events_[e];
            if (ev.kind != pass) continue;
            Deliver(pass, ev.contact, ev.ka, ev.kb, ev.a, ev.b, removals);
        }
    }
    // contacts_ is only marked, never resized, while messages go out.
    for (std::size_t q = 0; q < contacts_.size(); ++q) {
        const Contact& k = contacts_[q];
        if (!k.stay) continue;
        if (removals_ == removals) {
            // Nobody on either side hears it: skipped without touching either object.
            const uint64_t quiet = QuietStamp();
            if (stayQuiet_[static_cast<std::size_t>(k.pa)] == quiet &&
                stayQuiet_[static_cast<std::size_t>(k.pb)] == quiet) {
                continue;
            }
        }
        Deliver(Message::Stay, static_cast<int>(q), k.ka, k.kb, k.a, k.b, removals);
    }
    dispatching_ = false;
    // Only Unregister ends a contact here, and it counts a removal.
    if (removals_ != removals) std::erase_if(contacts_, [](const Contact& c) { return !c.alive; });
}

void PhysicsWorld::Deliver(Message pass, int contact, uint64_t ka, uint64_t kb, Collider* ea,
                           Collider* eb, uint32_t removals) {
    auto live = [&](Collider*& a, Collider*& b) {
        if (removals_ == removals) {
            a = ea;
            b = eb;
            return true;
        }
        a = Live(ka, ea);
        b = Live(kb, eb);
        return a && b;
    };
    Collider* a;
    Collider* b;
    if (!live(a, b)) return;
    if (pass == Message::Exit) {
        Send(*a, *b, pass);
        if (live(a, b)) Send(*b, *a, pass);
        return;
    }
    Contact* k = &contacts_[static_cast<std::size_t>(contact)];
    if (!k->alive) return;  // one side went during an earlier callback
    if (pass == Message::Enter) k->enteredA = true;
    const uint64_t quiet = QuietStamp();
    Send(*a, *b, pass);
    if (pass == Message::Stay && removals_ == removals && QuietStamp() == quiet) {
        NoteStayQuiet(*a);
    }
    k = &contacts_[static_cast<std::size_t>(contact)];
    if (!k->alive || !live(a, b)) return;
    if (pass == Message::Enter) k->enteredB = true;
    Send(*b, *a, pass);
    if (pass == Message::Stay && removals_ == removals && QuietStamp() == quiet) {
        NoteStayQuiet(*b);
    }
}

void PhysicsWorld::Send(Collider& self, Collider& other, Message kind) {
    GameObject* own = self.gameObject();
    GameObject* bodyOwner = nullptr;
    if (self.proxy_ >= 0) {
        bodyOwner = BodyObjectOf(self.proxy_);
    } else if (Rigidbody* rb = self.attachedRigidbody()) {
        bodyOwner = rb->gameObject();
    }
    if (!bodyOwner || bodyOwner == own) {  // the usual case: one object hears it
        SendTo(own, other, kind, self.proxy_, false);
        return;
    }
    Ref<Collider> selfRef(&self), otherRef(&other);
    Ref<GameObject> bodyObject(bodyOwner);
    SendTo(own, other, kind, self.proxy_, false);
    GameObject* bo = bodyObject.get();
    if (bo && bo != own && selfRef && otherRef) SendTo(bo, other, kind, self.proxy_, true);
}

uint64_t PhysicsWorld::QuietStamp() const {
    return (static_cast<uint64_t>(GameObject::WatchedEpoch()) << 32) | bodyEpoch_;
}

void PhysicsWorld::NoteStayQuiet(const Collider& self) {
    if (self.proxy_ < 0) return;
    const auto at = static_cast<std::size_t>(self.proxy_);
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(Message::Stay));
    // The listeners' bits first: where someone does hear stays, that is all that is read.
    auto deaf = [&](const Listeners& l, const GameObject* go) {
        if (l.count > Listeners::kMax) return false;
        for (int n = 0; n < l.count; ++n) {
            if (!(l.quiet[static_cast<std::size_t>(n)] & bit)) return false;
        }
        return l.objectId == go->GetInstanceID() && l.version == go->componentsVersion();
    };
    const Proxy& p = proxies_[at];
    const MessageTargets& t = targets_[at];
    if (!deaf(t.own, p.gameObject)) return;
    if (p.bodyObject && p.bodyObject != p.gameObject && !deaf(t.body, p.bodyObject)) return;
    // The note holds while neither object changes: from now on they tell when they do.
    p.gameObject->Watch();
    if (p.bodyObject) p.bodyObject->Watch();
    stayQuiet_[at] = QuietStamp();
}

GameObject* PhysicsWorld::BodyObjectOf(int proxy) {
    Proxy& p = proxies_[static_cast<std::size_t>(proxy)];
    if (p.bodyEpoch != bodyEpoch_ || p.parentSeen != p.transform->parent()) RefreshProxy(p);
    return p.bodyObject;
}

namespace {

// The engine's own parts: they keep the default, empty trigger hooks (all are final).
bool NeverListens(const Component* c) {
    const std::type_info& t = typeid(*c);
    return t == typeid(Transform) || t == typeid(Rigidbody) || t == typeid(BoxCollider) ||
           t == typeid(SphereCollider) || t == typeid(CapsuleCollider);
}

}  // namespace

// The kept listeners of `go` for the collider of `proxy`, refilled if its components changed;
// null when they do not fit (or the collider is not registered).
PhysicsWorld::Listeners* PhysicsWorld::ListenersOf(GameObject* go, int proxy, bool bodySide) {
    if (proxy < 0) return nullptr;
    MessageTargets& t = targets_[static_cast<std::size_t>(proxy)];
    Listeners& l = bodySide ? t.body : t.own;
    if (l.objectId != go->GetInstanceID() || l.version != go->componentsVersion()) {
        FillListeners(l, *go);
    }
    return l.count <= Listeners::kMax ? &l : nullptr;
}

void PhysicsWorld::FillListeners(Listeners& l, const GameObject& go) {
    ++layoutVersion_;
    l.objectId = go.GetInstanceID();
    l.version = go.componentsVersion();
    l.count = 0;
    const auto& comps = go.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (NeverListens(comps[i].get())) continue;
        if (l.count == Listeners::kMax || i > 255) {
            l.count = Listeners::kMax + 1;  // too many to keep
            return;
        }
        l.index[l.count] = static_cast<uint8_t>(i);
        l.component[l.count] = comps[i].get();
        l.quiet[l.count] = 0;
        ++l.count;
    }
}

// The callers have just seen `go` and `other` alive.
void PhysicsWorld::SendTo(GameObject* go, Collider& other, Message kind, int proxy, bool bodySide) {
    auto deliver = [&](Component* c) {
        switch (kind) {
            case Message::Enter:
                c->OnTriggerEnter(other);
                break;
            case Message::Stay:
                c->OnTriggerStay(other);
                break;
            case Message::Exit:
                c->OnTriggerExit(other);
                break;
        }
    };
    // While no collider or body leaves, `go` and `other` live on when both hang on registered
    // parts: `other` itself, and the collider of `proxy` (on `go`, or on a child of the body
    // on `go`). Then no handle needs asking after each call.
    const uint32_t removals = removals_;
    const bool guarded = proxy >= 0 && other.proxy_ >= 0;
    Ref<GameObject> goRef(go);
    Ref<Collider> otherRef(&other);
    auto alive = [&]() -> GameObject* {
        if (guarded && removals_ == removals) return go;
        GameObject* g = goRef.get();
        return g && otherRef ? g : nullptr;
    };
    std::size_t next = 0;  // where a walk of the live list goes on
    if (Listeners* l = ListenersOf(go, proxy, bodySide)) {
        const uint32_t layout = layoutVersion_;
        const uint32_t version = l->version;
        const int count = l->count;
        const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
        bool changed = false;
        for (int n = 0; n < count && !changed; ++n) {
            const auto at = static_cast<std::size_t>(n);
            next = static_cast<std::size_t>(l->index[at]) + 1;
            if (l->quiet[at] & bit) continue;  // its class does not hear this message
            Component* c = l->component[at];
            World::ClearDefaultHookProbe();
            deliver(c);
            // The default ran (and did nothing else): the list is as it was.
            if (World::DefaultHookProbe() == c) {
                l->quiet[at] |= bit;
                continue;
            }
            GameObject* g = alive();
            if (!g) return;
            // The callback changed what the list was made from; it may even be gone.
            changed = layoutVersion_ != layout || g->componentsVersion() != version;
        }
        if (!changed) return;  // the rest are engine parts
    }
    for (std::size_t i = next;; ++i) {
        GameObject* g = alive();
        if (!g || i >= g->components().size()) return;
        deliver(g->components()[i].get());
    }
}

// ---------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::SeesTriggers(QueryTriggerInteraction triggers) const {
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    return triggers != QueryTriggerInteraction::UseGlobal || queriesHitTriggers;
}

bool PhysicsWorld::Accepts(const QueryBox& p, int layerMask,
                           QueryTriggerInteraction triggers) const {
    if (!(static_cast<uint32_t>(layerMask) & p.layerBit)) return false;
    return !p.trigger || SeesTriggers(triggers);
}

namespace {

// Does the ray (or a sphere of `pad` along it) come through the box before `limit`? A cheap
// no for the many colliders a ray passes by in the cells it walks.
//
// Without a branch: the walk's boxes are mostly refused, at no axis in particular, which a
// branch cannot guess. Per axis the side of the box the ray comes in through is known from
// its direction. A flat axis (the ray runs level with it) has an endless inverse, so its
// entry is -inf when the origin is inside the slab, +inf when outside, or NaN on a face, and
// the min and max below pass over a NaN, as std::min and std::max do: the same answer and
// entry as testing the axes one by one with the flat ones apart.
struct RayBoxFilter {
    glm::vec3 origin, inv, nearSign;
    RayBoxFilter(const glm::vec3& o, const glm::vec3& dir) : origin(o) {
        for (int a = 0; a < 3; ++a) {
            const bool flat = std::abs(dir[a]) < 1e-9f;
            inv[a] = flat ? std::numeric_limits<float>::infinity() : 1.f / dir[a];
            nearSign[a] = flat || dir[a] > 0.f ? -1.f : 1.f;
        }
        lineX = dir.x;
        lineZ = dir.z;
    }
    // A cheaper first no, seen from above: the ray's whole line passes the box (grown by
    // twice the slack) by. Never refuses a box Meets lets through, bar rounding within the
    // slack, and so never anything the exact test would hit.
    bool NearLine(const Bounds& box, float pad) const {
        const float ex = box.extents.x + (pad + 2e-4f), ez = box.extents.z + (pad + 2e-4f);
        const float off = lineX * (box.center.z - origin.z) - lineZ * (box.center.x - origin.x);
        return !(std::abs(off) > std::abs(lineX) * ez + std::abs(lineZ) * ex);
    }
    float lineX = 0.f, lineZ = 0.f;  // the ray's direction on the ground
    // Also gives where the ray enters the box (grown by the slack): no hit on what is inside
    // comes nearer than that.
    bool Meets(const Bounds& box, float pad, float limit, float& entry) const {
        // A little slack: rounding here must never turn away a ray the exact test would hit.
        const glm::vec3 e = box.extents + glm::vec3(pad + 1e-4f);
        float t0 = 0.f, t1 = limit + 1e-4f;
        for (int a = 0; a < 3; ++a) {
            const float s = nearSign[a] * e[a];  // exact: the near side is centre - e or + e
            const float tNear = (box.center[a] + s - origin[a]) * inv[a];
            const float tFar = (box.center[a] - s - origin[a]) * inv[a];
            t0 = t0 < tNear ? tNear : t0;  // std::max(t0, tNear)
            t1 = tFar < t1 ? tFar : t1;    // std::min(t1, tFar)
        }
        entry = t0;
        return !(t0 > t1);
    }
};

// A collider of the cell being walked that the box filter let through, waiting for the exact
// test: a cell's candidates are tested nearest box first, and once a hit is nearer than the
// next box's entry the rest need no test. `seq` is the order of the walk, which decides
// between hits at the same distance (the first one walked wins, as it always has).
struct RayCandidate {
    float entry;
    uint32_t seq;
    int proxy;
};

}  // namespace

static bool ValidRay(const Ray& ray, float maxDistance, const char* who) {
    if (ray.direction == glm::vec3(0.f) || std::isnan(maxDistance) ||
        std::isnan(ray.origin.x + ray.origin.y + ray.origin.z)) {
        LogWarning(
            fmt::format("Physics::{}: the ray needs a direction and a number for its "
                        "length; nothing is hit",
                        who));
        return false;
    }
    return maxDistance >= 0.f;
}

bool PhysicsWorld::CastNearest(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                               int layerMask, QueryTriggerInteraction triggers,
                               const Rigidbody* skip, bool solidOnly, int layer) {
    EnsureQueryable();
    const glm::vec3 origin = ray.origin, dir = ray.direction;
    const float pad = radius;
    const float limit = std::min(maxDistance, kMaxRayLength);
    float best = limit;
    int bestProxy = -1;
    uint32_t bestSeq = 0;
    geometry::CastHit bestHit;
    const RayBoxFilter filter(origin, dir);
    // The waiting candidates, kept sorted by their boxes' entry and, at the same entry, by the
    // order they were walked in (they come in that order, so an insertion keeps it).
    std::array<RayCandidate, 32> waiting;
    std::size_t count = 0;
    uint32_t seq = 0;
    auto testWaiting = [&] {
        for (std::size_t k = 0; k < count; ++k) {
            const RayCandidate& c = waiting[k];
            if (bestProxy >= 0 && c.entry > best) break;  // so are all after it
            const Proxy& p = proxies_[static_cast<std::size_t>(c.proxy)];
            geometry::CastHit h;
            bool got = radius > 0.f ? geometry::SphereCast(p.shape, origin, radius, dir, best, h)
                                    : geometry::Raycast(p.shape, origin, dir, best, h, true);
            if (got &&
                (bestProxy < 0 || h.distance < best || (h.distance == best && c.seq < bestSeq))) {
                best = h.distance;
                bestHit = h;
                bestProxy = c.proxy;
                bestSeq = c.seq;
            }
        }
        count = 0;
    };
    const bool filtered = skip || solidOnly;
    // A collider the walk reaches for the first time, in walk order. Its layer and trigger
    // flag are already known to pass when `accepted`.
    auto consider = [&](uint32_t i, bool accepted) {
        const uint32_t order = seq++;
        const QueryBox& q = boxes_[i];
        if (accepted ? !(q.layerBit & static_cast<uint32_t>(layerMask))
                     : !Accepts(q, layerMask, triggers)) {
            return;
        }
        float entry;
        if (!filter.NearLine(q.aabb, pad) || !filter.Meets(q.aabb, pad, best, entry)) return;
        if (filtered) {
            const Proxy& p = proxies_[i];
            if (skip && p.body == skip) return;
            if (solidOnly && (p.trigger || !LayersCollide(layer, p.layer))) return;
        }
        if (count == waiting.size()) testWaiting();
        std::size_t at = count++;
        for (; at > 0 && waiting[at - 1].entry > entry; --at) waiting[at] = waiting[at - 1];
        waiting[at] = RayCandidate{entry, order, static_cast<int>(i)};
    };
    auto finish = [&] {
        if (bestProxy < 0) return false;
        hit.point = bestHit.point;
        hit.normal = bestHit.normal;
        hit.distance = bestHit.distance;
        hit.collider_ = proxies_[static_cast<std::size_t>(bestProxy)].collider;
        return true;
    };

    // The walk: the oversized colliders first, then the cells along the ray, nearest first,
    // as WalkRay goes; stops at the first cell whose reach begins beyond the nearest hit.
    const uint32_t stamp = NextStamp();
    uint32_t* const stamps = stamps_.data();
    for (uint32_t i : oversized_) {
        stamps[i] = stamp;
        consider(i, false);
    }
    testWaiting();
    if (proxies_.empty()) return finish();
    // A cast that sees no triggers walks the cells' solid entries only; one that does sees
    // every collider in the cells as far as triggers go, so only the layer is left to ask.
    const bool triggersSeen = !solidOnly && SeesTriggers(triggers);
    const uint32_t* const entries = triggersSeen ? entries_.data() : solidEntries_.data();
    const uint32_t* const starts = triggersSeen ? bucketStart_.data() : solidStart_.data();
    // Clip the ray to the populated area (grown by the pad).
    Bounds area = gridBounds_;
    area.extents += glm::vec3(pad + 1e-3f);
    float t0 = 0.f, t1 = limit;
    for (int a = 0; a < 3; ++a) {
        float lo = area.center[a] - area.extents[a], hi = area.center[a] + area.extents[a];
        if (std::abs(dir[a]) < 1e-9f) {
            if (origin[a] < lo || origin[a] > hi) return finish();
            continue;
        }
        float ta = (lo - origin[a]) / dir[a], tb = (hi - origin[a]) / dir[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return finish();
    }
    const int reach = pad > 0.f ? static_cast<int>(std::ceil(pad / cellSize_)) : 0;
    const glm::vec3 start = origin + dir * t0;
    int cx = Cell(start.x), cz = Cell(start.z);
    const int endX = Cell(origin.x + dir.x * t1), endZ = Cell(origin.z + dir.z * t1);
    const int stepX = dir.x > 0.f ? 1 : -1, stepZ = dir.z > 0.f ? 1 : -1;
    const bool movesX = std::abs(dir.x) > 1e-9f, movesZ = std::abs(dir.z) > 1e-9f;
    auto boundary = [&](int c, int step) {
        return static_cast<float>(step > 0 ? c + 1 : c) * cellSize_;
    };
    // A power of two times the inverse is the quotient itself (the filter has the inverse).
    auto delta = [&](float d, float inverse) {
        return cellPow2_ ? cellSize_ * std::abs(inverse) : cellSize_ / std::abs(d);
    };
    CellWalk walk{movesX ? (boundary(cx, stepX) - origin.x) / dir.x : 1e30f,
                  movesZ ? (boundary(cz, stepZ) - origin.z) / dir.z : 1e30f,
                  movesX ? delta(dir.x, filter.inv.x) : 1e30f,
                  movesZ ? delta(dir.z, filter.inv.z) : 1e30f,
                  stepX,
                  stepZ};
    float tEnter = t0;
    for (int guard = 0; guard < 1 << 20; ++guard) {
        // With a pad the reach of a cell starts earlier than the cell does.
        const float tReach = std::max(t0, tEnter - pad);
        if (bestProxy >= 0 && tReach > best) break;
        for (int dz = -reach; dz <= reach; ++dz) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const uint32_t b = Bucket(cx + dx, cz + dz);
                for (uint32_t e = starts[b], end = starts[b + 1]; e < end; ++e) {
                    const uint32_t i = entries[e] & ~kTriggerEntry;
                    if (stamps[i] == stamp) continue;
                    stamps[i] = stamp;
                    consider(i, true);
                }
            }
        }
        testWaiting();
        if (cx == endX && cz == endZ) break;
        tEnter = walk.Step(cx, cz);
        if (tEnter > t1) break;
    }
    return finish();
}

int PhysicsWorld::CastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    EnsureQueryable();
    // Keeps the nearest hits when there are more than the buffer holds, sorted as they come:
    // the cells are walked nearest first, so a new hit mostly goes at the end.
    std::size_t count = 0;
    float limit = std::min(maxDistance, kMaxRayLength);
    const RayBoxFilter filter(ray.origin, ray.direction);
    WalkRay(ray.origin, ray.direction, limit, radius, SeesTriggers(triggers),
            [&](int i, float tEnter) {
                if (count == results.size() && tEnter > results[count - 1].distance) return false;
                const QueryBox& q = boxes_[static_cast<std::size_t>(i)];
                if (!Accepts(q, layerMask, triggers)) return true;
                float entry;
                if (!filter.NearLine(q.aabb, radius) || !filter.Meets(q.aabb, radius, limit, entry))
                    return true;
                const Proxy& p = proxies_[static_cast<std::size_t>(i)];
                geometry::CastHit h;
                bool got =
                    radius > 0.f
                        ? geometry::SphereCast(p.shape, ray.origin, radius, ray.direction, limit, h)
                        : geometry::Raycast(p.shape, ray.origin, ray.direction, limit, h);
                if (!got) return true;
                if (count == results.size() && !(h.distance < results[count - 1].distance))
                    return true;
                std::size_t at = count < results.size() ? count++ : count - 1;
                for (; at > 0 && h.distance < results[at - 1].distance; --at)
                    results[at] = results[at - 1];
                RaycastHit& r = results[at];
                r.point = h.point;
                r.normal = h.normal;
                r.distance = h.distance;
                r.collider_ = p.collider;
                return true;
            });
    return static_cast<int>(count);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!ValidRay(ray, maxDistance, "Raycast")) return false;
    return CastNearest(ray, 0.f, hit, maxDistance, layerMask, triggers, nullptr, false, 0);
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                                  int layerMask, QueryTriggerInteraction triggers) {
    if (!ValidRay(ray, maxDistance, "RaycastNonAlloc")) return 0;
    return CastNonAlloc(ray, 0.f, results, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    if (!ValidRay(ray, maxDistance, "SphereCast")) return false;
    if (!(radius >= 0.f)) {
        LogWarning(
            fmt::format("Physics::SphereCast: radius {} is not a size; nothing is hit", radius));
        return false;
    }
    return CastNearest(ray, radius, hit, maxDistance, layerMask, triggers, nullptr, false, 0);
}

int PhysicsWorld::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                     float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers) {
    if (!ValidRay(ray, maxDistance, "SphereCastNonAlloc")) return 0;
    if (!(radius >= 0.f)) {
        LogWarning(
            fmt::format("Physics::SphereCast: radius {} is not a size; nothing is hit", radius));
        return 0;
    }
    return CastNonAlloc(ray, radius, results, maxDistance, layerMask, triggers);
}

int PhysicsWorld::OverlapNonAlloc(const geometry::Shape& shape, std::span<Collider*> results,
                                  int layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    EnsureQueryable();
    std::size_t count = 0;
    ForEachInBounds(shape.Aabb(), [&](int i) {
        if (count == results.size()) return;
        if (!Accepts(boxes_[static_cast<std::size_t>(i)], layerMask, triggers)) return;
        const Proxy& p = proxies_[static_cast<std::size_t>(i)];
        if (geometry::Overlap(p.shape, shape)) results[count++] = p.collider;
    });
    return static_cast<int>(count);
}

}  // namespace engine
