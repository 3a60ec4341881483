// The text tool in the hosted drawing view: a click opens a box, typed keys reach the text,
// the caret blinks on the overlay window, Escape ends the editing and undo and redo hold.
#include "tests/render/views/ViewTestSupport.h"
#include "tests/support/HostedDrawingView.h"
#include "tests/tools/drawing/HostedToolSupport.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_TextTool.h"

#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "render/views/CDrawingView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasBackEnds.h"

#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/GR_TextLayer.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QRubberBand>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Puts the shared font properties and pen styles into a known state before each test. Afterwards
// it undoes the settings that would outlive it: the flash time, the overlay maker and the chosen
// canvas framework.
class TextToolHostedTest : public ManagerTest {
protected:
    // The flash time belongs to the whole application, so it is read here, before a test can
    // change it.
    TextToolHostedTest() : m_services(&services), m_flashTime(QApplication::cursorFlashTime()) {
        DT_InstallOverlayWindowMaker();
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontPropObservable::Properties();
        GR_PenStyleManager::Instance().Initialize();
    }
    ~TextToolHostedTest() override {
        QApplication::setCursorFlashTime(m_flashTime);
        CCanvasView_SetOverlayMaker(nullptr);
        VS_Framework::ResetChoice();
    }

    // A missing node, a missing layer and an empty text all give an empty string, so an empty
    // result does not prove that the object exists.
    [[nodiscard]] UT_String FirstText() const {
        const GR_TextNode* node = DrawingAt(0)->GetFirstTextNode();
        return node != nullptr && node->GetTextLayer() != nullptr ? node->GetTextLayer()->GetText() : UT_String();
    }

    // Declared before m_services on purpose: members are destroyed in reverse order, so the scope
    // ends while the object it points to still exists.
    FakeCommandServices services;

private:
    ServicesScope m_services;
    int m_flashTime;
};

// Whether every pixel where the two pictures differ lies in the rectangle.
bool DifferOnlyInside(const QImage& a, const QImage& b, const QRect& inside) {
    // Pictures of different sizes cannot be compared pixel by pixel and count as different. Two
    // equal pictures give true, so a caller that expects a change must check for it separately.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !inside.contains(x, y)) return false;
    return true;
}

TEST_F(TextToolHostedTest, TypedTextReachesTheObjectTheCaretBlinksAndUndoAndRedoHold) {
    // The canvas framework is chosen before the hosted view is built, since the view's canvas
    // depends on it.
    VS_FrameworkGL::Register();
    VS_Framework::ResetChoice();
    ASSERT_TRUE(VS_Framework::SelectDirectDraw(false, false));
    KeyboardManager& m = Make();
    m.SetActive(true);
    services.toolManager = &m;
    CDrawingView drawingView(project.get());
    HostedDrawingView hosted(&m, &drawingView, {320, 240}, 400);
    ASSERT_TRUE(hosted.WaitExposed());
    if (!hosted.HasCanvas()) GTEST_SKIP() << "no canvas on this display";
    CScrollDrawView& host = hosted.Host();
    host.GetBackEnd()->Repaint();
    QApplication::processEvents();
    m.SetCanvasView(&drawingView);
    m.SetCurrentTool(DT_DrawingToolManager::kTextTool);
    auto* tool = dynamic_cast<DT_TextTool*>(m.GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    // Set before the click because editing starts the caret timer: 400 ms for a full flash gives
    // the interval of 200 checked below.
    QApplication::setCursorFlashTime(400);
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    ASSERT_NE(pen, nullptr);
    // The pen style is shared, so its colour is kept here and put back at the end of the test.
    const UT_UniqueId savedColor = pen->GetLineColorId();
    pen->SetLineColorId(DarkestOpaqueColor(*project, drawingView));
    History().Clear();
    QWidget* canvas = host.GetCanvasWidget();
    canvas->setFocus();

    const QPoint at = canvas->rect().center() - QPoint(60, 0);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_EQ(tool->GetState(), DT_TextTool::State::kEditing);
    ASSERT_EQ(tool->GetCaretTimer()->interval(), 200);
    QTest::keyClicks(canvas, QStringLiteral("Hello"));
    QApplication::processEvents();
    EXPECT_EQ(FirstText(), u"Hello");
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    // Qt events start out accepted. Without this call the check below would pass even if the
    // canvas did nothing with the event.
    shortcut.ignore();
    QApplication::sendEvent(canvas, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted()) << "while text is edited the canvas keeps shortcut keys";

    auto* overlay = dynamic_cast<DT_OverlayWindow*>(drawingView.GetKeptOverlayWindow());
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetCaret(), nullptr);
    // Lets the typed text and the overlay settle on the screen before the first picture is taken.
    for (int paint = 0; paint < 2; ++paint) {
        host.GetBackEnd()->Repaint();
        QTest::qWait(30);
    }
    // The blink may be in either phase at this moment, so the test waits for a change from this
    // value and not for a fixed one.
    const bool shownFirst = overlay->GetCaret()->isVisible();
    const QImage first = canvas->grab().toImage();
    // The limit of 1000 ms covers five timer periods of 200 ms.
    QTRY_VERIFY_WITH_TIMEOUT(overlay->GetCaret()->isVisible() != shownFirst, 1000);
    const QImage second = canvas->grab().toImage();
    EXPECT_NE(first, second) << "the caret blinked";
    // One pixel is added on each side, so a caret edge that spills over its geometry still counts
    // as the caret.
    const QRect caret = overlay->GetCaret()->geometry().adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(DifferOnlyInside(first, second, caret)) << "only the caret changed";
    if (const char* folder = std::getenv("PV_SCREENSHOT_DIR")) {
        (void)first.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("text-caret-1.png")));
        (void)second.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("text-caret-2.png")));
    }

    QTest::keyClick(canvas, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(tool->GetState(), DT_TextTool::State::kIdle);
    EXPECT_FALSE(tool->GetCaretTimer()->isActive());
    EXPECT_EQ(FirstText(), u"Hello");
    // The click and the five letters are separate steps, so one undo empties the text but leaves
    // the object for the redo.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(FirstText(), u"") << "the typing was one step";
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(FirstText(), u"Hello");

    pen->SetLineColorId(savedColor);
    // The drawing view is a local, while the manager belongs to the fixture and lives longer. Host
    // and manager therefore let go of the view before it is destroyed.
    host.SetView(nullptr);
    m.SetCanvasView(nullptr);
    m.SetActive(false);
}

}  // namespace
