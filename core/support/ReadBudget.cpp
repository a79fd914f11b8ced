#include "core/support/ReadBudget.h"

#include <utility>

namespace wrenly {

ReadBudget& ReadBudget::shared() {
    // Room for the longest note's text, or for thousands of ordinary records at once. Never destroyed, since a
    // background thread may still be reading as the program ends.
    static auto* const budget = new ReadBudget(std::size_t(64) << 20);
    return *budget;
}

ReadBudget::ReadBudget(std::size_t bytes) : size_(bytes) {}

ReadBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

ReadBudget::Share& ReadBudget::Share::operator=(Share&& other) noexcept {
    Share taken(std::move(other));
    std::swap(budget_, taken.budget_);
    std::swap(bytes_, taken.bytes_);
    return *this;
}

ReadBudget::Share::~Share() {
    if (budget_)
        budget_->giveBack(bytes_);
}

ReadBudget::Share ReadBudget::take(std::size_t bytes) {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    // In turn, so that a stream of small shares cannot keep a large one waiting for ever.
    changed_.wait(
        lock, [&] { return ticket == nowServing_ && (taken_ == 0 || (taken_ <= size_ && bytes <= size_ - taken_)); });
    ++nowServing_;
    taken_ += bytes;
    lock.unlock();
    changed_.notify_all(); // The next in turn may fit as well.
    return {*this, bytes};
}

std::size_t ReadBudget::taken() const {
    const std::lock_guard lock(mutex_);
    return taken_;
}

void ReadBudget::giveBack(std::size_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        taken_ -= bytes;
    }
    changed_.notify_all();
}

} // namespace wrenly
