// The ruler and the tracks in a shown window: the user drags the current-frame marker along the
// ruler, then grabs a peg's bar end and drags it; the orange feedback shows mid-drag and the
// release hands the layer list the frame. The pictures are kept in test-artifacts/timeline.
#include "tests/timeline/TimelineControlSupport.h"
#include "tests/timeline/TimelineLayerSupport.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_Listener.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_TimelineMapper.h"
#include "timeline/TL_TracksControl.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kEndCell = 16;
constexpr std::int32_t kEndFrames = 40;
constexpr std::int32_t kTracksTop = 23;

class EndToEndCodes : public TL_Listener {
public:
    std::vector<int> codes;
    void OnNotify(TL_Notifier& /*sender*/, int code) override { codes.push_back(code); }
};

// Records the frame each bar-end drop hands over.
class DropRecordingList : public SelectingLayerList {
public:
    std::vector<std::int32_t> endDrops;
    void DropBarEnd(std::int32_t frame, const PL_KeyModifiers& modifiers) override {
        endDrops.push_back(frame);
        SelectingLayerList::DropBarEnd(frame, modifiers);
    }
};

void SaveEndToEndPicture(QWidget& widget, const char* name) {
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().save(folder.filePath(QString::fromLatin1(name))));
}

}  // namespace

TEST(TL_RulerAndTracksEndToEnd, TheMarkerFollowsTheDragAndABarEndShowsItsFeedback) {
    ControlHost host;
    host.Create(kEndCell * kEndFrames, kTracksTop + 2 * TL_TracksControl::kRowHeight + 20);
    ControlHostWindow& window = host.window;

    TL_TimelineMapper mapper;
    TL_TimelineRuler ruler;
    ruler.SetFrameCount(kEndFrames);
    ruler.SetMapper(&mapper);
    window.Attach(ruler);
    ruler.SetCellWidth(kEndCell);
    EndToEndCodes heard;
    ruler.AddListener(&heard);

    DropRecordingList list;
    auto peg = std::make_unique<TL_PegLayer>(
        nullptr,
        TL_RowState{.name = u"Peg", .depth = 0, .hasChildren = true, .length = 10, .colour = TL_MakeColour(0, 0, 200)},
        10, nullptr);
    auto drawing = std::make_unique<TL_ElementLayer>(
        nullptr, nullptr, TL_RowState{.name = u"Drawing", .length = 10, .colour = TL_MakeColour(0, 160, 0)}, false);
    list.rows = {peg.get(), drawing.get()};
    TL_TracksControl tracks(kEndCell);
    tracks.SetMapper(&mapper);
    tracks.SetPosition(0, kTracksTop);
    window.Attach(tracks);
    tracks.SetLayerList(&list);
    tracks.SetSize(kEndCell * kEndFrames, 2 * TL_TracksControl::kRowHeight);

    host.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.host));
    TL_QTWindowWidget* widget = window.Widget();
    const auto picture = [&] {
        QApplication::processEvents();
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    // The marker: pressed on its cell, dragged three columns right, released.
    SendTimelineMouse(widget, QEvent::MouseButtonPress, QPoint(8, 10), Qt::LeftButton, Qt::LeftButton);
    for (int x = 24; x <= 56; x += kEndCell)
        SendTimelineMouse(widget, QEvent::MouseMove, QPoint(x, 10), Qt::NoButton, Qt::LeftButton);
    SendTimelineMouse(widget, QEvent::MouseButtonRelease, QPoint(56, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(heard.codes, (std::vector<int>{9898, 2, 2, 2, 2, 9899}));
    EXPECT_EQ(ruler.GetCurrentFrame(), 3);
    const QImage afterMarker = picture();
    EXPECT_EQ(afterMarker.pixel(3 * kEndCell + 5, 10), qRgb(255, 0, 0));  // the marker's colour
    EXPECT_NE(afterMarker.pixel(5, 10), qRgb(255, 0, 0));

    // The peg's bar ends at x = 160: a press 2 pixels left of it grabs the end.
    const int pegY = kTracksTop + 9;
    SendTimelineMouse(widget, QEvent::MouseButtonPress, QPoint(158, pegY), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tracks.IsResizing());
    SendTimelineMouse(widget, QEvent::MouseMove, QPoint(190, pegY), Qt::NoButton, Qt::LeftButton);
    SendTimelineMouse(widget, QEvent::MouseMove, QPoint(13 * kEndCell + 3, pegY), Qt::NoButton, Qt::LeftButton);
    const QImage midDrag = picture();
    SaveEndToEndPicture(*widget, "ruler_tracks_mid_drag.png");
    // Frames 10 .. 13 lie past the bar: orange from the row's top + 2 down to its bottom.
    const QRgb orange = qRgb(221, 148, 0);
    for (const int frame : {10, 12, 13}) {
        EXPECT_EQ(midDrag.pixel(frame * kEndCell + 4, kTracksTop + 3), orange) << frame;
        EXPECT_EQ(midDrag.pixel(frame * kEndCell + 4, kTracksTop + 17), orange) << frame;
    }
    EXPECT_NE(midDrag.pixel(14 * kEndCell + 4, kTracksTop + 10), orange);
    EXPECT_NE(midDrag.pixel(12 * kEndCell + 4, kTracksTop + 1), orange);

    // Released far beyond the tracks: the list gets the last column's frame.
    SendTimelineMouse(widget, QEvent::MouseButtonRelease, QPoint(5000, pegY), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list.endDrops, std::vector<std::int32_t>{kEndFrames - 1});
    EXPECT_FALSE(tracks.IsResizing());
    const QImage afterDrop = picture();
    EXPECT_NE(afterDrop.pixel(12 * kEndCell + 4, kTracksTop + 10), orange);
    SaveEndToEndPicture(host.host, "ruler_tracks_after_drop.png");
}
