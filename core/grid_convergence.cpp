#include "grid_convergence.h"

#include <proj.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace sondara {
namespace {

// One projected system as PROJ holds it: the system with east-north axis order (for
// proj_factors), the inverse to geographic longitude-latitude, and its area of use.
struct ProjectedSystem {
    PJ* projected = nullptr;
    PJ* toGeographic = nullptr;
    double west = -180, south = -90, east = 180, north = 90;
    std::string name;
};

struct ProjDelete {
    void operator()(PJ* pj) const { proj_destroy(pj); }
};
using PjPtr = std::unique_ptr<PJ, ProjDelete>;

// PROJ objects are neither cheap to make nor safe to share between threads: they are
// made once per code and used under one lock.
class ProjCache {
public:
    ~ProjCache() {
        for (auto& [code, system] : systems_) {
            if (!system) continue;
            proj_destroy(system->projected);
            proj_destroy(system->toGeographic);
        }
        proj_context_destroy(context_);
    }

    template <class Use>
    auto With(int epsg, Use use) {
        std::lock_guard lock(mutex_);
        return use(Find(epsg));
    }

private:
    const ProjectedSystem* Find(int epsg) {
        auto [it, fresh] = systems_.try_emplace(epsg);
        if (fresh) it->second = Make(epsg);
        return it->second.get();
    }

    std::unique_ptr<ProjectedSystem> Make(int epsg) {
        if (context_ == nullptr) {
            context_ = proj_context_create();
            proj_log_level(context_, PJ_LOG_NONE);
        }
        const std::string code = "EPSG:" + std::to_string(epsg);
        PjPtr raw(proj_create(context_, code.c_str()));
        if (!raw || proj_get_type(raw.get()) != PJ_TYPE_PROJECTED_CRS) return nullptr;
        PjPtr geographic(proj_crs_get_geodetic_crs(context_, raw.get()));
        PjPtr inverse(proj_create_crs_to_crs_from_pj(context_, raw.get(), geographic.get(), nullptr, nullptr));
        PjPtr projected(proj_normalize_for_visualization(context_, raw.get()));
        if (!geographic || !inverse || !projected) return nullptr;
        PjPtr toGeographic(proj_normalize_for_visualization(context_, inverse.get()));
        if (!toGeographic) return nullptr;
        auto system = std::make_unique<ProjectedSystem>();
        const char* areaName = nullptr;
        proj_get_area_of_use(context_, raw.get(), &system->west, &system->south, &system->east, &system->north,
                             &areaName);
        if (const char* name = proj_get_name(raw.get())) system->name = name;
        system->projected = projected.release();
        system->toGeographic = toGeographic.release();
        return system;
    }

    std::mutex mutex_;
    PJ_CONTEXT* context_ = nullptr;
    std::map<int, std::unique_ptr<ProjectedSystem>> systems_;
};

ProjCache& Cache() {
    static ProjCache cache;
    return cache;
}

// The area of use is rounded to a hundredth of a degree in PROJ's database; a collar
// on a zone's edge still belongs to it.
constexpr double kAreaSlackDegrees = 0.01;

bool Inside(const ProjectedSystem& s, double longitude, double latitude) {
    return longitude >= s.west - kAreaSlackDegrees && longitude <= s.east + kAreaSlackDegrees &&
           latitude >= s.south - kAreaSlackDegrees && latitude <= s.north + kAreaSlackDegrees;
}

}  // namespace

GridConvergence ConvergenceAt(const CoordinateSystem& system, double east, double north) {
    GridConvergence out;
    if (system.IsLocalGrid()) return out;
    return Cache().With(system.epsg, [&](const ProjectedSystem* s) {
        if (s == nullptr) {
            out.status = GridConvergence::Status::UnknownSystem;
            return out;
        }
        const PJ_COORD lonLat = proj_trans(s->toGeographic, PJ_FWD, proj_coord(east, north, 0, 0));
        out.longitude = lonLat.lp.lam;
        out.latitude = lonLat.lp.phi;
        if (!std::isfinite(out.longitude) || !std::isfinite(out.latitude) || !Inside(*s, out.longitude, out.latitude)) {
            out.status = GridConvergence::Status::OutsideArea;
            return out;
        }
        const PJ_COORD radians = proj_coord(proj_torad(out.longitude), proj_torad(out.latitude), 0, 0);
        const PJ_FACTORS factors = proj_factors(s->projected, radians);
        if (proj_errno(s->projected) != 0) {
            proj_errno_reset(s->projected);
            out.status = GridConvergence::Status::OutsideArea;
            return out;
        }
        out.status = GridConvergence::Status::Ok;
        out.degrees = proj_todeg(factors.meridian_convergence);
        return out;
    });
}

std::optional<std::string> CoordinateSystemName(const CoordinateSystem& system) {
    if (system.IsLocalGrid()) return std::nullopt;
    return Cache().With(system.epsg, [](const ProjectedSystem* s) -> std::optional<std::string> {
        if (s == nullptr) return std::nullopt;
        return s->name;
    });
}

std::optional<CoordinateSystem> ParseCoordinateSystem(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text == "local" || text == "LOCAL") return CoordinateSystem{};
    if (text.size() > 5 && (text.substr(0, 5) == "EPSG:" || text.substr(0, 5) == "epsg:")) text.remove_prefix(5);
    int code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc{} || end != text.data() + text.size() || code <= 0) return std::nullopt;
    return CoordinateSystem{code};
}

std::string CoordinateSystemText(const CoordinateSystem& system) {
    return system.IsLocalGrid() ? std::string("local") : "EPSG:" + std::to_string(system.epsg);
}

std::optional<CoordinateSystem> Cgcs2000GaussKruger(int zoneWidthDegrees, int zone, bool zonePrefix) {
    // EPSG numbers the CGCS2000 Gauss-Krüger systems in four runs.
    if (zoneWidthDegrees == 3 && zone >= 25 && zone <= 45)
        return CoordinateSystem{(zonePrefix ? 4513 : 4534) + zone - 25};
    if (zoneWidthDegrees == 6 && zone >= 13 && zone <= 23)
        return CoordinateSystem{(zonePrefix ? 4491 : 4502) + zone - 13};
    return std::nullopt;
}

}  // namespace sondara
