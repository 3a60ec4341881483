// One row of each kind in a shown window: headers on the left, tracks on the right. The peg is
// keyed at frames 0 and 12, the sound shows its wave form. The picture shows the key marks,
// the exposure bars and the wave-form lines; a double click on a name opens the rename field.
// The last picture is kept in test-artifacts/timeline.
#include "tests/platform/ResourceTestRoot.h"
#include "tests/timeline/TimelineControlSupport.h"
#include "tests/timeline/TimelineLayerSupport.h"
#include "tests/timeline/TimelineTestResources.h"

#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_PegKeys.h"
#include "timeline/TL_TimelineMapper.h"

#include "functions/CSpline.h"
#include "gui/GUT_RenameLineEdit.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::int32_t kHeaderWidth = 200;
constexpr std::int32_t kRowsCell = 10;
constexpr std::int32_t kColumns = 40;
constexpr std::int32_t kRowHeight = 19;
constexpr TL_Colour kTrackColour = TL_MakeColour(90, 140, 230);

// The rows' two areas side by side: every header at the left, its track at the right.
class RowsControl : public TL_GenericVisualControl {
public:
    explicit RowsControl(FakeLayerList& list) : m_list(list) {}

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t /*clipX*/,
               std::int32_t /*clipY*/, std::int32_t /*clipWidth*/, std::int32_t /*clipHeight*/) override {
        for (std::int32_t i = 0; i < m_list.GetRowCount(); ++i) {
            TL_Layer* row = m_list.GetRow(i);
            row->SetPosition(0, i * kRowHeight);
            row->SetSize(kHeaderWidth, kRowHeight);
            row->Paint(context, originX, originY, 0, 0, kHeaderWidth, kRowHeight);
            row->PaintTrack(context, this, originX + kHeaderWidth, originY + i * kRowHeight, kRowsCell, row->IsSelected(),
                            TL_CellsSelection(), true, 0, kColumns, m_mapper);
        }
    }
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        const std::int32_t index = y / kRowHeight;
        if (x < kHeaderWidth && index < m_list.GetRowCount())
            m_list.GetRow(index)->OnDoubleClick(x, y - index * kRowHeight, modifiers);
    }

private:
    FakeLayerList& m_list;
    TL_TimelineMapper m_mapper;
};

class DoubleClickHostWindow : public ControlHostWindow {
public:
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        for (TL_VisualControl* control : controls) control->OnDoubleClick(x - control->GetX(), y - control->GetY(), modifiers);
    }
};

struct RowsHost {
    QWidget host;
    TL_SplitterWindowQT splitter{nullptr};
    DoubleClickHostWindow window;

    RowsHost() {
        window.SetImplementation(splitter.AddPane());
        splitter.SetParentWidget(&host);
    }
    void Create(int width, int height) {
        splitter.Create();
        window.Widget()->setFixedWidth(width);
        host.resize(width, height);
        splitter.GetWidget()->resize(width, height);
    }
};

}  // namespace

TEST(TL_LayerRowsEndToEnd, EveryKindPaintsItsRowAndANameOpensTheRenameField) {
    ResourceTestRoot root;
    CopyTimelineResources(root, {"icons/TimelineLib/simple_keyframe.png"});

    FakeLayerList list;
    list.waveForms = true;
    TL_ElementLayer drawing(nullptr, nullptr, TL_RowState{.name = u"Walk", .length = 20, .colour = kTrackColour},
                            false);
    drawing.GetTrack().AddRun(0, 8);
    drawing.GetTrack().AddRun(8, 12);
    TL_PegLayer peg(nullptr,
                    TL_RowState{.name = u"Body", .depth = 0, .hasChildren = true, .length = 20, .colour = kTrackColour},
                    20, &list);
    TL_EffectLayer effect(
        nullptr, TL_RowState{.name = u"Blur", .depth = 0, .hasChildren = true, .length = 16, .colour = kTrackColour},
        &list, 8, true, true);
    TL_EffectPrmLayer parameter(nullptr, TL_RowState{.name = u"Radius", .length = 16, .colour = kTrackColour}, false,
                                &list);
    FixedWaveSoundLayer sound(nullptr, TL_RowState{.name = u"Voice", .depth = 0, .length = 30, .colour = kTrackColour},
                              nullptr, &list);
    sound.waveForm.assign(300, MMX_WaveFormEntry{100, 100});
    TL_MediaLayer media(nullptr, TL_RowState{.name = u"Clip", .depth = 0, .length = 10, .colour = kTrackColour});
    media.GetTrack().AddRun(0, 10);
    TL_CameraLayer camera(
        nullptr, TL_RowState{.name = u"Camera", .depth = 0, .length = 20, .colour = kTrackColour, .italic = true},
        &list);
    for (TL_Layer* row : std::initializer_list<TL_Layer*>{&peg, &drawing, &effect, &parameter, &sound, &media, &camera})
        list.rows.push_back(row);

    // The peg's key marks, as the row rebuild sets them from its rotation keys.
    CSpline rotation;
    rotation.AddKey(false, false, 0, 0.0, false);
    rotation.AddKey(false, false, 12, 90.0, false);
    TL_KeyWalker walker;
    walker.Init(rotation, 0);
    for (std::int32_t frame = 0; frame < 20; ++frame)
        peg.GetTrack().SetSymbol(frame, GetPegSymbol(walker.Step(), 0, 0, 0));

    RowsHost host;
    host.Create(kHeaderWidth + kColumns * kRowsCell, kRowHeight * 8);
    RowsControl rows(list);
    rows.SetSize(kHeaderWidth + kColumns * kRowsCell, kRowHeight * 7);
    host.window.Attach(rows);
    for (TL_Layer* row : list.rows) row->SetWindow(&host.window);
    host.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.host));
    QWidget* widget = host.window.Widget();
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto cell = [&](std::int32_t rowIndex, std::int32_t frame) {
        return shown.copy(kHeaderWidth + frame * kRowsCell + 1, rowIndex * kRowHeight + 3, kRowsCell - 2, kRowHeight - 6);
    };

    // The peg's key marks sit at 0 and 12 only.
    EXPECT_NE(cell(0, 12), cell(0, 11));
    EXPECT_NE(cell(0, 0), cell(0, 1));
    EXPECT_EQ(cell(0, 11), cell(0, 10));
    // The drawing's exposure runs in "exposure_color_alt" of an unselected row.
    EXPECT_EQ(shown.pixel(kHeaderWidth + 4 * kRowsCell + 5, 1 * kRowHeight + 9), qRgb(128, 128, 0));
    EXPECT_EQ(shown.pixel(kHeaderWidth + 15 * kRowsCell + 5, 1 * kRowHeight + 9), qRgb(128, 128, 0));
    EXPECT_NE(shown.pixel(kHeaderWidth + 25 * kRowsCell + 5, 1 * kRowHeight + 9), qRgb(128, 128, 0));  // past the end
    // The media row's bar in its own colour.
    EXPECT_EQ(shown.pixel(kHeaderWidth + 5 * kRowsCell + 5, 5 * kRowHeight + 9), qRgb(90, 140, 230));
    // Wave-form lines of 10 pixels from the sound row's baseline, the bar above them.
    const std::int32_t soundTop = 4 * kRowHeight;
    EXPECT_EQ(shown.pixel(kHeaderWidth + 3, soundTop + 10), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(kHeaderWidth + 27 * kRowsCell + 3, soundTop + 10), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(kHeaderWidth + 3, soundTop + 3), qRgb(90, 140, 230));
    EXPECT_NE(shown.pixel(kHeaderWidth + 32 * kRowsCell + 3, soundTop + 10), qRgb(0, 0, 0));  // after the sound

    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(host.host.grab().save(folder.filePath(QStringLiteral("layer_rows.png"))));

    // A double click on the drawing's name opens the rename field over it.
    GUT_RenameLineEdit* field = drawing.GetRenameField();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isVisible());
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(120, kRowHeight + 9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }, 2000));
    EXPECT_TRUE(field->IsEditing());
    EXPECT_EQ(field->text(), QStringLiteral("Walk"));
    EXPECT_EQ(field->geometry().top(), kRowHeight);
    EXPECT_EQ(field->parentWidget(), widget);
    field->hide();
}
