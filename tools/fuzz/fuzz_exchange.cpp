// The group-plot exchange file as gpv reads it, the drill site it builds, the grid
// of its plan and section and the DXF drawing it writes. Whatever the file holds,
// reading ends (no value can make a loop run on), a file that is taken holds only
// finite values within the survey bounds, and the DXF written is strictly pairs of
// a group code line and a value line, ending once with "0 EOF": no name can write
// group codes of its own.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/survey_bounds.h"
#include "io/dxf_drawing.h"
#include "io/group_plot_reader.h"
#include "ui/drillsite/drill_site.h"
#include "ui/drillsite/site_geometry.h"

namespace {

[[noreturn]] void Broken() { std::abort(); }

void CheckGrid(double lo, double hi) {
    const double step = NiceStep(hi - lo, 10);
    if (GridValues(lo, hi, step).size() > 10002) Broken();
}

// Pairs of lines: a whole number, then its value; the last pair is 0 EOF.
void CheckStrictDxf(const std::string& text) {
    std::istringstream in(text);
    std::string code, value;
    int eofs = 0;
    bool last = false;
    while (std::getline(in, code)) {
        if (!std::getline(in, value)) Broken();
        if (!code.empty() && code.back() == '\r') code.pop_back();
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const std::size_t first = code.find_first_not_of(' ');
        if (first == std::string::npos || code.find_first_not_of("0123456789-", first) != std::string::npos) Broken();
        last = std::stoi(code.substr(first)) == 0 && value == "EOF";
        eofs += last;
    }
    if (eofs != 1 || !last) Broken();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sondara::GroupPlotRead read = sondara::ParseGroupPlotText(text, "UTF-8");
    if (!read.ok()) return 0;
    for (const sondara::GroupPlotHole& h : read.holes) {
        for (const sondara::GroupPlotStation& s : h.stations) {
            for (double v : {double(s.x), double(s.y), double(s.z)})
                if (!sondara::IsPossibleCoordinate(v)) Broken();
            for (double v : {double(s.depth), double(s.dy), double(s.dz)})
                if (!sondara::IsPossibleLength(v)) Broken();
        }
    }
    const DrillSite site = SiteFromExchange(read.holes);
    const Extent plan = PlanExtent(site);
    if (!plan.empty) {
        CheckGrid(plan.minX, plan.maxX);
        CheckGrid(plan.minY, plan.maxY);
    }
    const SectionFrame frame = SectionFor(site, 37.5);
    const Extent section = SectionExtent(site, frame);
    if (!section.empty) CheckGrid(section.minX, section.maxX);

    // The plan as the viewer's DXF export draws it: a polyline and a name a hole.
    sondara::DxfDrawing drawing;
    drawing.layers.push_back({"HOLES", 7});
    for (const SiteHole& h : site.holes) {
        sondara::DxfPolyline line{"HOLES", {}};
        for (const SiteStation& s : h.stations) line.points.push_back({s.at.x, s.at.y});
        if (line.points.size() >= 2) drawing.polylines.push_back(std::move(line));
        if (!h.stations.empty())
            drawing.texts.push_back(
                {"HOLES", {h.stations.front().at.x, h.stations.front().at.y}, 1.0, h.name.toStdString()});
    }
    static const std::string path = "/tmp/fuzz_exchange_" + std::to_string(::getpid()) + ".dxf";
    if (!sondara::WriteDxf(drawing, path, sondara::DxfVersion::R2000).empty()) Broken();
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    CheckStrictDxf(bytes.str());
    return 0;
}
