// The physics of one World, an engine service (world.Service<PhysicsWorld>()): the registered
// colliders and bodies, the fixed step, the trigger contacts and the queries behind Physics.
//
// Each fixed step (the Physics phase, after FixedUpdate):
//   1. bodies move: MovePosition targets are applied; dynamic bodies take gravity (if on),
//      forces and drag, then move by velocity * step. A body that would move more than half
//      its thickness in one step is swept first, so it cannot pass through a wall.
//   2. world shapes are refreshed from the transforms that changed. The spatial hash (a
//      uniform grid over x/z) files each collider under a loose box, a little larger than its
//      own; it and the list of neighbouring colliders found with it are kept from step to
//      step and rebuilt only once a collider leaves its loose box (or colliders, bodies or
//      trigger flags change). A crowd that shuffles on the spot rebuilds neither.
//   3. solid contacts: a solid (non-trigger) collider of a dynamic body is pushed out of every
//      solid collider it overlaps, a few passes. Static and kinematic colliders do not move;
//      two dynamic bodies share the push by mass. Positions only; the velocity loses the part
//      that points into the contact.
//   4. trigger contacts: pairs that overlap, where at least one is a trigger and at least one
//      has a Rigidbody (kinematic counts), and whose layers collide. Colliders of one body do
//      not meet each other. Then, in this order: OnTriggerExit for pairs that ended,
//      OnTriggerEnter for pairs that began, OnTriggerStay for pairs that began in an earlier
//      step and still overlap. Each goes to every component of both objects, with the other
//      collider as argument, and also to the body's object when the collider sits on a child.
//      Messages go to disabled components too (so a component can wake up on contact).
//      The engine's own parts on an object (its Transform, colliders and Rigidbody) never
//      listen, so each collider keeps a short list of the components that may: those of its
//      object and of its body's object, refreshed when GameObject::componentsVersion() says
//      components came or went. A callback that adds or removes components, colliders or
//      bodies sends the rest of that walk down the object's live component list instead.
//
// A collider that is disabled or destroyed (or whose object is deactivated) while in contact
// ends its contacts at once: the other side gets OnTriggerExit with it as the argument; the
// side that goes gets nothing (it is leaving, and its components may be half torn down).
// Objects destroyed or deactivated inside a callback never break the walk: later messages
// to them are dropped.
//
// Queries see the poses of the last step, plus colliders added or removed since (those take
// effect at once). Transforms moved by the game between steps are seen at the next step, or
// at once after SyncTransforms() or with autoSyncTransforms on.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;
class World;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `dt` seconds (the world calls it; tests may too).
    void Step(float dt);

    // --- settings ------------------------------------------------------------------------
    glm::vec3 gravity{0.f, -9.81f, 0.f};
    int solverIterations = 8;  // passes over the solid contacts (fewer if all settle)
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    float cellSize() const { return cellSize_; }
    void SetCellSize(float metres);  // outside 0.25..64 is logged and refused

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool LayersCollide(int layer1, int layer2) const {
        return (collisionMask_[layer1 & 31] >> (layer2 & 31)) & 1u;
    }

    // --- queries (see Physics.h for the rules) ---------------------------------------------
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                        int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers);
    int SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    int OverlapNonAlloc(const geometry::Shape& shape, std::span<Collider*> results, int layerMask,
                        QueryTriggerInteraction triggers);
    void SyncTransforms();

    // --- bookkeeping ---------------------------------------------------------------------
    void Register(Collider* c);
    void Unregister(Collider* c, bool sendExits);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void MarkShapeDirty(Collider* c);
    Rigidbody* AttachedBodyOf(const Collider* c);
    void SetTrigger(Collider* c, bool trigger);

    std::size_t colliderCount() const { return proxies_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t triggerContactCount() const;
    // Tests start the queries' visit stamp just short of its wrap.
    void SetQueryStampForTesting(uint32_t stamp) { stamp_ = stamp; }

private:
    struct Proxy {
        Collider* collider;
        Transform* transform;
        GameObject* gameObject;
        Rigidbody* body = nullptr;         // resolved lazily (see bodyEpoch)
        GameObject* bodyObject = nullptr;  // body's object, kept with it
        Transform* parentSeen = nullptr;
        uint32_t bodyEpoch = 0;
        uint32_t version = 0;
        uint64_t layerEpoch = 0;   // GameObject::LayerEpoch() when the layer was read
        uint64_t parentEpoch = 0;  // Transform::ParentEpoch() when parentSeen was checked
        int bodyIndex = -1;        // the body's place in bodies_, as of bodyEpoch
        bool shapeValid = false;
        bool trigger = false;
        bool oversized = false;  // covers too many cells: tested by every query
        int layer = 0;
        int cx0 = 0, cz0 = 0, cx1 = -1, cz1 = -1;
        geometry::Shape shape;
        Bounds aabb;
        Bounds loose;  // what the grid and the neighbour list were built with
    };
    // What the ray walks and the pair tests read of a proxy, packed two to a cache line
    // (a proxy spans several): its box, its layer as a mask bit, whether it is a trigger.
    // Kept in step with proxies_ by SetBox wherever those change.
    struct QueryBox {
        Bounds aabb;
        uint32_t layerBit = 1;
        bool trigger = false;
        uint8_t layer = 0;
    };
    // What FindPairs and the solver's write-back read of every proxy each step, kept apart
    // from the proxies so those passes stream 8 bytes per collider: its body's place in
    // bodies_ (-1: none; as of the proxy's bodyEpoch) and, for a solid shape, its thickness
    // for the sweep (a trigger: 0, never the thickest).
    struct SweepSource {
        int bodyIndex = -1;
        float radius = 0.f;
    };
    struct BodyState {
        glm::vec3 delta{0.f};  // push-out gathered this step
        uint32_t pushes = 0;   // changes to delta this step
        float sweepRadius = 0.f;
        glm::vec3 sweepOffset{0.f};  // from the body's position to its thickest solid shape
        uint32_t freezeMask = 0;     // 1 = x, 2 = y, 4 = z
        float mass = 1.f;            // as of this step's start
        bool dynamic = false;
    };
    struct SolidPair {
        int a, b;    // proxies; a has a body
        int sa, sb;  // their bodies' places in bodyStates_ (-1: none), fixed for the step
        glm::vec3 normal{0.f};
        bool touched = false;
        // The bodies' push counts when the pair was last found apart (never: ~0).
        uint32_t apartA = ~0u, apartB = ~0u;
    };
    struct Contact {
        uint64_t ka, kb;  // the instance ids, ka < kb
        // Registered while the contact is alive: Unregister ends every contact of a collider.
        Collider* a;
        Collider* b;
        int pa, pb;  // their proxies when the contact was found (good until a removal)
        bool alive = true;
        bool enteredA = true, enteredB = true;  // each side has had its Enter
        // Both sides had their Enter in an earlier step: this step it hears a Stay. Stays are
        // read from the contacts themselves, so the step writes no event for each of them.
        bool stay = false;
    };
    struct Neighbours {
        int a, b;  // proxies; a has a body; loose boxes overlapped when the list was built
    };
    // What a trigger pair's contact is keyed with: the colliders' instance ids, lower first
    // (what the list is sorted by), and the colliders with them. Kept beside the pair, as it
    // is read only for the pairs that touch.
    struct PairKey {
        uint64_t lo, hi;
        Collider* low;
        Collider* high;
        int lowProxy, highProxy;
    };
    struct KeyedNeighbours {
        Neighbours n;
        PairKey key;
    };
    // The components of one object that may hear trigger messages, in the object's order,
    // as of one componentsVersion(). More than fit here: not kept, the live list is walked.
    struct Listeners {
        static constexpr int kMax = 6;
        uint64_t objectId = 0;  // 0: nothing kept
        uint32_t version = 0;
        uint8_t count = 0;
        std::array<uint8_t, kMax> index{};  // place in the object's components()
        std::array<Component*, kMax> component{};
        // Per listener, the messages (1 << Message) its class leaves to the default: skipped.
        std::array<uint8_t, kMax> quiet{};
    };
    struct MessageTargets {
        Listeners own, body;  // body: the body's object, when it is not the collider's own
    };
    enum class Message : uint8_t { Enter, Stay, Exit };
    // An Exit or an Enter of this step (a Stay is its contact's mark).
    struct Event {
        Message kind;
        int contact;      // index in contacts_ (Enter), -1 for Exit
        uint64_t ka, kb;  // instance ids of a and b, to tell whether they still live
        Collider* a;      // registered when the event is made
        Collider* b;
    };

    void IntegrateBodies(float dt);
    void SweepBody(Rigidbody* rb, const BodyState& st, glm::vec3& move);
    void SyncProxies();
    void RefreshProxy(Proxy& p);
    void RebuildGrid();
    void RebuildNeighbours();
    void CheckLoose(const Proxy& p);
    static float SweepRadiusOf(const Proxy& p) {
        if (p.trigger) return 0.f;
        return p.shape.type == geometry::ShapeType::Box
                   ? std::min(p.shape.half.x, std::min(p.shape.half.y, p.shape.half.z))
                   : p.shape.radius;
    }
    void EnsureQueryable();
    void FindPairs();
    void SolveContacts();
    void UpdateTriggerContacts();
    void DispatchEvents();
    // One message of the step to both sides of a pair, a first, then b (see DispatchEvents).
    // `removals`: removals_ when the dispatch began.
    void Deliver(Message pass, int contact, uint64_t ka, uint64_t kb, Collider* ea, Collider* eb,
                 uint32_t removals);
    // `c` if the object with instance id `id` (which `c` was) still lives, else null.
    static Collider* Live(uint64_t id, Collider* c);
    void Send(Collider& self, Collider& other, Message kind);
    // The object of the body of the registered collider of `proxy` (null: none).
    GameObject* BodyObjectOf(int proxy);
    void SendTo(GameObject* go, Collider& other, Message kind, int proxy, bool bodySide);
    Listeners* ListenersOf(GameObject* go, int proxy, bool bodySide);
    void FillListeners(Listeners& l, const GameObject& go);
    // What a note that nobody on a collider's side hears OnTriggerStay holds for: the
    // watched objects' epoch and the bodies' epoch, both standing still.
    uint64_t QuietStamp() const;
    // After a Stay went to `self` with nothing changing on the way: notes the collider as
    // quiet when every listener on its side (its object and its body's) leaves OnTriggerStay
    // to the default.
    void NoteStayQuiet(const Collider& self);

    // fn(proxy) for each proxy whose box (`which`: aabb or loose) meets `box`.
    template <class Fn>
    void ForEachInBounds(const Bounds& box, Fn&& fn, Bounds Proxy::*which = &Proxy::aabb);
    // cellDone() after the colliders of each cell (and after the oversized ones) were visited.
    // Triggers in the cells are passed over unless `triggersSeen`.
    template <class Fn, class CellDone>
    void WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float pad,
                 bool triggersSeen, Fn&& fn, CellDone&& cellDone);
    template <class Fn>
    void WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float pad,
                 bool triggersSeen, Fn&& fn) {
        WalkRay(origin, dir, maxDistance, pad, triggersSeen, fn, [] {});
    }
    bool SeesTriggers(QueryTriggerInteraction triggers) const;
    bool Accepts(const QueryBox& q, int layerMask, QueryTriggerInteraction triggers) const;
    void SetBox(std::size_t i) {
        const Proxy& p = proxies_[i];
        boxes_[i] = QueryBox{p.aabb, 1u << p.layer, p.trigger, static_cast<uint8_t>(p.layer)};
    }
    int CastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance,
                     int layerMask, QueryTriggerInteraction triggers);
    bool CastNearest(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                     int layerMask, QueryTriggerInteraction triggers, const Rigidbody* skip,
                     bool solidOnly, int layer);

    uint32_t Bucket(int cx, int cz) const {
        uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
        return h & bucketMask_;
    }
    int Cell(float v) const;
    // The stamp of a new query: every collider's stamp is cleared when the counter wraps, so
    // a collider never visited (stamp 0) is not taken for one already seen by this query.
    uint32_t NextStamp();

    World& world_;
    int hookId_ = -1;
    float cellSize_ = 2.f;
    uint32_t collisionMask_[32];

    std::vector<Proxy> proxies_;
    std::vector<QueryBox> boxes_;   // per proxy
    std::vector<uint32_t> stamps_;  // per proxy: the query that last saw it
    // Per proxy: its shape as a column, for the solver and the trigger pass; made wherever
    // the shape changes.
    std::vector<geometry::Column> columns_;
    std::vector<SweepSource> sweeps_;      // per proxy
    std::vector<MessageTargets> targets_;  // per proxy
    // Per proxy: the QuietStamp() under which its side was found deaf to OnTriggerStay
    // (0: not known). A Stay between two such colliders has nobody to hear it and is skipped
    // without reading either object.
    std::vector<uint64_t> stayQuiet_;
    // Changes whenever proxies_ or targets_ change shape (a collider comes or goes, a list of
    // listeners is refilled): a message walk that sees it change stops trusting its list.
    uint32_t layoutVersion_ = 0;
    // Counts colliders and bodies leaving this world. A registered collider (or body) cannot
    // be destroyed without passing through Unregister, so while this stands still, objects
    // seen alive with a registered collider are still alive: message walks check it once per
    // call instead of asking the registry for every handle.
    uint32_t removals_ = 0;
    uint32_t stamp_ = 0;
    std::vector<Rigidbody*> bodies_;
    std::vector<BodyState> bodyStates_;
    uint32_t bodyEpoch_ = 1;

    // spatial hash
    uint32_t bucketMask_ = 0;
    std::vector<uint32_t> bucketStart_;  // bucket -> first entry; one past the end at [size]
    std::vector<uint32_t> bucketFill_;
    std::vector<uint32_t> entries_;  // proxy indices, grouped by bucket
    std::vector<uint32_t> oversized_;
    // The same without the triggers' entries, for the casts that see none (shots, sweeps).
    std::vector<uint32_t> solidStart_;
    std::vector<uint32_t> solidFill_;
    std::vector<uint32_t> solidEntries_;
    Bounds gridBounds_;
    bool gridValid_ = false;

    std::vector<Neighbours> solidNeighbours_;
    std::vector<Neighbours> triggerNeighbours_;  // sorted by the instance ids of the pair
    std::vector<PairKey> triggerKeys_;           // per trigger neighbour pair
    std::vector<KeyedNeighbours> keyedScratch_;  // the trigger pairs while they are sorted
    bool neighboursValid_ = false;

    std::vector<SolidPair> solidPairs_;
    std::vector<Contact> contacts_;
    std::vector<Contact> nextContacts_;
    std::vector<Event> events_;
    std::vector<RaycastHit> castScratch_;
    // 1 / cellSize_, and whether cellSize_ is a power of two (then Cell() multiplies by it).
    float cellInverse_ = 0.5f;
    bool cellPow2_ = true;
    bool dispatching_ = false;
};

}  // namespace engine
