/*
 * Runs coroutines cooperatively, one tick at a time. Starting a routine resumes it at once up to
 * its first wait; the awaitable then records in the current run which coroutine to continue and on
 * what condition, and Tick resumes the runs whose condition holds. Awaiting a nested routine
 * transfers control into it, and its end transfers control back, so one run covers the whole
 * chain. A handle pairs a slot index with a generation, so it stops matching once its run has
 * ended and the slot is reused.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace detail {
namespace {

// Free lists of coroutine frames by power-of-two size class (64 B .. 4 KiB).
constexpr std::size_t kMinClass = 6, kMaxClass = 12;
// Never destroyed: the frames it holds stay reachable until the process ends.
auto& g_freeFrames = *new std::array<std::vector<void*>, kMaxClass + 1>();
// Frames made so far in each class: what its free list may come to hold.
std::array<std::size_t, kMaxClass + 1> g_framesMade{};
// The run being resumed, or null outside Resume. Awaitables find their run through it.
RoutineRun* g_current = nullptr;

// Gives the exponent of the smallest power of two that holds the size, at least 6: 100 bytes give
// 7 (128 B). A result above kMaxClass means the frame bypasses the free lists.
std::size_t SizeClass(std::size_t size) {
    std::size_t c = kMinClass;
    while ((std::size_t{1} << c) < size) ++c;
    return c;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    std::size_t c = SizeClass(size);
    if (c > kMaxClass) return ::operator new(size);
    auto& list = g_freeFrames[c];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    // Room in the free list for this frame, taken now with the frame itself, so that handing
    // it back never grows the list in the middle of play.
    if (list.capacity() < ++g_framesMade[c])
        list.reserve(std::max(g_framesMade[c], 2 * list.capacity()));
    // Allocates the full class size, so the block fits whichever frame of that class reuses it: a
    // request for 70 bytes gets 128.
    return ::operator new (std::size_t{1} << c);
}

// The size must be the one given at allocation, since the class is worked out from it again.
void FreeRoutineFrame(void* p, std::size_t size) {
    std::size_t c = SizeClass(size);
    if (c > kMaxClass) {
        ::operator delete(p);
        return;
    }
    g_freeFrames[c].push_back(p);
}

RoutineRun* CurrentRoutineRun() {
    return g_current;
}

}  // namespace detail

// --- Routine -----------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the routine's own frame and leave it empty.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning the nested routine's handle runs it at once without growing the stack; the stored
// continuation is how its end finds the way back.
coro::coroutine_handle<> Routine::await_suspend(coro::coroutine_handle<> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    return handle_;
}

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    detail::RoutineRun* run = detail::g_current;
    coro::coroutine_handle<> next = h.promise().continuation;
    // A nested routine resumes the one awaiting it. The root has no continuation and ends the run,
    // as does a requested stop, so an awaiting routine does not carry on after its nested routine
    // threw.
    if (next && !(run && run->stopRequested)) {
        if (run) run->current = next;
        return next;
    }
    // The frame is not destroyed here: Resume sees the flag once control returns to it and calls
    // Finish.
    if (run) run->finished = true;
    return coro::noop_coroutine();
}

// Rethrows to reach the exception's text and ends it here, so it does not pass through resume()
// into the scheduler. The stop flag then ends the whole chain.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        LogError("Routine stopped by an exception");
    }
    if (detail::g_current) detail::g_current->stopRequested = true;
}

// --- awaitables ----------------------------------------------------------------------------

namespace {
// The shared part of the awaitables below: makes h, the innermost coroutine, the one to continue,
// and notes the frame so that Tick leaves it alone until a later one. On null the callers set no
// condition.
detail::RoutineRun* Suspend(coro::coroutine_handle<> h, RoutineWait wait) {
    detail::RoutineRun* run = detail::g_current;
    if (!run) {
        LogError("A routine was awaited outside StartCoroutine; it will never resume");
        return nullptr;
    }
    run->current = h;
    run->wait = wait;
    run->suspendedFrame = Time::frameCount();
    return run;
}
}  // namespace

void NextFrame::await_suspend(coro::coroutine_handle<> h) const noexcept {
    Suspend(h, RoutineWait::NextFrame);
}

void WaitForSeconds::await_suspend(coro::coroutine_handle<> h) const noexcept {
    if (auto* run = Suspend(h, RoutineWait::Seconds)) {
        // Waiting 0.5 s at time 10 sets 10.5; the first tick of a later frame at or past that
        // resumes it.
        run->resumeAt = static_cast<double>(Time::time()) + seconds;
    }
}

void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<> h) const noexcept {
    if (auto* run = Suspend(h, RoutineWait::SecondsRealtime)) {
        run->resumeAt = static_cast<double>(Time::realtimeSinceStartup()) + seconds;
    }
}

void WaitUntil::await_suspend(coro::coroutine_handle<> h) noexcept {
    if (auto* run = Suspend(h, RoutineWait::Until)) run->predicate = std::move(predicate);
}

void WaitWhile::await_suspend(coro::coroutine_handle<> h) noexcept {
    if (auto* run = Suspend(h, RoutineWait::While)) run->predicate = std::move(predicate);
}

// --- scheduler -----------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].inUse) {
            // With running still set, Finish would only flag the stop and leave the frame
            // undestroyed.
            runs_[i].running = false;
            Finish(i);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(runs_.size());
        runs_.emplace_back();
        // Every run may come back to the free list at once: room for all of them now, so
        // that finishing a routine never allocates.
        if (free_.capacity() < runs_.size())
            free_.reserve(std::max(runs_.size(), 2 * free_.capacity()));
    }
    detail::RoutineRun& run = runs_[index];
    run.owner = owner;
    // The run owns the frame from here on, and Finish destroys it.
    run.root = routine.Release();
    run.current = run.root;
    run.wait = RoutineWait::None;
    run.finished = false;
    run.stopRequested = false;
    run.inUse = true;
    // Taken before Resume, because a routine that ends without waiting has its generation raised
    // there; the caller then gets a handle that is already stale, not one matching the slot's next
    // run.
    RoutineHandle handle{index, run.generation};
    order_.push_back(handle);
    Resume(index);  // up to the first co_await, like a plain call
    return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
    detail::RoutineRun& run = runs_[index];
    // Saved and restored because a running routine may start another, which nests a second Resume
    // inside this one.
    detail::RoutineRun* previous = detail::g_current;
    detail::g_current = &run;
    run.running = true;
    // The old condition is cleared before control enters, since the next awaitable writes its own
    // during resume().
    run.wait = RoutineWait::None;
    run.predicate = nullptr;
    run.current.resume();
    run.running = false;
    detail::g_current = previous;
    // The coroutine is suspended by now, so its frame may be destroyed; destroying it while it
    // runs would be undefined behaviour.
    if (run.finished || run.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    detail::RoutineRun& run = runs_[index];
    if (!run.inUse) return;
    if (run.running) {  // stopping itself: the frame goes when it next suspends
        run.stopRequested = true;
        return;
    }
    coro::coroutine_handle<> root = run.root;
    run.root = nullptr;
    run.current = nullptr;
    run.inUse = false;
    run.predicate = nullptr;
    run.owner.Reset();
    // Makes existing handles to this run stale; zero is skipped on wrap-around.
    if (++run.generation == 0) run.generation = 1;
    free_.push_back(index);
    // Destroying the root destroys the frames of the routines it awaits. Their destructors may
    // start or stop routines, so the run is released first.
    if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle || handle.index >= runs_.size()) return;
    // A handle of generation 5 is ignored once its slot has moved on to 6.
    if (runs_[handle.index].generation != handle.generation) return;
    Finish(handle.index);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Walks by index and rereads the size, because destructors run by Finish may start routines
    // and so append to order_. Ended entries stay until Tick sweeps them out.
    for (std::size_t k = 0; k < order_.size(); ++k) {
        RoutineHandle h = order_[k];
        if (h.index < runs_.size()) {
            detail::RoutineRun& run = runs_[h.index];
            if (run.inUse && run.generation == h.generation && run.owner.get() == owner)
                Finish(h.index);
        }
    }
}

void RoutineScheduler::Tick() {
    const int64_t frame = Time::frameCount();
    const std::size_t count = order_.size();  // routines started during the tick wait for the next
    for (std::size_t k = 0; k < count; ++k) {
        RoutineHandle h = order_[k];
        detail::RoutineRun& run = runs_[h.index];
        if (!run.inUse || run.generation != h.generation) continue;
        Component* owner = run.owner.get();
        // Deactivating the owner ends its routines for good at the next tick; activating it again
        // does not bring them back.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            Finish(h.index);
            continue;
        }
        // A run suspended in frame 120 is passed over in 120 and first considered in 121.
        if (run.suspendedFrame >= frame) continue;  // suspended during this very frame
        bool ready = false;
        switch (run.wait) {
            case RoutineWait::None:
            case RoutineWait::NextFrame:
                ready = true;
                break;
            case RoutineWait::Seconds:
                ready = Time::time() >= run.resumeAt;
                break;
            case RoutineWait::SecondsRealtime:
                ready = Time::realtimeSinceStartup() >= run.resumeAt;
                break;
            // With an empty predicate Until is not ready, while While is ready at once.
            case RoutineWait::Until:
                ready = run.predicate && run.predicate();
                break;
            case RoutineWait::While:
                ready = !(run.predicate && run.predicate());
                break;
        }
        if (ready) Resume(h.index);
    }
    // Swept after the loop so that positions stay valid while routines run. A slot freed and
    // reused within the tick has two entries here, and the generation tells the ended one from the
    // live one.
    std::erase_if(order_, [this](const RoutineHandle& h) {
        const detail::RoutineRun& run = runs_[h.index];
        return !run.inUse || run.generation != h.generation;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    // Between ticks order_ may still hold ended runs, so its size alone would count too many.
    for (const RoutineHandle& h : order_) {
        const detail::RoutineRun& run = runs_[h.index];
        n += (run.inUse && run.generation == h.generation) ? 1 : 0;
    }
    return n;
}

}  // namespace engine
