#include "app/platform/WipingFrees.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace wrenly {
namespace {

constexpr std::size_t size = 256;

/// Tells the compiler that the bytes are read, so that it keeps the writes before a free.
void used(void* block) {
    asm volatile("" : : "r"(block) : "memory");
}

void* filledBlock() {
    void* block = std::malloc(size);
    std::memset(block, 0xa5, size);
    used(block);
    return block;
}

/// glibc gives the block of a size that this thread freed last to the next request of that size. Its first 16 bytes
/// then hold glibc's own links.
std::vector<unsigned char> whatANewBlockHolds() {
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    std::vector<unsigned char> bytes(block + 16, block + size);
    std::free(block);
    return bytes;
}

TEST(WipingFrees, ABlockFreedWithinIsZeroedAlsoWhenReallocMovesIt) {
    using testing::Each;
    std::free(filledBlock());
    ASSERT_THAT(whatANewBlockHolds(), Each(0xa5)) << "The probe sees nothing.";

    {
        const WipingFrees wiping;
        std::free(filledBlock());
    }
    EXPECT_THAT(whatANewBlockHolds(), Each(0));

    void* block = filledBlock();
    {
        const WipingFrees outer;
        const WipingFrees inner;
        block = std::realloc(block, 8 * size);
    }
    EXPECT_THAT(whatANewBlockHolds(), Each(0));
    const auto* moved = static_cast<const unsigned char*>(block);
    EXPECT_THAT(std::vector(moved, moved + size), Each(0xa5));
    std::free(block);

    std::free(filledBlock()); // The scope has ended.
    EXPECT_THAT(whatANewBlockHolds(), Each(0xa5));
}

} // namespace
} // namespace wrenly
