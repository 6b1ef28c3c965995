#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "enemies/RobberBehaviour.h"
#include "enemies/RobberBuilder.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/World.h"

namespace {

float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

struct RobberTest : ::testing::Test {
    engine::World world;
    engine::Scene* scene = world.CreateScene("Heist");
    RobberHeist heist;
    engine::LogCapture log;

    void SetUp() override {
        world.SetActiveScene(scene);
        heist = BuildRobberHeist(world, *scene, glm::vec3(0.f));
    }
    RobberBehaviour& robber() const { return *heist.robber; }
    glm::vec3 At() const { return robber().transform()->position(); }
    glm::vec3 Of(const engine::Ref<engine::GameObject>& go) const {
        return go->transform()->position();
    }
};

}  // namespace

TEST_F(RobberTest, TheTreesOutlineIsLoggedOnceAtStart) {
    world.StepSeconds(2.f);
    const std::string outline =
        "Tree\n-Steal Something\n--Open Door\n---Go To FrontDoor\n---Go To BackDoor\n"
        "--Go To Diamond\n--Go To Van\n";
    int logged = 0;
    for (const engine::LogEntry& e : log.Entries()) logged += e.text == outline ? 1 : 0;
    EXPECT_EQ(logged, 1);
}

TEST_F(RobberTest, TheRobberPacesBetweenTheDoorsAndNeverStealsTheDiamond) {
    std::vector<char> visits;  // 'F' or 'B' each time it comes near a door
    float nearestDiamond = 1e9f;
    float nearestVan = 1e9f;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        world.StepFrames(1);
        const char door = Ground(At(), Of(robber().frontDoor)) < 2.f  ? 'F'
                          : Ground(At(), Of(robber().backDoor)) < 2.f ? 'B'
                                                                      : 0;
        if (door && (visits.empty() || visits.back() != door)) visits.push_back(door);
        nearestDiamond = std::min(nearestDiamond, Ground(At(), Of(robber().diamond)));
        nearestVan = std::min(nearestVan, Ground(At(), Of(robber().van)));
    }
    ASSERT_GE(visits.size(), 4u);
    EXPECT_EQ(visits[0], 'F');
    for (std::size_t i = 1; i < visits.size(); ++i) EXPECT_NE(visits[i], visits[i - 1]);
    // It walked right past the diamond's room, but never took it nor went to the van.
    EXPECT_EQ(robber().diamond->transform()->parent(), robber().transform()->parent());
    EXPECT_GT(nearestDiamond, 0.f);
    EXPECT_GE(nearestVan, 2.f);
    EXPECT_NE(robber().treeStatus, KorvelNode::Status::Success);
}

TEST_F(RobberTest, AnUnreachableDoorFailsAtItsSecondTickAndTheRobberTurnsToTheOther) {
    // Wall the front door in, outside and inside the house, so that the nearest place the
    // robber can reach is more than 2 m from it.
    heist.surface->SetArea({-2.f, -5.f}, {2.f, -3.6f}, false);
    heist.surface->SetArea({-2.f, -5.f}, {-1.6f, -2.f}, false);
    heist.surface->SetArea({1.6f, -5.f}, {2.f, -2.f}, false);
    heist.surface->SetArea({-2.f, -2.6f}, {2.f, -1.1f}, false);
    engine::NavMeshAgent* agent = robber().GetComponent<engine::NavMeshAgent>();
    world.StepFrames(1);  // first tick: sent to the front door
    EXPECT_EQ(agent->destination(), Of(robber().frontDoor));
    EXPECT_EQ(robber().state, RobberBehaviour::RobberState::Working);
    world.StepFrames(1);  // second tick: the path ends short, the leaf fails
    EXPECT_EQ(robber().state, RobberBehaviour::RobberState::Idle);
    world.StepFrames(1);  // the selector moves on to the back door
    EXPECT_EQ(agent->destination(), Of(robber().backDoor));
    world.StepSeconds(20.f);
    EXPECT_LT(Ground(At(), Of(robber().backDoor)), 4.f);
}

TEST_F(RobberTest, WalksWithNoGridInAStraightLineAndWithoutAnAgentOnlyFails) {
    world.DestroyImmediate(heist.surface);
    world.StepSeconds(8.f);  // the front door is ~8.5 m away in a straight line
    EXPECT_LT(Ground(At(), Of(robber().frontDoor)), 2.5f);

    engine::GameObject* lone = world.CreateGameObject("LoneRobber", scene);
    auto* noAgent = lone->AddComponent<RobberBehaviour>();
    noAgent->frontDoor = robber().frontDoor;
    noAgent->backDoor = robber().backDoor;
    world.StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no NavMeshAgent"), 1);
    EXPECT_EQ(noAgent->GoToLocation(glm::vec3(0.f)), KorvelNode::Status::Failure);
    EXPECT_EQ(lone->transform()->position(), glm::vec3(0.f));
}
