// The plan's coverage: painted under the holes and written to the DXF's layers.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/drillsite/site_export.h"
#include "ui/drillsite/site_views.h"

namespace sondara::test {
namespace {

// Two computed holes 14 m apart running 50 m east, R = 5, in a control area clear
// of their round ends: a blind strip 4 m wide between them (120 m², centred on 25, 7).
SurveyStore StripSite() {
    SurveyStore store;
    for (int hole = 0; hole < 2; ++hole) {
        HoleSurvey h;
        h.name = hole == 0 ? std::u16string(u"K1") : std::u16string(u"K2");
        h.n0 = 14 * hole;
        for (int i = 1; i <= 5; ++i) {
            ProbeRecord r;
            r.flag = kSampled | kStation;
            r.depth = float(10 * i);
            r.x = 10 * i;
            r.y = h.n0;
            h.records.push_back(r);
        }
        store.m_holes.push_back(h);
    }
    store.m_settings.drainage = DrainageSetup{5, {{10, -5}, {40, -5}, {40, 19}, {10, 19}}};
    return store;
}

QRgb PixelAt(const QImage& image, const Fit& fit, double east, double north) {
    const QPoint p = fit.ToScreen(east, north).toPoint();
    return image.pixel(p);
}

TEST(SiteCoverage, ThePlanShowsCoveredGroundGreenTheBlindStripRedAndOutsideBlank) {
    const DrillSite site = SiteFromSurvey(StripSite());
    ASSERT_TRUE(site.coverage);
    ASSERT_EQ(site.coverage->blindZones.size(), 1u);
    const QSize size(900, 700);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    PaintSiteView(p, SiteViewKind::Plan, QRectF(image.rect()), site, SiteViewOptions{});
    p.end();
    const Fit fit = PlanFit(QRectF(image.rect()), site);
    const auto greenish = [](QRgb c) { return qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 30; };
    const auto reddish = [](QRgb c) { return qRed(c) > qGreen(c) + 30 && qRed(c) > qBlue(c) + 30; };
    const auto blank = [](QRgb c) { return std::abs(qRed(c) - qGreen(c)) < 10 && std::abs(qGreen(c) - qBlue(c)) < 10; };
    // Drained ground beside each hole, inside the control area.
    EXPECT_TRUE(greenish(PixelAt(image, fit, 17.3, 2.6)));
    EXPECT_TRUE(greenish(PixelAt(image, fit, 33.1, 11.4)));
    // The strip between them, away from its area label.
    for (double east : {12.2, 37.7}) {
        EXPECT_TRUE(reddish(PixelAt(image, fit, east, 6.1))) << east;
        EXPECT_TRUE(reddish(PixelAt(image, fit, east, 7.9))) << east;
    }
    // Outside the control area: drained or not, nothing is filled.
    EXPECT_TRUE(blank(PixelAt(image, fit, 45.3, 7.1)));
    EXPECT_TRUE(blank(PixelAt(image, fit, 5.2, 2.7)));
}

TEST(SiteCoverage, ThePlansDxfHasTheCoverageLayersTheSectionNone) {
    const DrillSite site = SiteFromSurvey(StripSite());
    const DxfDrawing plan = SiteDxf(site, SiteViewKind::Plan, 0);
    std::vector<std::string> layers;
    for (const DxfLayer& l : plan.layers) layers.push_back(l.name);
    for (const char* name : {"CONTROL-AREA", "COVERED", "BLIND", "BLIND-AREA"})
        EXPECT_NE(std::find(layers.begin(), layers.end(), name), layers.end()) << name;
    std::vector<const DxfPolyline*> blind;
    for (const DxfPolyline& line : plan.polylines)
        if (line.layer == "BLIND") blind.push_back(&line);
    ASSERT_EQ(blind.size(), 1u);
    for (const DxfPoint& q : blind[0]->points) {
        EXPECT_NEAR(q.y, q.y < 7 ? 5 : 9, 1e-6);
        EXPECT_GE(q.x, 10 - 1e-6);
        EXPECT_LE(q.x, 40 + 1e-6);
    }
    EXPECT_EQ(blind[0]->points.front().x, blind[0]->points.back().x);  // closed
    std::vector<const DxfText*> areas;
    for (const DxfText& t : plan.texts)
        if (t.layer == "BLIND-AREA") areas.push_back(&t);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->text, "空白带 120.0 m²");
    EXPECT_NEAR(areas[0]->at.x, 25, 1e-6);
    EXPECT_NEAR(areas[0]->at.y, 7, 1e-6);

    const DxfDrawing section = SiteDxf(site, SiteViewKind::Section, 90);
    for (const DxfLayer& l : section.layers) EXPECT_NE(l.name, "BLIND");
}

}  // namespace
}  // namespace sondara::test
