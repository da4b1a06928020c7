/*
 * Keeps one download's account twice: `seen_` holds the stored or skipped numbers as runs, and
 * `numbers_` holds the stored ones sorted, giving each its store position. HeaderArrived decides
 * whether an earlier account survives; Stored, Skipped and their undo calls keep both in step.
 */
#include "device/download_ledger.h"

#include <algorithm>
#include <iterator>

namespace sondara {

bool NumberRuns::Contains(std::uint32_t n) const {
    // The run that could hold n is the last one beginning at or before it.
    auto it = runs_.upper_bound(n);
    if (it == runs_.begin()) return false;
    --it;
    return n < it->second;
}

void NumberRuns::Insert(std::uint32_t n) {
    if (Contains(n)) return;
    auto next = runs_.upper_bound(n);
    const bool joinsNext = next != runs_.end() && next->first == std::uint64_t{n} + 1;
    if (next != runs_.begin()) {
        auto prev = std::prev(next);
        if (prev->second == n) {
            // n extends the run that ends at it, merging with the next run if that starts at n+1:
            // [0,3) and [4,6) plus 3 give [0,6).
            prev->second = joinsNext ? next->second : std::uint64_t{n} + 1;
            if (joinsNext) runs_.erase(next);
            return;
        }
    }
    const std::uint64_t end = joinsNext ? next->second : std::uint64_t{n} + 1;
    if (joinsNext) runs_.erase(next);
    runs_.emplace(n, end);
}

void NumberRuns::Erase(std::uint32_t n) {
    auto it = runs_.upper_bound(n);
    if (it == runs_.begin()) return;
    --it;
    if (n >= it->second) return;
    const std::uint32_t begin = it->first;
    const std::uint64_t end = it->second;
    runs_.erase(it);
    if (begin < n) runs_.emplace(begin, n);
    // The run is split around n: [0,6) less 2 leaves [0,2) and [3,6).
    if (std::uint64_t{n} + 1 < end) runs_.emplace(n + 1, end);
}

std::uint32_t NumberRuns::Gaps(std::uint32_t limit, std::size_t listed, std::vector<std::uint32_t>& first) const {
    first.clear();
    std::uint64_t count = 0, at = 0;
    auto gap = [&](std::uint64_t from, std::uint64_t to) {
        if (to <= from) return;
        count += to - from;
        for (std::uint64_t n = from; n < to && first.size() < listed; ++n)
            first.push_back(static_cast<std::uint32_t>(n));
    };
    for (const auto& [begin, end] : runs_) {
        // Gaps stop at `limit`: runs [0,3) and [5,6) under limit 8 give 3, 4, 6 and 7, count 4.
        if (begin >= limit) break;
        gap(at, begin);
        at = std::max<std::uint64_t>(at, end);
    }
    gap(at, limit);
    return static_cast<std::uint32_t>(count);
}

void DownloadLedger::Requested(bool fillMissing) {
    fillMissing_ = fillMissing;
    phase_ = Phase::AwaitingHeader;
}

bool DownloadLedger::HeaderArrived(std::uint32_t announced) {
    // An earlier account survives only for a fill-in request whose header announces the same
    // count; the flag serves one header only.
    const bool keep = fillMissing_ && announced == announced_;
    fillMissing_ = false;
    if (!keep) {
        seen_.Clear();
        numbers_.clear();
        skipped_ = 0;
        announced_ = announced;
    }
    // Zero announced means an empty memory, so the download is over at once.
    phase_ = announced == 0 ? Phase::Finished : Phase::Receiving;
    return keep;
}

std::size_t DownloadLedger::InsertPosition(std::uint32_t n) const {
    // Numbers mostly arrive in order, so appending is checked first; otherwise upper_bound keeps
    // the vector sorted.
    if (numbers_.empty() || numbers_.back() < n) return numbers_.size();
    return static_cast<std::size_t>(std::upper_bound(numbers_.begin(), numbers_.end(), n) - numbers_.begin());
}

void DownloadLedger::Stored(std::uint32_t n, std::size_t position) {
    numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(position), n);
    seen_.Insert(n);
}

void DownloadLedger::Skipped(std::uint32_t n) {
    seen_.Insert(n);
    ++skipped_;
}

void DownloadLedger::Unstored(std::uint32_t n) {
    const auto at = PositionOf(n);
    if (!at) return;
    numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(*at));
    seen_.Erase(n);
}

void DownloadLedger::Unskipped(std::uint32_t n) {
    // Only a skipped number is withdrawn, so skipped_ never drops for a stored one.
    if (!Seen(n) || PositionOf(n)) return;
    seen_.Erase(n);
    --skipped_;
}

std::optional<std::size_t> DownloadLedger::PositionOf(std::uint32_t n) const {
    const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), n);
    if (it == numbers_.end() || *it != n) return std::nullopt;
    return static_cast<std::size_t>(it - numbers_.begin());
}

std::uint32_t DownloadLedger::Missing(std::size_t listed, std::vector<std::uint32_t>& first) const {
    return seen_.Gaps(announced_, listed, first);
}

}  // namespace sondara
