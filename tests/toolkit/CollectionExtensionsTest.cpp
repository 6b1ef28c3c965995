/*
 * Checks the random picks, shuffling and clean-up helpers for lists. Random results are tested in
 * three ways: by bounds that hold for any draw, by counts over many draws with a tolerance, and by
 * seeding the shared engine::Random so that a run can be repeated. The other tests pin what comes
 * back when nothing can be picked, which is a default value, a null pointer or index -1, depending
 * on the helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "toolkit/math/KorvelIEnumerableExtensions.h"

namespace {

using C = KorvelIEnumerableExtensions;

TEST(Collections, GetRandomReachesEveryElementAndNoneWhenEmpty) {
    const std::vector<int> list = {3, 5, 7};
    std::array<int, 8> seen{};
    // seen is indexed by the drawn value itself, so its eight slots just cover the largest
    // element, 7.
    for (int i = 0; i < 300; ++i) ++seen[static_cast<size_t>(C::GetRandom(list))];
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[5], 0);
    EXPECT_GT(seen[7], 0);
    // The three counts add up to all 300 draws, so no other value was ever returned.
    EXPECT_EQ(seen[3] + seen[5] + seen[7], 300);

    // An empty list gives the element type's default value: an empty string here, a null pointer
    // below.
    EXPECT_EQ(C::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(C::GetRandom(std::vector<int*>{}), nullptr);
    const std::array<int, 2> arr = {4, 4};
    EXPECT_EQ(C::GetRandom(std::span<const int>(arr)), 4);
}

TEST(Collections, GetRandomWithPredicateOnlyPicksMatches) {
    const std::vector<int> list = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(C::GetRandom(list, [](int x) { return x % 2 == 0; }) % 2, 0);
    // No element is above 10, so the result is int's default 0, which is not in the list.
    EXPECT_EQ(C::GetRandom(list, [](int x) { return x > 10; }), 0);
}

TEST(Collections, GetRandomIndexReportsTheFirstEqualPosition) {
    const std::vector<std::string> list = {"a", "b", "a", "c"};
    for (int i = 0; i < 50; ++i) {
        // Both "a" entries match; the answer is always the first one's position.
        EXPECT_EQ(C::GetRandomIndex(list, [](const std::string& s) { return s == "a"; }), 0);
        // "a", "a" and "c" match at 0, 2 and 3. A pick of the second "a" is looked up by value and
        // reported as 0, so 2 never appears.
        const int idx = C::GetRandomIndex(list, [](const std::string& s) { return s != "b"; });
        EXPECT_TRUE(idx == 0 || idx == 3) << idx;
    }
    EXPECT_EQ(C::GetRandomIndex(list, [](const std::string& s) { return s == "z"; }), -1);
}

TEST(Collections, PriorityIndexFollowsTheWeights) {
    EXPECT_EQ(C::GetPriorityRandomIndex(std::vector<int>{}), -1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(C::GetPriorityRandomIndex({0, 0, 0}), 0);  // all zero: the first always wins
    }
    // Weights {1, 2}: r in 0..3; entry 0 wins r = 0 and 1 (weight priority + 1), entry 1 the rest.
    engine::Random::InitState(777);
    int counts[2] = {0, 0};
    const int n = 8000;
    for (int i = 0; i < n; ++i) ++counts[C::GetPriorityRandomIndex({1, 2})];
    // With 8000 draws the share's standard deviation is about 0.0056, so 0.03 leaves more than
    // five of them on each side.
    EXPECT_NEAR(counts[0] / double(n), 0.5, 0.03);
    EXPECT_NEAR(counts[1] / double(n), 0.5, 0.03);
    // Weights {0, 9}: entry 0 only for r = 0, one in ten.
    int first = 0;
    // The comparison binds tighter than +=, so this adds 1 for each draw that chose entry 0.
    for (int i = 0; i < n; ++i) first += C::GetPriorityRandomIndex({0, 9}) == 0;
    EXPECT_NEAR(first / double(n), 0.1, 0.02);
}

TEST(Collections, RandomPriorityPicksByTheGivenWeights) {
    struct Item {
        std::string name;
        int weight;
        bool open;
    };
    const std::vector<Item> items = {{"a", 0, false}, {"b", 0, true}, {"c", 50, true}};
    int c = 0;
    for (int i = 0; i < 200; ++i) {
        const Item pick = C::GetRandomPriority(items, [](const Item& it) { return it.weight; });
        c += pick.name == "c";
        // Only open ones: "b" (weight 0 + 1 as the first) or "c".
        const Item open = C::GetRandomPriority(
            items, [](const Item& it) { return it.open; },
            [](const Item& it) { return it.weight; });
        EXPECT_NE(open.name, "a");
    }
    // The weights total 50 and the first entry gets one extra, so "c" should win 50 of 51 draws,
    // about 196 of 200.
    EXPECT_GT(c, 180);
    // When the filter rejects everything, a default Item with an empty name comes back.
    const Item none = C::GetRandomPriority(
        items, [](const Item&) { return false; }, [](const Item& it) { return it.weight; });
    EXPECT_EQ(none.name, "");
}

TEST(Collections, ShuffleKeepsTheElementsAndIsSeeded) {
    std::vector<int> a(20);
    for (int i = 0; i < 20; ++i) a[static_cast<size_t>(i)] = i;
    std::vector<int> b = a;
    // The same seed is set before each shuffle, because the first shuffle has already moved the
    // generator on.
    engine::Random::InitState(42);
    C::Shuffle(a);
    engine::Random::InitState(42);
    C::Shuffle(b);
    EXPECT_EQ(a, b);  // same seed, same order
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives 0 to 19 back, so the shuffle neither lost nor doubled an element.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));

    std::vector<int> one = {9};
    C::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(Collections, RemoveNullEntriesAndFindLastWithNull) {
    int x = 1, y = 2, z = 3;
    std::vector<int*> list = {nullptr, &x, nullptr, nullptr, &y, &z, nullptr};
    // The predicate dereferences its argument, so nulls must be skipped before it is called. Both
    // x and y are below 3, and y is the later one.
    EXPECT_EQ(C::FindLastWithNull(list, [](int* p) { return *p < 3; }), &y);
    EXPECT_EQ(C::FindLastWithNull(list, [](int* p) { return *p > 5; }), nullptr);
    C::RemoveNullEntries(list);
    EXPECT_EQ(list, (std::vector<int*>{&x, &y, &z}));

    // unique_ptr can't be copied, so this list also needs RemoveNullEntries to work by moving its
    // elements.
    std::vector<std::unique_ptr<int>> owned;
    owned.push_back(nullptr);
    owned.push_back(std::make_unique<int>(4));
    C::RemoveNullEntries(owned);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(*owned[0], 4);
}

TEST(Collections, RemoveRandomTakesOneOrFailsLoudlyWhenEmpty) {
    std::vector<int> list = {1, 2, 3};
    int sum = 0;
    while (!list.empty()) sum += C::RemoveRandom(list);
    // The order of removal is random, but 1 + 2 + 3 is 6 whenever each element is taken once.
    EXPECT_EQ(sum, 6);

    engine::LogCapture log;
    // The loop above has emptied the list, so this call logs one error and returns int's default
    // 0.
    EXPECT_EQ(C::RemoveRandom(list), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot remove a random item from an empty list"),
              1);
}

TEST(Collections, HasIndex) {
    const std::vector<int> list = {1, 2};
    EXPECT_TRUE(C::HasIndex(list, 0));
    EXPECT_TRUE(C::HasIndex(list, 1));
    // Valid indexes run from 0 to size - 1, so 2 is already outside a list of two.
    EXPECT_FALSE(C::HasIndex(list, 2));
    EXPECT_FALSE(C::HasIndex(list, -1));
    EXPECT_FALSE(C::HasIndex(std::vector<int>{}, 0));
}

}  // namespace
