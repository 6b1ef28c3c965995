/*
 * Feeds scene objects, preferences, coins and the random state into one running 64-bit value.
 * Order counts: the same objects or entries visited in another order give another hash.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>
#include <variant>

#include "economy/CurrencyManager.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace app {
namespace {

// FNV-1a over the bytes fed in.
class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        // The length closes each text so that neighbours cannot run together: "ab", "c" feeds ab 2
        // c 1, while "a", "bc" feeds a 1 bc 2.
        Word(s.size());
    }
    // The bytes go in as they lie in memory, so the hash depends on the machine's byte order.
    void Word(uint64_t w) { Bytes(&w, sizeof w); }
    // Floats by their bits, with -0 as 0 so a sign of nothing does not count.
    void Float(float f) {
        // -0 compares equal to 0, so the assignment drops its sign bit; a NaN fails the test and
        // keeps its bits.
        if (f == 0.f) f = 0.f;
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Double(double d) {
        if (d == 0.0) d = 0.0;
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        Word(bits);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t GameStateHash(engine::World& world) {
    Fnv h;
    for (const auto& scene : world.scenes()) {
        h.Text(scene->name());
        for (const auto& object : scene->objects()) {
            h.Text(object->name());
            h.Word(object->activeSelf() ? 1 : 0);
            const engine::Transform* t = object->transform();
            const glm::vec3 p = t->localPosition(), s = t->localScale();
            const glm::quat r = t->localRotation();
            for (float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) h.Float(f);
            for (const auto& c : object->components()) {
                // The text of a type name is up to the compiler, so builds from different
                // compilers may hash the same state differently.
                h.Text(typeid(*c).name());
                h.Word(c->enabled() ? 1 : 0);
            }
        }
    }
    for (const engine::PrefEntry& e : engine::Prefs::AllEntries()) {
        h.Text(e.key);
        // The index of the held type goes in first, which keeps an int 0 apart from a float 0.
        h.Word(e.value.index());
        if (const int* i = std::get_if<int>(&e.value))
            h.Word(static_cast<uint64_t>(static_cast<int64_t>(*i)));
        if (const float* f = std::get_if<float>(&e.value)) h.Float(*f);
        if (const std::string* s = std::get_if<std::string>(&e.value)) h.Text(*s);
    }
    h.Double(CurrencyManager::GetAmount(CurrencyType::Coin));
    h.Word(engine::Random::StateWord());
    return h.value();
}

std::string StateHashText(uint64_t hash) {
    // Sixteen digits and the terminator need 17 bytes. Leading zeros are kept: 255 gives
    // 00000000000000ff.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace app
