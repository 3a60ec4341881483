// The tracks area painted whole, pixel for pixel: drawing rows with runs and marks, a peg row
// with keys, sound rows with their wave forms, selected cells or wholly selected rows and the
// current frame, at a narrow and a wide cell width. The pictures are
// kept (PV_UPDATE_GOLDEN=1 writes them anew), and the line painting the context does as
// rectangles paints the same pixels as the painter's own lines.
#include "tests/timeline/TimelineControlSupport.h"
#include "tests/timeline/TimelineLayerSupport.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_TracksControl.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/timeline/TimelineTestResources.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kPictureFrames = 60;
constexpr std::int32_t kPictureRows = 7;

// The rows, their list and selection, and the tracks control in a real window.
struct TracksPicture {
    ResourceTestRoot root;
    ControlHost host;
    SelectingLayerList list;
    std::vector<std::unique_ptr<TL_Layer>> rows;
    TL_TracksControl tracks;

    TracksPicture(std::int32_t cellWidth, bool wholeRows) : tracks(cellWidth) {
        CopyTimelineResources(root, {"icons/TimelineLib/simple_keyframe.png"});
        TL_BitmapQT::ResetCache();
        host.Create(kPictureFrames * cellWidth + 40, kPictureRows * TL_TracksControl::kRowHeight);

        // A peg with keys, some of them beyond the row's first frames.
        auto peg = std::make_unique<TL_PegLayer>(
            nullptr,
            TL_RowState{
                .name = u"Peg", .depth = 0, .hasChildren = true, .length = 40, .colour = TL_MakeColour(90, 140, 60)},
            40, &list);
        for (const std::int32_t key : {0, 7, 8, 23, 39}) peg->GetTrack().SetSymbol(key, GetPegSymbol(2, 0, 0, 0));
        peg->GetTrack().SetSymbol(12, GetPegSymbol(0, 2, 1, 0));
        rows.push_back(std::move(peg));
        // Drawing rows: runs of 1, 2, 3 and 5 frames, a gap, a keyframe, a row starting late.
        for (std::int32_t i = 0; i < 3; ++i) {
            const std::int32_t start = i == 2 ? 9 : 0;
            const std::int32_t length = i == 1 ? kPictureFrames + 10 : 45;
            auto row = std::make_unique<TL_ElementLayer>(nullptr, nullptr,
                                                         TL_RowState{.name = u"Drawing",
                                                                     .start = start,
                                                                     .length = length,
                                                                     .colour = TL_MakeColour(40 + 60 * i, 120, 200)},
                                                         false);
            std::int32_t frame = 0;
            for (std::int32_t run = 1; frame + run <= length - 6; run = run % 5 + 1) {
                row->GetTrack().AddRun(start + frame, run);
                row->GetTrack().SetSymbol(frame, GetDrawingSymbol(TL_DrawingSymbol::kNewDrawing));
                for (std::int32_t k = 1; k < run; ++k)
                    row->GetTrack().SetSymbol(frame + k, GetDrawingSymbol(TL_DrawingSymbol::kSameDrawing));
                frame += run + (run == 3 ? 2 : 0);
            }
            row->GetTrack().SetSymbol(frame + 1, GetKeyFrameSymbol());
            rows.push_back(std::move(row));
        }
        // Sound rows: a loud wave with silent stretches, one selected with cells, one whole.
        for (std::int32_t i = 0; i < 3; ++i) {
            auto sound =
                std::make_unique<FixedWaveSoundLayer>(nullptr,
                                                      TL_RowState{.name = u"Sound",
                                                                  .depth = 0,
                                                                  .start = 2 * i,
                                                                  .length = 50 - 5 * i,
                                                                  .colour = TL_MakeColour(200, 90 + 40 * i, 40)},
                                                      nullptr, &list);
            for (std::int32_t k = 0; k < 700; ++k) {
                const bool silent = (k / 90) % 3 == 2;
                const auto value = static_cast<std::int8_t>(silent ? 0 : 127.0 * std::sin(0.07 * k + i));
                sound->waveForm.push_back({value, static_cast<std::int8_t>(-value / 3)});
            }
            rows.push_back(std::move(sound));
        }
        for (const auto& row : rows) list.rows.push_back(row.get());
        list.waveForms = true;
        if (wholeRows) {
            for (const std::int32_t row : {0, 1, 2, 5}) list.selection.AddRow(row);
        } else {
            list.selection.AddRow(2, TL_CellsSelection(5, 9));
            list.selection.AddRow(5, TL_CellsSelection(5, 9));
        }
        host.window.Attach(tracks);
        tracks.SetLayerList(&list);
        tracks.SetSize(kPictureFrames * cellWidth + 40, kPictureRows * TL_TracksControl::kRowHeight);
        tracks.SetCurrentFrame(17, false);
    }
    ~TracksPicture() { TL_BitmapQT::ResetCache(); }
    TracksPicture(const TracksPicture&) = delete;
    TracksPicture& operator=(const TracksPicture&) = delete;

    // Scrolled by (scrollX, scrollY) pixels: the tracks' origin moves up and left, the clip
    // down and right.
    [[nodiscard]] QImage Paint(bool linesAsRectangles, bool keepRowPictures = true, std::int32_t scrollX = 0,
                               std::int32_t scrollY = 0) {
        QImage image(tracks.GetWidth(), tracks.GetHeight(), QImage::Format_RGB32);
        image.fill(qRgb(77, 66, 55));
        QPainter painter(&image);
        TL_PaintContext context(&painter, host.window.Widget());
        context.SetLinesAsRectangles(linesAsRectangles);
        context.SetKeepsRowPictures(keepRowPictures);
        tracks.Paint(context, -scrollX, -scrollY, scrollX, scrollY, tracks.GetWidth(), tracks.GetHeight());
        return image;
    }
};

// Where two pictures first differ, or "" when they are equal.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) +
                       " against " + std::to_string(b.pixel(x, y));
    return {};
}

}  // namespace

TEST(TL_TracksPicture, TheTracksPaintTheirKeptPictureAndTheLinesPaintWhatThePainterDraws) {
    struct Case {
        std::int32_t cellWidth;
        bool wholeRows;
    };
    for (const Case c : {Case{5, false}, Case{16, false}, Case{5, true}, Case{16, true}}) {
        const std::string name = std::to_string(c.cellWidth) + (c.wholeRows ? "px_rows" : "px_cells");
        SCOPED_TRACE(name);
        TracksPicture picture(c.cellWidth, c.wholeRows);
        const QImage painted = picture.Paint(true);
        EXPECT_EQ(FirstDifference(painted, picture.Paint(false)), "");

        const std::string path =
            std::string(PV_TEST_DATA_DIR) + "/golden/tracks_" + name + ".png";
        if (std::getenv("PV_UPDATE_GOLDEN") != nullptr) {
            ASSERT_TRUE(painted.save(QString::fromStdString(path)));
            continue;
        }
        const QImage golden(QString::fromStdString(path));
        ASSERT_FALSE(golden.isNull()) << "missing " << path;
        EXPECT_EQ(FirstDifference(painted, golden.convertToFormat(QImage::Format_RGB32)), "");
    }
}

TEST(TL_TracksPicture, RowsKeepingTheirPicturesPaintWhatTheyPaintAfterEditsSelectionChangesAndScrolls) {
    for (const std::int32_t cellWidth : {5, 16}) {
        SCOPED_TRACE(cellWidth);
        TracksPicture picture(cellWidth, false);
        std::int32_t scrollX = 0;
        std::int32_t scrollY = 0;
        const auto samePictures = [&](const char* step) {
            SCOPED_TRACE(step);
            // The rows meet the pictures kept at the step before; then, with lines painted as
            // lines and as rectangles in turn, they keep this step's calls, paint them into
            // their pictures and paint from those, the last pictures kept for the next step.
            const QImage changed = picture.Paint(true, true, scrollX, scrollY);
            const QImage direct = picture.Paint(true, false, scrollX, scrollY);
            EXPECT_EQ(FirstDifference(changed, direct), "");
            const QImage directLines = picture.Paint(false, false, scrollX, scrollY);
            for (std::int32_t k = 0; k < 3; ++k)
                EXPECT_EQ(FirstDifference(picture.Paint(false, true, scrollX, scrollY), directLines), "");
            for (std::int32_t k = 0; k < 3; ++k)
                EXPECT_EQ(FirstDifference(picture.Paint(true, true, scrollX, scrollY), direct), "");
        };
        samePictures("first paint");

        TL_Track& drawing = picture.rows[1]->GetTrack();
        drawing.SetSymbol(4, GetKeyFrameSymbol());
        drawing.SetSymbol(5, nullptr);
        drawing.AddRun(50, 3);
        picture.rows[2]->GetTrack().SetColour(TL_MakeColour(10, 10, 10));
        auto& sound = dynamic_cast<FixedWaveSoundLayer&>(*picture.rows[4]);
        for (std::size_t k = 100; k < 200; ++k) sound.waveForm[k] = {0, 0};
        picture.rows[0]->GetTrack().SetSymbol(3, GetPegSymbol(2, 0, 0, 0));
        samePictures("after edits");

        picture.list.selection = TL_Selection();
        picture.list.selection.AddRow(1, TL_CellsSelection(2, 4));
        picture.list.selection.AddRow(4);
        samePictures("after a selection change");

        picture.tracks.SetCurrentFrame(30, false);
        picture.list.waveForms = false;
        samePictures("after the current frame moved and the wave forms were hidden");

        scrollX = 3 * cellWidth + 2;
        scrollY = TL_TracksControl::kRowHeight + 5;
        samePictures("scrolled");
        scrollX = 0;
        samePictures("scrolled back across");
    }
}
