#pragma once
// A probe record as the survey file's fixed layout holds it: 88 bytes, float32
// positions. The model keeps positions in double; the image narrows them, and the
// file's extension (survey_file.h) keeps what a reopen needs to compute them exactly.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/records.h"

namespace sondara {

#pragma pack(push, 4)
struct ProbeRecordImage {
    std::int32_t idx = 0;
    std::int32_t flag = 0;
    float inc = 0, azi = 0, tmp = 0, GTF = 0, MTF = 0, DIP = 0, GT = 0, MT = 0, volt = 0;
    float depth = 0;
    OleTime time;
    float x = 0, y = 0, z = 0;
    float dx = 0, dy = 0, dz = 0;
    std::int32_t mark = 0;
};
#pragma pack(pop)

static_assert(sizeof(ProbeRecordImage) == 88);
static_assert(offsetof(ProbeRecordImage, flag) == 4);
static_assert(offsetof(ProbeRecordImage, inc) == 8);
static_assert(offsetof(ProbeRecordImage, volt) == 40);
static_assert(offsetof(ProbeRecordImage, depth) == 44);
static_assert(offsetof(ProbeRecordImage, time) == 48);
static_assert(offsetof(ProbeRecordImage, x) == 60);
static_assert(offsetof(ProbeRecordImage, dx) == 72);
static_assert(offsetof(ProbeRecordImage, dz) == 80);
static_assert(offsetof(ProbeRecordImage, mark) == 84);

// The record and its image agree byte for byte from `idx` to the end of `time`.
inline constexpr std::size_t kSharedPrefix = offsetof(ProbeRecordImage, x);
static_assert(offsetof(ProbeRecord, mark) == kSharedPrefix);

inline ProbeRecordImage ImageOf(const ProbeRecord& r) {
    ProbeRecordImage i;
    std::memcpy(static_cast<void*>(&i), &r, kSharedPrefix);
    i.x = static_cast<float>(r.x);
    i.y = static_cast<float>(r.y);
    i.z = static_cast<float>(r.z);
    i.dx = static_cast<float>(r.dx);
    i.dy = static_cast<float>(r.dy);
    i.dz = static_cast<float>(r.dz);
    i.mark = r.mark;
    return i;
}

inline ProbeRecord RecordOf(const ProbeRecordImage& i) {
    ProbeRecord r;
    std::memcpy(static_cast<void*>(&r), &i, kSharedPrefix);
    r.mark = i.mark;
    r.x = i.x;
    r.y = i.y;
    r.z = i.z;
    r.dx = i.dx;
    r.dy = i.dy;
    r.dz = i.dz;
    return r;
}

}  // namespace sondara
