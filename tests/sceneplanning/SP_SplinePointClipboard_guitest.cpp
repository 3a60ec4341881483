// A motion-path point on the system clipboard: the bytes another program reads, copy and
// paste through the manager's edit slots, and paste special with a point dialog.
#include "tests/sceneplanning/MotionToolTestSupport.h"

#include "render/views/CPasteSpecialDialogs.h"
#include "render/views/SP_SplinePointClip.h"

#include "persistence/DB_MemFile.h"
#include "persistence/PL_Clipboard.h"
#include "platform/GUT_CmdUI.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace sp_spline_clipboard_test {

using motion_tool_test::MotionToolTest;

// A point dialog with a scripted answer.
class ScriptedPointDialog : public CPasteSpecialDlgIntr {
public:
    // Keeps the caller's flags pointer for DoModal to write through, so the flags must live until
    // the dialog has been run.
    void Init(Flags* flags, const AS_PegLevelBase* peg, bool keyFrame) override {
        m_flags = flags;
        initPeg = peg;
        initKeyFrame = keyFrame;
    }
    int DoModal() override {
        // The choices are handed over for result 1 alone; with any other result the caller's flags
        // stay as they were.
        if (result == 1 && m_flags != nullptr) *m_flags = chosen;
        return result;
    }
    [[nodiscard]] int GetResult() const override { return result; }
    void Show() override {}
    void Hide() override {}
    [[nodiscard]] bool IsVisible() const override { return false; }

    int result = 1;
    Flags chosen{};
    const AS_PegLevelBase* initPeg = nullptr;
    bool initKeyFrame = false;

private:
    Flags* m_flags = nullptr;
};

class PointClipboardTest : public MotionToolTest {
protected:
    // The clipboard is shared by the whole process and outlives a test. Without clearing it, a
    // point copied by one test would still be there for the next, which may expect to find nothing
    // to paste.
    PointClipboardTest() { QGuiApplication::clipboard()->clear(); }
};

// Runs a shell command while this process keeps answering the display's clipboard requests.
QByteArray runServingClipboard(const QString& command) {
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    QElapsedTimer clock;
    clock.start();
    // On X11 the program that owns the clipboard has to answer each request itself, so simply
    // waiting for the command would leave both sides stuck. The loop alternates up to 20 ms of
    // event handling with up to 20 ms of waiting, and gives up after 10 seconds with whatever
    // output has arrived.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        (void)process.waitForFinished(20);
    }
    return process.readAllStandardOutput();
}

TEST_F(PointClipboardTest, AnotherProgramReadsTheMarkAndTwelveLittleEndianFloats) {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) GTEST_SKIP() << "xclip is not installed";
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    Peg().SetOffsetX(5.0);
    SelectPoint(1);
    manager.copy();
    // The same point is still selected, so this clip holds the values that the copied bytes should
    // carry.
    const std::optional<SP_SplinePointClip> clip = SP_ScenePlanningToolManager::MakeSelectedPointClip();
    ASSERT_TRUE(clip);
    const QByteArray read = runServingClipboard(QStringLiteral(
        "xclip -o -selection clipboard -t 'Marblequiller Spline Point' | python3 -c \"import struct,sys; "
        "d=sys.stdin.buffer.read(); print(len(d), d[0], ' '.join(repr(v) for v in struct.unpack('<12f', d[1:49])))\""));
    const QList<QByteArray> fields = read.trimmed().split(' ');
    // The script prints the length, the mark byte and twelve floats, which makes 14 fields.
    // Stopping here on any other number keeps the indexing below within the list.
    ASSERT_EQ(fields.size(), 14) << read.toStdString();
    // One mark byte plus twelve floats of 4 bytes: 1 + 12 * 4 = 49.
    EXPECT_EQ(fields[0].toInt(), 49);
    EXPECT_EQ(fields[1].toInt(), 1);
    const float expected[] = {clip->x,      clip->y,      clip->z,        clip->tension,  clip->continuity, clip->bias,
                              clip->pivotX, clip->pivotY, clip->pivotZ, clip->rotation, clip->scaleEW,  clip->scaleNS};
    // The floats start at field 2, after the length and the mark, so fields[2] is x and fields[13]
    // is scaleNS.
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(fields[i + 2].toFloat(), expected[i]) << i;
}

TEST_F(PointClipboardTest, CopyAndPasteMoveAPointOntoAnother) {
    GUT_CmdUI ui;
    manager.updatePaste(&ui);  // nothing copied yet, no cell clipboard content
    EXPECT_FALSE(ui.enabled);
    SelectPoint(0);
    manager.copy();
    const C3DPoint first = Path().GetPoint(0)->GetPosition();
    SelectPoint(1);
    manager.updatePaste(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, Text("IDS_SPT_PASTE_POINT", "SPT_Strings"));
    manager.paste();
    const C3DPoint pasted = Path().GetPoint(1)->GetPosition();
    // The position has travelled through the clip's floats, hence a wider tolerance than for
    // coordinates that a paste leaves alone.
    EXPECT_NEAR(pasted.x, first.x, 1e-3);
    EXPECT_NEAR(pasted.y, first.y, 1e-3);
    EXPECT_NEAR(pasted.z, first.z, 1e-3);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_SPT_PASTE_POINT", "SPT_Strings"));
    // With the peg selected and not a point, the point cannot be pasted.
    Cell().SelectLevel(*Level(pegId));
    // The clipboard still holds the point; it is the changed selection that disables the command
    // and switches its text.
    manager.updatePaste(&ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.text, Text("IDS_SPT_PASTE_NOTHING", "SPT_Strings"));
}

TEST_F(PointClipboardTest, PasteSpecialTakesOnlyTheDialogsChoicesAndCancelChangesNothing) {
    SelectPoint(0);
    manager.copy();
    const C3DPoint first = Path().GetPoint(0)->GetPosition();
    SelectPoint(1);
    const C3DPoint before = Path().GetPoint(1)->GetPosition();
    ScriptedPointDialog dialog;
    dialog.result = 0;
    // A choice is set even for the cancelled run, so a paste that ignored the dialog's result
    // would show up as an extra undo step.
    dialog.chosen[1] = true;
    const std::size_t steps = History().GetUndoCount();
    manager.OnEditPasteSpecial(&dialog);
    EXPECT_EQ(History().GetUndoCount(), steps);
    dialog.result = 1;
    manager.OnEditPasteSpecial(&dialog);
    EXPECT_EQ(dialog.initPeg, &Peg());
    EXPECT_TRUE(dialog.initKeyFrame);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_SPT_PASTE_SPECIAL_COMMAND", "SPT_Strings"));
    const C3DPoint after = Path().GetPoint(1)->GetPosition();
    // With chosen[1] alone set, y comes from the copied point 0, while x and z keep the values
    // point 1 had before the paste.
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, first.y, 1e-3);
    EXPECT_NEAR(after.z, before.z, 1e-6);
    // A clipboard without a point: the point paste does nothing.
    QGuiApplication::clipboard()->clear();
    manager.PastePathPoint(nullptr);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
}

TEST_F(PointClipboardTest, CutOfAnInnerPointCopiesAndDeletesIt) {
    const std::int32_t count = PointCount();
    SelectPoint(0);
    manager.cut();  // the first point: neither copied nor deleted
    EXPECT_EQ(PointCount(), count);
    // This holds only because the fixture emptied the clipboard first; a point left from an
    // earlier copy would make it fail.
    EXPECT_FALSE(PL_Clipboard::HasFormat(PL_Clipboard::GetSplinePointFormat()));
    SelectPoint(1);
    manager.cut();
    EXPECT_EQ(PointCount(), count - 1);
    EXPECT_TRUE(PL_Clipboard::HasFormat(PL_Clipboard::GetSplinePointFormat()));
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_SPT_CUT_POINT", "SPT_Strings"));
}

}  // namespace sp_spline_clipboard_test
