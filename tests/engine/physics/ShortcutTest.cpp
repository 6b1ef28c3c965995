// The quick answers for common shapes (upright capsules, ray misses) must agree with a slow
// reference worked out point by point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/math/MathUtil.h"
#include "engine/physics/Geometry.h"

using namespace engine;
using namespace engine::geometry;

namespace {

constexpr int kSamples = 4000;

float BoxDistance(const glm::vec3& p, const Shape& box) {
    glm::vec3 q = glm::abs(glm::transpose(box.axes) * (p - box.center)) - box.half;
    return glm::length(glm::max(q, glm::vec3(0.f))) +
           std::min(std::max(q.x, std::max(q.y, q.z)), 0.f);
}

// Depth of a capsule in a box: the deepest of many points along its segment.
float ReferenceDepthInBox(const Shape& cap, const Shape& box) {
    float best = 1e30f;
    for (int i = 0; i <= kSamples; ++i) {
        glm::vec3 p = cap.a + (cap.b - cap.a) * (static_cast<float>(i) / kSamples);
        best = std::min(best, BoxDistance(p, box));
    }
    return cap.radius - best;
}

// Depth of two round shapes: the nearest of many point pairs along their segments.
float ReferenceDepthRounds(const Shape& s, const Shape& o) {
    float best = 1e30f;
    for (int i = 0; i <= 400; ++i) {
        glm::vec3 p = s.a + (s.b - s.a) * (static_cast<float>(i) / 400);
        glm::vec3 q = ClosestPointOnSegment(p, o.a, o.b);
        best = std::min(best, glm::length(p - q));
    }
    return s.radius + o.radius - best;
}

Shape Upright(glm::vec3 foot, float radius, float height) {
    return Shape::MakeCapsule(foot + glm::vec3(0, radius, 0),
                              foot + glm::vec3(0, height - radius, 0), radius);
}

// Columns of no height (sensor spheres, capsules of no length) decide their overlap from the
// column alone; the answer must be Overlap's for the shapes, to the last float, at any heights,
// in both orders, and right at the sum of the radii.
TEST(Shortcuts, PointColumnsAgreeWithOverlap) {
    struct Case {
        const char* name;
        Shape s, o;
    } cases[] = {
        {"two heights, overlapping", Shape::MakeSphere({0, 0.9f, 0}, 0.75f),
         Shape::MakeSphere({1.2f, 1.08f, 0}, 0.9f)},
        {"two heights, apart", Shape::MakeSphere({0, 0.9f, 0}, 0.75f),
         Shape::MakeSphere({1.7f, 1.2f, 0}, 0.9f)},
        {"stacked", Shape::MakeSphere({0.3f, 0.5f, 0.3f}, 0.4f),
         Shape::MakeSphere({0.3f, 1.2f, 0.3f}, 0.4f)},
        {"touching at the sum of the radii", Shape::MakeSphere({0, 0, 0}, 0.5f),
         Shape::MakeSphere({1, 0, 0}, 0.5f)},
        {"a capsule of no length", Shape::MakeCapsule({0.4f, 1.f, 0}, {0.4f, 1.f, 0}, 0.3f),
         Shape::MakeSphere({0, 1.3f, 0.2f}, 0.3f)},
    };
    auto check = [](const Shape& s, const Shape& o) {
        const Column cs = ColumnOf(s), co = ColumnOf(o);
        ASSERT_TRUE(cs.upright && co.upright);
        ASSERT_EQ(cs.y0, cs.y1);
        EXPECT_EQ(PointColumnsOverlap(cs, co), Overlap(s, o));
        EXPECT_EQ(PointColumnsOverlap(co, cs), Overlap(o, s));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c.s, c.o);
        Shape moved = c.s, movedOther = c.o;  // moved the way the solver moves shapes
        moved.Translate({0.013f, -0.007f, 0.021f});
        movedOther.Translate({-0.031f, 0.017f, 0.002f});
        check(moved, movedOther);
    }
    EXPECT_FALSE(PointColumnsOverlap(ColumnOf(cases[3].s), ColumnOf(cases[3].o)));
    // Pairs around the sum of the radii, where a different rounding would give another answer.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    for (int i = 0; i < kSamples; ++i) {
        const float ra = 0.2f + next(), rb = 0.2f + next();
        glm::vec3 dir(next() - 0.5f, next() - 0.5f, next() - 0.5f);
        if (glm::dot(dir, dir) < 1e-4f) continue;
        dir = glm::normalize(dir);
        const glm::vec3 a(next() * 10.f, next() * 2.f, next() * 10.f);
        const glm::vec3 b = a + dir * ((ra + rb) * (0.999f + 0.002f * next()));
        check(Shape::MakeSphere(a, ra), Shape::MakeSphere(b, rb));
    }
}

}  // namespace

TEST(Shortcuts, UprightCapsuleAgainstBoxesMatchesTheReference) {
    struct Case {
        const char* name;
        Shape cap;
        float yaw, pitch;  // of the box
        glm::vec3 half;
    } cases[] = {
        {"against a face", Upright({0, 0, -0.9f}, 0.4f, 1.8f), 0.f, 0.f, {5, 1, 0.5f}},
        {"against a yawed face", Upright({0.3f, 0, -0.8f}, 0.4f, 1.8f), 30.f, 0.f, {5, 1, 0.5f}},
        {"at a corner", Upright({5.2f, 0, -0.6f}, 0.4f, 1.8f), 0.f, 0.f, {5, 1, 0.5f}},
        {"deep inside", Upright({1, 0, 0.1f}, 0.4f, 1.8f), 45.f, 0.f, {5, 1, 0.5f}},
        {"standing on top", Upright({0, 1.9f, 0}, 0.4f, 1.8f), 10.f, 0.f, {5, 1, 0.5f}},
        {"poking out above", Upright({0, 1.5f, -0.7f}, 0.4f, 1.8f), 0.f, 0.f, {5, 1, 0.5f}},
        {"tilted box (general path)", Upright({0, 0, -0.8f}, 0.4f, 1.8f), 20.f, 15.f, {5, 1, 0.5f}},
        {"clear of it", Upright({0, 0, -1.5f}, 0.4f, 1.8f), 0.f, 0.f, {5, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape box = Shape::MakeBox({0, 1, 0}, glm::mat3_cast(Euler(c.pitch, c.yaw, 0.f)), c.half);
        float want = ReferenceDepthInBox(c.cap, box);
        Penetration pen;
        bool hit = Penetrate(c.cap, box, pen);
        EXPECT_EQ(hit, want > 0.f);
        if (hit && want > 0.f) {
            EXPECT_NEAR(pen.depth, want, 2e-3f);
            // Moving the capsule out along the normal by the depth leaves it just touching.
            Shape moved = c.cap;
            moved.Translate(pen.normal * (pen.depth + 1e-3f));
            EXPECT_LE(ReferenceDepthInBox(moved, box), 2e-3f);
        }
    }
}

TEST(Shortcuts, UprightRoundsMatchTheReference) {
    struct Case {
        const char* name;
        Shape s, o;
    } cases[] = {
        {"side by side", Upright({0, 0, 0}, 0.4f, 1.8f), Upright({0.7f, 0, 0.1f}, 0.4f, 1.8f)},
        {"different heights, overlapping", Upright({0, 0, 0}, 0.4f, 1.8f),
         Upright({0.5f, 0.6f, 0}, 0.3f, 1.f)},
        {"one above the other", Upright({0, 0, 0}, 0.4f, 1.8f),
         Upright({0.2f, 1.7f, 0}, 0.4f, 1.8f)},
        {"sphere beside a capsule", Shape::MakeSphere({0.6f, 1.f, 0.2f}, 0.5f),
         Upright({0, 0, 0}, 0.4f, 1.8f)},
        {"sphere above a capsule", Shape::MakeSphere({0.1f, 2.1f, 0}, 0.5f),
         Upright({0, 0, 0}, 0.4f, 1.8f)},
        {"leaning capsule (general path)", Shape::MakeCapsule({0, 0.4f, 0}, {0.5f, 1.4f, 0}, 0.4f),
         Upright({0.7f, 0, 0}, 0.4f, 1.8f)},
        {"apart", Upright({0, 0, 0}, 0.4f, 1.8f), Upright({0.81f, 0, 0}, 0.4f, 1.8f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (glm::vec3 offset : {glm::vec3(0.f), glm::vec3(0.05f, 0.f, -0.03f)}) {
            Shape moved = c.s;
            moved.Translate(offset);
            float wantMoved = ReferenceDepthRounds(moved, c.o);
            Penetration direct, viaOffset;
            bool hitDirect = Penetrate(moved, c.o, direct);
            bool hitOffset = PenetrateMoved(c.s, offset, c.o, glm::vec3(0.f), viaOffset);
            EXPECT_EQ(hitDirect, wantMoved > 0.f);
            EXPECT_EQ(hitOffset, hitDirect);
            if (hitDirect) {
                EXPECT_NEAR(direct.depth, wantMoved, 2e-3f);
                EXPECT_NEAR(viaOffset.depth, direct.depth, 1e-5f);
                EXPECT_NEAR(glm::dot(viaOffset.normal, direct.normal), 1.f, 1e-4f);
                EXPECT_NEAR(glm::length(direct.normal), 1.f, 1e-4f);
            }
        }
    }
}

TEST(Shortcuts, RaysThatGrazeACapsuleStillHitIt) {
    // Rays along a line just inside and just outside the capsule's side and its caps.
    const Shape cap = Upright({0, 0, 0}, 0.4f, 1.8f);
    struct Case {
        const char* name;
        glm::vec3 origin, dir;
        bool hit;
    } cases[] = {
        {"side, just inside", {0.3999f, 1.f, -10.f}, {0, 0, 1}, true},
        {"side, just outside", {0.4001f, 1.f, -10.f}, {0, 0, 1}, false},
        {"top cap, just inside", {0.f, 1.7999f, -10.f}, {0, 0, 1}, true},
        {"top cap, just outside", {0.f, 1.8001f, -10.f}, {0, 0, 1}, false},
        {"down the axis", {0.f, 10.f, 0.f}, {0, -1, 0}, true},
        {"pointing away", {0.f, 1.f, -10.f}, {0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastHit h;
        EXPECT_EQ(Raycast(cap, c.origin, glm::normalize(c.dir), 100.f, h), c.hit);
        // Told that the ray came through the box, it skips its early no: the same answer.
        CastHit boxed;
        EXPECT_EQ(Raycast(cap, c.origin, glm::normalize(c.dir), 100.f, boxed, true), c.hit);
        if (c.hit) {
            EXPECT_EQ(boxed.distance, h.distance);
        }
        if (c.hit) {
            // The point found is on the surface.
            glm::vec3 axis = ClosestPointOnSegment(h.point, cap.a, cap.b);
            EXPECT_NEAR(glm::length(h.point - axis), cap.radius, 1e-3f);
        }
        // Too short to get there: no hit, however the quick test rounds.
        EXPECT_FALSE(Raycast(cap, c.origin, glm::normalize(c.dir), 5.f, h) && c.origin.z < -9.f);
    }
}
