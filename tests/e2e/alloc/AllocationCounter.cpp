// The replaced global operator new / delete of the allocation test (this file only; the
// executable links it once). Allocation goes to malloc, so sanitizer builds still see every
// block. While armed, each allocation is counted and its call stack kept in fixed tables (no
// allocation inside the allocator); the stacks are turned into names only when a report is
// asked for.
#include "AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 24;
constexpr std::size_t kStacks = 64;

struct Stack {
    void* frames[kFrames];
    int depth;
    uint64_t seen;
    std::size_t bytes;
};

std::atomic<bool> g_armed{false};
std::atomic<uint64_t> g_count{0};
std::array<Stack, kStacks> g_stacks;
std::size_t g_stackCount = 0;
uint64_t g_unrecorded = 0;
thread_local bool t_inside = false;

void Record(std::size_t bytes) {
    if (!g_armed.load(std::memory_order_relaxed) || t_inside) return;
    t_inside = true;
    g_count.fetch_add(1, std::memory_order_relaxed);
    void* frames[kFrames];
    const int depth = backtrace(frames, kFrames);
    bool found = false;
    for (std::size_t i = 0; i < g_stackCount && !found; ++i) {
        Stack& s = g_stacks[i];
        if (s.depth == depth && std::memcmp(s.frames, frames, sizeof(void*) * depth) == 0) {
            ++s.seen;
            found = true;
        }
    }
    if (!found) {
        if (g_stackCount < kStacks) {
            Stack& s = g_stacks[g_stackCount++];
            std::memcpy(s.frames, frames, sizeof(void*) * depth);
            s.depth = depth;
            s.seen = 1;
            s.bytes = bytes;
        } else {
            ++g_unrecorded;
        }
    }
    t_inside = false;
}

// backtrace() loads the unwinder on its first call, which allocates: do that before any test.
[[maybe_unused]] const bool g_warm = [] {
    void* frames[2];
    return backtrace(frames, 2) > 0;
}();

void* Allocate(std::size_t size) {
    Record(size);
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Record(size);
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0) return nullptr;
    return p;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    return out;
}

// Names frames: "function  (file:line)" for frames of objects with debug information (one
// addr2line run per object for all its frames), else the nearest exported symbol, else the
// object and address.
std::map<void*, std::string> Describe(const std::vector<void*>& frames) {
    std::map<void*, std::string> names;
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byObject;
    for (void* frame : frames) {
        Dl_info info{};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%p", frame);
        names[frame] = buf;
        if (!dladdr(frame, &info) || !info.dli_fname) continue;
        names[frame] =
            info.dli_sname ? Demangle(info.dli_sname) : std::string(info.dli_fname) + " " + buf;
        // A return address points after the call: look one byte back for its line.
        const uintptr_t offset =
            reinterpret_cast<uintptr_t>(frame) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        byObject[info.dli_fname].push_back({frame, offset});
    }
    for (const auto& [object, list] : byObject) {
        // -a marks each address; -i adds the functions inlined there, innermost first, so the
        // last of them is the real function and its line is the call site in it.
        std::string cmd = "addr2line -a -i -f -C -e '" + object + "'";
        for (const auto& [frame, offset] : list) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " 0x%lx", static_cast<unsigned long>(offset));
            cmd += buf;
        }
        cmd += " 2>/dev/null";
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) continue;
        std::vector<std::string> lines;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            line[std::strcspn(line, "\n")] = 0;
            lines.emplace_back(line);
        }
        pclose(pipe);
        std::size_t at = 0;
        for (const auto& [frame, offset] : list) {
            if (at >= lines.size() || lines[at].rfind("0x", 0) != 0) break;
            ++at;
            std::string fn, where;
            while (at + 1 < lines.size() && lines[at].rfind("0x", 0) != 0) {
                fn = lines[at];
                where = lines[at + 1];
                at += 2;
            }
            if (fn.empty() || fn == "??") continue;
            if (auto src = where.find("/src/"); src != std::string::npos)
                where = where.substr(src + 1);
            if (auto t = where.find("/tests/"); t != std::string::npos) where = where.substr(t + 1);
            names[frame] = fn + "  (" + where + ")";
        }
    }
    return names;
}

bool IsAllocatorFrame(const std::string& name) {
    return name.rfind("operator new", 0) == 0 || name.rfind("Record", 0) == 0 ||
           name.rfind("Allocate", 0) == 0;
}

}  // namespace

namespace alloc_test {

void Arm() {
    g_armed.store(true, std::memory_order_relaxed);
}
void Disarm() {
    g_armed.store(false, std::memory_order_relaxed);
}
bool Armed() {
    return g_armed.load(std::memory_order_relaxed);
}
uint64_t Count() {
    return g_count.load(std::memory_order_relaxed);
}

void Reset() {
    g_count.store(0, std::memory_order_relaxed);
    g_stackCount = 0;
    g_unrecorded = 0;
}

std::string Report(std::size_t maxSites) {
    const bool was = Armed();
    Disarm();
    std::vector<const Stack*> order;
    for (std::size_t i = 0; i < g_stackCount; ++i) order.push_back(&g_stacks[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const Stack* a, const Stack* b) { return a->seen > b->seen; });
    std::vector<void*> frames;
    for (std::size_t k = 0; k < order.size() && k < maxSites; ++k) {
        for (int f = 1; f < order[k]->depth; ++f) frames.push_back(order[k]->frames[f]);
    }
    const std::map<void*, std::string> names = Describe(frames);
    std::string out;
    for (std::size_t k = 0; k < order.size() && k < maxSites; ++k) {
        const Stack& s = *order[k];
        out += "  " + std::to_string(s.seen) + " allocation(s), first of " +
               std::to_string(s.bytes) + " bytes, at:\n";
        bool pastAllocator = false;
        int shown = 0;
        for (int f = 1; f < s.depth && shown < 10; ++f) {
            const std::string& name = names.at(s.frames[f]);
            if (!pastAllocator && IsAllocatorFrame(name)) continue;
            pastAllocator = true;
            out += "      " + name + "\n";
            ++shown;
            // The frames below the game's frame loop are the test's own.
            if (name.find("World::Frame(") != std::string::npos ||
                name.find("RunHeadless(") != std::string::npos) {
                break;
            }
        }
    }
    if (order.size() > maxSites) {
        out += "  ... and " + std::to_string(order.size() - maxSites) + " more call stacks\n";
    }
    if (g_unrecorded) out += "  (" + std::to_string(g_unrecorded) + " beyond the stack table)\n";
    if (was) Arm();
    return out;
}

}  // namespace alloc_test

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = AllocateAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = AllocateAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
// GCC pairs the frees below with the operator new of the standard, not these.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
