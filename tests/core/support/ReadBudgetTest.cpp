/*
 * Checks that a ReadBudget limits what its Shares hold together, first with eight threads
 * competing and then with one Share moved about. A Share gives its bytes back when it is destroyed
 * or overwritten.
 */
#include "core/support/ReadBudget.h"

#include <gmock/gmock.h>

#include <atomic>
#include <random>
#include <thread>

namespace wrenly {
namespace {

TEST(ReadBudgetTest, SharesStayWithinTheBudgetUnlessOneStandsAlone) {
    constexpr std::size_t size = 100;
    ReadBudget budget(size);
    std::atomic<int> overdrawn = 0;
    {
        std::vector<std::jthread> readers;
        for (unsigned seed = 0; seed < 8; ++seed) {
            readers.emplace_back([&, seed] {
                std::mt19937 random(seed);
                for (int round = 0; round < 2000; ++round) {
                    // Now and then one larger than the whole budget, which has to be granted all the same.
                    const std::size_t bytes = random() % 20 == 0 ? size * 3 / 2 : 1 + random() % (size / 2);
                    const ReadBudget::Share share = budget.take(bytes);
                    const std::size_t taken = budget.taken();
                    // The total must include this thread's own share and may pass 100 only if that
                    // share is all there is: 150 alone is fine, 150 + 1 is not.
                    if (taken < bytes || (taken > size && taken != bytes))
                        ++overdrawn;
                }
            });
        }
    }
    EXPECT_EQ(overdrawn, 0);
    EXPECT_EQ(budget.taken(), 0U);
}

TEST(ReadBudgetTest, AShareIsGivenBackOnceWhereverItIsMoved) {
    ReadBudget budget(100);
    ReadBudget::Share share = budget.take(60);
    ReadBudget::Share moved = std::move(share);
    // Overwriting the moved-from share must not return the 60 a second time.
    share = {};
    EXPECT_EQ(budget.taken(), 60U);
    // The 10 are taken while the 60 are still held, so the budget has to have room for 70.
    moved = budget.take(10);
    EXPECT_EQ(budget.taken(), 10U);
    moved = {};
    EXPECT_EQ(budget.taken(), 0U);
}

} // namespace
} // namespace wrenly
