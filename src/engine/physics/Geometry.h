// World-space shapes and the exact tests between them: penetration (for push-out and overlap
// queries) and ray / swept-sphere casts. No engine objects here, only numbers, so the
// narrow phase can be tested and benchmarked on its own.
//
// Boxes are oriented (any rotation); the box-box test is a full separating-axis test over
// 15 axes. Capsules are a segment and a radius.
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Bounds.h"

namespace engine::geometry {

enum class ShapeType : uint8_t { Sphere, Capsule, Box };

struct Shape {
    ShapeType type = ShapeType::Sphere;
    glm::vec3 center{0.f};     // all shapes
    float radius = 0.f;        // sphere, capsule
    glm::vec3 a{0.f}, b{0.f};  // capsule: the segment's ends (the centres of its caps)
    glm::mat3 axes{1.f};       // box: world directions of its local x, y, z (columns)
    glm::vec3 half{0.f};       // box: half extents along its axes

    static Shape MakeSphere(const glm::vec3& c, float r);
    static Shape MakeCapsule(const glm::vec3& p0, const glm::vec3& p1, float r);
    static Shape MakeBox(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half);

    void Translate(const glm::vec3& d) {
        center += d;
        a += d;
        b += d;
    }
    Bounds Aabb() const;
};

// How far to move `s` along `normal` (unit, pointing from `other` towards `s`) so that the
// two stop overlapping. False when they do not overlap.
struct Penetration {
    glm::vec3 normal{0.f, 1.f, 0.f};
    float depth = 0.f;
};
bool Penetrate(const Shape& s, const Shape& other, Penetration& out);
// The same with `s` moved by `ds` and `other` by `dOther` (the solver's pushes so far).
bool PenetrateMoved(const Shape& s, const glm::vec3& ds, const Shape& other,
                    const glm::vec3& dOther, Penetration& out);
// Whether they overlap: the same answer as Penetrate, without working out by how much.
bool Overlap(const Shape& s, const Shape& other);

// An upright round shape (a sphere, or a capsule standing straight up) as seen from above: a
// circle over a span of heights, small enough for the solver and the trigger pass to keep one
// per collider. Not upright (a box, a leaning capsule): `upright` is false.
struct Column {
    float x = 0.f, z = 0.f;    // the segment's ground position
    float y0 = 0.f, y1 = 0.f;  // the segment's lowest and highest point
    float radius = 0.f;
    bool upright = false;
};
inline Column ColumnOf(const Shape& s) {
    Column c;
    c.upright = s.type != ShapeType::Box && s.a.x == s.b.x && s.a.z == s.b.z;
    c.x = s.a.x;
    c.z = s.a.z;
    c.y0 = s.b.y < s.a.y ? s.b.y : s.a.y;  // std::min, std::max
    c.y1 = s.a.y < s.b.y ? s.b.y : s.a.y;
    c.radius = s.radius;
    return c;
}
// Below this ground distance two columns stand one on the other (the general test decides).
inline constexpr float kColumnEps = 1e-6f;
// Two upright columns moved by ds and dO whose segments share some height: their nearest
// points are level, so the test is one of circles on the ground plane. 1: they overlap (`out`
// filled, as Penetrate would), 0: they do not, -1: the shortcut does not apply.
inline int ColumnsPenetrate(const Column& s, const glm::vec3& ds, const Column& o,
                            const glm::vec3& dO, Penetration& out);
// The same question without the normal and depth (no square root).
inline int ColumnsOverlap(const Column& s, const Column& o);
// Two columns of no height (spheres, or capsules of no length) at any heights: whether they
// overlap, Overlap's own answer for the shapes they were made from, from the columns alone.
inline bool PointColumnsOverlap(const Column& s, const Column& o);

// The first point where a ray from `origin` along the unit `dir` meets the shape within
// `maxDistance`. A ray that starts inside the shape does not hit it.
struct CastHit {
    float distance = 0.f;
    glm::vec3 point{0.f};   // on the shape's surface
    glm::vec3 normal{0.f};  // the surface's outward normal there
};
// `boxed`: the caller has already seen the ray pass through the shape's bounding box (a hint
// that skips a cheap early no; the answer is the same).
bool Raycast(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             CastHit& out, bool boxed = false);
// The same for a sphere of `radius` swept along the ray; a sphere that overlaps the shape at
// the start does not hit it. `point` is the contact on the shape's surface.
bool SphereCast(const Shape& s, const glm::vec3& origin, float radius, const glm::vec3& dir,
                float maxDistance, CastHit& out);

// Helpers the tests use too.
glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
void ClosestPointsSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);

inline int ColumnsPenetrate(const Column& s, const glm::vec3& ds, const Column& o,
                            const glm::vec3& dO, Penetration& out) {
    float s0 = s.y0 + ds.y, s1 = s.y1 + ds.y;
    float o0 = o.y0 + dO.y, o1 = o.y1 + dO.y;
    if (s0 > o1 || o0 > s1) return -1;
    float dx = (s.x + ds.x) - (o.x + dO.x);
    float dz = (s.z + ds.z) - (o.z + dO.z);
    float d2 = dx * dx + dz * dz;
    if (d2 < kColumnEps * kColumnEps) return -1;
    float r = s.radius + o.radius;
    if (d2 >= r * r) return 0;
    float dist = std::sqrt(d2);
    out.normal = glm::vec3(dx / dist, 0.f, dz / dist);
    out.depth = r - dist;
    return 1;
}

inline int ColumnsOverlap(const Column& s, const Column& o) {
    if (s.y0 > o.y1 || o.y0 > s.y1) return -1;
    float dx = s.x - o.x, dz = s.z - o.z;
    float d2 = dx * dx + dz * dz;
    if (d2 < kColumnEps * kColumnEps) return -1;
    float r = s.radius + o.radius;
    return d2 < r * r ? 1 : 0;
}

inline bool PointColumnsOverlap(const Column& s, const Column& o) {
    // Such a shape is its point (x, y0, z) and its radius; the test is the one two spheres
    // get (SpherePoints), written the same way so that it gives the same float answer.
    const glm::vec3 d = glm::vec3(s.x, s.y0, s.z) - glm::vec3(o.x, o.y0, o.z);
    const float r = s.radius + o.radius;
    return glm::dot(d, d) < r * r;
}

}  // namespace engine::geometry
