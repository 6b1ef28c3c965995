/*
 * Checks a heap that rounds small sizes up to steps of 16 bytes, carves them out of chunks and
 * keeps freed blocks for reuse by size. Larger blocks are passed on to the ordinary heap. The
 * caller gives the size again when freeing, and that size decides where the block goes. The tests
 * follow addresses, counters and block contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/SlabHeap.h"

using engine::SlabHeap;

namespace {

std::uintptr_t At(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

// Fills every block with its own byte and then checks them all: two blocks that overlap, or a
// block handed out twice, show as a block holding another's byte.
void FillAndCheck(const std::vector<Block>& blocks) {
    for (const Block& b : blocks) std::memset(b.at, b.mark, b.size);
    // Checking starts only after the last fill; a check right after each fill would miss a later
    // block that writes over an earlier one.
    for (const Block& b : blocks) {
        for (std::size_t i = 0; i < b.size; ++i) {
            // A failed ASSERT leaves only this helper, and the calling test runs on.
            ASSERT_EQ(b.at[i], b.mark) << "block of " << b.size << " bytes, byte " << i;
        }
    }
}

}  // namespace

TEST(SlabHeap, BlocksAreAlignedSizedAndCarvedOneAfterAnother) {
    struct Case {
        std::size_t size;
        std::size_t step;  // how far the next block of the same size starts
    };
    // 17 rounds up to 32 and 100 to 112, which is 7 x 16. Size 0 still takes 16 bytes, so two
    // empty blocks have different addresses.
    const Case cases[] = {{0, 16},    {1, 16},    {8, 16},      {16, 16},     {17, 32},    {40, 48},
                          {100, 112}, {255, 256}, {1000, 1008}, {2047, 2048}, {2048, 2048}};
    for (const Case& c : cases) {
        // A new heap for each case has no freed blocks, so the two allocations lie side by side.
        SlabHeap heap(64 * 1024);
        void* a = heap.Allocate(c.size);
        void* b = heap.Allocate(c.size);
        EXPECT_EQ(At(a) % SlabHeap::kGrain, 0u) << c.size;
        EXPECT_EQ(At(b) - At(a), c.step) << c.size;
        EXPECT_TRUE(heap.Owns(a) && heap.Owns(b)) << c.size;
        EXPECT_EQ(heap.BlocksInUse(), 2u);
        heap.Free(a, c.size);
        heap.Free(b, c.size);
        EXPECT_EQ(heap.BlocksInUse(), 0u);
    }
}

TEST(SlabHeap, LargeBlocksGoToTheOrdinaryHeap) {
    SlabHeap heap(64 * 1024);
    void* big = heap.Allocate(SlabHeap::kMaxBlock + 1);
    EXPECT_FALSE(heap.Owns(big));
    EXPECT_EQ(heap.BlocksInUse(), 0u);
    std::memset(big, 0x5a, SlabHeap::kMaxBlock + 1);
    heap.Free(big, SlabHeap::kMaxBlock + 1);
    heap.Free(nullptr, 24);  // ignored
    // The large block was not kept for reuse.
    EXPECT_EQ(heap.FreeBlocks(), 0u);
}

TEST(SlabHeap, AFreedBlockIsTheNextOfItsSizeLastInFirstOut) {
    SlabHeap heap(64 * 1024);
    void* a = heap.Allocate(40);
    void* b = heap.Allocate(40);
    void* other = heap.Allocate(100);
    heap.Free(a, 40);
    heap.Free(b, 40);
    // Another size does not take them, and sizes that round alike share them.
    void* c = heap.Allocate(100);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    // 33, 40 and 48 all round to 48, so they share freed blocks; b was freed last and comes back
    // first.
    EXPECT_EQ(heap.Allocate(48), b);
    EXPECT_EQ(heap.Allocate(33), a);
    EXPECT_EQ(heap.FreeBlocks(), 0u);
    heap.Free(other, 100);
    EXPECT_EQ(heap.Allocate(97), other);
}

TEST(SlabHeap, ManyBlocksAcrossChunksNeitherOverlapNorLeakWhateverTheOrderOfFreeing) {
    enum class Order { Forward, Backward, Interleaved };
    for (Order order : {Order::Forward, Order::Backward, Order::Interleaved}) {
        SlabHeap heap(4096);  // small chunks: many of them
        const std::size_t sizes[] = {24, 72, 16, 200, 40, 1500, 8, 96};
        std::vector<Block> blocks;
        for (int i = 0; i < 6000; ++i) {
            const std::size_t size = sizes[i % 8];
            // The mark wraps at 256, but as 7 is odd, any 256 blocks in a row have different
            // marks.
            blocks.push_back({static_cast<unsigned char*>(heap.Allocate(size)), size,
                              static_cast<unsigned char>(i * 7 + 1)});
        }
        const std::size_t chunks = heap.ChunkCount();
        // Eight sizes in a row round to 2000 bytes together, and 750 such rounds make 1,500,000
        // bytes, which needs at least 367 chunks of 4096.
        EXPECT_GT(chunks, 100u);
        for (const Block& b : blocks) EXPECT_TRUE(heap.Owns(b.at));
        FillAndCheck(blocks);
        EXPECT_EQ(heap.BlocksInUse(), blocks.size());

        std::vector<std::size_t> freeing(blocks.size());
        for (std::size_t i = 0; i < freeing.size(); ++i) freeing[i] = i;
        if (order == Order::Backward) std::reverse(freeing.begin(), freeing.end());
        if (order == Order::Interleaved) {
            // Puts 0, 3, 6 and so on first and then 1, 2, 4, 5, so neighbours are freed far apart
            // in time.
            std::stable_partition(freeing.begin(), freeing.end(),
                                  [](std::size_t i) { return i % 3 == 0; });
        }
        // Free half, make the same again, then free everything.
        const std::size_t half = freeing.size() / 2;
        for (std::size_t k = 0; k < half; ++k)
            heap.Free(blocks[freeing[k]].at, blocks[freeing[k]].size);
        for (std::size_t k = 0; k < half; ++k) {
            Block& b = blocks[freeing[k]];
            // The same size may come back at another address, so the pointer is replaced, and the
            // mark changes too: 1 becomes 254.
            b.at = static_cast<unsigned char*>(heap.Allocate(b.size));
            b.mark = static_cast<unsigned char>(b.mark ^ 0xff);
        }
        EXPECT_EQ(heap.ChunkCount(), chunks) << "freed blocks are reused before a chunk is added";
        FillAndCheck(blocks);
        for (std::size_t i : freeing) heap.Free(blocks[i].at, blocks[i].size);
        EXPECT_EQ(heap.BlocksInUse(), 0u);
        // All 6000 blocks are still counted one by one after freeing, so none was lost or merged
        // with a neighbour.
        EXPECT_EQ(heap.FreeBlocks(), blocks.size());
    }
}
