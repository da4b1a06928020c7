/*
 * Serves the simulated instrument's side of the link: survey records come either from the
 * program's own JSON import or from simple periodic patterns, and each reply an instrument would
 * send is built from them. RawReadingsFor turns a record's inclination, gravity toolface and
 * azimuth into gravity and magnetic vectors scaled to integer counts. The raw record and live
 * frames and the processed live frame all start from those counts. Every frame goes through
 * BuildReply. Integers are written low byte first, floats as their bytes copied unchanged, and
 * times as BCD stamps from PutStamp.
 */
#include "sim_survey.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "io/json_import.h"
#include "ui/common/file_messages.h"

namespace sondara::sim {

namespace {

constexpr double kPi = 3.1415926535;
// Count a unit vector component reads at zero degrees; RawReadingsFor adds half a count per
// degree, and SimulatorCalibration stores the same two figures in every temperature polynomial.
constexpr double kRange = 4000.0;

// Low byte first: 0x1234 goes out as 0x34 then 0x12.
void PutU16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(Bytes& b, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    PutU32(b, v);
}
// Only the low byte of IntToBcd's result goes out, one byte per field.
std::uint8_t Bcd(int v) { return static_cast<std::uint8_t>(IntToBcd(v) & 0xFF); }

CalendarTime CalendarOf(const OleTime& t) {
    // An invalid time goes out as zeros, which decode as an impossible date.
    return CalendarFromOleTime(t).value_or(CalendarTime{2000, 0, 0, 0, 0, 0});
}

// second, minute, hour, day, (unused), month, year - 2000
void PutStamp(Bytes& b, const OleTime& t) {
    const CalendarTime c = CalendarOf(t);
    for (int v : {c.second, c.minute, c.hour, c.day}) b.push_back(Bcd(v));
    b.push_back(0);
    b.push_back(Bcd(c.month));
    // The year goes out as its offset from 2000 in BCD, so 2024 is written as Bcd(24); the zero
    // fallback from CalendarOf gives Bcd(0) here.
    b.push_back(Bcd(c.year - 2000));
}

}  // namespace

SimSurvey LoadJsonSurvey(const std::string& path) {
    // The program's own import reads the file, so the simulator serves exactly what
    // "打开Json文件" would show, and says what is wrong with a bad file in its words.
    SurveyStore store;
    // A false result becomes a runtime_error naming the path; the records are moved out of the
    // store only after a successful import.
    if (!ShowFileResult(LoadJsonFile(store, path)))
        throw std::runtime_error(path + ": not a survey in the import format");
    return SimSurvey{std::move(store.m_probeRecords), std::move(store.m_syncRecords)};
}

SimSurvey GenerateSurvey(int probeCount, int syncCount, int holes) {
    SimSurvey s;
    // At least one hole, so the per-hole division in rodTime never divides by zero.
    holes = std::max(holes, 1);
    const std::int64_t base = 1709280000;  // 2024-03-01 08:00 UTC
    auto rodTime = [&](int i, int count) {
        // Ceiling division: 100 rods over 3 holes gives 34 per hole, so rod 70 falls in hole 2 as
        // its third rod, 80 s after the hole starts (rods are 40 s apart), and 7200 s per hole
        // puts it at base + 14480. A hole of 200 rods needs 8000 s, so holes are 8600 s apart.
        const int perHole = std::max(1, (count + holes - 1) / holes);
        const int hole = i / perHole;
        // Holes two hours apart, or ten minutes after the last rod of a hole that took
        // longer: an instrument's clock never runs back.
        const std::int64_t holeSpacing = perHole * 40 < 7200 ? 7200 : std::int64_t{perHole} * 40 + 600;
        return std::pair{hole, base + hole * holeSpacing + (i % perHole) * 40};
    };
    for (int i = 0; i < syncCount; ++i) {
        const auto [hole, t] = rodTime(i, syncCount);
        SyncRecord r;
        r.hole = hole;
        // Same per-hole count as rodTime, so idx restarts at zero in each hole.
        r.idx = i % std::max(1, (syncCount + holes - 1) / holes);
        r.flag = 3;
        r.time = OleTimeFromUnixSeconds(t);
        s.sync.push_back(r);
    }
    for (int i = 0; i < probeCount; ++i) {
        // Probe times follow the probe count's own split into holes, so a probe record falls 5 s
        // after a synchronizer record only when both counts give the same number of rods per hole.
        const std::int64_t t = rodTime(i, probeCount).second;
        ProbeRecord r;
        r.idx = i;
        // Each field cycles with its own period (40, 60, 10 records, and 360 degrees for the
        // toolfaces), so neighbouring records differ; record 45 has inc -5 + 0.25 * 5 = -3.75.
        r.inc = -5.0f + 0.25f * static_cast<float>(i % 40);
        r.azi = 120.0f + 0.5f * static_cast<float>(i % 60);
        r.tmp = 20.0f + 0.5f * static_cast<float>(i % 10);
        r.GTF = static_cast<float>((i * 7) % 360);
        r.MTF = static_cast<float>((i * 11) % 360);
        r.DIP = 45.5f;
        r.GT = 1.0f;
        r.MT = 0.5f;
        r.volt = 3.5f;
        r.time = OleTimeFromUnixSeconds(t + 5);  // 5 s after its rod's synchronizer record
        s.probe.push_back(r);
    }
    return s;
}

ProbeCalibration SimulatorCalibration() {
    // Starts from the defaults and changes two matrix terms and two offsets, so the table differs
    // from the default one.
    ProbeCalibration c = DefaultCalibration();
    c.accelMatrix[1] = 0.01;
    c.accelMatrix[3] = -0.01;
    c.accelOffset[0] = 0.002;
    c.magOffset[2] = -0.003;
    // All 12 polynomials get the same magnitudes with alternating sign: k = 0 gets +kRange and
    // +0.5, k = 1 gets -kRange and -0.5.
    for (int k = 0; k < 12; ++k) {
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        c.tempPoly[k][6] = sign * kRange;
        c.tempPoly[k][5] = sign * 0.5;  // half a count per degree
    }
    return c;
}

RawReadings RawReadingsFor(const ProbeRecord& r) {
    const double inc = r.inc * kPi / 180, gtf = r.GTF * kPi / 180, azi = r.azi * kPi / 180;
    // Unit gravity vector: inc 0 and GTF 0 give (1, 0, 0), and inc -5 gives z = -sin(-5°), about
    // +0.087.
    const double g[3] = {std::cos(inc) * std::cos(gtf), -std::cos(inc) * std::sin(gtf), -std::sin(inc)};
    // The magnetic vector has a fixed horizontal size of 0.3 turned by azimuth and a fixed 0.4
    // vertical part, whatever the inclination or toolface.
    const double m[3] = {0.3 * std::cos(azi), 0.3 * std::sin(azi), 0.4};
    RawReadings out;
    out.tmp10 = static_cast<std::int16_t>(std::lround(r.tmp * 10));
    // Scale grows half a count per degree: at 20 degrees a unit component reads 4010 counts.
    const double range = kRange + 0.5 * r.tmp;
    for (int i = 0; i < 3; ++i) {
        // Each component is rounded to the nearest count and held as a signed 16-bit value.
        out.raw[i] = static_cast<std::int16_t>(std::lround(g[i] * range));
        out.raw[3 + i] = static_cast<std::int16_t>(std::lround(m[i] * range));
    }
    out.volt10 = static_cast<std::int16_t>(std::lround(r.volt * 10));
    return out;
}

Bytes TestReply(std::uint8_t device, const int hardware[3], const int software[3]) {
    // Three zero bytes, then the low byte of each hardware and then each software number.
    Bytes data = {0, 0, 0};
    for (int i = 0; i < 3; ++i) data.push_back(static_cast<std::uint8_t>(hardware[i]));
    for (int i = 0; i < 3; ++i) data.push_back(static_cast<std::uint8_t>(software[i]));
    return BuildReply(device, DeviceCommand::Test, data);
}

Bytes ClockReply(std::uint8_t device, DeviceCommand command, const CalendarTime& c) {
    // Bytes 13 to 18 of the frame: year, month, day, hour, minute, second.
    Bytes data = {0, 0, 0, 0};
    // Two BCD digits per field; the year as its offset from 2000.
    for (int v : {c.year - 2000, c.month, c.day, c.hour, c.minute, c.second}) data.push_back(Bcd(v));
    return BuildReply(device, command, data);
}

Bytes CalibrationBlockReply(std::uint8_t device, const ProbeCalibration& table, int block) {
    // Two bytes of block number, low byte first, then 32 bytes copied straight from the table's
    // memory at block * 32: block 2 sends bytes 64 to 95.
    Bytes data(34);
    data[0] = static_cast<std::uint8_t>(block);
    data[1] = static_cast<std::uint8_t>(block >> 8);
    std::memcpy(data.data() + 2, reinterpret_cast<const std::uint8_t*>(&table) + block * 32, 32);
    return BuildReply(device, DeviceCommand::ReadCalibration, data);
}

Bytes HistoryHeader(std::uint8_t device, std::uint32_t count) {
    Bytes data;
    // The header carries only the record count, as four bytes.
    PutU32(data, count);
    return BuildReply(device, DeviceCommand::ReadHistory, data);
}

Bytes ProcessedProbeRecordFrame(const ProbeRecord& r, std::uint32_t idx) {
    Bytes data;
    PutU32(data, idx);
    // Inclination goes out offset by 90 and temperature in tenths: inc -5 is sent as 85, 20.5
    // degrees as 205.
    PutF32(data, r.inc + 90);
    PutF32(data, r.azi);
    PutF32(data, r.tmp * 10);
    // Order here is GT, MT, GTF, MTF, DIP; the processed live frame uses GTF, MTF, DIP, GT, MT.
    for (float v : {r.GT, r.MT, r.GTF, r.MTF, r.DIP}) PutF32(data, v);
    PutStamp(data, r.time);
    return BuildReply(kReplyFromProbe, DeviceCommand::ReadHistory, data);
}

Bytes RawProbeRecordFrame(const ProbeRecord& r, std::uint32_t idx) {
    const RawReadings raw = RawReadingsFor(r);
    Bytes data;
    PutU32(data, idx);
    PutU16(data, static_cast<std::uint16_t>(raw.tmp10));
    // Negative counts go out as their 16-bit two's complement: -4000 becomes 0xF060.
    for (std::int16_t v : raw.raw) PutU16(data, static_cast<std::uint16_t>(v));
    PutStamp(data, r.time);
    // Layout after the stamp: one zero byte, the voltage in tenths, then four zero bytes.
    data.push_back(0);
    PutU16(data, static_cast<std::uint16_t>(raw.volt10));
    data.insert(data.end(), 4, 0);
    return BuildReply(kReplyFromProbe, DeviceCommand::ReadHistory, data);
}

Bytes SyncRecordFrame(const SyncRecord& r, std::uint16_t position, bool stored) {
    Bytes data;
    PutU16(data, position);
    PutU16(data, 0);
    PutU16(data, static_cast<std::uint16_t>(r.hole));
    PutU16(data, static_cast<std::uint16_t>(r.idx));
    PutStamp(data, r.time);
    // The last byte is 0xFF for a stored record and 0x00 otherwise; the second u16 is always zero.
    data.push_back(stored ? 0xFF : 0x00);
    return BuildReply(kReplyFromSync, DeviceCommand::ReadHistory, data);
}

Bytes ProcessedLiveFrame(const ProbeRecord& r, const ProbeCalibration& table) {
    const RawReadings raw = RawReadingsFor(r);
    LiveValues live;
    live.tmp = r.tmp;
    for (int i = 0; i < 6; ++i) live.raw[i] = raw.raw[i];
    // The frame sends the record's own angles beside the raw counts and whatever ComputeAttitude
    // leaves in the six components, followed by 16 zero bytes.
    ComputeAttitude(table, live);
    Bytes data;
    PutF32(data, r.inc + 90);
    PutF32(data, r.azi);
    PutF32(data, r.tmp * 10);
    for (float v : {r.GTF, r.MTF, r.DIP, r.GT, r.MT}) PutF32(data, v);
    for (float v : live.raw) PutF32(data, v);
    for (float v : {live.gx, live.gy, live.gz, live.mx, live.my, live.mz}) PutF32(data, v);
    data.insert(data.end(), 16, 0);
    return BuildReply(kReplyFromProbe, DeviceCommand::RealTimeSample, data);
}

Bytes RawLiveFrame(const ProbeRecord& r) {
    const RawReadings raw = RawReadingsFor(r);
    Bytes data;
    // Same fields as the raw history record without the index and time stamp, padded with eight
    // zero bytes.
    PutU16(data, static_cast<std::uint16_t>(raw.tmp10));
    for (std::int16_t v : raw.raw) PutU16(data, static_cast<std::uint16_t>(v));
    PutU16(data, static_cast<std::uint16_t>(raw.volt10));
    data.insert(data.end(), 8, 0);
    return BuildReply(kReplyFromProbe, DeviceCommand::RealTimeSample, data);
}

Bytes ClearReply(std::uint8_t device) { return BuildReply(device, DeviceCommand::ClearMemory, {}); }

ProbeRecord LiveReadingAt(int tick) {
    ProbeRecord r;
    // Periods of 8, 12, 24 and 18 ticks for inc, azi, GTF and MTF, so the whole reading repeats
    // every 72 ticks; no time is set.
    r.inc = 3.0f + 0.25f * static_cast<float>(tick % 8);
    r.azi = 200.0f + 0.5f * static_cast<float>(tick % 12);
    r.tmp = 25.5f;
    r.GTF = static_cast<float>((tick * 15) % 360);
    r.MTF = static_cast<float>((tick * 20) % 360);
    r.DIP = 44.5f;
    r.GT = 1.0f;
    r.MT = 0.5f;
    r.volt = 3.6f;
    return r;
}

}  // namespace sondara::sim
