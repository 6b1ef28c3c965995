#include "engine/core/SlabHeap.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define LW_SLAB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LW_SLAB_ASAN 1
#endif
#endif

#if defined(LW_SLAB_ASAN)
#include <sanitizer/asan_interface.h>
#define LW_SLAB_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LW_SLAB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define LW_SLAB_POISON(p, n) ((void)(p), (void)(n))
#define LW_SLAB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr bool IsPowerOfTwo(std::size_t n) {
    return n && (n & (n - 1)) == 0;
}

// Chunks start on a boundary of their own size where that is a huge page's multiple, so the
// kernel can back them with huge pages; elsewhere (small test chunks, other systems) on a
// cache line.
std::size_t ChunkAlignment(std::size_t chunkBytes) {
#if defined(__linux__)
    if (IsPowerOfTwo(chunkBytes) && chunkBytes >= SlabHeap::kChunkBytes) return chunkBytes;
#endif
    (void)chunkBytes;
    return 64;
}

}  // namespace

SlabHeap::SlabHeap(std::size_t chunkBytes) : chunkBytes_(chunkBytes) {
    if (chunkBytes_ < kMaxBlock) chunkBytes_ = kMaxBlock;
    chunkBytes_ = (chunkBytes_ + kGrain - 1) / kGrain * kGrain;
}

SlabHeap::~SlabHeap() {
    const std::align_val_t align{ChunkAlignment(chunkBytes_)};
    for (unsigned char* chunk : chunks_) {
        LW_SLAB_UNPOISON(chunk, chunkBytes_);
        ::operator delete(chunk, chunkBytes_, align);
    }
}

SlabHeap& SlabHeap::Objects() {
    // Made in place and never destroyed: objects of worlds that outlive static destruction
    // (or are torn down during it) still have their heap.
    alignas(SlabHeap) static unsigned char storage[sizeof(SlabHeap)];
    static SlabHeap* heap = new (storage) SlabHeap();
    return *heap;
}

void SlabHeap::AddChunk() {
    const std::size_t align = ChunkAlignment(chunkBytes_);
    // Room for the new chunk's entry first, so a failure leaves the heap as it was.
    chunks_.reserve(chunks_.size() + 1);
    auto* chunk =
        static_cast<unsigned char*>(::operator new (chunkBytes_, std::align_val_t{align}));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (align == chunkBytes_) madvise(chunk, chunkBytes_, MADV_HUGEPAGE);  // a hint; may fail
#endif
    LW_SLAB_POISON(chunk, chunkBytes_);
    chunks_.push_back(chunk);
    cursor_ = chunk;
    end_ = chunk + chunkBytes_;
}

void* SlabHeap::Carve(std::size_t cls) {
    const std::size_t bytes = cls * kGrain;
    Run& run = runs_[cls];
    if (static_cast<std::size_t>(run.end - run.cursor) < bytes) {
        // A new run for this size: twice the last, from the newest chunk; what is left of a
        // chunk is a shorter run if a block fits, else a new chunk is begun (the rest of the
        // old one, smaller than this block, stays unused).
        std::size_t want = run.nextBytes ? run.nextBytes : std::max(kFirstRun, 4 * bytes);
        want = std::min(want, chunkBytes_) / bytes * bytes;
        if (static_cast<std::size_t>(end_ - cursor_) < bytes) AddChunk();
        const std::size_t left = static_cast<std::size_t>(end_ - cursor_) / bytes * bytes;
        const std::size_t take = std::min(want, left);
        run.cursor = cursor_;
        run.end = cursor_ + take;
        cursor_ += take;
        run.nextBytes = std::min(2 * want, kMaxRun);
    }
    void* block = run.cursor;
    run.cursor += bytes;
    return block;
}

void* SlabHeap::Allocate(std::size_t size) {
    if (size > kMaxBlock) return ::operator new(size);
    std::size_t cls = ClassOf(size);
    if (cls == 0) cls = 1;
    const std::size_t bytes = cls * kGrain;
    void* block;
    if (FreeBlock* head = free_[cls]) {
        LW_SLAB_UNPOISON(head, bytes);
        free_[cls] = head->next;
        block = head;
    } else {
        block = Carve(cls);
        LW_SLAB_UNPOISON(block, bytes);
    }
    ++inUse_;
    return block;
}

void SlabHeap::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kMaxBlock) {
        ::operator delete(block, size);
        return;
    }
    std::size_t cls = ClassOf(size);
    if (cls == 0) cls = 1;
    auto* node = static_cast<FreeBlock*>(block);
    node->next = free_[cls];
    free_[cls] = node;
    LW_SLAB_POISON(block, cls * kGrain);
    --inUse_;
}

std::size_t SlabHeap::FreeBlocks() const {
    std::size_t n = 0;
    for (std::size_t cls = 1; cls < kClasses; ++cls) {
        for (FreeBlock* b = free_[cls]; b;) {
            LW_SLAB_UNPOISON(b, sizeof(FreeBlock));
            FreeBlock* next = b->next;
            LW_SLAB_POISON(b, sizeof(FreeBlock));
            b = next;
            ++n;
        }
    }
    return n;
}

bool SlabHeap::Owns(const void* block) const {
    // Compared as integers: pointers into different chunks have no order of their own.
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    for (const unsigned char* chunk : chunks_) {
        const auto start = reinterpret_cast<std::uintptr_t>(chunk);
        if (at >= start && at < start + chunkBytes_) return true;
    }
    return false;
}

}  // namespace engine
