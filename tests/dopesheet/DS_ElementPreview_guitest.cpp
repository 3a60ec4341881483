/*
 * Checks how the element information tab describes the current cell and what it draws for it. The
 * tests move the global cell iterator, then either ask the tab directly for level, drawing, span
 * and frame, or notify the iterator's observers and read the tab's labels. The tab answers only
 * while it is active, which showing and hiding it also controls. Pixels of the preview are
 * compared with a white background, and the framing rule behind it is checked separately through
 * the size of the camera.
 */
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "dopesheet/DS_ElementInfoTabDlg.h"
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace element_preview_test {

// A square of strokes of the colour, centred on (x, y).
std::unique_ptr<GR_VectorDrawingObj> MakeSquare(const UT_UniqueId& color, double x, double y, double half) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}};
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        // The modulo closes the outline: the last side runs from corner 3 back to corner 0.
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        // The colour is set on one side of each stroke and no fill is added. As all four sides run
        // in the same direction round the square, that side is the same one, inside or outside,
        // throughout.
        path.GetSideColorRef(0) = GR_Color::CreateFromId(color);
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// Compares every pixel and stops at the first that differs, so even one stray stroke pixel makes a
// preview count as drawn.
bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != QColor(255, 255, 255).rgb()) return false;
    return true;
}

class ElementPreviewTest : public DopeSheetCellEditTest {
protected:
    // Drawing "1" on frames 3 to 8, empty frames 9 to 11, drawing "2" on frame 12.
    AS_VectorGraphicLevelObj* AddRunLevel() {
        auto level = AS_VectorGraphicLevelObj::Create(u"Run", scene->NewLevelId());
        // The last two arguments are the first frame and the number of frames: 3 and 6 fill frames
        // 3 to 8, leaving 9 to 11 empty before drawing "2".
        level->SetCells(level->NewDrawingNamed(u"1")->GetId(), 3, 6);
        level->SetCells(level->NewDrawingNamed(u"2")->GetId(), 12, 1);
        AS_VectorGraphicLevelObj* added = level.get();
        (void)scene->AddLevel(std::move(level));
        // The tab reads the current cell from this global iterator, so it has to be pointed at the
        // scene once the level is part of the composition order.
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        return added;
    }
    [[nodiscard]] QImage Shown(const DS_ElementInfoTabDlg& tab) const {
        return tab.GetPreviewLabel()->pixmap().toImage();
    }
};

// A cell without a drawing still counts as described: the call succeeds with a null drawing and a
// span. Inside the run, frame 5 gives 8 - 5 + 1 = 4 frames; on empty frame 9, the cells 9, 10 and
// 11 give 3; the range 2 to 6 gives 5.
TEST_F(ElementPreviewTest, TheFrameSpanFollowsTheRunTheSelectionOrTheEmptyCellsAhead) {
    AS_VectorGraphicLevelObj* level = AddRunLevel();
    DS_ElementInfoTabDlg tab(&project, nullptr);
    tab.SetActive(true);
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    struct Case {
        int first;
        int last;
        int current;
        bool wholeColumns;
        int span;
        bool drawing;
    };
    const Case cases[] = {
        {5, 5, 5, false, 4, true},    // a single cell inside the run 3..8
        {2, 6, 2, false, 5, false},   // a range: its length whatever the exposures
        {8, 8, 8, true, 1, true},     // whole columns on the run's last frame
        {9, 9, 9, false, 3, false},   // an empty cell and two more before a drawing
        {20, 20, 20, false, 1, false} // past the exposures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        Select(c.first, 0, c.last, 0, c.current);
        cells.SetWholeColumnMode(c.wholeColumns);
        AS_DrawingLevelObj* found = nullptr;
        AS_DopeSheetDrawingObj* drawing = nullptr;
        // Values that no cell can produce, so the comparisons below prove that both outputs were
        // written.
        std::int32_t span = -7;
        std::int32_t frame = -7;
        ASSERT_TRUE(tab.GetCurrentDrawingCell(found, drawing, span, frame));
        EXPECT_EQ(found, level);
        EXPECT_EQ(frame, c.current);
        EXPECT_EQ(span, c.span);
        EXPECT_EQ(drawing != nullptr, c.drawing);
    }
    // The tab's label reads frames 6 to 9 for the cell at frame 5.
    Select(5, 0, 5, 0);
    // Selecting alone is not relied on to refresh the tab; this notification makes it read the
    // cell again. The label counts frames from one, so index 5 with a span of 4 reads as 6 to 9.
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(tab.findChild<QLabel*>(QStringLiteral("frameNb"))->text(),
              UT_QStringFromWString(UT_FormatWString(Label("IDS_ELEMENT_INFO_FRAME_LABEL_MULTI"), 6, 9)));
}

TEST_F(ElementPreviewTest, WithoutTheActiveFlagOrOneCurrentColumnTheCellIsNotDescribedAndNothingIsWritten) {
    (void)AddRunLevel();
    (void)AddNamedLevel(u"Other", 3);
    // A second level has joined the order since the last reset, and the column checks below need
    // the iterator to know it.
    AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
    DS_ElementInfoTabDlg tab(&project, nullptr);
    Select(5, 0, 5, 0);
    AS_DrawingLevelObj* found = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
    std::int32_t span = 77;
    std::int32_t frame = 77;
    EXPECT_FALSE(tab.GetCurrentDrawingCell(found, drawing, span, frame)) << "inactive";
    tab.SetActive(true);
    Select(5, 0, 5, 1);
    // Any non-null address will do here: it is never dereferenced and only shows that a refused
    // call resets the level pointer. The span and frame, in contrast, must keep the 77 they came
    // in with.
    found = reinterpret_cast<AS_DrawingLevelObj*>(&tab);
    EXPECT_FALSE(tab.GetCurrentDrawingCell(found, drawing, span, frame)) << "two columns";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(drawing, nullptr);
    EXPECT_EQ(span, 77);
    EXPECT_EQ(frame, 77);
    Select(5, 1, 5, 1);
    // Moves the current cell away while the selection stays on column 1. One selected column is
    // not enough; it must also be the column of the current cell.
    AS_CellIteratorObservable::GetGlobal().SetCurrentCell(5, 3, 0);
    EXPECT_FALSE(tab.GetCurrentDrawingCell(found, drawing, span, frame)) << "not the selected column";
}

// Uses no SetActive call: showing the widget must turn the flag on and hiding it must turn it off,
// and the cell query has to follow both.
TEST_F(ElementPreviewTest, TheTabIsActiveOnlyWhileShown) {
    (void)AddRunLevel();
    DS_ElementInfoTabDlg tab(&project, nullptr);
    EXPECT_FALSE(tab.IsActive());
    tab.show();
    EXPECT_TRUE(tab.IsActive());
    Select(5, 0, 5, 0);
    AS_DrawingLevelObj* found = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
    std::int32_t span = 0;
    std::int32_t frame = 0;
    EXPECT_TRUE(tab.GetCurrentDrawingCell(found, drawing, span, frame));
    tab.hide();
    EXPECT_FALSE(tab.IsActive());
    EXPECT_FALSE(tab.GetCurrentDrawingCell(found, drawing, span, frame));
}

TEST_F(ElementPreviewTest, ThePreviewIsTheDrawingAloneOnWhiteFramedOnTheCamera) {
    AS_VectorGraphicLevelObj* level = AddRunLevel();
    // This square reaches 600 units to each side of the origin and so covers the middle of the
    // camera's field. The one below spans x from 3700 to 4300, beyond the field's edge.
    level->GetDrawingAtFrame(3)->SetDrawing(MakeSquare(red, 0.0, 0.0, 600.0));
    level->GetDrawingAtFrame(12)->SetDrawing(MakeSquare(red, 4000.0, 0.0, 300.0));
    DS_ElementInfoTabDlg tab(&project, nullptr);
    tab.SetActive(true);

    Select(9, 0, 9, 0);  // an empty cell
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    QImage image = Shown(tab);
    ASSERT_EQ(image.size(), QSize(128, 128));
    EXPECT_TRUE(AllWhite(image));

    Select(4, 0, 4, 0);
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    image = Shown(tab);
    ASSERT_EQ(image.size(), QSize(128, 128));
    // The middle pixel lies well away from the strokes, so red there shows a filled area and not
    // just an outline; the white corner pixel shows that the fill stops at the square.
    EXPECT_EQ(image.pixelColor(64, 64).rgb(), QColor(255, 0, 0).rgb()) << "the square filled from its strokes' side";
    EXPECT_EQ(image.pixelColor(2, 2).rgb(), QColor(255, 255, 255).rgb());

    // Bounding-box framing would show the far square; the camera's field does not reach it.
    Select(12, 0, 12, 0);
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_TRUE(AllWhite(Shown(tab)));
}

// The expected values follow 5000 * height / width, limited to 5000. A 640 x 480 camera gives 5000
// * 480 / 640 = 3750, a square one gives exactly 5000, and 480 x 640 would give about 6667 but
// stays at 5000.
TEST_F(ElementPreviewTest, TheFieldIsTheCameraFramesHeightAndFiveThousandUnitsWithoutAShapedCamera) {
    AS_CameraLevelObj* camera = scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera()
                                                                     : scene->GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    struct Case {
        double width;
        double height;
        std::int32_t field;
    };
    for (const Case& c : {Case{640, 480, 3750}, Case{500, 500, 5000}, Case{480, 640, 5000}}) {
        camera->SetSize(c.width, c.height);
        EXPECT_EQ(MMX_FrameDrawing(nullptr, scene, true, true).field, c.field) << c.width << " x " << c.height;
    }
    EXPECT_EQ(MMX_FrameDrawing(nullptr, nullptr, true, true).field, 5000) << "no camera at all";
}

}  // namespace element_preview_test
