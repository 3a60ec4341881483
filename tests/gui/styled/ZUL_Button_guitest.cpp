/*
 * Sends hand-made mouse events to three kinds of button and checks which picture they show or what
 * they paint. The events go straight to the widget through sendEvent, so no window has to be shown
 * and the real pointer plays no part. Icon pictures are small squares of one colour, so a single
 * pixel read back from the icon tells which picture the button has chosen. The fixture serves the
 * plain button; the tool button and the SVG button are set up inside their own tests.
 */
#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Button.h"
#include "gui/styled/ZUL_SVGButton.h"
#include "gui/styled/ZUL_ToolButton.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kSide = 4;

QPixmap solid(QColor color) {
    QPixmap picture(kSide, kSide);
    picture.fill(color);
    return picture;
}

// The colour the button's icon shows; invalid for a null icon.
QColor shown(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    if (icon.isNull()) return {};
    // One pixel is enough because the pictures are uniform. The mode matters for icons that hold a
    // separate pixmap per mode, as the tool button's icon does.
    return icon.pixmap(QSize(kSide, kSide), mode).toImage().pixelColor(0, 0);
}

void enter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

struct ButtonFixture {
    ButtonFixture() {
        // The normal picture and the current icon are both red at the start, so a test that must
        // tell an untouched icon from a restored one sets another colour first.
        button.SetNormalPicture(solid(Qt::red));
        button.setIcon(QIcon(solid(Qt::red)));
    }
    ZUL_Button button{nullptr, QStringLiteral("b")};
};

}  // namespace

TEST(ZUL_Button, WithoutAnOverPictureTheIconStaysOnEnterAndLeave) {
    ButtonFixture f;
    enter(f.button);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::red));
    leave(f.button);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::red));
}

TEST(ZUL_Button, OverPictureFollowsTheMouseUnlessTheButtonIsChecked) {
    ButtonFixture f;
    f.button.SetOverPicture(solid(Qt::green));
    enter(f.button);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::green));
    leave(f.button);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::red));

    f.button.setCheckable(true);
    f.button.setChecked(true);
    // Blue is none of the pictures given to the button, so it survives only if a checked button
    // leaves its icon alone on both enter and leave.
    f.button.setIcon(QIcon(solid(Qt::blue)));
    enter(f.button);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::blue));
    leave(f.button);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::blue));
}

TEST(ZUL_Button, ToggledShowsTheOnOverOrNormalPicture) {
    ButtonFixture f;
    f.button.SetOverPicture(solid(Qt::green));
    enter(f.button);
    f.button.toggled(true);  // no on picture: the mouse is over, so the over picture
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::green));
    leave(f.button);
    // The mouse has left by now, so the choice falls to the normal picture rather than the over
    // picture.
    f.button.toggled(false);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::red));
    f.button.SetOnPicture(solid(Qt::yellow));
    f.button.toggled(true);
    EXPECT_EQ(shown(f.button.icon()), QColor(Qt::yellow));
}

TEST(ZUL_Button, DoubleClickIsReportedOnceBeforeTheSecondPress) {
    ZUL_Button button(nullptr, QStringLiteral("b"));
    button.resize(40, 20);
    std::vector<std::string> events;
    QObject::connect(&button, &ZUL_Button::DoubleClicked, [&events] { events.emplace_back("double"); });
    QObject::connect(&button, &QPushButton::pressed, [&events] { events.emplace_back("press"); });
    // Qt delivers the second press of a double click as this event type, and QWidget's default
    // handler turns it into a press, which is why "press" follows "double". The point (5, 5) has
    // to lie inside the button, hence the resize to 40 by 20.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &event);
    EXPECT_EQ(events, (std::vector<std::string>{"double", "press"}));
}

TEST(ZUL_ToolButton, LightsTheActivePictureOnlyWhileUncheckedAndRestoresTheNormalIcon) {
    ZUL_ToolButton button(nullptr, QStringLiteral("t"));
    button.resize(kSide, kSide);
    QIcon icon;
    icon.addPixmap(solid(Qt::red), QIcon::Normal, QIcon::Off);
    icon.addPixmap(solid(Qt::green), QIcon::Active, QIcon::Off);
    button.SetIcon(icon);
    EXPECT_EQ(shown(button.icon()), QColor(Qt::red));
    enter(button);
    EXPECT_EQ(shown(button.icon()), QColor(Qt::green));
    EXPECT_EQ(shown(button.icon(), QIcon::Active), QColor(Qt::green));  // one picture for every mode now
    leave(button);
    EXPECT_EQ(shown(button.icon()), QColor(Qt::red));
    // Green for the active mode shows that leaving brought back the whole two-mode icon, not just
    // a red picture.
    EXPECT_EQ(shown(button.icon(), QIcon::Active), QColor(Qt::green));

    button.setCheckable(true);
    button.setChecked(true);
    button.setIcon(QIcon(solid(Qt::blue)));
    enter(button);
    EXPECT_EQ(shown(button.icon()), QColor(Qt::blue));
    leave(button);
    // Unlike ZUL_Button, leaving restores the normal icon even while checked: blue survives the
    // enter but not the leave.
    EXPECT_EQ(shown(button.icon()), QColor(Qt::red));
}

TEST(ZUL_SVGButton, PaintsTheBubblesDocumentOfTheFolderBeingBuilt) {
    // Counts the pixels that are not fully transparent. Rendering with DrawChildren alone leaves
    // out the window background, which would otherwise count as painted.
    const auto paintedPixels = [](ZUL_SVGButton& button) {
        button.resize(60, 20);
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
        return painted;
    };
    ZUL_SVGButton missing(nullptr, QStringLiteral("none"));  // no build folder: nothing to read here
    EXPECT_EQ(paintedPixels(missing), 0);

    // The scope must be alive when the button is constructed; the button above was built before it
    // and paints nothing.
    const ZUL_BaseFolderScope folder(ShippedStylesFolder());
    ZUL_SVGButton bubbles(nullptr, QStringLiteral("svg"));
    EXPECT_GT(paintedPixels(bubbles), 60 * 20 / 2);
}
