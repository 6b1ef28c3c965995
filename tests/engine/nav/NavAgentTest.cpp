/*
 * Sends an agent across a grid floor and checks both the path it plans and the walk that follows.
 * The fixture builds the floor and the agent. A test blocks cells if it needs to, sets a
 * destination, and then reads the corners and the end of the path. Stepping the world is what
 * makes the agent walk.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/World.h"

namespace {

// Leaves height out, since the paths are judged on the ground plane only.
float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

struct NavTest : ::testing::Test {
    // Owns the objects behind the two pointers below, which are valid only as long as those
    // objects are.
    engine::World world;
    engine::NavSurface* surface = nullptr;
    engine::NavMeshAgent* agent = nullptr;

    // A 20 x 20 m floor from (-10, -10), half-metre cells, and an agent at the origin.
    void SetUp() override {
        surface = world.CreateGameObject("Floor")->AddComponent<engine::NavSurface>();
        surface->SetGrid({-10.f, -10.f}, 0.5f, 40, 40);
        engine::GameObject* go = world.CreateGameObject("Walker");
        agent = go->AddComponent<engine::NavMeshAgent>();
        agent->speed = 2.f;
    }
    // Walked points of a path, corner by corner, checked to stand on walkable cells.
    bool PathStaysOnFloor(const glm::vec3& from) const {
        // The corners do not include the starting point, so the first leg has to begin at the
        // place passed in.
        glm::vec3 at = from;
        for (const glm::vec3& c : agent->corners()) {
            // Takes 41 points on each leg, both ends included. On a 10 m leg they lie 0.25 m
            // apart, half a cell.
            for (int i = 0; i <= 40; ++i) {
                const glm::vec3 p = at + (c - at) * (static_cast<float>(i) / 40.f);
                int x = 0, z = 0;
                if (!surface->CellAt(p, x, z) || !surface->IsWalkable(x, z)) return false;
            }
            at = c;
        }
        return true;
    }
};

}  // namespace

TEST_F(NavTest, AnOpenFloorGivesAStraightWalkAtTheAgentsSpeed) {
    ASSERT_TRUE(agent->SetDestination({6.f, 0.f, 8.f}));
    ASSERT_EQ(agent->corners().size(), 1u);
    EXPECT_EQ(agent->pathEndPosition(), glm::vec3(6.f, 0.f, 8.f));
    // The legs 6 and 8 make a straight line of 10 m, which is also why the agent faces 6 / 10 =
    // 0.6 along x.
    EXPECT_NEAR(agent->remainingDistance(), 10.f, 1e-4f);
    world.StepSeconds(1.f);
    EXPECT_NEAR(glm::length(agent->transform()->position()), 2.f, 0.05f);
    EXPECT_NEAR(agent->transform()->forward().x, 0.6f, 1e-3f);  // facing its way
    // At 2 m/s the 10 m take 5 seconds, so 6 seconds in all leave time to arrive.
    world.StepSeconds(5.f);
    EXPECT_LT(GroundDistance(agent->transform()->position(), {6.f, 0.f, 8.f}), 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 0.f, 1e-3f);
}

TEST_F(NavTest, AWallIsWalkedAroundAndTheStoppingDistanceKept) {
    // A wall across x = 3 from z = -6 to 6, two cells thick.
    surface->SetArea({2.7f, -6.f}, {3.3f, 6.f}, false);
    const glm::vec3 goal(6.f, 0.f, 0.f);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_GT(agent->corners().size(), 1u);
    EXPECT_TRUE(PathStaysOnFloor(agent->transform()->position()));
    EXPECT_LT(GroundDistance(agent->pathEndPosition(), goal), 1e-4f);
    // Set after the path was made: the path still ends at the goal, and only the walk stops 1 m
    // short.
    agent->stoppingDistance = 1.f;
    world.StepSeconds(15.f);
    EXPECT_NEAR(GroundDistance(agent->transform()->position(), goal), 1.f, 0.01f);
}

TEST_F(NavTest, AnUnreachablePlaceEndsThePathAtTheNearestReachableCell) {
    // A closed box round (6, 6): walls 1 m out on all four sides.
    surface->SetArea({4.7f, 4.7f}, {7.3f, 5.3f}, false);
    surface->SetArea({4.7f, 6.7f}, {7.3f, 7.3f}, false);
    surface->SetArea({4.7f, 4.7f}, {5.3f, 7.3f}, false);
    surface->SetArea({6.7f, 4.7f}, {7.3f, 7.3f}, false);
    const glm::vec3 shut(6.f, 0.f, 6.f);
    ASSERT_TRUE(agent->SetDestination(shut));
    // The walls fill the cells from 4.5 to 7.5, so the nearest cell centre outside, at 4.25 on one
    // axis, is 1.75 m from the middle.
    EXPECT_GE(GroundDistance(agent->pathEndPosition(), shut), 1.5f);
    EXPECT_LT(GroundDistance(agent->pathEndPosition(), shut), 2.5f);
    EXPECT_TRUE(PathStaysOnFloor(agent->transform()->position()));
    // Off the grid altogether: the path ends on its edge.
    ASSERT_TRUE(agent->SetDestination({30.f, 0.f, 0.f}));
    // The last column spans 9.5 to 10, and the path ends at its centre.
    EXPECT_NEAR(agent->pathEndPosition().x, 9.75f, 1e-4f);
}

TEST_F(NavTest, WithoutASurfaceEverythingIsReachableInAStraightLine) {
    // Removes the floor at once, before the next call looks for one. The surface pointer must not
    // be used after this.
    world.DestroyImmediate(surface->gameObject());
    ASSERT_TRUE(agent->SetDestination({100.f, 5.f, 0.f}));
    EXPECT_EQ(agent->pathEndPosition(), glm::vec3(100.f, 0.f, 0.f));  // at the agent's height
}

TEST_F(NavTest, BadGridsAreRefusedAndAFloorWithNoWalkableCellGivesNoPath) {
    engine::LogCapture log;
    // First a cell size of zero, then a grid with no cells along x: each is refused with its own
    // warning.
    surface->SetGrid({0.f, 0.f}, 0.f, 10, 10);
    surface->SetGrid({0.f, 0.f}, 1.f, 0, 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused"), 2);
    EXPECT_EQ(surface->cellsX(), 40);  // the old grid is kept
    // The rectangle reaches 1 m past the floor on each side, so no cell is left to walk on.
    surface->SetArea({-11.f, -11.f}, {11.f, 11.f}, false);
    EXPECT_FALSE(agent->SetDestination({1.f, 0.f, 1.f}));
    EXPECT_FALSE(agent->hasPath());
    world.StepSeconds(0.5f);
    EXPECT_EQ(agent->transform()->position(), glm::vec3(0.f));
}
