// Routines: long sequences of game behaviour written top to bottom as C++20 coroutines.
//
//   engine::Routine Flash(Ref<Image> img) {
//       img->SetColor(red);
//       co_await engine::WaitForSeconds(0.5f);
//       co_await engine::WaitUntil([img] { return !img || img->visible(); });
//       co_await engine::NextFrame();
//       co_await OtherRoutine();           // runs another routine to its end first
//   }
//   StartCoroutine(Flash(image));
//
// A routine is started on a component and belongs to it: it stops (its frame is destroyed at
// its current co_await) when the component is destroyed or its object is deactivated, or by
// StopCoroutine / StopAllCoroutines. Routines resume once per frame after Update, in the order
// they were started. Frames come from a recycling allocator, so starting a routine in a busy
// battle does not touch the heap once the allocator has warmed up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/routine/Coroutine.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class World;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
struct RoutineRun;
RoutineRun* CurrentRoutineRun();
}  // namespace detail

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        coro::coroutine_handle<> continuation;  // the routine that awaits this one

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) {
            detail::FreeRoutineFrame(p, size);
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // co_await on a routine runs it to its end inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, Seconds, SecondsRealtime, Until, While };

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

using RoutinePredicate = InplaceFunction<bool(), 48>;

struct WaitUntil {
    RoutinePredicate predicate;
    explicit WaitUntil(RoutinePredicate p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(coro::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    RoutinePredicate predicate;
    explicit WaitWhile(RoutinePredicate p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(coro::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

namespace detail {

struct RoutineRun {
    Ref<Component> owner;
    coro::coroutine_handle<> root;     // owned: destroyed when the run ends or stops
    coro::coroutine_handle<> current;  // innermost routine, resumed when the wait is over
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;
    int64_t suspendedFrame = 0;
    RoutinePredicate predicate;
    uint32_t generation = 1;
    bool running = false;  // inside resume()
    bool finished = false;
    bool stopRequested = false;
    bool inUse = false;
};

}  // namespace detail

// Runs the routines of one world. Owned by the world.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over. Called once per frame by the world.
    void Tick();
    std::size_t RunningCount() const;

private:
    void Finish(uint32_t index);
    void Resume(uint32_t index);

    std::deque<detail::RoutineRun> runs_;  // stable addresses; reused through free_
    std::vector<uint32_t> free_;
    std::vector<RoutineHandle> order_;  // running runs in start order
};

}  // namespace engine
