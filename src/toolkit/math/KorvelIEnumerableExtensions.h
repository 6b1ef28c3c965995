// Collection helpers over anything with random access (std::vector, std::array, std::span):
// random picks, weighted choice, shuffling, null clean-up. Every draw goes through the
// engine's one seeded generator. "None" is the element type's empty value, T{}.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

class KorvelIEnumerableExtensions {
public:
    template <class Range>
    using Element = std::ranges::range_value_t<Range>;

    // A uniformly chosen element; none for an empty list.
    template <std::ranges::random_access_range Range>
    static Element<Range> GetRandom(const Range& list) {
        const int count = Count(list);
        if (count == 0) return Element<Range>{};
        return std::ranges::begin(list)[engine::Random::Range(0, count)];
    }

    // A uniformly chosen element of those matching predicate; none when none match.
    template <std::ranges::random_access_range Range, class Predicate>
    static Element<Range> GetRandom(const Range& list, Predicate&& predicate) {
        const std::vector<int> matches = MatchingIndices(list, predicate);
        if (matches.empty()) return Element<Range>{};
        return At(list, matches[static_cast<size_t>(
                            engine::Random::Range(0, static_cast<int>(matches.size())))]);
    }

    // The position of a uniformly chosen matching element, reported as the position of the
    // first element equal to it; -1 when none match.
    template <std::ranges::random_access_range Range, class Predicate>
    static int GetRandomIndex(const Range& list, Predicate&& predicate) {
        const std::vector<int> matches = MatchingIndices(list, predicate);
        if (matches.empty()) return -1;
        const int chosen = matches[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(matches.size())))];
        if constexpr (std::equality_comparable<Element<Range>>) {
            const auto& picked = At(list, chosen);
            for (int i = 0; i < chosen; ++i) {
                if (At(list, i) == picked) return i;
            }
        }
        return chosen;
    }

    // Weighted choice: r uniform in 0 ... sum (inclusive), the first index whose running sum
    // reaches r. Entry 0 thus weighs its priority + 1. -1 for an empty list.
    template <std::ranges::random_access_range Range>
    static int GetPriorityRandomIndex(const Range& priorities) {
        long long sum = 0;
        for (const auto& p : priorities) sum += static_cast<long long>(p);
        if (Count(priorities) == 0) return -1;
        const int r = engine::Random::Range(0, static_cast<int>(sum) + 1);
        long long running = 0;
        int index = 0;
        for (const auto& p : priorities) {
            running += static_cast<long long>(p);
            if (running >= r) return index;
            ++index;
        }
        return -1;
    }
    static int GetPriorityRandomIndex(std::initializer_list<int> priorities) {
        return GetPriorityRandomIndex(std::vector<int>(priorities));
    }

    // The element picked by weight, its weight given by priorityPredicate; none for -1.
    template <std::ranges::random_access_range Range, class Priority>
    static Element<Range> GetRandomPriority(const Range& list, Priority&& priorityPredicate) {
        std::vector<int> priorities;
        priorities.reserve(static_cast<size_t>(Count(list)));
        for (const auto& e : list) priorities.push_back(static_cast<int>(priorityPredicate(e)));
        const int index = GetPriorityRandomIndex(priorities);
        if (index < 0 || index >= Count(list)) return Element<Range>{};
        return At(list, index);
    }

    // The same over the elements that satisfy selectPredicate.
    template <std::ranges::random_access_range Range, class Select, class Priority>
    static Element<Range> GetRandomPriority(const Range& list, Select&& selectPredicate,
                                            Priority&& priorityPredicate) {
        std::vector<Element<Range>> selected;
        for (const auto& e : list) {
            if (selectPredicate(e)) selected.push_back(e);
        }
        return GetRandomPriority(selected, priorityPredicate);
    }

    // In place: while n > 1, draw k in 0 ... n - 1, lower n, swap k and n.
    template <std::ranges::random_access_range Range>
    static void Shuffle(Range& list) {
        int n = Count(list);
        auto first = std::ranges::begin(list);
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            using std::swap;
            swap(first[k], first[n]);
        }
    }

    // Removes the entries that are null (compare equal to nullptr), from the end backwards.
    template <class T>
    static void RemoveNullEntries(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 0;) {
            if (IsNull(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Removes and returns a uniformly chosen element. On an empty list the error
    // "Cannot remove a random item from an empty list" is logged and none returned.
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) {
            engine::LogError("Cannot remove a random item from an empty list");
            return T{};
        }
        const auto index =
            static_cast<std::ptrdiff_t>(engine::Random::Range(0, static_cast<int>(list.size())));
        T item = std::move(list[static_cast<size_t>(index)]);
        list.erase(list.begin() + index);
        return item;
    }

    template <std::ranges::sized_range Range>
    static bool HasIndex(const Range& list, int index) {
        return index >= 0 && index <= Count(list) - 1;
    }

    // The last non-null element for which match holds; none if there is none.
    template <std::ranges::random_access_range Range, class Match>
    static Element<Range> FindLastWithNull(const Range& list, Match&& match) {
        for (int i = Count(list) - 1; i >= 0; --i) {
            const auto& e = At(list, i);
            if (!IsNull(e) && match(e)) return e;
        }
        return Element<Range>{};
    }

private:
    template <class Range>
    static int Count(const Range& list) {
        return static_cast<int>(std::ranges::size(list));
    }

    template <class Range>
    static decltype(auto) At(const Range& list, int i) {
        return std::ranges::begin(list)[i];
    }

    template <class Range, class Predicate>
    static std::vector<int> MatchingIndices(const Range& list, Predicate& predicate) {
        std::vector<int> matches;
        const int count = Count(list);
        for (int i = 0; i < count; ++i) {
            if (predicate(At(list, i))) matches.push_back(i);
        }
        return matches;
    }

    template <class T>
    static bool IsNull(const T& item) {
        static_assert(
            requires { item == nullptr; },
            "null checks need an element type that compares with nullptr");
        return item == nullptr;
    }
};
