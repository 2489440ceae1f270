#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/FreedMemory.h"
#include "support/HeapPieces.h"
#include "support/Sanitizer.h"

TEST(FreedMemory, ResidentMemoryIsRead) {
    const long kib = FreedMemory::residentKiB();
    EXPECT_GT(kib, 1024);  // a test program with its libraries is over a MiB
    EXPECT_LT(kib, 16L * 1024 * 1024);
}

// What a closed level leaves behind: many small blocks freed below one still
// in use, which the heap does not give back by itself.
TEST(FreedMemory, FreedPagesInsideTheHeapGoBack) {
    if (bwtest::kUnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    constexpr std::size_t kBlocks = 40000;
    constexpr std::size_t kSize = 1000;
    auto blocks = bwtest::heapPieces(kBlocks, kSize);
    std::unique_ptr<char[]> stillInUse(new char[kSize]);
    std::memset(stillInUse.get(), 2, kSize);
    const long before = FreedMemory::residentKiB();
    blocks.clear();
    const long afterFree = FreedMemory::residentKiB();
    const long given = FreedMemory::giveBack();
    const long after = FreedMemory::residentKiB();

    // Freeing alone keeps most of the 39 MiB resident; giving back returns it.
    EXPECT_GT(afterFree, before - 8 * 1024);
    EXPECT_GT(given, 30 * 1024);
    EXPECT_LT(after, afterFree - 30 * 1024);
    EXPECT_EQ(stillInUse[kSize - 1], 2);
}
