// A heap for many small blocks: the scene's objects (game objects, transforms, components)
// come from one of these, so a crowd of thousands sits on a few large pages instead of being
// spread over the whole heap, and blocks of one size made one after another lie one after
// another: the controllers of a crowd, its transforms, its colliders each form a run that the
// frame's walks (made in the same order) read front to back. At 10,000 zombies the frame
// otherwise waits on cache and TLB misses.
//
// Sizes go in 16-byte steps. Each size carves its blocks from runs of its own, which start
// small and double up to kMaxRun, so a size used for a handful of objects costs a few
// kilobytes; the runs come from chunks of kChunkBytes (on Linux aligned to their size and
// marked for transparent huge pages). A freed block goes on the free list of its size and is
// the first one handed out again for that size (last in, first out). Chunks are only returned
// when the heap itself goes. Blocks larger than kMaxBlock go to the ordinary heap (so do
// objects of classes aligned beyond 16 bytes: Object sends those there itself).
// Single-threaded, like the scene itself.
//
// Addresses from it are no more an order than malloc's: nothing that reaches the game's state
// may sort or hash by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SlabHeap {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kMaxBlock = 2048;
    static constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
    static constexpr std::size_t kFirstRun = 4096;
    static constexpr std::size_t kMaxRun = 256 * 1024;

    // chunkBytes: a multiple of kGrain of at least kMaxBlock (tests use small chunks).
    explicit SlabHeap(std::size_t chunkBytes = kChunkBytes);
    ~SlabHeap();
    SlabHeap(const SlabHeap&) = delete;
    SlabHeap& operator=(const SlabHeap&) = delete;

    // A block of at least `size` bytes, aligned to kGrain. Never null (throws bad_alloc as
    // operator new does). Size 0 gets a block of its own too.
    void* Allocate(std::size_t size);
    // Gives back a block from Allocate with the size it was asked for. Null is ignored.
    void Free(void* block, std::size_t size) noexcept;

    std::size_t ChunkCount() const { return chunks_.size(); }
    // Blocks handed out from chunks and not yet freed (large blocks not counted).
    std::size_t BlocksInUse() const { return inUse_; }
    // Blocks waiting on the free lists, all sizes.
    std::size_t FreeBlocks() const;
    // Did this block come from one of this heap's chunks?
    bool Owns(const void* block) const;

    // The heap of the scene's objects; lives to the end of the process.
    static SlabHeap& Objects();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kMaxBlock / kGrain + 1;

    static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
    void* Carve(std::size_t cls);
    void AddChunk();

    struct Run {
        unsigned char* cursor = nullptr;  // next unused block
        unsigned char* end = nullptr;
        std::size_t nextBytes = 0;  // the size of the next run of this class (0: first)
    };

    std::size_t chunkBytes_;
    unsigned char* cursor_ = nullptr;  // next byte of the newest chunk not given to a run
    unsigned char* end_ = nullptr;
    Run runs_[kClasses];
    FreeBlock* free_[kClasses] = {};
    std::vector<unsigned char*> chunks_;
    std::size_t inUse_ = 0;
};

}  // namespace engine
