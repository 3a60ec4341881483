/*
 * Checks the grid that maps cells to the stroke segments passing through them, which answers which
 * strokes may lie near a point, box, curve or path. Strokes are entered as runs of segments per
 * cell, and a stroke beyond the box makes the grid grow and enter everything again with larger
 * cells. Small cases pin down the cell walks, the runs, prebuilt probes and removal. A random
 * comparison with an exhaustive scan then checks that no query misses a stroke. Queries work by
 * cell and may report strokes that merely come near, so that comparison looks for misses and not
 * for extras.
 */
#include "DrawingTestSupport.h"

#include "drawing/GR_SegmentGrid.h"

#include "geometry/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace {

class SegmentGridTest : public ::testing::Test {
protected:
    SegmentGridTest() : layer(AddLayer(drawing)) { RegisterDrawingTestTypes(); }

    // The points become one stroke with several segments, which the tests of runs depend on.
    GR_VectorStroke* Polyline(std::initializer_list<GR_Point2d> points) {
        GR_ColoredBezierPath2d path;
        for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
        return layer.CreateStroke(path);
    }

    // The (column, row) pairs of the entries, in order.
    static std::vector<std::pair<int, int>> Cells(const GR_SegmentGrid& grid, const GR_SegmentGrid::EntryVector& entries) {
        // A cell index is row * columns + column. With 128 columns, index 8256 gives column 64 and
        // row 64.
        std::vector<std::pair<int, int>> cells;
        for (const auto& e : entries) cells.emplace_back(e.cell % grid.GetColumns(), e.cell / grid.GetColumns());
        return cells;
    }

    // Must stay declared before layer, because the constructor initialises that reference from
    // this drawing.
    GR_VectorDrawingObj drawing;
    GR_Layer& layer;
};

// Whether the segment a-b meets the box (closed), by clipping it to the box.
bool SegmentMeetsBox(GR_Point2d a, GR_Point2d b, const GR_BoundingBox& box) {
    double t0 = 0.0;
    double t1 = 1.0;
    const GR_Point2d d = b - a;
    const double p[4] = {-d.x, d.x, -d.y, d.y};
    const double q[4] = {a.x - box.GetXMin(), box.GetXMax() - a.x, a.y - box.GetYMin(), box.GetYMax() - a.y};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, and dividing would fail. It is either outside
        // for its whole length or not limited by this side. A segment of zero length takes this
        // branch four times and becomes a test of a point in the box.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        // Equality passes, so touching an edge or a corner counts as meeting.
        if (t0 > t1) return false;
    }
    return true;
}

// Positive when c lies to the left of the line from a to b with y upwards, negative to the right
// and zero on the line.
double Cross(GR_Point2d a, GR_Point2d b, GR_Point2d c) { return (b - a).CrossProduct(c - a); }

// Meeting includes touching at an end and overlapping along one line, so the scan asks the grid
// for those cases too.
bool SegmentsMeet(GR_Point2d a, GR_Point2d b, GR_Point2d c, GR_Point2d d) {
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Tests just the box around p and q, which is enough because it is used only where the cross
    // product is zero, so r is already on their line.
    const auto on = [](GR_Point2d p, GR_Point2d q, GR_Point2d r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && on(c, d, a)) || (d2 == 0 && on(c, d, b)) || (d3 == 0 && on(a, b, c)) || (d4 == 0 && on(a, b, d));
}

double PointSegmentDistance(GR_Point2d p, GR_Point2d a, GR_Point2d b) {
    const GR_Point2d d = b - a;
    const double len = d.GetLengthSquared();
    // Clamping keeps the nearest point on the segment rather than on its extended line. A segment
    // of zero length would divide by zero, so it is measured from its one point.
    const double t = len > 0 ? std::clamp((p - a).DotProduct(d) / len, 0.0, 1.0) : 0.0;
    return p.GetDistance(a + d * t);
}

// When two segments don't meet, their shortest distance is reached at an end of one of them, so
// four distances from an end to a segment are enough.
double SegmentDistance(GR_Point2d a, GR_Point2d b, GR_Point2d c, GR_Point2d d) {
    if (SegmentsMeet(a, b, c, d)) return 0.0;
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d), PointSegmentDistance(c, a, b),
                     PointSegmentDistance(d, a, b)});
}

TEST_F(SegmentGridTest, AGridOverStrokesNearTheCentreIsTheInitialSquare) {
    // 128 cells of 64 make a square with a side of 8192, placed about the centre of the given box,
    // (1000, 1850). Each side is therefore 4096 from the centre, and the given box, 4300 high,
    // fits inside.
    const GR_SegmentGrid grid(GR_BoundingBox(900, -300, 1100, 4000), 128, 64.0);
    EXPECT_EQ(grid.GetBox().GetXMin(), 1000 - 4096.0);
    EXPECT_EQ(grid.GetBox().GetXMax(), 1000 + 4096.0);
    EXPECT_EQ(grid.GetBox().GetYMin(), 1850 - 4096.0);
    EXPECT_EQ(grid.GetCellWidth(), 64.0);
    EXPECT_EQ(grid.GetCellHeight(), 64.0);
    EXPECT_EQ(grid.GetRows(), 128);
    // Four times the perimeter of a cell: 4 * 256 = 1024.
    EXPECT_EQ(grid.GetLargeSegmentThreshold(), 4 * (2 * 64.0 + 2 * 64.0));
}

TEST_F(SegmentGridTest, AStrokeBeyondTheBoxGrowsItAndEveryStrokeIsEnteredAgain) {
    GR_SegmentGrid grid(GR_BoundingBox(-10, -10, 10, 10), 128, 64.0);
    GR_VectorStroke* near = Polyline({{0, 0}, {100, 100}});
    grid.InsertStroke(near);
    const double side = grid.GetBox().GetWidth();
    // The initial box reaches from -4096 to 4096, so x = 20000 is outside and forces it to grow.
    GR_VectorStroke* far = Polyline({{20000, 0}, {20100, 50}});
    grid.InsertStroke(far);
    EXPECT_GE(grid.GetBox().GetWidth(), 3 * side);
    EXPECT_GT(grid.GetBox().GetXMax(), 20100);
    EXPECT_EQ(grid.GetColumns(), 128);
    // The number of columns stays the same and the cells widen instead. Every cell index then
    // means another place, which is why the strokes already in the grid have to be entered again.
    EXPECT_EQ(grid.GetCellWidth(), grid.GetBox().GetWidth() / 128);
    GR_SegmentGrid::StrokeSet found;
    // Finding the first stroke again shows that its entries were rebuilt for the new cells.
    grid.QueryPoint({50, 50}, found);
    EXPECT_TRUE(found.contains(near));
    found.clear();
    grid.QueryBox(GR_BoundingBox(20050, 0, 20060, 60), found);
    EXPECT_TRUE(found.contains(far));
}

TEST_F(SegmentGridTest, CellWalksAndEdges) {
    const GR_SegmentGrid grid(GR_BoundingBox(0, 0, 0, 0), 128, 64.0);  // cell (64, 64) starts at (0, 0)
    // Through the corners (0, 0) and (64, 64) with equal steps: diagonal, no side cells.
    GR_SegmentGrid::EntryVector entries;
    grid.AddLineCells(entries, {-32, -32}, {96, 96}, 0);
    EXPECT_EQ(Cells(grid, entries), (std::vector<std::pair<int, int>>{{63, 63}, {64, 64}, {65, 65}}));
    entries.clear();
    grid.AddLineCells(entries, {96, -32}, {-32, 96}, 0);  // opposite steps: a side cell at each corner
    // The line x + y = 64 passes through the corners (64, 0) and (0, 64). At each of them the walk
    // steps to the next row first and then to the next column, so the cells of the path stay
    // joined by their sides.
    EXPECT_EQ(Cells(grid, entries), (std::vector<std::pair<int, int>>{{65, 63}, {65, 64}, {64, 64}, {64, 65}, {63, 65}}));

    std::int32_t c = 0;
    std::int32_t r = 0;
    const double xMax = grid.GetBox().GetXMax();
    const double yMax = grid.GetBox().GetYMax();
    // The lower edges belong to the grid and the upper ones do not. At xMax the column would come
    // out as 128, one past the last.
    EXPECT_TRUE(grid.GetCell({xMax - 1e-9, 0}, c, r));
    EXPECT_EQ(c, 127);
    EXPECT_FALSE(grid.GetCell({xMax, 0}, c, r));
    EXPECT_FALSE(grid.GetCell({0, yMax}, c, r));
    EXPECT_TRUE(grid.GetCell(grid.GetBox().GetMin(), c, r));
    EXPECT_EQ(c, 0);

    // A long curve is subdivided: it claims far fewer cells than its box holds.
    GR_Bezier2d arc(3, 1, 1);
    arc.SetControlPoint(0, {-3000, 0});
    arc.SetControlPoint(1, {-3000, 3000});
    arc.SetControlPoint(2, {3000, 3000});
    arc.SetControlPoint(3, {3000, 0});
    entries.clear();
    grid.AddCurveCells(entries, arc, 0);
    // The arc spans 6000 by 2250, about 94 columns by 36 rows, or 3384 cells. Fewer than 846
    // entries means it was split finely enough to follow the curve, and it can't need fewer than
    // the 94 columns it passes through.
    EXPECT_LT(entries.size(), 94U * 36U / 4U);
    EXPECT_GT(entries.size(), 94U);

    // The walk gives up after its step limit.
    entries.clear();
    // Walking this line cell by cell would take about 3e10 steps of 64, so the walk must stop by
    // count and not by reaching the end.
    grid.AddLineCells(entries, {-1e12, 0.5}, {1e12, 0.5}, 0);
    EXPECT_LE(entries.size(), static_cast<std::size_t>(GR_SegmentGrid::kMaxLineSteps));
    entries.clear();
    grid.AddLineCells(entries, {std::nan(""), 0}, {1, 1}, 0);
    EXPECT_TRUE(entries.empty());
}

TEST_F(SegmentGridTest, ACurveOfHugeCoordinatesIsEnteredOnlyInTheCellsItCrosses) {
    const GR_SegmentGrid grid(GR_BoundingBox(0, 0, 0, 0), 128, 64.0);  // cell (64, 64) starts at (0, 0)
    const auto cubic = [](GR_Point2d a, GR_Point2d b, GR_Point2d c, GR_Point2d d) {
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, a);
        curve.SetControlPoint(1, b);
        curve.SetControlPoint(2, c);
        curve.SetControlPoint(3, d);
        return curve;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The square of 1e300 overflows a double, so the largest case also covers lengths and
    // distances that become infinite on the way.
    for (const double far : {1e9, 1e12, 1e300}) {
        SCOPED_TRACE(far);
        // Straight along y = 32 through the whole grid: every cell of row 64, and nothing else.
        const GR_Bezier2d across = cubic({-far, 32}, {-far / 3, 32}, {far / 3, 32}, {far, 32});
        // y = 32 is the middle of row 64, which spans 0 to 64. A margin of 1 reaches from 31 to 33
        // and must not bring in a neighbouring row.
        for (const bool withMargin : {false, true}) {
            GR_SegmentGrid::EntryVector entries;
            if (withMargin)
                grid.AddCurveCellsWithMargin(entries, across, 1.0, 0);
            else
                grid.AddCurveCells(entries, across, 0);
            // Collected in a set because two pieces of the split curve may enter the same cell.
            std::set<std::pair<int, int>> cells;
            for (const auto& cell : Cells(grid, entries)) cells.insert(cell);
            std::set<std::pair<int, int>> row;
            for (int c = 0; c < grid.GetColumns(); ++c) row.emplace(c, 64);
            EXPECT_EQ(cells, row) << withMargin;
        }
        // Wholly beyond the grid, and a bend whose ends are far apart: no cell, or a few.
        GR_SegmentGrid::EntryVector entries;
        grid.AddCurveCells(entries, cubic({far, far}, {2 * far, far}, {2 * far, 2 * far}, {far, 2 * far}), 0);
        EXPECT_TRUE(entries.empty());
        grid.AddCurveCells(entries, cubic({-far, -far}, {0, 0}, {0, 0}, {far, -far}), 0);
        // The curve itself never comes above -far / 4, but two of its control points are at the
        // origin inside the grid. A test on control points can't rule it out at once, so a few
        // cells are tolerated.
        EXPECT_LT(entries.size(), 64U);
    }
    // Not finite: entered by its box, cut to the grid (the row it runs along), or not at all.
    GR_SegmentGrid::EntryVector entries;
    grid.AddCurveCells(entries, cubic({-inf, 0}, {0, 0}, {1, 1}, {inf, 0}), 0);
    // The y values of the control points, 0 and 1, all fall in row 64, so the box cut to the grid
    // is that one row across 128 columns.
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(grid.GetColumns()));
    entries.clear();
    grid.AddCurveCells(entries, cubic({std::nan(""), 0}, {0, 0}, {1, 1}, {2, 0}), 0);
    EXPECT_TRUE(entries.empty());
}

TEST_F(SegmentGridTest, EntriesAreRunsAndQueriesReportOncePerEntryOrOncePerStroke) {
    GR_SegmentGrid grid(GR_BoundingBox(0, 0, 0, 0), 128, 64.0);
    GR_VectorStroke* zigzag = Polyline({{1, 1}, {10, 1}, {10, 10}, {1, 10}, {100, 10}});
    grid.InsertStroke(zigzag);
    // Entering a stroke a second time must change nothing, as the count and the entries below
    // show.
    grid.InsertStroke(zigzag);
    EXPECT_EQ(grid.GetStrokeCount(), 1U);
    const std::span<const GR_SegmentGrid::Entry> entries = grid.GetEntries(zigzag);
    ASSERT_EQ(entries.size(), 2U);  // segments 0-3 share cell (64, 64); segment 3 also enters (65, 64)
    EXPECT_EQ(entries[0].first, 0);
    // The end is exclusive, so this run covers segments 0 to 3.
    EXPECT_EQ(entries[0].end, 4);
    EXPECT_EQ(entries[1].first, 3);

    GR_SegmentGrid::StrokeSet set;
    std::vector<GR_VectorStroke*> list;
    const GR_BoundingBox wide(0, 0, 120, 20);
    grid.QueryBox(wide, set);
    grid.QueryBox(wide, list);
    EXPECT_EQ(set.size(), 1U);
    // The box covers both cells the stroke is entered in. The list gets the stroke once per entry,
    // while the set merges the two.
    EXPECT_EQ(list.size(), 2U);

    GR_VectorStroke* other = Polyline({{500, 500}, {600, 600}});
    grid.RemoveStroke(other);  // not entered: nothing happens
    EXPECT_EQ(grid.GetStrokeCount(), 1U);
    grid.RemoveStroke(zigzag);
    list.clear();
    grid.QueryBox(wide, list);
    EXPECT_TRUE(list.empty());
    grid.InsertStroke(zigzag);
    grid.InsertStroke(other);
    list.clear();
    grid.QueryBox(wide, list);
    // The two entries of the zigzag. Entries left over from before its removal would raise the
    // count, and the other stroke lies well outside the box.
    EXPECT_EQ(list.size(), 2U);
}

TEST_F(SegmentGridTest, AProbeBuiltOnceQueriesAndEntersAsThePathItselfWould) {
    GR_SegmentGrid grid(GR_BoundingBox(0, 0, 0, 0), 128, 64.0);
    GR_VectorStroke* square = Polyline({{20, 20}, {24, 20}, {24, 24}, {20, 24}});
    GR_VectorStroke* beside = Polyline({{60, 20}, {70, 20}});  // crosses into the next cell
    GR_VectorStroke* apart = Polyline({{900, 900}, {910, 900}});
    // Never put into the grid, though it lies in a cell that the probe covers.
    GR_VectorStroke* unentered = Polyline({{21, 21}, {22, 22}});
    for (GR_VectorStroke* stroke : {square, beside, apart}) grid.InsertStroke(stroke);

    // The probe reaches x = 66, so it enters the second column as well and meets the stroke beside
    // in both cells.
    GR_VectorStroke* probeStroke = Polyline({{10, 10}, {66, 22}});
    GR_SegmentGrid::EntryVector probe;
    grid.BuildPathEntries(probe, probeStroke->GetPath());
    std::vector<GR_VectorStroke*> all;
    std::vector<GR_VectorStroke*> byPath;
    grid.QueryEntries(probe, all);
    grid.QueryPath(probeStroke->GetPath(), byPath);
    EXPECT_EQ(all, byPath);
    // Among given strokes: those the cells find, once each; a stroke not entered is not found.
    std::vector<GR_VectorStroke*> among;
    const std::vector<GR_VectorStroke*> asked{apart, beside, square, unentered};
    grid.QueryEntriesAmong(probe, asked, among);
    // The results follow the order of the strokes asked for, not that of the cells, and the stroke
    // found in two cells appears once.
    EXPECT_EQ(among, (std::vector<GR_VectorStroke*>{beside, square}));

    // Entered with the probe, the stroke has the entries its path gives; after the grid grew,
    // the old probe is not used.
    grid.InsertStroke(probeStroke, probe, grid.GetLayoutSerial());
    // The serial passed in matches the grid's layout, so the cells in the prebuilt probe are still
    // right and must be the ones the stroke ends up with.
    const std::span<const GR_SegmentGrid::Entry> entered = grid.GetEntries(probeStroke);
    ASSERT_EQ(entered.size(), probe.size());
    for (std::size_t i = 0; i < probe.size(); ++i) EXPECT_EQ(entered[i].cell, probe[i].cell);
    GR_VectorStroke* late = Polyline({{30, 30}, {40, 40}});
    GR_SegmentGrid::EntryVector lateProbe;
    grid.BuildPathEntries(lateProbe, late->GetPath());
    const std::uint32_t layout = grid.GetLayoutSerial();
    // This stroke lies beyond the box, so the grid grows and its layout serial changes. The cells
    // in lateProbe now refer to the old layout.
    grid.InsertStroke(Polyline({{50000, 0}, {50010, 0}}));
    ASSERT_NE(grid.GetLayoutSerial(), layout);
    // The outdated serial has to make the grid work out the cells again. Taking over the probe
    // would file the stroke under wrong cells, where queries would not find it.
    grid.InsertStroke(late, lateProbe, layout);
    GR_SegmentGrid::EntryVector fresh;
    grid.BuildPathEntries(fresh, late->GetPath());
    const std::span<const GR_SegmentGrid::Entry> lateEntries = grid.GetEntries(late);
    ASSERT_EQ(lateEntries.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(lateEntries[i].cell, fresh[i].cell);
}

TEST_F(SegmentGridTest, StrokesEnteredAndRemovedInAnyNumberKeepTheirOwnEntries) {
    GR_SegmentGrid grid(GR_BoundingBox(0, 0, 0, 0), 128, 64.0);
    std::vector<GR_VectorStroke*> strokes;
    for (int i = 0; i < 300; ++i) {
        const double x = (i % 20) * 70.0;
        const double y = (i / 20) * 70.0;
        // The strokes are 50, 70 or 90 wide but start 70 apart, so neighbours share cells and
        // removing one has to pick its entries out from among others.
        strokes.push_back(Polyline({{x, y}, {x + 50 + i % 3 * 20, y + 10}}));
    }
    grid.Reserve(10);  // less than will come: the table grows as strokes are entered
    for (GR_VectorStroke* stroke : strokes) grid.InsertStroke(stroke);
    for (std::size_t i = 0; i < strokes.size(); i += 3) grid.RemoveStroke(strokes[i]);
    // Every third of the 300 strokes, from 0 to 297, was removed, which is 100 in all.
    EXPECT_EQ(grid.GetStrokeCount(), 200U);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_EQ(grid.Contains(strokes[i]), i % 3 != 0) << i;
        if (i % 3 == 0) continue;
        GR_SegmentGrid::EntryVector expected;
        // Built anew from the path, which gives the entries the stroke should have whatever was
        // entered or removed around it.
        grid.BuildPathEntries(expected, strokes[i]->GetPath());
        const std::span<const GR_SegmentGrid::Entry> entries = grid.GetEntries(strokes[i]);
        ASSERT_EQ(entries.size(), expected.size()) << i;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(entries[k].cell, expected[k].cell);
            EXPECT_EQ(entries[k].stroke, strokes[i]);
        }
    }
    // Entered again, the removed strokes are found where they lie, and only there.
    for (std::size_t i = 0; i < strokes.size(); i += 3) grid.InsertStroke(strokes[i]);
    EXPECT_EQ(grid.GetStrokeCount(), 300U);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        GR_SegmentGrid::StrokeSet found;
        grid.QueryPath(strokes[i]->GetPath(), found);
        EXPECT_TRUE(found.contains(strokes[i])) << i;
    }
}

TEST_F(SegmentGridTest, OverlapsAreMergedRunsOfTheStrokesOfTheGivenLayers) {
    GR_SegmentGrid grid(GR_BoundingBox(0, 0, 0, 0), 128, 64.0);
    GR_VectorStroke* crossed = Polyline({{10, -100}, {10, 100}});
    grid.InsertStroke(crossed);
    GR_Layer& hidden = AddLayer(drawing);
    GR_ColoredBezierPath2d elsewhere = LinePath({20, -100}, {20, 100});
    // It crosses the probe too, at x = 20, but belongs to another layer, so only the filter on
    // layers can keep it out.
    GR_VectorStroke* ignored = hidden.CreateStroke(elsewhere);
    grid.InsertStroke(ignored);
    GR_BezierPath2d probe;
    (void)probe.AddPoint({-50, 0}, true);
    (void)probe.AddPoint({50, 0}, true);
    GR_SegmentGrid::EntryVector entries;
    grid.BuildPathEntries(entries, probe);
    std::vector<GR_SegmentGrid::ProbeRun> runs;
    GR_SegmentGrid::OverlapSet results;
    grid.QueryOverlaps(entries, runs, results, {&layer});
    // The probe is a single segment passing through columns 63 and 64 of one row, and its entries
    // in both cells join into one run.
    ASSERT_EQ(runs.size(), 1U);
    ASSERT_FALSE(results.empty());
    for (const auto& o : results) EXPECT_EQ(o.stroke, crossed);
    EXPECT_EQ(results.size(), 1U);  // the stroke's runs in the probe's cells merged
}

TEST_F(SegmentGridTest, QueriesNeverMissAStrokeThatABruteForceScanFinds) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(1234);
    // The range goes beyond the initial box of -4096 to 4096, so the grid grows while strokes are
    // being entered.
    std::uniform_real_distribution<double> coordinate(-6000, 6000);
    std::uniform_real_distribution<double> step(-300, 300);
    GR_SegmentGrid grid(GR_BoundingBox(-100, -100, 100, 100), 128, 64.0);
    std::vector<GR_VectorStroke*> strokes;
    for (int i = 0; i < 2000; ++i) {
        GR_Point2d p(coordinate(random), coordinate(random));
        GR_ColoredBezierPath2d path;
        (void)path.AddPoint(p, true);
        const int points = 2 + i % 5;
        for (int k = 1; k < points; ++k) {
            // Every seventh stroke takes steps of up to 6000 in x, so long segments crossing many
            // cells are covered as well as short ones.
            p += GR_Point2d(step(random) * (i % 7 == 0 ? 20 : 1), step(random));
            (void)path.AddPoint(p, true);
        }
        // A path that yields no stroke is skipped, so the list and the grid hold the same strokes.
        if (GR_VectorStroke* stroke = layer.CreateStroke(path)) {
            strokes.push_back(stroke);
            grid.InsertStroke(stroke);
        }
    }
    const auto segmentsOf = [](const GR_VectorStroke* s) {
        std::vector<std::pair<GR_Point2d, GR_Point2d>> segments;
        const GR_BezierPath2d& path = s->GetPath();
        for (int k = 0; k < path.GetSegmentCount(); ++k) segments.emplace_back(path.GetSegmentStartPoint(k), path.GetSegmentEndPoint(k));
        return segments;
    };
    // Counts the cases where the scan found a real hit. Without it the test could pass because
    // nothing ever met.
    int checked = 0;
    for (int probe = 0; probe < 80; ++probe) {
        const GR_Point2d a(coordinate(random), coordinate(random));
        const GR_Point2d b = a + GR_Point2d(step(random) * 4, step(random) * 4);
        const GR_BoundingBox box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        GR_BezierPath2d path;
        (void)path.AddPoint(a, true);
        (void)path.AddPoint(b, true);
        (void)path.AddPoint(b + GR_Point2d(step(random), step(random)), true);
        const double margin = 40.0;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, a);
        curve.SetControlPoint(1, a + GR_Point2d(step(random) * 4, step(random) * 4));
        curve.SetControlPoint(2, b + GR_Point2d(step(random) * 4, step(random) * 4));
        curve.SetControlPoint(3, b);
        std::vector<GR_Point2d> curvePoints;  // dyadic samples: their chords stay inside the split pieces
        for (int k = 0; k <= 64; ++k) curvePoints.push_back(curve.Evaluate(k / 64.0));
        GR_SegmentGrid::StrokeSet inBox, onSegment, onCurve, onPath, nearPath, overlapping;
        grid.QueryBox(box, inBox);
        grid.QuerySegment(a, b, onSegment);
        grid.QueryCurve(curve, onCurve);
        grid.QueryPath(path, onPath);
        grid.QueryNearPath(path, margin, nearPath);
        GR_SegmentGrid::EntryVector probeEntries;
        grid.BuildPathEntries(probeEntries, path);
        std::vector<GR_SegmentGrid::ProbeRun> runs;
        GR_SegmentGrid::OverlapSet overlaps;
        grid.QueryOverlaps(probeEntries, runs, overlaps, {&layer});
        for (const auto& o : overlaps) overlapping.insert(o.stroke);
        for (GR_VectorStroke* s : strokes) {
            for (const auto& [p0, p1] : segmentsOf(s)) {
                // Checks one direction only: what truly meets must be found. A stroke reported
                // without meeting is allowed, since a query answers by shared cells.
                const auto expect = [&checked](bool truth, const GR_SegmentGrid::StrokeSet& found, GR_VectorStroke* stroke) {
                    if (!truth) return;
                    ++checked;
                    EXPECT_TRUE(found.contains(stroke));
                };
                expect(SegmentMeetsBox(p0, p1, box), inBox, s);
                expect(SegmentsMeet(p0, p1, a, b), onSegment, s);
                for (std::size_t k = 0; k + 1 < curvePoints.size(); ++k)
                    expect(SegmentsMeet(p0, p1, curvePoints[k], curvePoints[k + 1]), onCurve, s);
                // The probe path has three points and so two segments. The same exact test serves
                // both the path query and the overlaps, which must agree on what they can't leave
                // out.
                for (int k = 0; k < 2; ++k) {
                    const GR_Point2d q0 = path.GetSegmentStartPoint(k);
                    const GR_Point2d q1 = path.GetSegmentEndPoint(k);
                    expect(SegmentsMeet(p0, p1, q0, q1), onPath, s);
                    expect(SegmentsMeet(p0, p1, q0, q1), overlapping, s);
                    // Uses the true distance between the segments, so a stroke exactly at the
                    // margin must be found too.
                    expect(SegmentDistance(p0, p1, q0, q1) <= margin, nearPath, s);
                }
            }
        }
        // A point on a stroke finds it.
        GR_VectorStroke* target = strokes[static_cast<std::size_t>(probe * 7) % strokes.size()];
        const GR_Point2d on = target->GetPath().GetPointAt(0.37);
        GR_SegmentGrid::StrokeSet atPoint;
        grid.QueryPoint(on, atPoint);
        EXPECT_TRUE(atPoint.contains(target));
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
