// The exact shape tests: ray and sphere casts and penetration, by shape pair.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/MathUtil.h"
#include "engine/physics/Geometry.h"

using namespace engine;
using namespace engine::geometry;

namespace {

// The tolerance bounds the error on each axis, not the length of the difference, and a failure
// names the axis.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The half extents make the default a cube with sides of 1 around c, while {5, 1, 0.5} gives a
// wall 10 wide, 2 high and 1 thick. The yaw is in degrees.
Shape UnitBox(glm::vec3 c, float yawDeg = 0.f, glm::vec3 half = glm::vec3(0.5f)) {
    return Shape::MakeBox(c, glm::mat3_cast(Euler(0.f, yawDeg, 0.f)), half);
}

// Rows are filled by position, so the order of the fields matters. Where hit is false, distance
// and normal are not compared.
struct RayCase {
    const char* name;
    Shape shape;
    glm::vec3 origin, dir;
    float maxDistance;
    bool hit;
    float distance;
    glm::vec3 normal;
};

}  // namespace

// A ray that starts inside a shape is expected to miss it. In the row for the cap from above, the
// capsule's top is at 2 + 0.5 = 2.5, so a ray from y 10 travels 7.5.
TEST(Geometry, RaycastEachShape) {
    // Used for the box yawed by 45 degrees: its nearest edge lies half a diagonal before the
    // centre, at 5 - 0.707 = 4.293. The ray runs 0.1 to the side of that edge and the face slopes
    // back at 45 degrees, so the hit comes 0.1 later, at 4.393.
    const float s2 = std::sqrt(2.f);
    const RayCase cases[] = {
        {"sphere front",
         Shape::MakeSphere({0, 0, 5}, 1),
         {0, 0, 0},
         {0, 0, 1},
         100,
         true,
         4,
         {0, 0, -1}},
        {"sphere too short",
         Shape::MakeSphere({0, 0, 5}, 1),
         {0, 0, 0},
         {0, 0, 1},
         3.9f,
         false,
         0,
         {}},
        {"sphere behind",
         Shape::MakeSphere({0, 0, -5}, 1),
         {0, 0, 0},
         {0, 0, 1},
         100,
         false,
         0,
         {}},
        {"sphere from inside",
         Shape::MakeSphere({0, 0, 0}, 1),
         {0, 0, 0},
         {0, 0, 1},
         100,
         false,
         0,
         {}},
        {"box face", UnitBox({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
        {"box side face", UnitBox({5, 0, 0}), {0, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
        {"box top", UnitBox({0, 0, 0}), {0, 5, 0}, {0, -1, 0}, 100, true, 4.5f, {0, 1, 0}},
        {"box passes beside", UnitBox({2, 0, 5}), {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        {"box yawed 45",
         UnitBox({0, 0, 5}, 45.f),
         {0.1f, 0, 0},
         {0, 0, 1},
         100,
         true,
         5.f - 0.5f * s2 + 0.1f,
         {1 / s2, 0, -1 / s2}},
        {"capsule side",
         Shape::MakeCapsule({0, 0, 5}, {0, 2, 5}, 0.5f),
         {0, 1, 0},
         {0, 0, 1},
         100,
         true,
         4.5f,
         {0, 0, -1}},
        {"capsule cap from above",
         Shape::MakeCapsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         {0, 10, 0},
         {0, -1, 0},
         100,
         true,
         7.5f,
         {0, 1, 0}},
        {"capsule end on",
         Shape::MakeCapsule({0, 0, 3}, {0, 0, 6}, 0.5f),
         {0, 0, 0},
         {0, 0, 1},
         100,
         true,
         2.5f,
         {0, 0, -1}},
        {"capsule from inside",
         Shape::MakeCapsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         {0, 1, 0},
         {0, 0, 1},
         100,
         false,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        CastHit h;
        bool got = Raycast(c.shape, c.origin, glm::normalize(c.dir), c.maxDistance, h);
        // ASSERT ends the whole test at the first wrong answer, so h is not read after an
        // unexpected miss.
        ASSERT_EQ(got, c.hit);
        if (!got) continue;
        EXPECT_NEAR(h.distance, c.distance, 1e-3f);
        ExpectVec(h.normal, c.normal);
        ExpectVec(h.point, c.origin + glm::normalize(c.dir) * c.distance);
    }
}

// The distance is how far the sphere's centre travels, while the point lies on the shape: before
// the sphere at z 5 the centre stops at 5 - 1 - 0.5 = 3.5 and touches at z 4. In the edge row the
// box begins at x 0.3, so the centre stops sqrt(0.25 - 0.09) = 0.4 before the face plane, at 4.1.
TEST(Geometry, SphereCastTouchesTheSurface) {
    struct Case {
        const char* name;
        Shape shape;
        glm::vec3 origin;
        float distance;
        glm::vec3 point;
    } cases[] = {
        {"sphere", Shape::MakeSphere({0, 0, 5}, 1), {0, 0, 0}, 3.5f, {0, 0, 4}},
        {"box face", UnitBox({0, 0, 5}), {0, 0, 0}, 4.f, {0, 0, 4.5f}},
        // Past the box's edge the sweep meets the rounded corner, later than the face plane.
        {"box edge",
         UnitBox({0.8f, 0, 5}),
         {0, 0, 0},
         4.5f - std::sqrt(0.25f - 0.09f),
         {0.3f, 0, 4.5f}},
        {"capsule", Shape::MakeCapsule({0, -1, 5}, {0, 1, 5}, 0.5f), {0, 0, 0}, 4.f, {0, 0, 4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastHit h;
        // The table's distances are worked out for this radius and direction, so changing either
        // means changing the rows.
        ASSERT_TRUE(SphereCast(c.shape, c.origin, 0.5f, {0, 0, 1}, 100, h));
        EXPECT_NEAR(h.distance, c.distance, 1e-3f);
        ExpectVec(h.point, c.point);
    }
    CastHit h;
    // The near face is at 0.9 - 0.5 = 0.4, already within the radius of 0.5.
    EXPECT_FALSE(SphereCast(UnitBox({0, 0, 0.9f}), {0, 0, 0}, 0.5f, {0, 0, 1}, 100, h))
        << "a sweep that starts overlapping does not hit";
}

// The expected push is the shortest way out. A sphere centre 0.1 below a box face needs 0.1 plus
// its radius, 0.6. The capsule in the wall top reaches 0.2 below it and leaves upwards by 0.2 +
// 0.5 = 0.7, since sideways would take 1.0. The box yawed by 45 degrees reaches 0.707 along x, so
// the pair touches at 1.207: apart at 1.3, overlapping by 0.107 at 1.1.
TEST(Geometry, PenetrationPushesApartAlongTheRightAxis) {
    struct Case {
        const char* name;
        Shape s, other;
        bool overlap;
        glm::vec3 normal;  // from other towards s
        float depth;
    } cases[] = {
        {"sphere sphere",
         Shape::MakeSphere({1.5f, 0, 0}, 1),
         Shape::MakeSphere({0, 0, 0}, 1),
         true,
         {1, 0, 0},
         0.5f},
        {"sphere sphere apart",
         Shape::MakeSphere({2.1f, 0, 0}, 1),
         Shape::MakeSphere({0, 0, 0}, 1),
         false,
         {},
         0},
        {"capsule capsule",
         Shape::MakeCapsule({0.8f, 0, 0}, {0.8f, 2, 0}, 0.5f),
         Shape::MakeCapsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f),
         true,
         {1, 0, 0},
         0.2f},
        {"sphere box outside face",
         Shape::MakeSphere({0, 0, 0.9f}, 0.5f),
         UnitBox({0, 0, 0}),
         true,
         {0, 0, 1},
         0.1f},
        {"sphere centre inside box",
         Shape::MakeSphere({0, 0, 0.4f}, 0.5f),
         UnitBox({0, 0, 0}),
         true,
         {0, 0, 1},
         0.6f},
        {"box sphere (reversed)",
         UnitBox({0, 0, 0}),
         Shape::MakeSphere({0, 0, 0.9f}, 0.5f),
         true,
         {0, 0, -1},
         0.1f},
        {"capsule against wall",
         Shape::MakeCapsule({0, 0.5f, -0.9f}, {0, 1.5f, -0.9f}, 0.5f),
         UnitBox({0, 1, 0}, 0.f, {5, 1, 0.5f}),
         true,
         {0, 0, -1},
         0.1f},
        {"capsule through wall top",
         Shape::MakeCapsule({0, 1.8f, 0}, {0, 3, 0}, 0.5f),
         UnitBox({0, 1, 0}, 0.f, {5, 1, 0.5f}),
         true,
         {0, 1, 0},
         0.7f},
        {"capsule vs yawed wall",
         Shape::MakeCapsule({0.7f, 0.5f, 0.7f}, {0.7f, 1.5f, 0.7f}, 0.5f),
         UnitBox({0, 1, 0}, 45.f, {5, 1, 0.5f}),
         true,
         {std::sqrt(0.5f), 0, std::sqrt(0.5f)},
         0.5f + 0.5f - 0.7f * std::sqrt(2.f)},
        {"box box face", UnitBox({0.9f, 0, 0}), UnitBox({0, 0, 0}), true, {1, 0, 0}, 0.1f},
        {"box box yawed apart", UnitBox({1.3f, 0, 0}, 45.f), UnitBox({0, 0, 0}), false, {}, 0},
        {"box box yawed corner",
         UnitBox({1.1f, 0, 0}, 45.f),
         UnitBox({0, 0, 0}),
         true,
         {1, 0, 0},
         0.5f + 0.5f * std::sqrt(2.f) - 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Penetration p;
        ASSERT_EQ(Penetrate(c.s, c.other, p), c.overlap);
        if (!c.overlap) continue;
        EXPECT_NEAR(p.depth, c.depth, 2e-3f);
        ExpectVec(p.normal, c.normal, 2e-3f);
        // Moving s out by the depth along the normal leaves at most a touch.
        Shape moved = c.s;
        // This works only if the normal points from other towards s; the opposite sign would push
        // s deeper. The extra 1e-3 absorbs rounding, yet a depth too short by more than that can
        // fail here while passing the 2e-3 tolerance above.
        moved.Translate(p.normal * (p.depth + 1e-3f));
        Penetration again;
        EXPECT_FALSE(Penetrate(moved, c.other, again)) << "depth " << again.depth;
    }
}
