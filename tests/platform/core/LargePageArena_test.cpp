/*
 * Checks an arena that cuts aligned pieces out of large regions. One test mixes sizes over many
 * rounds, writes each piece in full and then compares neighbours by address. The other asks for
 * more than a region holds between two small requests, to see that the shared region keeps its
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/LargePageArena.h"

using namespace platform;

namespace {
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
}  // namespace

TEST(LargePageArena, PiecesAreAlignedApartAndWritableAcrossRegions) {
    LargePageArena arena;
    // Sizes that do not fit a region evenly, so that the cut-off rest of a
    // region and the start of the next are both exercised; one zero.
    const size_t sizes[] = {0, 1, 63, 64, 65, 4096 + 16, 65536 + 32, 200000};
    std::vector<std::pair<char*, size_t>> pieces;
    for (int round = 0; round < 40; ++round)
        for (size_t s : sizes) {
            auto* p = static_cast<char*>(arena.Take(s));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Address(p) % LargePageArena::kAlignment, 0u) << s << " bytes";
            // A request for zero bytes still gets a piece of its own, so it is counted and written
            // as one byte.
            const size_t used = std::max<size_t>(s, 1);
            std::memset(p, round & 0xff, used);
            pieces.push_back({p, used});
        }
    EXPECT_GE(arena.Regions(), 4u) << "40 rounds of about 270 KB need several regions";
    EXPECT_LE(arena.AdvisedRegions(), arena.Regions());

    // Sorted by address, an overlap anywhere would show between two neighbours, so comparing
    // adjacent pairs is enough.
    std::sort(pieces.begin(), pieces.end());
    for (size_t i = 1; i < pieces.size(); ++i)
        EXPECT_LE(Address(pieces[i - 1].first) + pieces[i - 1].second, Address(pieces[i].first))
                << "pieces " << i - 1 << " and " << i << " overlap";
    size_t rounded = 0;
    // Sizes round up to 64: 65 becomes 128 and 4112 becomes 4160. One round adds up to 270144
    // bytes.
    for (size_t s : sizes) rounded += (std::max<size_t>(s, 1) + 63) / 64 * 64;
    EXPECT_EQ(arena.BytesTaken(), 40 * rounded);
}

TEST(LargePageArena, ALargeRequestGetsARegionOfItsOwnAndTheSharedOneGoesOn) {
    LargePageArena arena;
    auto* small = static_cast<char*>(arena.Take(100));
#if defined(__linux__)
    EXPECT_EQ(Address(small) % LargePageArena::kRegionBytes, 0u) << "a region starts on a large page";
#endif
    const size_t before = arena.Regions();
    const size_t big = 3 * LargePageArena::kRegionBytes + 5;
    auto* large = static_cast<char*>(arena.Take(big));
    EXPECT_EQ(arena.Regions(), before + 1);
#if defined(__linux__)
    EXPECT_EQ(Address(large) % LargePageArena::kRegionBytes, 0u);
#endif
    large[0] = 1;
    large[big - 1] = 2;  // the whole of it is there
    auto* next = static_cast<char*>(arena.Take(100));
    // 100 bytes round up to 128, so the next small piece starts there if the large request left
    // the shared region alone.
    EXPECT_EQ(next, small + 128) << "the shared region carries on where it stopped";
    EXPECT_EQ(arena.Regions(), before + 1);
}
