#include "survey_file.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>
#include <unordered_set>

#include "atomic_file.h"
#include "core/parameter_table.h"
#include "core/survey_bounds.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
#include "core/trajectory.h"
#include "core/vector_state.h"
#include "input_file.h"
#include "post_load.h"
#include "record_image.h"

namespace sondara {
namespace {

// Synchronizer records are written and read as their in-memory images, probe records
// through their fixed-layout image.
static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<ProbeRecordImage> && std::is_trivially_copyable_v<SyncRecord>);

// Probe records are converted to their images this many at a time.
constexpr std::size_t kImageBatch = 4096;

constexpr std::size_t kMagicSize = 8;
constexpr std::size_t kParamNumbersSize = 40;
constexpr std::size_t kMinHoleBlockSize = 4 + kParamBlockSize;

// zlib's CRC-32, continued over `n` more bytes. (zlib restarts the sum when given no
// buffer, as an empty vector's data may be.)
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t n) {
    if (n == 0) return crc;
    return static_cast<std::uint32_t>(::crc32_z(crc, static_cast<const Bytef*>(data), n));
}

// ---- Writing --------------------------------------------------------------------

// Whether every hole has an id and no two the same.
bool UsableHoleIds(const std::vector<HoleSurvey>& holes) {
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(holes.size());
    return std::all_of(holes.begin(), holes.end(),
                       [&](const HoleSurvey& h) { return h.id && seen.insert(h.id.value).second; });
}

struct StringOut {
    std::string& bytes;
    void Put(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

// Counts what it would write.
struct CountOut {
    std::size_t bytes = 0;
    void Put(const void*, std::size_t n) { bytes += n; }
};

// Counts and checksums what it writes, for the trailer.
struct FileOut {
    std::FILE* file;
    bool ok = true;
    std::uint64_t count = 0;
    std::uint32_t crc = 0;
    void Put(const void* p, std::size_t n) {
        if (!ok || n == 0) return;
        if (std::fwrite(p, 1, n, file) != n) ok = false;
        count += n;
        crc = Crc32(crc, p, n);
    }
};

template <class Out>
void PutCount(Out& out, std::size_t n) {
    const auto count = static_cast<std::uint32_t>(n);
    out.Put(&count, 4);
}

template <class Out>
void PutParams(Out& out, const HoleParams& p) {
    // The fixed layout narrows the collar; the extension keeps it whole.
    const float numbers[10] = {p.pbLen, float(p.e0), float(p.n0), float(p.d0), p.x0, p.y0, p.z0, p.gi, p.dPos, p.dDip};
    out.Put(numbers, sizeof numbers);
    char16_t name[kNameUnits] = {};
    const std::u16string stored = StoredName(p.name);
    std::copy(stored.begin(), stored.end(), name);
    out.Put(name, sizeof name);
}

template <class Out>
void PutProbeRecords(Out& out, const std::vector<ProbeRecord>& records) {
    if constexpr (std::is_same_v<Out, CountOut>) {  // counted without converting a record
        out.bytes += records.size() * sizeof(ProbeRecordImage);
        return;
    }
    std::vector<ProbeRecordImage> batch(std::min(kImageBatch, records.size()));
    for (std::size_t at = 0; at < records.size(); at += kImageBatch) {
        const std::size_t n = std::min(kImageBatch, records.size() - at);
        std::transform(records.begin() + std::ptrdiff_t(at), records.begin() + std::ptrdiff_t(at + n), batch.begin(),
                       ImageOf);
        out.Put(batch.data(), n * sizeof(ProbeRecordImage));
    }
}

template <class T>
void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendCollars(std::string& bytes, const HoleParams& p) {
    Append(bytes, p.e0);
    Append(bytes, p.n0);
    Append(bytes, p.d0);
}

std::array<std::u16string*, 3> Labels(SurveyLabels& l) { return {&l.mine, &l.drillSite, &l.instrument}; }
std::array<const std::u16string*, 3> Labels(const SurveyLabels& l) { return {&l.mine, &l.drillSite, &l.instrument}; }

// The most design collars a file may hold: a damaged count must not allocate without
// bound.
constexpr std::uint32_t kMaxDesignCollars = 10000;

// The acceptance limits in their order in the file; a set bit of the mask says the
// limit is given.
std::array<std::optional<double> AcceptanceRules::*, 6> RuleFields() {
    return {&AcceptanceRules::maxLeftRight,
            &AcceptanceRules::maxUpDown,
            &AcceptanceRules::maxTotal,
            &AcceptanceRules::minDepthFraction,
            &AcceptanceRules::maxCollarInclination,
            &AcceptanceRules::maxCollarAzimuth};
}

void AppendRules(std::string& bytes, const AcceptanceRules& rules) {
    std::uint32_t mask = 0;
    const auto fields = RuleFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (rules.*fields[i]) mask |= 1u << i;
    }
    Append(bytes, mask);
    for (const auto field : fields) Append(bytes, (rules.*field).value_or(0.0));
}

void AppendText(std::string& bytes, const std::u16string& text) {
    Append(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// The papers' group: the survey's labels, the collar-offset limit (a mask bit, then
// the value) and the design collars.
void AppendPapers(std::string& bytes, const SurveySettings& settings) {
    for (const std::u16string* label : Labels(settings.labels)) AppendText(bytes, *label);
    const AcceptanceRules& rules = settings.acceptance;
    Append(bytes, std::uint32_t{rules.maxCollarOffset ? 1u : 0u});
    Append(bytes, rules.maxCollarOffset.value_or(0.0));
    Append(bytes, static_cast<std::uint32_t>(rules.designCollars.size()));
    for (const DesignCollar& c : rules.designCollars) {
        AppendText(bytes, c.name);
        Append(bytes, c.east);
        Append(bytes, c.north);
    }
}

// What the fixed layout cannot hold: the survey's settings and the collars whole.
std::string ExtensionPayload(const SurveyStore& s, const std::vector<HoleParams>& table) {
    std::string payload;
    Append(payload, std::int32_t{s.m_settings.coordinateSystem.epsg});
    Append(payload, static_cast<std::int32_t>(s.m_settings.method));
    Append(payload, static_cast<std::uint32_t>(table.size()));
    for (const HoleParams& p : table) AppendCollars(payload, p);
    Append(payload, static_cast<std::uint32_t>(s.m_holes.size()));
    for (const HoleSurvey& h : s.m_holes) AppendCollars(payload, h.params());
    // Added later, each group after the ones before it: the design depths, the
    // acceptance limits, the drainage radius and control area.
    Append(payload, static_cast<std::uint32_t>(table.size()));
    for (const HoleParams& p : table) Append(payload, p.designDepth);
    Append(payload, static_cast<std::uint32_t>(s.m_holes.size()));
    for (const HoleSurvey& h : s.m_holes) Append(payload, h.designDepth);
    AppendRules(payload, s.m_settings.acceptance);
    Append(payload, s.m_settings.drainage.radius);
    Append(payload, static_cast<std::uint32_t>(s.m_settings.drainage.controlArea.size()));
    for (const PlanPoint& p : s.m_settings.drainage.controlArea) {
        Append(payload, p.east);
        Append(payload, p.north);
    }
    AppendPapers(payload, s.m_settings);
    // The holes' ids, as a reopen gives them: holes put together without ids (0, or
    // one id twice) are written as 1..n, so that a save of the reopened survey is
    // this file again.
    Append(payload, static_cast<std::uint32_t>(s.m_holes.size()));
    const bool usable = UsableHoleIds(s.m_holes);
    for (std::size_t i = 0; i < s.m_holes.size(); ++i)
        Append(payload, usable ? s.m_holes[i].id.value : static_cast<std::uint32_t>(i + 1));
    return payload;
}

template <class Out>
void PutExtension(Out& out, const SurveyStore& s, const std::vector<HoleParams>& table) {
    const std::string payload = ExtensionPayload(s, table);
    out.Put(kExtensionMagic, kMagicSize);
    PutCount(out, payload.size());
    out.Put(payload.data(), payload.size());
}

template <class Out>
void PutImage(Out& out, const SurveyStore& s) {
    ClearUpperVectorState();
    out.Put(kSurveyMagic, kMagicSize);
    PutCount(out, s.m_probeRecords.size());
    PutProbeRecords(out, s.m_probeRecords);
    PutCount(out, s.m_syncRecords.size());
    out.Put(s.m_syncRecords.data(), s.m_syncRecords.size() * sizeof(SyncRecord));
    // The format keeps a parameter table beside each hole's own parameters: the survey's
    // table, which begins with the holes' own.
    const std::vector<HoleParams> table = ParameterTable(s);
    PutCount(out, table.size());
    for (const HoleParams& p : table) PutParams(out, p);
    PutCount(out, s.m_holes.size());
    for (const HoleSurvey& h : s.m_holes) {
        const auto m = static_cast<std::int32_t>(h.records.size());
        out.Put(&m, 4);
        PutProbeRecords(out, h.records);
        PutParams(out, h.params());
    }
    PutExtension(out, s, table);
}

// The size of the image PutImage writes, without a trailer, counted by the code that
// writes it. An image made in memory is reserved at it, so that one of megabytes is not
// copied again at every doubling as it grows.
std::size_t ImageSize(const SurveyStore& s) {
    CountOut count;
    PutImage(count, s);
    return count.bytes;
}

std::string TrailerFor(std::uint64_t count, std::uint32_t crc) {
    std::string trailer(kTrailerMagic, kMagicSize);
    const auto size = static_cast<std::uint32_t>(count);
    trailer.append(reinterpret_cast<const char*>(&size), 4);
    trailer.append(reinterpret_cast<const char*>(&crc), 4);
    return trailer;
}

// The counts of the file are 32 bits wide (a hole's record count is signed).
bool FitsTheFormat(const SurveyStore& s) {
    constexpr std::size_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
    constexpr std::size_t kMaxHoleRecords = std::numeric_limits<std::int32_t>::max();
    if (s.m_probeRecords.size() > kMaxCount || s.m_syncRecords.size() > kMaxCount ||
        s.m_holes.size() + s.m_waitingParams.size() > kMaxCount || s.m_holes.size() > kMaxCount) {
        return false;
    }
    return std::all_of(s.m_holes.begin(), s.m_holes.end(),
                       [](const HoleSurvey& h) { return h.records.size() <= kMaxHoleRecords; });
}

// The trailer counts the bytes before it in 32 bits: an image of 4 GiB or more is
// written without one, as other writers write every file.
bool TrailerFits(std::uint64_t imageSize) { return imageSize <= std::numeric_limits<std::uint32_t>::max(); }

// ---- Reading --------------------------------------------------------------------

// Both readers keep the CRC-32 of what they have read, for the trailer check.
class MemoryReader {
public:
    explicit MemoryReader(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t remaining() const { return bytes_.size() - pos_; }
    std::uint64_t consumed() const { return pos_; }
    std::uint32_t crc() const { return crc_; }
    bool Read(void* out, std::size_t n) {
        if (n > remaining()) return false;
        if (n != 0) std::memcpy(out, bytes_.data() + pos_, n);
        crc_ = Crc32(crc_, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }

    // Hands `n` bytes to `consume` in pieces of whole `unit`s.
    template <class Consume>
    bool ReadEach(std::size_t n, std::size_t, Consume consume) {
        if (n > remaining()) return false;
        const char* at = bytes_.data() + pos_;
        crc_ = Crc32(crc_, at, n);
        pos_ += n;
        if (n != 0) consume(at, n);
        return true;
    }

    // Goes back to where `consumed()` was `at` and the checksum `crc`.
    void Rewind(std::uint64_t at, std::uint32_t crc) {
        pos_ = static_cast<std::size_t>(at);
        crc_ = crc;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::uint32_t crc_ = 0;
};

class FileReader {
public:
    FileReader(std::FILE* file, std::uint64_t size) : file_(file), size_(size), remaining_(size) {}
    std::uint64_t remaining() const { return remaining_; }
    std::uint64_t consumed() const { return size_ - remaining_; }
    std::uint32_t crc() const { return crc_; }
    // Reads in pieces; the checksum of one piece is taken on a helper thread while
    // the next piece is read, so a large file costs little more than reading it.
    static constexpr std::size_t kPiece = 1 << 22;

    bool Read(void* out, std::size_t n) {
        if (n > remaining_) return false;
        std::future<std::uint32_t> pending;
        bool ok = true;
        for (auto* at = static_cast<char*>(out); n > 0;) {
            const std::size_t piece = std::min(n, kPiece);
            if (std::fread(at, 1, piece, file_) != piece) {
                ok = false;
                break;
            }
            if (pending.valid()) crc_ = pending.get();
            if (piece == n && !pending.valid()) {
                crc_ = Crc32(crc_, at, piece);  // small reads: no thread
            } else {
                try {
                    pending = std::async(std::launch::async, Crc32, crc_, at, piece);
                } catch (const std::system_error&) {
                    crc_ = Crc32(crc_, at, piece);  // no thread to be had: take it here
                }
            }
            remaining_ -= piece;
            at += piece;
            n -= piece;
        }
        if (pending.valid()) crc_ = pending.get();
        if (!ok) remaining_ = 0;  // the file shrank under us or could not be read
        return ok;
    }

    // Hands `n` bytes to `consume` in pieces of whole `unit`s, read into two buffers in
    // turn: the checksum of a piece is taken on a helper thread while `consume` reads
    // it and the next piece is read into the other buffer.
    template <class Consume>
    bool ReadEach(std::size_t n, std::size_t unit, Consume consume) {
        if (n > remaining_) return false;
        const std::size_t pieceSize = std::max<std::size_t>(1, kPiece / unit) * unit;
        std::vector<char> buffers[2];
        std::future<std::uint32_t> pending;
        bool ok = true;
        for (int turn = 0; n > 0; turn ^= 1) {
            const std::size_t piece = std::min(n, pieceSize);
            std::vector<char>& buffer = buffers[turn];
            buffer.resize(piece);
            if (std::fread(buffer.data(), 1, piece, file_) != piece) {
                ok = false;
                break;
            }
            if (pending.valid()) crc_ = pending.get();
            if (piece == n && !pending.valid()) {
                crc_ = Crc32(crc_, buffer.data(), piece);  // small reads: no thread
            } else {
                try {
                    pending = std::async(std::launch::async, Crc32, crc_, buffer.data(), piece);
                } catch (const std::system_error&) {
                    crc_ = Crc32(crc_, buffer.data(), piece);
                }
            }
            consume(buffer.data(), piece);
            remaining_ -= piece;
            n -= piece;
            // The other buffer is read into next: its checksum must be done by then,
            // which the get() above, one piece later, makes sure of.
        }
        if (pending.valid()) crc_ = pending.get();
        if (!ok) remaining_ = 0;
        return ok;
    }

    void Rewind(std::uint64_t at, std::uint32_t crc) {
        if (std::fseek(file_, static_cast<long>(at), SEEK_SET) != 0) {
            remaining_ = 0;  // what is left can no longer be read: the end check fails
            return;
        }
        remaining_ = size_ - at;
        crc_ = crc;
    }

private:
    std::FILE* file_;
    std::uint64_t size_;
    std::uint64_t remaining_;
    std::uint32_t crc_ = 0;
};

SurveyDamage EndsEarly(SurveyPart part, std::uint32_t hole = 0) { return {SurveyDamage::Found::EndsEarly, part, hole}; }

SurveyDamage CountTooLarge(SurveyPart part, std::int64_t count, std::uint64_t left, std::uint32_t hole = 0) {
    return {SurveyDamage::Found::CountTooLarge, part, hole, count, left};
}

template <class Reader, class T>
SurveyDamage ReadRecords(Reader& in, std::vector<T>& records, SurveyPart part) {
    std::uint32_t n = 0;
    if (!in.Read(&n, 4)) return EndsEarly(part);
    if (std::uint64_t{n} * sizeof(T) > in.remaining()) return CountTooLarge(part, n, in.remaining());
    records.resize(n);
    if (!in.Read(records.data(), n * sizeof(T))) return EndsEarly(part);
    return {};
}

template <class Reader>
bool ReadProbeRecords(Reader& in, std::vector<ProbeRecord>& records, std::size_t n) {
    // Reserved, not resized: every record is written once, from its image.
    records.clear();
    records.reserve(n);
    return in.ReadEach(n * sizeof(ProbeRecordImage), sizeof(ProbeRecordImage),
                       [&](const char* bytes, std::size_t size) {
                           for (std::size_t at = 0; at < size; at += sizeof(ProbeRecordImage)) {
                               ProbeRecordImage image;
                               std::memcpy(static_cast<void*>(&image), bytes + at, sizeof image);
                               records.push_back(RecordOf(image));
                           }
                       });
}

template <class Reader>
SurveyDamage ReadProbeSection(Reader& in, std::vector<ProbeRecord>& records) {
    std::uint32_t n = 0;
    if (!in.Read(&n, 4)) return EndsEarly(SurveyPart::ProbeRecords);
    if (std::uint64_t{n} * sizeof(ProbeRecordImage) > in.remaining())
        return CountTooLarge(SurveyPart::ProbeRecords, n, in.remaining());
    if (!ReadProbeRecords(in, records, n)) return EndsEarly(SurveyPart::ProbeRecords);
    return {};
}

template <class Reader>
bool ReadParams(Reader& in, HoleParams& p) {
    float numbers[10];
    char16_t name[kNameUnits];
    if (!in.Read(numbers, sizeof numbers) || !in.Read(name, sizeof name)) return false;
    p.pbLen = numbers[0];
    p.e0 = numbers[1];
    p.n0 = numbers[2];
    p.d0 = numbers[3];
    p.x0 = numbers[4];
    p.y0 = numbers[5];
    p.z0 = numbers[6];
    p.gi = numbers[7];
    p.dPos = numbers[8];
    p.dDip = numbers[9];
    p.name.assign(name, std::find(name, name + kNameUnits, u'\0'));
    return true;
}
static_assert(sizeof(float[10]) == kParamNumbersSize && kParamNumbersSize + 2 * kNameUnits == kParamBlockSize);

template <class Reader>
SurveyDamage ReadHoles(Reader& in, std::vector<HoleSurvey>& holes) {
    std::uint32_t n = 0;
    if (!in.Read(&n, 4)) return EndsEarly(SurveyPart::HoleCount);
    if (std::uint64_t{n} * kMinHoleBlockSize > in.remaining())
        return CountTooLarge(SurveyPart::HoleCount, n, in.remaining());
    holes.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t hole = i + 1;
        std::int32_t m = 0;
        if (!in.Read(&m, 4)) return EndsEarly(SurveyPart::HoleRecords, hole);
        if (m < 0) return {SurveyDamage::Found::NegativeCount, SurveyPart::HoleRecords, hole, m};
        const std::uint64_t blockRest = std::uint64_t(m) * sizeof(ProbeRecordImage) + kParamBlockSize;
        if (blockRest > in.remaining()) return CountTooLarge(SurveyPart::HoleRecords, m, in.remaining(), hole);
        if (!ReadProbeRecords(in, holes[i].records, static_cast<std::size_t>(m)) ||
            !ReadParams(in, holes[i].params())) {
            return EndsEarly(SurveyPart::HoleRecords, hole);
        }
    }
    return {};
}

// Takes the extension's collar when it is the one the fixed layout narrowed: a collar
// changed in the fixed layout by another writer wins over the extension.
void TakeCollar(HoleParams& p, const double (&collar)[3]) {
    if (float(collar[0]) == float(p.e0)) p.e0 = collar[0];
    if (float(collar[1]) == float(p.n0)) p.n0 = collar[1];
    if (float(collar[2]) == float(p.d0)) p.d0 = collar[2];
}

class PayloadReader {
public:
    explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Take(T& value) {
        if (bytes_.size() < sizeof value) return false;
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return true;
    }
    template <class Params>
    bool TakeCollars(std::vector<Params>& entries) {
        std::uint32_t n = 0;
        if (!Take(n) || n != entries.size() || bytes_.size() / 24 < n) return false;
        for (Params& p : entries) {
            double collar[3];
            Take(collar);
            TakeCollar(p, collar);
        }
        return true;
    }

    // One double per entry, after a count that must match the entries.
    template <class Entry>
    bool TakeEach(std::vector<Entry>& entries, double HoleParams::*field) {
        std::uint32_t n = 0;
        if (!Take(n) || n != entries.size() || bytes_.size() / 8 < n) return false;
        for (Entry& e : entries) Take(static_cast<HoleParams&>(e).*field);
        return true;
    }
    bool TakeText(std::u16string& text, std::uint32_t maxUnits) {
        std::uint32_t n = 0;
        if (!Take(n) || n > maxUnits || bytes_.size() / 2 < n) return false;
        text.resize(n);
        std::memcpy(text.data(), bytes_.data(), n * sizeof(char16_t));
        bytes_.remove_prefix(n * sizeof(char16_t));
        return true;
    }
    std::size_t left() const { return bytes_.size(); }

private:
    std::string_view bytes_;
};

bool TakeRules(PayloadReader& in, AcceptanceRules& rules) {
    std::uint32_t mask = 0;
    if (!in.Take(mask)) return false;
    const auto fields = RuleFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        double value = 0;
        if (!in.Take(value)) return false;
        if ((mask & (1u << i)) != 0) rules.*fields[i] = value;
    }
    return true;
}

bool TakeDrainage(PayloadReader& in, DrainageSetup& drainage) {
    std::uint32_t n = 0;
    if (!in.Take(drainage.radius) || !in.Take(n) || in.left() / 16 < n) return false;
    drainage.controlArea.resize(n);
    for (PlanPoint& p : drainage.controlArea) {
        in.Take(p.east);
        in.Take(p.north);
    }
    return true;
}

bool TakePapers(PayloadReader& in, SurveySettings& settings) {
    for (std::u16string* label : Labels(settings.labels)) {
        if (!in.TakeText(*label, kMaxLabelUnits)) return false;
    }
    std::uint32_t mask = 0, n = 0;
    double offset = 0;
    if (!in.Take(mask) || !in.Take(offset) || !in.Take(n) || n > kMaxDesignCollars) return false;
    if ((mask & 1u) != 0) settings.acceptance.maxCollarOffset = offset;
    settings.acceptance.designCollars.resize(n);
    for (DesignCollar& c : settings.acceptance.designCollars) {
        if (!in.TakeText(c.name, kMaxLabelUnits) || !in.Take(c.east) || !in.Take(c.north)) return false;
        if (!IsPossibleCoordinate(c.east) || !IsPossibleCoordinate(c.north)) return false;
    }
    return true;
}

// The holes' ids, after a count that must match the holes. Whether they are usable ids
// (none 0, none twice) is settled when the image is read whole.
bool TakeHoleIds(PayloadReader& in, std::vector<HoleSurvey>& holes) {
    std::uint32_t n = 0;
    if (!in.Take(n) || n != holes.size() || in.left() / 4 < n) return false;
    for (HoleSurvey& h : holes) in.Take(h.id.value);
    return true;
}

// Ids that cannot tell the holes apart (a file without them, or with a 0 or one id
// twice) are given again as 1..n in the holes' order.
void CheckHoleIds(std::vector<HoleSurvey>& holes) {
    if (UsableHoleIds(holes)) return;
    std::uint32_t next = 0;
    for (HoleSurvey& h : holes) h.id = HoleId{++next};
}

// The extension's payload; what follows the fields this reader knows is for later
// versions and is passed over. A payload that ends after a group of fields, as an
// older writer's does, leaves the later groups at their defaults; one that ends inside
// a group is damaged.
bool ParseExtension(std::string_view payload, SurveyImage& image) {
    PayloadReader in(payload);
    std::int32_t epsg = 0, method = 0;
    if (!in.Take(epsg) || !in.Take(method) || epsg < 0) return false;
    if (method != int(TrajectoryMethod::MeanAngle) && method != int(TrajectoryMethod::MinimumCurvature)) return false;
    if (!in.TakeCollars(image.holeParams) || !in.TakeCollars(image.holes)) return false;
    image.settings.coordinateSystem = CoordinateSystem{epsg};
    image.settings.method = TrajectoryMethod(method);
    image.exactCollars = true;
    if (in.left() == 0) return true;
    if (!in.TakeEach(image.holeParams, &HoleParams::designDepth) || !in.TakeEach(image.holes, &HoleParams::designDepth))
        return false;
    if (in.left() == 0) return true;
    if (!TakeRules(in, image.settings.acceptance)) return false;
    if (in.left() == 0) return true;
    if (!TakeDrainage(in, image.settings.drainage)) return false;
    if (in.left() == 0) return true;
    if (!TakePapers(in, image.settings)) return false;
    if (in.left() == 0) return true;
    return TakeHoleIds(in, image.holes);
}

// After the last hole block a Sondara file may hold its extension: the magic, a byte
// count and that many bytes.
template <class Reader>
SurveyDamage ReadExtension(Reader& in, SurveyImage& image) {
    if (in.remaining() < kMagicSize + 4) return {};
    char magic[kMagicSize];
    std::uint32_t size = 0;
    const std::uint64_t before = in.consumed();
    const std::uint32_t crc = in.crc();
    if (!in.Read(magic, kMagicSize)) return {SurveyDamage::Found::ExtensionDamaged};
    if (std::memcmp(magic, kExtensionMagic, kMagicSize) != 0) {
        in.Rewind(before, crc);
        return {};
    }
    std::string payload;
    if (!in.Read(&size, 4) || size > in.remaining()) return {SurveyDamage::Found::ExtensionDamaged};
    payload.resize(size);
    if (!in.Read(payload.data(), size) || !ParseExtension(payload, image))
        return {SurveyDamage::Found::ExtensionDamaged};
    return {};
}

// After the last hole block and the extension: nothing (a file from another writer),
// or exactly a trailer that matches everything before it.
template <class Reader>
SurveyDamage CheckEnd(Reader& in) {
    const std::uint64_t left = in.remaining();
    if (left == 0) return {};
    const std::uint64_t before = in.consumed();
    const std::uint32_t crc = in.crc();
    char trailer[kTrailerSize];
    if (left != kTrailerSize || !in.Read(trailer, kTrailerSize) ||
        std::memcmp(trailer, kTrailerMagic, kMagicSize) != 0) {
        return {SurveyDamage::Found::BytesAfterLastHole, SurveyPart::HoleRecords, 0, 0, left};
    }
    std::uint32_t count = 0;
    std::uint32_t stored = 0;
    std::memcpy(&count, trailer + 8, 4);
    std::memcpy(&stored, trailer + 12, 4);
    if (count != before || stored != crc) return {SurveyDamage::Found::TrailerMismatch};
    return {};
}

template <class Reader>
SurveyDamage ReadSections(Reader& in, SurveyImage& image) {
    if (SurveyDamage d = ReadProbeSection(in, image.probeRecords)) return d;
    if (SurveyDamage d = ReadRecords(in, image.syncRecords, SurveyPart::SyncRecords)) return d;

    std::uint32_t n = 0;
    if (!in.Read(&n, 4)) return EndsEarly(SurveyPart::HoleParams);
    if (std::uint64_t{n} * kParamBlockSize > in.remaining())
        return CountTooLarge(SurveyPart::HoleParams, n, in.remaining());
    image.holeParams.resize(n);
    for (HoleParams& p : image.holeParams) {
        if (!ReadParams(in, p)) return EndsEarly(SurveyPart::HoleParams);
    }
    if (SurveyDamage d = ReadHoles(in, image.holes)) return d;
    if (SurveyDamage d = ReadExtension(in, image)) return d;
    return CheckEnd(in);
}

// Coordinates and lengths no survey can have (core/survey_bounds.h) refuse the file,
// as the exchange and JSON readers refuse them: a file is data from anyone, and such a
// value would reach the trajectory pass, the drawings and the viewer's grid. A NaN is
// let through: the trajectory of a raw record with an undefined inclination is NaN,
// and Sondara's own files must open again.
bool WithinCoordinate(double v) { return std::isnan(v) || IsPossibleCoordinate(v); }
bool WithinLength(double v) { return std::isnan(v) || IsPossibleLength(v); }

bool WithinBounds(const ProbeRecord& r) {
    return WithinLength(r.depth) && WithinCoordinate(r.x) && WithinCoordinate(r.y) && WithinCoordinate(r.z) &&
           WithinLength(r.dx) && WithinLength(r.dy) && WithinLength(r.dz);
}

bool WithinBounds(const HoleParams& p) {
    return WithinLength(p.pbLen) && WithinCoordinate(p.e0) && WithinCoordinate(p.n0) && WithinCoordinate(p.d0) &&
           WithinCoordinate(p.x0) && WithinCoordinate(p.y0) && WithinCoordinate(p.z0) && WithinLength(p.designDepth);
}

template <class T>
std::optional<std::size_t> FirstOutOfBounds(const std::vector<T>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!WithinBounds(entries[i])) return i;
    return std::nullopt;
}

SurveyDamage OutOfBounds(SurveyPart part, std::size_t index, std::uint32_t hole = 0) {
    return {SurveyDamage::Found::OutOfBounds, part, hole, static_cast<std::int64_t>(index) + 1};
}

SurveyDamage CheckBounds(const SurveyImage& image) {
    if (const auto i = FirstOutOfBounds(image.probeRecords)) return OutOfBounds(SurveyPart::ProbeRecords, *i);
    if (const auto i = FirstOutOfBounds(image.holeParams)) return OutOfBounds(SurveyPart::HoleParams, *i);
    for (std::size_t h = 0; h < image.holes.size(); ++h) {
        const auto hole = static_cast<std::uint32_t>(h + 1);
        // The hole's own parameters count as its entry 0.
        if (!WithinBounds(image.holes[h].params()))
            return {SurveyDamage::Found::OutOfBounds, SurveyPart::HoleRecords, hole, 0};
        if (const auto i = FirstOutOfBounds(image.holes[h].records))
            return OutOfBounds(SurveyPart::HoleRecords, *i, hole);
    }
    for (std::size_t i = 0; i < image.settings.drainage.controlArea.size(); ++i) {
        const PlanPoint& p = image.settings.drainage.controlArea[i];
        if (!WithinCoordinate(p.east) || !WithinCoordinate(p.north)) return OutOfBounds(SurveyPart::Extension, i);
    }
    if (!WithinLength(image.settings.drainage.radius)) return OutOfBounds(SurveyPart::Extension, 0);
    return {};
}

template <class Reader>
SurveyImage ReadImage(Reader& in) {
    ClearUpperVectorState();
    SurveyImage image;
    char magic[kMagicSize];
    const auto have = static_cast<std::size_t>(std::min<std::uint64_t>(kMagicSize, in.remaining()));
    if (!in.Read(magic, have) || std::memcmp(magic, kSurveyMagic, have) != 0) {
        image.status = ImageStatus::WrongMagic;
        return image;
    }
    SurveyDamage damage = have == 0           ? SurveyDamage{SurveyDamage::Found::Empty}
                          : have < kMagicSize ? EndsEarly(SurveyPart::Header)
                                              : ReadSections(in, image);
    if (!damage) damage = CheckBounds(image);
    if (!damage) CheckHoleIds(image.holes);
    if (damage) {
        image = SurveyImage{};  // all or nothing
        image.status = ImageStatus::Damaged;
        image.damage = damage;
    }
    return image;
}

template <class T>
void AppendAll(std::vector<T>& to, std::vector<T>& from) {
    if (to.empty())
        to = std::move(from);
    else
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Joins a file's holes and parameters to the survey's. Returns the places in the survey
// of the holes whose parameters changed on the way, which are computed again.
std::vector<std::size_t> JoinHoles(SurveyStore& store, SurveyImage& image) {
    SettledParameters settled = SettleParameterTable(image);
    std::vector<HoleParams>& theirsWaiting = settled.waiting;
    std::vector<std::size_t>& changed = settled.tookEntry;
    const std::size_t first = store.m_holes.size();
    for (std::size_t& i : changed) i += first;
    if (first == 0 && !store.m_waitingParams.empty() && !image.holes.empty()) {
        // A survey without holes yet gives its entries to the file's holes by position, as
        // a merge always has: a file of parameters opened before the data keeps working.
        std::vector<HoleParams> table = std::move(store.m_waitingParams);
        for (const HoleSurvey& h : image.holes) table.push_back(h.params());
        AppendAll(table, theirsWaiting);
        AppendAll(store.m_holes, image.holes);
        const std::vector<HoleParams> own = ParameterTable(store);
        SetParameterTable(store, std::move(table));
        changed.clear();
        for (std::size_t i = 0; i < store.m_holes.size(); ++i) {
            if (!(store.m_holes[i].params() == own[i])) changed.push_back(i);
        }
        return changed;
    }
    AppendAll(store.m_holes, image.holes);
    AppendAll(store.m_waitingParams, theirsWaiting);
    return changed;
}

// Depths and trajectory of the holes whose parameters a load changed; the others keep
// their stations as the file has them.
void ComputeHolesAt(SurveyStore& store, const std::vector<std::size_t>& places) {
    for (std::size_t i : places) {
        HoleSurvey& hole = store.m_holes[i];
        ComputeHoleDepths(hole);
        ComputeHoleTrajectory(hole, store.m_settings);
    }
}

// ---- Names ----------------------------------------------------------------------

// The names of one list that a save would shorten, each once, in order.
void CollectCuts(const std::vector<std::u16string>& names, std::vector<NameCut>& cuts, std::set<std::u16string>& seen) {
    for (const std::u16string& name : names) {
        if (name.size() <= kNameUnits || !seen.insert(name).second) continue;
        cuts.push_back({Utf16ToUtf8(name), Utf16ToUtf8(StoredName(name))});
    }
}

// Names of one list whose stored forms meet although the names differ.
void CollectCollisions(const std::vector<std::u16string>& names, std::vector<NameCut>& out,
                       std::set<std::u16string>& seen) {
    std::map<std::u16string, std::set<std::u16string>> byStored;
    for (const std::u16string& name : names) byStored[StoredName(name)].insert(name);
    for (const std::u16string& name : names) {
        if (byStored[StoredName(name)].size() < 2 || !seen.insert(name).second) continue;
        out.push_back({Utf16ToUtf8(name), Utf16ToUtf8(StoredName(name))});
    }
}

template <class Collect, class Out>
std::vector<Out> EachNameList(const SurveyStore& store, Collect collect) {
    std::vector<std::u16string> params, holes;
    for (const HoleSurvey& h : store.m_holes) holes.push_back(h.name);
    params = holes;  // the table the file keeps begins with the holes' own entries
    for (const HoleParams& p : store.m_waitingParams) params.push_back(p.name);
    std::vector<Out> out;
    std::set<std::u16string> seen;
    collect(params, out, seen);
    collect(holes, out, seen);
    return out;
}

// Returns whether the holes were rebuilt and computed.
bool RunPostLoadSteps(SurveyStore& store, int fileOfOpen, bool exactCollars) {
    bool rebuilt = false;
    if (fileOfOpen > 1) {
        RenumberSyncHoles(store.m_syncRecords);
        rebuilt = Recompute(store, SurveyChange::Merged);
    } else {
        rebuilt = Recompute(store, SurveyChange::Loaded);
    }
    if (exactCollars && !rebuilt) Recompute(store, SurveyChange::PositionsNarrowed);
    return rebuilt;
}

}  // namespace

SettledParameters SettleParameterTable(SurveyImage& image) {
    SettledParameters settled;
    std::vector<HoleParams>& table = image.holeParams;
    for (std::size_t i = 0; i < std::min(table.size(), image.holes.size()); ++i) {
        if (!image.holes[i].name.empty() || table[i].name.empty()) continue;
        image.holes[i].params() = std::move(table[i]);
        settled.tookEntry.push_back(i);
    }
    if (table.size() > image.holes.size())
        settled.waiting.assign(std::make_move_iterator(table.begin() + std::ptrdiff_t(image.holes.size())),
                               std::make_move_iterator(table.end()));
    TrimUnnamedTail(settled.waiting);
    table.clear();
    return settled;
}

std::string SurveyFileBytes(const SurveyStore& store) {
    std::string bytes;
    bytes.reserve(ImageSize(store) + kTrailerSize);
    StringOut out{bytes};
    PutImage(out, store);
    return bytes;
}

std::string IntegrityTrailer(std::string_view image) {
    if (!TrailerFits(image.size())) return {};
    return TrailerFor(image.size(), Crc32(0, image.data(), image.size()));
}

std::string SavedSurveyFileBytes(const SurveyStore& store) {
    std::string bytes = SurveyFileBytes(store);
    bytes += IntegrityTrailer(bytes);  // in place: an image may be megabytes
    return bytes;
}

SurveyImage ParseSurveyImage(std::string_view bytes) {
    MemoryReader in(bytes);
    return ReadImage(in);
}

std::u16string StoredName(const std::u16string& name) {
    if (name.size() <= kNameUnits) return name;
    std::size_t units = kNameUnits;
    if (name[units - 1] >= 0xD800 && name[units - 1] <= 0xDBFF) --units;  // never half a character
    return name.substr(0, units);
}

std::vector<NameCut> NamesCutOnSave(const SurveyStore& store) {
    return EachNameList<decltype(&CollectCuts), NameCut>(store, &CollectCuts);
}

std::vector<NameCut> NamesCollidingOnSave(const SurveyStore& store) {
    return EachNameList<decltype(&CollectCollisions), NameCut>(store, &CollectCollisions);
}

FileResult LoadSurveyFile(SurveyStore& store, const std::string& path, int fileOfOpen) {
    FileResult result;
    std::uint64_t size = 0;
    std::string problem;
    InputFile file = OpenInputFile(path, size, problem);
    if (!file) {
        result.Fail({FileProblemKind::CannotOpen, path, problem});
        return result;
    }
    FileReader in(file.get(), size);
    SurveyImage image = ReadImage(in);
    file.reset();
    if (image.status == ImageStatus::WrongMagic) {
        result.Fail({FileProblemKind::WrongFormat, path});
        return result;
    }
    if (image.status == ImageStatus::Damaged) {
        FileProblem damaged{FileProblemKind::Damaged, path};
        damaged.damage = image.damage;
        result.Fail(std::move(damaged));
        return result;
    }
    AppendAll(store.m_probeRecords, image.probeRecords);
    AppendAll(store.m_syncRecords, image.syncRecords);
    const std::size_t firstNew = store.m_holes.size();
    const std::vector<std::size_t> parametersChanged = JoinHoles(store, image);
    // A merged file's ids are its own: those the survey has already are given anew.
    store.AdoptHoleIds(firstNew);
    // The survey's settings are the first file's; later files of a merge join it.
    if (fileOfOpen <= 1) store.m_settings = image.settings;
    if (!RunPostLoadSteps(store, fileOfOpen, image.exactCollars)) ComputeHolesAt(store, parametersChanged);
    return result;
}

OpenResult OpenSurveyFiles(SurveyStore& store, const std::vector<std::string>& paths) {
    OpenResult result;
    if (paths.empty()) return result;
    store.ClearCollections();
    result.storeChanged = true;
    int fileOfOpen = 0;
    for (const std::string& path : paths) {
        FileResult one = LoadSurveyFile(store, path, ++fileOfOpen);
        if (!one) ++result.filesFailed;
        result.Take(std::move(one));
    }
    return result;
}

FileResult SaveSurveyFile(const SurveyStore& store, const std::string& path, LongNames longNames) {
    FileResult result;
    if (std::vector<NameCut> collide = NamesCollidingOnSave(store); !collide.empty()) {
        result.Fail({FileProblemKind::NamesCollide, path, {}, {}, 0, std::move(collide)});
        return result;
    }
    std::vector<NameCut> cuts = NamesCutOnSave(store);
    if (!cuts.empty() && longNames == LongNames::Refuse) {
        result.Fail({FileProblemKind::NamesTooLong, path, {}, {}, 0, std::move(cuts)});
        return result;
    }
    if (!FitsTheFormat(store)) {
        result.Fail({FileProblemKind::TooManyRecords, path});
        return result;
    }
    if (auto refused = SaveTargetProblem(path)) {
        result.Fail(std::move(*refused));
        return result;
    }
    const std::string problem = ReplaceFileAtomically(path, [&store](int fd, const std::string&) -> std::string {
        // Through a copy of the temporary file's own descriptor, never by its name.
        const int own = ::dup(fd);
        std::FILE* f = own < 0 ? nullptr : ::fdopen(own, "wb");
        if (f == nullptr) {
            if (own >= 0) ::close(own);
            return std::strerror(errno);
        }
        FileOut out{f};
        PutImage(out, store);
        if (TrailerFits(out.count)) {
            const std::string trailer = TrailerFor(out.count, out.crc);
            out.Put(trailer.data(), trailer.size());
        }
        const int writeErrno = errno;
        const bool closed = std::fclose(f) == 0;
        if (!out.ok) return std::strerror(writeErrno);
        if (!closed) return std::strerror(errno);
        return {};
    });
    if (!problem.empty()) {
        result.Fail({FileProblemKind::CannotSave, path, problem});
        return result;
    }
    if (!cuts.empty()) result.Note({FileProblemKind::NamesCut, path, {}, {}, 0, std::move(cuts)});
    return result;
}

}  // namespace sondara
