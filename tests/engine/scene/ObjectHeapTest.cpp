// Game objects, transforms and components come from the objects' slab heap (except under
// AddressSanitizer, which keeps them on the ordinary heap to watch each one).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/SlabHeap.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPlainHeap = true;
#else
constexpr bool kPlainHeap = false;
#endif
#else
constexpr bool kPlainHeap = false;
#endif

// A component much larger than its base: deleting it through a Component pointer must give
// back a block of its own size, or the heap's size classes would be mixed up.
class Bulky : public Component {
    LW_COMPONENT(Bulky)

public:
    unsigned char payload[700] = {};
    int id = 0;
};

// Of a size no other object here has.
class Odd : public Component {
    LW_COMPONENT(Odd)

public:
    unsigned char payload[1333] = {};
};

class Small : public Component {
    LW_COMPONENT(Small)

public:
    int id = 0;
};

}  // namespace

TEST(ObjectHeap, PartsOfOneKindMadeOneAfterAnotherLieOneAfterAnother) {
    if (kPlainHeap) GTEST_SKIP() << "objects are on the ordinary heap under AddressSanitizer";
    World world;
    SlabHeap& heap = SlabHeap::Objects();
    std::vector<Odd*> odds;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = world.CreateGameObject("Crowd");
        EXPECT_TRUE(heap.Owns(go));
        EXPECT_TRUE(heap.Owns(go->transform()));
        odds.push_back(go->AddComponent<Odd>());
        EXPECT_TRUE(heap.Owns(odds.back()));
    }
    // No other kind has this size, so nothing freed stands in the way: in order, in runs that
    // double (4, 8, 16, 32 blocks of this size), so 40 of them break at most three times.
    const std::size_t step =
        (sizeof(Odd) + SlabHeap::kGrain - 1) / SlabHeap::kGrain * SlabHeap::kGrain;
    int breaks = 0;
    for (std::size_t i = 1; i < odds.size(); ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(odds[i - 1]);
        const auto b = reinterpret_cast<std::uintptr_t>(odds[i]);
        if (b != a + step) ++breaks;
    }
    EXPECT_LE(breaks, 3);
}

TEST(ObjectHeap, DestroyedObjectsGiveTheirBlocksBackToTheirOwnSizes) {
    if (kPlainHeap) GTEST_SKIP() << "objects are on the ordinary heap under AddressSanitizer";
    SlabHeap& heap = SlabHeap::Objects();
    const std::size_t before = heap.BlocksInUse();
    {
        World world;
        std::vector<GameObject*> objects;
        for (int i = 0; i < 300; ++i) {
            GameObject* go = world.CreateGameObject("Z");
            go->AddComponent<Small>()->id = i;
            go->AddComponent<Bulky>()->id = i;
            if (i % 2) go->transform()->SetParent(objects.back()->transform());
            objects.push_back(go);
        }
        EXPECT_GE(heap.BlocksInUse(), before + 300 * 4);
        // Out of the order of making: every third, then the world's end takes the rest.
        for (std::size_t i = 0; i < objects.size(); i += 3) world.DestroyImmediate(objects[i]);
        world.StepFrames(1);

        // A Bulky deleted through its base goes back to the Bulky size: the next one takes it.
        GameObject* go = world.CreateGameObject("Reuse");
        auto* first = go->AddComponent<Bulky>();
        world.DestroyImmediate(first);
        auto* second = go->AddComponent<Bulky>();
        EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
        auto* small = go->AddComponent<Small>();
        EXPECT_NE(static_cast<void*>(small), static_cast<void*>(first));
    }
    EXPECT_EQ(heap.BlocksInUse(), before);
}
