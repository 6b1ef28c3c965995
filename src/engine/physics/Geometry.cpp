#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Ray::Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 1e-12f ? d / len : glm::vec3(0.f);
}

namespace geometry {
namespace {

constexpr float kEps = 1e-6f;
// Where two shapes sit exactly on top of each other any direction will do; sideways keeps a
// ground game on the ground.
constexpr glm::vec3 kFallbackNormal{1.f, 0.f, 0.f};

bool SpherePoints(const glm::vec3& ps, float rs, const glm::vec3& po, float ro, Penetration& out) {
    glm::vec3 d = ps - po;
    float r = rs + ro;
    float d2 = glm::dot(d, d);
    if (d2 >= r * r) return false;
    float dist = std::sqrt(d2);
    out.normal = dist > kEps ? d / dist : kFallbackNormal;
    out.depth = r - dist;
    return true;
}

// Signed distance from a point in the box's local frame to the box surface.
float BoxSdfLocal(const glm::vec3& p, const glm::vec3& h) {
    glm::vec3 q = glm::abs(p) - h;
    glm::vec3 outside = glm::max(q, glm::vec3(0.f));
    return glm::length(outside) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.f);
}

// Sphere (p, r) against a box; the normal points from the box towards the sphere.
bool SphereBox(const glm::vec3& p, float r, const Shape& box, Penetration& out) {
    glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    glm::vec3 q = glm::clamp(local, -box.half, box.half);
    glm::vec3 d = local - q;
    float d2 = glm::dot(d, d);
    if (d2 > kEps * kEps) {
        if (d2 >= r * r) return false;
        float dist = std::sqrt(d2);
        out.normal = box.axes * (d / dist);
        out.depth = r - dist;
        return true;
    }
    // The centre is inside: leave through the nearest face.
    glm::vec3 room = box.half - glm::abs(local);
    int axis = 0;
    if (room.y < room[axis]) axis = 1;
    if (room.z < room[axis]) axis = 2;
    glm::vec3 n(0.f);
    n[axis] = local[axis] >= 0.f ? 1.f : -1.f;
    out.normal = box.axes * n;
    out.depth = r + room[axis];
    return true;
}

// The point of the segment that reaches deepest into (or comes nearest to) the box. The
// signed distance to a convex box is convex along a segment, so a ternary search finds it.
glm::vec3 SegmentPointNearestBox(const glm::vec3& a, const glm::vec3& b, const Shape& box) {
    glm::mat3 inv = glm::transpose(box.axes);
    glm::vec3 la = inv * (a - box.center);
    glm::vec3 lb = inv * (b - box.center);
    // A segment along one of the box's axes (an upright capsule by a wall that stands
    // upright, however it is turned): the distance then grows with the distance from the
    // box's middle along that axis alone, so the point nearest that middle is deepest.
    glm::vec3 u = lb - la;
    glm::vec3 au = glm::abs(u);
    float along = std::max(au.x, std::max(au.y, au.z));
    if (along > kEps) {
        int k = au.x == along ? 0 : (au.y == along ? 1 : 2);
        float across = au[(k + 1) % 3] + au[(k + 2) % 3];
        if (across <= along * 1e-6f) {
            float t = std::clamp(-la[k] / u[k], 0.f, 1.f);
            return a + (b - a) * t;
        }
    }
    float lo = 0.f, hi = 1.f;
    for (int i = 0; i < 24; ++i) {
        float m1 = lo + (hi - lo) / 3.f;
        float m2 = hi - (hi - lo) / 3.f;
        float f1 = BoxSdfLocal(la + (lb - la) * m1, box.half);
        float f2 = BoxSdfLocal(la + (lb - la) * m2, box.half);
        if (f1 <= f2) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return a + (b - a) * ((lo + hi) * 0.5f);
}

float ProjectedRadius(const Shape& box, const glm::vec3& axis) {
    return box.half.x * std::abs(glm::dot(box.axes[0], axis)) +
           box.half.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::abs(glm::dot(box.axes[2], axis));
}

// Separating-axis test between two oriented boxes; the normal points from o towards s.
bool BoxBox(const Shape& s, const Shape& o, Penetration& out) {
    glm::vec3 delta = s.center - o.center;
    float best = 1e30f;
    glm::vec3 bestAxis = kFallbackNormal;
    auto test = [&](glm::vec3 axis, float bias) {
        float len2 = glm::dot(axis, axis);
        if (len2 < 1e-8f) return true;  // parallel edges: this axis says nothing
        axis /= std::sqrt(len2);
        float dist = glm::dot(delta, axis);
        float overlap = ProjectedRadius(s, axis) + ProjectedRadius(o, axis) - std::abs(dist);
        if (overlap < 0.f) return false;
        if (overlap * bias < best) {
            best = overlap * bias;
            bestAxis = dist >= 0.f ? axis : -axis;
            out.depth = overlap;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        if (!test(s.axes[i], 1.f) || !test(o.axes[i], 1.f)) return false;
    }
    // Edge axes win only when clearly shallower, so resting boxes push along faces.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!test(glm::cross(s.axes[i], o.axes[j]), 1.05f)) return false;
        }
    }
    out.normal = bestAxis;
    return true;
}

bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxT,
               float& t) {
    glm::vec3 m = o - c;
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) return false;  // starts inside
    float b = glm::dot(m, d);
    if (b > 0.f) return false;  // pointing away
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    if (t < 0.f) t = 0.f;
    return t <= maxT;
}

bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, const glm::mat3& axes,
            const glm::vec3& h, float maxT, float& t, glm::vec3& normal) {
    glm::mat3 inv = glm::transpose(axes);
    glm::vec3 lo = inv * (o - c);
    glm::vec3 ld = inv * d;
    if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) return false;
    float tEnter = -1e30f, tExit = 1e30f;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < 1e-9f) {
            if (std::abs(lo[i]) > h[i]) return false;
            continue;
        }
        float inv_d = 1.f / ld[i];
        float t0 = (-h[i] - lo[i]) * inv_d;
        float t1 = (h[i] - lo[i]) * inv_d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0.f || tEnter > maxT) return false;
    glm::vec3 n(0.f);
    n[enterAxis] = ld[enterAxis] > 0.f ? -1.f : 1.f;
    normal = axes * n;
    t = tEnter;
    return true;
}

// `boxed`: the caller has already seen the ray come through the capsule's box, so most rays
// that get here hit and the bounding sphere's early no is not worth asking for.
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                float r, float maxT, float& tOut, glm::vec3& normal, bool boxed = false) {
    if (!boxed) {
        // Most rays miss by far: the sphere around the whole capsule says so cheaply. It is
        // made a hair larger so rounding never turns away a ray that grazes the capsule.
        glm::vec3 m = o - (a + b) * 0.5f;
        float reach = (glm::length(b - a) * 0.5f + r) * 1.0001f + 1e-5f;
        float c = glm::dot(m, m) - reach * reach;
        if (c > 0.f) {
            float bm = glm::dot(m, d);
            if (bm > 0.f) return false;  // outside and pointing away
            float disc = bm * bm - c;
            if (disc < 0.f || -bm - std::sqrt(disc) > maxT) return false;
        }
    }
    glm::vec3 closest = ClosestPointOnSegment(o, a, b);
    if (glm::dot(o - closest, o - closest) <= r * r) return false;  // starts inside
    bool hit = false;
    float best = maxT;
    float t;
    if (RaySphere(o, d, a, r, best, t)) {
        best = t;
        normal = (o + d * t - a) / r;
        hit = true;
    }
    if (RaySphere(o, d, b, r, best, t)) {
        best = t;
        normal = (o + d * t - b) / r;
        hit = true;
    }
    glm::vec3 u = b - a;
    float len = glm::length(u);
    if (len > kEps) {
        u /= len;
        glm::vec3 m = o - a;
        glm::vec3 dp = d - glm::dot(d, u) * u;
        glm::vec3 mp = m - glm::dot(m, u) * u;
        float A = glm::dot(dp, dp);
        float B = glm::dot(mp, dp);
        float C = glm::dot(mp, mp) - r * r;
        float disc = B * B - A * C;
        if (A > 1e-12f && disc >= 0.f && C > 0.f) {
            t = (-B - std::sqrt(disc)) / A;
            if (t >= 0.f && t <= best) {
                glm::vec3 p = o + d * t;
                float s = glm::dot(p - a, u);
                if (s >= 0.f && s <= len) {
                    best = t;
                    normal = (p - (a + u * s)) / r;
                    hit = true;
                }
            }
        }
    }
    if (hit) tOut = best;
    return hit;
}

}  // namespace

Shape Shape::MakeSphere(const glm::vec3& c, float r) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.center = s.a = s.b = c;
    s.radius = r;
    return s;
}

Shape Shape::MakeCapsule(const glm::vec3& p0, const glm::vec3& p1, float r) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.a = p0;
    s.b = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = r;
    return s;
}

Shape Shape::MakeBox(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half) {
    Shape s;
    s.type = ShapeType::Box;
    s.center = s.a = s.b = c;
    s.axes = axes;
    s.half = half;
    return s;
}

Bounds Shape::Aabb() const {
    switch (type) {
        case ShapeType::Sphere:
            return Bounds(center, glm::vec3(radius * 2.f));
        case ShapeType::Capsule:
            return Bounds::FromMinMax(glm::min(a, b) - glm::vec3(radius),
                                      glm::max(a, b) + glm::vec3(radius));
        case ShapeType::Box: {
            glm::vec3 e = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y +
                          glm::abs(axes[2]) * half.z;
            return Bounds(center, e * 2.f);
        }
    }
    return Bounds(center, glm::vec3(0.f));
}

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

void ClosestPointsSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

namespace {

// A sphere or a capsule whose segment stands straight up (a sphere's is a point).
bool IsUprightRound(const Shape& s) {
    return s.type != ShapeType::Box && s.a.x == s.b.x && s.a.z == s.b.z;
}

// Two upright round shapes, moved by ds and dO: see ColumnsPenetrate. False when that does
// not apply (`applies` false) or when they do not overlap.
bool UprightRounds(const Shape& s, const glm::vec3& ds, const Shape& o, const glm::vec3& dO,
                   Penetration& out, bool& applies) {
    int r = ColumnsPenetrate(ColumnOf(s), ds, ColumnOf(o), dO, out);
    applies = r >= 0;
    return r > 0;
}

}  // namespace

bool PenetrateMoved(const Shape& s, const glm::vec3& ds, const Shape& o, const glm::vec3& dO,
                    Penetration& out) {
    if (IsUprightRound(s) && IsUprightRound(o)) {
        bool applies;
        bool hit = UprightRounds(s, ds, o, dO, out, applies);
        if (applies) return hit;
    }
    Shape ms = s, mo = o;
    ms.Translate(ds);
    mo.Translate(dO);
    return Penetrate(ms, mo, out);
}

bool Overlap(const Shape& s, const Shape& o) {
    // Two upright round shapes sharing some height (a trigger sphere on a zombie's capsule):
    // circles on the ground plane, as UprightRounds decides it, with no square root.
    if (IsUprightRound(s) && IsUprightRound(o)) {
        int r = ColumnsOverlap(ColumnOf(s), ColumnOf(o));
        if (r >= 0) return r > 0;
    }
    Penetration p;
    return Penetrate(s, o, p);
}

bool Penetrate(const Shape& s, const Shape& o, Penetration& out) {
    using T = ShapeType;
    if (IsUprightRound(s) && IsUprightRound(o)) {
        bool applies;
        bool hit = UprightRounds(s, glm::vec3(0.f), o, glm::vec3(0.f), out, applies);
        if (applies) return hit;
    }
    // Spheres and capsules are both "a radius around a segment" (a sphere's segment is a point).
    if (s.type != T::Box && o.type != T::Box) {
        glm::vec3 cs, co;
        if (s.type == T::Sphere && o.type == T::Sphere) {
            cs = s.center;
            co = o.center;
        } else if (s.type == T::Sphere) {
            cs = s.center;
            co = ClosestPointOnSegment(cs, o.a, o.b);
        } else if (o.type == T::Sphere) {
            co = o.center;
            cs = ClosestPointOnSegment(co, s.a, s.b);
        } else {
            ClosestPointsSegments(s.a, s.b, o.a, o.b, cs, co);
            if (glm::dot(cs - co, cs - co) < kEps * kEps) {
                // Crossing axes: separate the centres instead.
                cs = s.center;
                co = o.center;
            }
        }
        return SpherePoints(cs, s.radius, co, o.radius, out);
    }
    if (s.type == T::Box && o.type == T::Box) return BoxBox(s, o, out);
    const Shape& box = s.type == T::Box ? s : o;
    const Shape& round = s.type == T::Box ? o : s;
    glm::vec3 p =
        round.type == T::Sphere ? round.center : SegmentPointNearestBox(round.a, round.b, box);
    if (!SphereBox(p, round.radius, box, out)) return false;
    if (s.type == T::Box) out.normal = -out.normal;
    return true;
}

bool Raycast(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             CastHit& out, bool boxed) {
    float t = 0.f;
    glm::vec3 n(0.f);
    switch (s.type) {
        case ShapeType::Sphere:
            if (!RaySphere(origin, dir, s.center, s.radius, maxDistance, t)) return false;
            n = (origin + dir * t - s.center) / s.radius;
            break;
        case ShapeType::Capsule:
            if (!RayCapsule(origin, dir, s.a, s.b, s.radius, maxDistance, t, n, boxed)) {
                return false;
            }
            break;
        case ShapeType::Box:
            if (!RayBox(origin, dir, s.center, s.axes, s.half, maxDistance, t, n)) return false;
            break;
    }
    out.distance = t;
    out.point = origin + dir * t;
    out.normal = n;
    return true;
}

bool SphereCast(const Shape& s, const glm::vec3& origin, float radius, const glm::vec3& dir,
                float maxDistance, CastHit& out) {
    float t = 0.f;
    glm::vec3 n(0.f);
    bool hit = false;
    switch (s.type) {
        case ShapeType::Sphere:
            hit = RaySphere(origin, dir, s.center, s.radius + radius, maxDistance, t);
            if (hit) n = glm::normalize(origin + dir * t - s.center);
            break;
        case ShapeType::Capsule:
            hit = RayCapsule(origin, dir, s.a, s.b, s.radius + radius, maxDistance, t, n);
            break;
        case ShapeType::Box: {
            // The box grown by the radius is three slabs and twelve edge capsules.
            glm::vec3 local = glm::transpose(s.axes) * (origin - s.center);
            if (BoxSdfLocal(local, s.half) <= radius) return false;  // starts overlapping
            float best = maxDistance;
            float tc;
            glm::vec3 nc;
            for (int i = 0; i < 3; ++i) {
                glm::vec3 h = s.half;
                h[i] += radius;
                if (RayBox(origin, dir, s.center, s.axes, h, best, tc, nc)) {
                    best = tc;
                    n = nc;
                    hit = true;
                }
            }
            for (int i = 0; i < 3; ++i) {
                int j = (i + 1) % 3, k = (i + 2) % 3;
                for (int sj = -1; sj <= 1; sj += 2) {
                    for (int sk = -1; sk <= 1; sk += 2) {
                        glm::vec3 off = s.axes[j] * (s.half[j] * sj) + s.axes[k] * (s.half[k] * sk);
                        glm::vec3 e0 = s.center + off - s.axes[i] * s.half[i];
                        glm::vec3 e1 = s.center + off + s.axes[i] * s.half[i];
                        if (RayCapsule(origin, dir, e0, e1, radius, best, tc, nc)) {
                            best = tc;
                            n = nc;
                            hit = true;
                        }
                    }
                }
            }
            t = best;
            break;
        }
    }
    if (!hit) return false;
    out.distance = t;
    out.normal = n;
    out.point = origin + dir * t - n * radius;
    return true;
}

}  // namespace geometry
}  // namespace engine
