#include <gtest/gtest.h>

#include "platform/core/KeptBlocks.h"

using namespace platform;

TEST(KeptBlocks, AGivenBackBlockServesTheNextOfItsSizeOnlyAndLargeOnesAreNotKept) {
    void* a = KeptBlocks::Take(40);
    const size_t kept = KeptBlocks::Kept(40);
    KeptBlocks::Give(a, 40);
    EXPECT_EQ(KeptBlocks::Kept(33), kept + 1) << "33 and 40 bytes share a size";
    void* other = KeptBlocks::Take(64);
    EXPECT_NE(other, a) << "another size does not take it";
    EXPECT_EQ(KeptBlocks::Take(33), a);
    EXPECT_EQ(KeptBlocks::Kept(40), kept);
    KeptBlocks::Give(a, 33);
    KeptBlocks::Give(other, 64);

    void* big = KeptBlocks::Take(KeptBlocks::kLargest + 1);
    KeptBlocks::Give(big, KeptBlocks::kLargest + 1);
    EXPECT_EQ(KeptBlocks::Kept(KeptBlocks::kLargest + 1), 0u);
}
