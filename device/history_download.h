#pragma once
// The part of a history download both instruments share: the header, storing each
// record under its number, refusing what cannot be stored, confirming what was
// stored, and the end of the download with every announced number accounted for.
//
// Confirmation. A reply's one-byte check passes two bit errors at the same bit
// position, so on a line that damages frames a record that passed its check may
// still be wrong. A read of the history during which the line was seen to damage
// something (a broken frame passed over, a frame with impossible contents, a
// differing repeat, a lost header) is a noisy read: every record it delivered only
// once is taken out of the store again and held as a copy, and the history is read
// again. A record is stored for good when two copies from different reads agree
// (the third read decides a disagreement), or when it arrived in a read that saw
// no damage at all. What is still unconfirmed after kReads reads is named in the
// end, never stored. On a clean line nothing is read twice.
//
// Neighbours. Two flips that cancel can also strike a read that saw no damage. Each
// record a read delivers is compared with the one before it in that read (the
// instrument's own rule of what can stand next to what, device/record_checks.h); a
// pair that cannot stand together is held, both records of it that rest on this
// read's copy alone, as if the read had been noisy for them, and the history is read
// again for a second copy.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/survey_pipeline.h"
#include "device/common_replies.h"
#include "device/conversation_host.h"
#include "device/download_ledger.h"

namespace sondara {

// Quiet-line time-out of a download under way: a line that carries no byte for this
// long while records are still due ends the download as incomplete.
inline constexpr int kQuietLineMs = 3000;

template <typename Record>
class HistoryDownload {
public:
    using Sequence = std::vector<Record> SurveyStore::*;
    // Sends the history command again for a confirming read; false when it could
    // not be sent.
    using Ask = std::function<bool()>;
    // Whether `after` can follow `before` in the instrument's history.
    using Neighbourly = bool (*)(const Record& before, const Record& after);

    // Reads of the history one download makes at most: the first, a second to
    // compare with, a third to decide.
    static constexpr int kReads = 3;

    HistoryDownload(ConversationHost& host, Instrument instrument, Sequence sequence, Ask ask,
                    Neighbourly neighbourly = nullptr)
        : host_(host), instrument_(instrument), sequence_(sequence), ask_(std::move(ask)), neighbourly_(neighbourly) {}

    // The history was asked for. A fresh download drops the records held; filling in
    // keeps them when the store still holds exactly what the last, incomplete
    // download stored.
    void Request(bool fillMissing) {
        fillMissing = fillMissing && canFill();
        if (!fillMissing) {
            records().clear();
            copies_.clear();
        }
        conflicts_.Clear();
        conflictList_.clear();
        conflictCount_ = 0;
        outOfPlace_ = 0;
        reads_ = 0;
        headerSeen_ = false;
        fillIntent_ = fillMissing;
        StartRead(fillMissing);
    }

    void Header(std::uint32_t announced) {
        if (ledger_.receiving()) {
            passNoisy_ = true;
            host_.Emit(FrameRefused{instrument_, RefusedBecause::StrayHeader, announced});
            return;
        }
        early_.clear();  // records of this read in front of its header belong to no count
        headerSeen_ = true;
        const bool kept = ledger_.HeaderArrived(announced);
        if (!kept) {
            records().clear();
            records().reserve(std::min<std::uint32_t>(announced, kMaxReserve));
        }
        host_.Emit(DownloadStarted{instrument_, announced, kept ? records().size() : 0});
        if (announced != 0 && !Outstanding()) Finish(DownloadEnd::LastNumber);
    }

    // One checked record frame numbered `number`. `possible`: its contents pass the
    // checks; `keep`: the instrument's own rule stores it (else it is skipped).
    void Receive(std::uint32_t number, const Record& record, bool possible, bool keep, float progressIdx) {
        if (ledger_.phase() == DownloadLedger::Phase::AwaitingHeader) {
            // The header was lost: what follows it is kept for when a read brings one.
            passNoisy_ = true;
            if (possible && early_.size() < kMaxEarly) early_.push_back({number, Copy{record, keep}});
            return;
        }
        if (!ledger_.receiving()) return;
        if (number >= ledger_.announced() || (keep && !possible)) {
            passNoisy_ = true;
            host_.Emit(FrameRefused{instrument_, RefusedBecause::Impossible, number});
            return;
        }
        const Copy copy{record, keep};
        if (ledger_.Seen(number)) {
            if (SameCopy(StoredCopy(number), copy)) {
                thisRead_.erase(number);  // a second copy of this read agrees
            } else {
                passNoisy_ = true;
                // Unconfirmed, neither copy is known to be right and the next read
                // decides; confirmed, the stored record stays.
                if (thisRead_.count(number)) AddCopy(number, copy);
                NoteConflict(number);
                host_.Emit(FrameRefused{instrument_, RefusedBecause::ConflictingRepeat, number});
            }
        } else {
            const bool agrees = AgreesWithCopy(number, copy);
            Put(number, copy, progressIdx);
            if (agrees)
                copies_.erase(number);
            else
                thisRead_.insert(number);
            if (keep) CheckNeighbour(number, record);
        }
        if (ledger_.IsLast(number) || (reads_ > 1 && !Outstanding())) Finish(DownloadEnd::LastNumber);
    }

    // The line went quiet, the link was lost or the user stopped: the end of this
    // read. A noisy read is followed by another, up to kReads, while something is
    // left to confirm; then the download is over.
    void Finish(DownloadEnd end) {
        const bool awaiting = ledger_.phase() == DownloadLedger::Phase::AwaitingHeader;
        // A confirming read that never answered still ends the download it belongs to.
        const bool confirming = awaiting && headerSeen_ && reads_ > 1;
        if (!ledger_.receiving() && !(awaiting && !early_.empty()) && !confirming) {
            Abandon();
            return;
        }
        if (awaiting) {
            // No header this read: what arrived waits as copies for a read that has one.
            for (const auto& [number, copy] : early_) AddCopy(number, copy);
            early_.clear();
        } else if (passNoisy_) {
            Withdraw(thisRead_);
        } else {
            Withdraw(suspects_);
        }
        thisRead_.clear();
        suspects_.clear();
        // A copy whose number is now stored for good (a clean read brought it) has
        // nothing left to decide.
        if (!awaiting) std::erase_if(copies_, [&](const auto& held) { return ledger_.Seen(held.first); });
        const bool lineGone = end == DownloadEnd::LinkLost || end == DownloadEnd::Cancelled;
        if (!lineGone && reads_ < kReads && (awaiting || !copies_.empty()) && ask_ && host_.IsLinkOpen()) {
            if (awaiting) ledger_.Abandon();
            StartRead(headerSeen_ || fillIntent_);
            ask_();
            return;
        }
        if (!headerSeen_) {
            // No read brought a header: nothing can be counted, let alone confirmed.
            ledger_.Abandon();
            copies_.clear();
            if (!lineGone) host_.Emit(Failed{FailReason::TimedOut});
            return;
        }
        ledger_.Finished();
        DownloadFinished done;
        done.instrument = instrument_;
        done.end = end;
        done.announced = ledger_.announced();
        done.stored = ledger_.stored();
        done.skipped = ledger_.skipped();
        done.missingCount = ledger_.Missing(DownloadFinished::kMissingListed, done.missing);
        for (const auto& [number, copies] : copies_) {
            if (number >= ledger_.announced() || ledger_.Seen(number)) continue;
            if (done.unconfirmed.size() < DownloadFinished::kMissingListed) done.unconfirmed.push_back(number);
            ++done.unconfirmedCount;
        }
        done.conflictCount = conflictCount_;
        done.conflicts = conflictList_;
        done.outOfPlace = outOfPlace_;
        done.reads = reads_;
        fingerprint_ = Fingerprint();
        done.holesAssembled = Recompute(host_.Store(), SurveyChange::DownloadEnded);
        host_.Emit(done);
    }

    // The line showed damage (a broken frame was passed over) during this read.
    void LineDamaged() {
        if (pending()) passNoisy_ = true;
    }

    // The request could not be sent: nothing is awaited.
    void Abandon() {
        if (ledger_.phase() == DownloadLedger::Phase::AwaitingHeader) ledger_.Abandon();
        early_.clear();
    }

    bool receiving() const { return ledger_.receiving(); }
    // Records are arriving: with their header, or after a header that was lost.
    bool hearing() const { return ledger_.receiving() || !early_.empty(); }
    bool pending() const { return ledger_.phase() == DownloadLedger::Phase::AwaitingHeader || ledger_.receiving(); }
    // An incomplete download whose missing records a second one can fill in.
    bool canFill() const {
        return ledger_.incomplete() && ledger_.Describes(records().size()) && fingerprint_ == Fingerprint();
    }
    const DownloadLedger& ledger() const { return ledger_; }

private:
    // A header's count is not trusted with memory: room for this many, then growth.
    static constexpr std::uint32_t kMaxReserve = 4096;
    // Records held while their header is missing, at most.
    static constexpr std::size_t kMaxEarly = 1u << 16;

    struct Copy {
        Record record;
        bool keep = true;
    };

    static bool SameCopy(const Copy& a, const Copy& b) {
        return a.keep == b.keep && (!a.keep || std::memcmp(&a.record, &b.record, sizeof(Record)) == 0);
    }

    void StartRead(bool keep) {
        ++reads_;
        passNoisy_ = false;
        thisRead_.clear();
        suspects_.clear();
        previous_.reset();
        early_.clear();
        ledger_.Requested(keep);
    }

    // Whether an announced number is neither stored nor skipped yet, or stored from
    // one copy of this read only.
    bool Outstanding() const {
        std::vector<std::uint32_t> first;
        return ledger_.Missing(1, first) != 0 || !thisRead_.empty();
    }

    Copy StoredCopy(std::uint32_t number) const {
        const auto at = ledger_.PositionOf(number);
        return at ? Copy{records()[*at], true} : Copy{Record{}, false};
    }

    bool AgreesWithCopy(std::uint32_t number, const Copy& copy) const {
        const auto it = copies_.find(number);
        if (it == copies_.end()) return false;
        for (const Copy& c : it->second)
            if (SameCopy(c, copy)) return true;
        return false;
    }

    void AddCopy(std::uint32_t number, const Copy& copy) {
        auto& held = copies_[number];
        for (const Copy& c : held)
            if (SameCopy(c, copy)) return;
        if (held.size() < kReads) held.push_back(copy);
    }

    void NoteConflict(std::uint32_t number) {
        if (conflicts_.Contains(number)) return;
        conflicts_.Insert(number);
        ++conflictCount_;
        if (conflictList_.size() < DownloadFinished::kMissingListed) {
            conflictList_.insert(std::upper_bound(conflictList_.begin(), conflictList_.end(), number), number);
        } else if (number < conflictList_.back()) {
            conflictList_.back() = number;
            std::sort(conflictList_.begin(), conflictList_.end());
        }
    }

    void Put(std::uint32_t number, const Copy& copy, float progressIdx) {
        if (copy.keep) {
            const std::size_t at = ledger_.InsertPosition(number);
            records().insert(records().begin() + static_cast<std::ptrdiff_t>(at), copy.record);
            ledger_.Stored(number, at);
            const auto total = ledger_.announced();
            host_.Emit(DownloadProgress{instrument_, ledger_.stored() + ledger_.skipped(), total,
                                        RecordProgress(progressIdx, static_cast<float>(total))});
            host_.Emit(RecordStored{instrument_, at, number, records().size()});
        } else {
            ledger_.Skipped(number);
        }
    }

    // A record of this read against the one before it in this read: a pair that
    // cannot stand together is held, each of its records that rests on this read's
    // copy alone (a confirmed one stays).
    void CheckNeighbour(std::uint32_t number, const Record& record) {
        if (neighbourly_ && previous_ && previous_->first < number && !neighbourly_(previous_->second, record)) {
            for (std::uint32_t n : {previous_->first, number}) {
                if (thisRead_.count(n) && suspects_.insert(n).second) ++outOfPlace_;
            }
        }
        previous_.emplace(number, record);
    }

    // What a read delivered once only, of `numbers`, goes back to being a copy.
    void Withdraw(const std::set<std::uint32_t>& numbers) {
        for (std::uint32_t number : numbers) {
            if (!thisRead_.count(number)) continue;  // confirmed since by a repeat
            const Copy copy = StoredCopy(number);
            AddCopy(number, copy);
            if (const auto at = ledger_.PositionOf(number)) {
                records().erase(records().begin() + static_cast<std::ptrdiff_t>(*at));
                ledger_.Unstored(number);
            } else {
                ledger_.Unskipped(number);
            }
        }
    }

    // Whether the records are still those this download stored (a file loaded since
    // may hold as many others): FNV-1a over their bytes.
    std::uint64_t Fingerprint() const {
        std::uint64_t h = 14695981039346656037ull;
        const auto* p = reinterpret_cast<const unsigned char*>(records().data());
        for (std::size_t i = 0, n = records().size() * sizeof(Record); i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }

    std::vector<Record>& records() { return host_.Store().*sequence_; }
    const std::vector<Record>& records() const { return host_.Store().*sequence_; }

    ConversationHost& host_;
    Instrument instrument_;
    Sequence sequence_;
    Ask ask_;
    Neighbourly neighbourly_;
    DownloadLedger ledger_;
    std::uint64_t fingerprint_ = 0;
    int reads_ = 0;
    bool passNoisy_ = false;
    bool fillIntent_ = false;
    bool headerSeen_ = false;                                   // a read of this download brought its header
    std::set<std::uint32_t> thisRead_;                          // stored from one copy of this read
    std::set<std::uint32_t> suspects_;                          // of thisRead_: out of place beside a neighbour
    std::optional<std::pair<std::uint32_t, Record>> previous_;  // the last record this read stored
    std::uint32_t outOfPlace_ = 0;                              // records held for a neighbour, this download
    std::map<std::uint32_t, std::vector<Copy>> copies_;         // unconfirmed numbers and their copies
    std::vector<std::pair<std::uint32_t, Copy>> early_;         // arrived before a lost header
    NumberRuns conflicts_;
    std::uint32_t conflictCount_ = 0;
    std::vector<std::uint32_t> conflictList_;
};

}  // namespace sondara
