#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace wrenly {

/// Bounds the bytes that readers on all threads hold at once, so that files which are each within their bound cannot
/// together take more memory than the machine has. A reader takes a share for the bytes of a file before it reads
/// them, and keeps it until it is done with them and with what it makes of them, which may be a few times as much.
///
/// Shares are granted in the order asked, each once the others leave room for it. One larger than the whole budget
/// waits until no other is taken, and then stands alone. So every share is granted in the end, as long as no thread
/// that holds one asks for another.
class ReadBudget {
public:
    /// The budget of every read of a vault's records in this process.
    static ReadBudget& shared();

    explicit ReadBudget(std::size_t bytes);

    class Share {
    public:
        /// Holds nothing.
        Share() = default;

        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();

        std::size_t size() const { return bytes_; }

    private:
        friend class ReadBudget;
        Share(ReadBudget& budget, std::size_t bytes) : budget_(&budget), bytes_(bytes) {}

        ReadBudget* budget_ = nullptr;
        std::size_t bytes_ = 0;
    };

    /// Waits for its turn and for room.
    Share take(std::size_t bytes);

    /// The bytes of all the shares held now.
    std::size_t taken() const;

private:
    void giveBack(std::size_t bytes);

    const std::size_t size_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t taken_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t nowServing_ = 0;
};

} // namespace wrenly
