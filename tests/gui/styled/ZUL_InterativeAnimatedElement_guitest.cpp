/*
 * Tests an element that shows one movie per state, keyed by number: 0 base, 1 on, 2 disabled, 4
 * over, 8 down, 16 press and 32 release, with sums such as 5 for on and over. Some tests give an
 * element its base picture directly; others write a layout file and let ZUL_View build the element
 * in a window, which also connects text, action, URL and slot. Many state changes are queued or
 * wait for a movie's loop to end, so those tests poll for the current movie instead of reading it
 * at once.
 */
#include "gui/styled/ZUL_InterativeAnimatedElement.h"

#include "gui/styled/ZUL_Animation.h"
#include "gui/styled/ZUL_InterativeAnimatedElementBuilder.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_StripBracketHints.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_View.h"
#include "gui/styled/ZUL_WidgetBuilder.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Element = ZUL_InterativeAnimatedElement;

// Collects the debug output while alive.
class DebugLines {
public:
    DebugLines() {
        // The list is static and still holds what an earlier collector gathered, so it is emptied
        // before the handler is installed.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&DebugLines::Handle);
    }
    // The message handler is global to the process; putting the previous one back keeps later
    // tests from writing into this list.
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] int CountStartingWith(const std::string& start) const {
        int count = 0;
        // rfind with position 0 can match only at the very start of the line, so this is a prefix
        // test that does not search the rest.
        for (const std::string& line : s_lines) count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }
    // Qt's handler is a plain function pointer without a context argument, so the lines cannot
    // belong to one object. Two collectors alive together would share this list.
    static std::vector<std::string> s_lines;

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.push_back(text.toStdString()); }
    QtMessageHandler m_previous = nullptr;
};
std::vector<std::string> DebugLines::s_lines;

// The first frame of a state's movie.
QImage firstFrame(const Element& element, unsigned key) {
    ZUL_Animation* movie = element.GetStateMovie(key);
    // A missing movie and one that cannot reach its first frame both give a null image. The jump
    // acts on the element's own movie, not on a copy.
    if (movie == nullptr || !movie->jumpToFrame(0)) return {};
    // One common format lets whole images be compared with ==, whatever format the decoder or the
    // generated look produced.
    return movie->currentImage().convertToFormat(QImage::Format_ARGB32);
}

QString writeGif(const TestFolder& folder, const std::string& relative, int frames) {
    // The helper is called for the path; the GIF bytes are then written over the file through
    // QFile.
    const QString path = ToQString(folder.WriteFile(relative));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(TinyAnimatedGif(frames));
    return path;
}

// Receives the URLs handed to the desktop for one scheme.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, so "Open" must stay a slot that takes a QUrl. The
    // registration is process-wide and holds a pointer to this object, so the destructor has to
    // remove it.
    explicit UrlCatcher(const QString& scheme) : m_scheme(scheme) { QDesktopServices::setUrlHandler(scheme, this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }

private:
    QString m_scheme;
};

// Receives the slot a layout names.
class Owner : public QWidget {
    Q_OBJECT
public:
    int calls = 0;

public slots:
    // Layouts name this slot as text, "OnPlay()", so renaming it breaks the layouts in the tests
    // and not the build.
    void OnPlay() { ++calls; }
};

class AnimatedElements : public ::testing::Test {
protected:
    void SetUp() override { ZUL_WidgetBuilder::RegisterBuilders(); }
    // The table of named actions outlives a test and holds plain pointers to actions that are
    // locals of the test, so it is emptied here.
    void TearDown() override { ZUL_SetNamedActions({}); }

    QString Picture(const std::string& relative, Qt::GlobalColor color = Qt::red, int side = 20) {
        return WritePicture(folder, relative, side, side, color);
    }
    // Builds one element from its attributes through a layout file in the test folder.
    Element* Build(const std::string& attributes, const std::string& name = "e") {
        // The layout lies in the same folder as the pictures, so attributes can name them without
        // a path. Each call overwrites the file.
        const QString layout = WriteText(folder, "layout.xml",
                                         "<w><layout><row><col><animatedElement name=\"" + name + "\" " +
                                             attributes + "/></col></row></layout></w>");
        // A layout that fails to load gives null, which is also how the failure test recognises
        // it.
        if (!ZUL_View(&owner, &window).Load(layout)) return nullptr;
        // The search covers the whole window by object name, so a test that builds a second
        // element passes a different name to get the new one.
        return window.findChild<Element*>(QString::fromStdString(name));
    }
    void Show() {
        window.resize(200, 200);
        window.show();
        // A failing ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Movies run on timers: a loaded machine may take seconds, so the wait is generous (it
    // returns as soon as the condition holds).
    static bool Settles(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

    // Members are destroyed in reverse order: the window with its elements first, then the owner
    // whose slot they call, then the folder.
    TestFolder folder;
    Owner owner;
    QWidget window;
};

TEST(ZUL_StripBracketHints, OneCharacterHintsGoWithTheirBracketsOtherOpeningBracketsAlone) {
    // In "((x))" the first bracket is followed by another bracket and not by a one-character hint,
    // so it is dropped alone; the "(x)" after it goes whole, and the last ")" remains. Closing
    // brackets outside a hint stay, as "Long) text" shows, and so do the spaces around a removed
    // hint.
    const std::pair<const char*, const char*> cases[] = {
        {"Brush (B)", "Brush "}, {"(Long) text", "Long) text"}, {"a (b) c (d)", "a  c "},
        {"open (", "open "},     {"((x))", ")"},               {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ZUL_StripBracketHints(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST_F(AnimatedElements, WithOnlyTheBaseMovieTheGeneratedStatesComeFromItsFirstFrame) {
    Element element(nullptr, QStringLiteral("e"));
    element.setBaseImagePath(Picture("b.png"), true, 100, false);
    // These states can all be derived from the base picture. Press and release, tested below, have
    // no generated form and need files of their own.
    for (unsigned key : {0u, 1u, 2u, 4u, 5u, 8u, 9u}) EXPECT_TRUE(element.HasValidMovie(key)) << key;
    EXPECT_FALSE(element.HasValidMovie(16));
    EXPECT_FALSE(element.HasValidMovie(32));
    EXPECT_EQ(element.GetCurrentMovie(), element.GetStateMovie(0));

    const QPixmap base = QPixmap::fromImage(firstFrame(element, 0));
    const QImage over = firstFrame(element, 4);
    ASSERT_EQ(over.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(over.pixel(0, 0)), 0);  // 17 wide, centred: one column free on the left
    EXPECT_EQ(over.pixel(1, 1), QColor(Qt::red).rgb());
    // Shrinking 20 pixels to 17 leaves 3 spare; halved as integers they give 1 before and 2 after,
    // so the picture covers 1 to 17 in both directions.
    EXPECT_EQ(over.pixel(17, 17), QColor(Qt::red).rgb());
    EXPECT_EQ(qAlpha(over.pixel(19, 19)), 0);
    EXPECT_EQ(over, Element::ShrunkLook(base).toImage().convertToFormat(QImage::Format_ARGB32));
    // Down shrinks the over look again.
    EXPECT_EQ(firstFrame(element, 8),
              Element::ShrunkLook(QPixmap::fromImage(over)).toImage().convertToFormat(QImage::Format_ARGB32));
    // The on states form the same chain as the off states: 1 is the selected look of the base, 5
    // shrinks 1 and 9 shrinks 5, just as 4 shrinks 0 and 8 shrinks 4.
    const QImage on = firstFrame(element, 1);
    EXPECT_EQ(on, Element::SelectedLook(base).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(firstFrame(element, 2), Element::DisabledLook(base).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(firstFrame(element, 5),
              Element::ShrunkLook(QPixmap::fromImage(on)).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(firstFrame(element, 9),
              Element::ShrunkLook(QPixmap::fromImage(firstFrame(element, 5))).toImage().convertToFormat(
                  QImage::Format_ARGB32));

    element.setBaseImagePath(QString(), true, 100, false);  // only discards
    EXPECT_FALSE(element.HasValidMovie(0));
    EXPECT_EQ(element.GetCurrentMovie(), nullptr);
}

TEST_F(AnimatedElements, StateFilesTakeTheBasePicturesExtensionFirstThenGifPngAndMng) {
    struct Case {
        std::string base;                // the base picture, written as a PNG
        std::vector<std::string> files;  // state files beside it
        std::string overFile;            // the file of the over state, empty when generated
    };
    // The base's own extension is tried before GIF, so p_over.png wins over p_over.gif and
    // j_over.jpeg over j_over.gif. A base without an extension goes on to the fixed list. In
    // "dir.v2/n" the dot belongs to the folder and must not be taken for the start of an
    // extension.
    const Case cases[] = {
        {"p.png", {"p_over.png", "p_over.gif"}, "p_over.png"},
        {"g.png", {"g_over.gif"}, "g_over.gif"},
        {"j.jpeg", {"j_over.jpeg", "j_over.gif"}, "j_over.jpeg"},
        {"w.webp", {"w_over.png"}, "w_over.png"},
        {"noext", {"noext_over.gif"}, "noext_over.gif"},
        {"dir.v2/n", {"dir.v2/n_over.png"}, "dir.v2/n_over.png"},
        {"x.png", {}, ""},
    };
    for (const Case& c : cases) {
        const QString base = Picture(c.base);
        for (const std::string& file : c.files) {
            // The length check comes first because the subtraction would wrap around for a name
            // shorter than four characters. GIF names get a real two-frame movie.
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".gif") == 0)
                writeGif(folder, file, 2);
            else
                Picture(file, Qt::green);
        }
        Element element(nullptr, QStringLiteral("e"));
        element.setBaseImagePath(base, true, 100, false);
        ASSERT_TRUE(element.HasValidMovie(4)) << c.base;
        // A generated movie is not read from a file, so its file name is expected to be empty.
        const QString expected = c.overFile.empty() ? QString() : ToQString(folder.Path() / c.overFile);
        EXPECT_EQ(element.GetStateMovie(4)->fileName(), expected) << c.base;
    }
}

TEST_F(AnimatedElements, DisabledHidesEveryOtherStateAndTogglingFromCodeShowsTheOnState) {
    Element element(nullptr, QStringLiteral("e"));
    element.setBaseImagePath(Picture("b.png"), true, 100, false);
    // The element is built without a layout here, so the test itself connects the signal that lets
    // a check made from code reach the movie.
    QObject::connect(&element, &QAbstractButton::toggled, &element, &Element::OnToggle);
    element.setCheckable(true);
    element.setChecked(true);
    EXPECT_TRUE(Settles([&] { return element.GetCurrentMovie() == element.GetStateMovie(1); }));
    // The element stays checked while disabled: disabled wins over on, and enabling it again
    // returns to the on movie without another toggle.
    element.setEnabled(false);
    EXPECT_TRUE(Settles([&] { return element.GetCurrentMovie() == element.GetStateMovie(2); }));
    element.setEnabled(true);
    EXPECT_TRUE(Settles([&] { return element.GetCurrentMovie() == element.GetStateMovie(1); }));
    element.setChecked(false);
    EXPECT_TRUE(Settles([&] { return element.GetCurrentMovie() == element.GetStateMovie(0); }));
}

TEST_F(AnimatedElements, APressShowsThePressMovieAndAReleaseDuringItWaitsForItsLoopEnd) {
    // At the 10 ms a frame that these GIFs use, four frames make a loop of about 40 ms, long
    // enough for the release below to arrive while the press movie is still running.
    writeGif(folder, "b_press.gif", 4);
    writeGif(folder, "b_release.gif", 4);
    Picture("b.png");
    Element* element = Build("image=\"b.png\" IsButton=\"true\"");
    ASSERT_NE(element, nullptr);
    Show();
    QSignalSpy clicked(element, &QAbstractButton::clicked);
    // The release movie may start and end between two polls on a loaded machine: its start
    // is caught by its own signal.
    ASSERT_NE(element->GetStateMovie(32), nullptr);
    QSignalSpy releaseStarted(element->GetStateMovie(32), &QMovie::started);
    const QPoint middle = element->rect().center();
    QTest::mousePress(element, Qt::LeftButton, {}, middle);
    // Read without waiting: a press must switch the movie within the event itself.
    EXPECT_EQ(element->GetCurrentMovie(), element->GetStateMovie(16));
    QTest::mouseRelease(element, Qt::LeftButton, {}, middle);
    EXPECT_EQ(element->GetCurrentMovie(), element->GetStateMovie(16));  // its loop is not over yet
    // The click is reported at the release and does not wait for the press movie; only the release
    // movie is held back.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(releaseStarted.count(), 0);
    EXPECT_TRUE(Settles([&] { return releaseStarted.count() > 0; }));
    EXPECT_TRUE(Settles([&] { return element->GetCurrentMovie() != element->GetStateMovie(32); }));
    // Only the two passing movies are ruled out; which lasting state follows is left open.
    EXPECT_NE(element->GetCurrentMovie(), element->GetStateMovie(16));

    QTest::mouseClick(element, Qt::RightButton, {}, middle);  // swallowed
    EXPECT_EQ(clicked.count(), 1);
    // A right press must not leave the down flag behind, or the element would go on looking
    // pressed.
    EXPECT_EQ(element->GetStateFlags() & Element::kMouseDown, 0u);
}

TEST_F(AnimatedElements, EnteringReselectsOnTheNextTurnAndLeavingAfterTheRunningLoop) {
    writeGif(folder, "b_over.gif", 20);  // a loop of 200 ms
    Picture("b.png");
    Element* element = Build("image=\"b.png\" IsButton=\"true\"");
    ASSERT_NE(element, nullptr);
    // The test alone says where the pointer is: the display is shared with other test programs
    // that move the real pointer, which must not enter or leave this element meanwhile.
    element->setAttribute(Qt::WA_TransparentForMouseEvents);
    Show();
    ASSERT_TRUE(Settles([&] { return element->GetCurrentMovie() == element->GetStateMovie(0); }));
    // Sending the event directly reaches the element in spite of the attribute set above, which
    // affects only how Qt routes real pointer input.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(element, &enter);
    // Entering only queues the reselection, so the base movie is still current until the event
    // loop runs.
    EXPECT_EQ(element->GetCurrentMovie(), element->GetStateMovie(0));
    QCoreApplication::processEvents();
    // This has to be fatal: the leave below means something only while the over movie is running.
    ASSERT_EQ(element->GetCurrentMovie(), element->GetStateMovie(4));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(element, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(element->GetCurrentMovie(), element->GetStateMovie(4));  // its loop is still running
    EXPECT_TRUE(Settles([&] { return element->GetCurrentMovie() == element->GetStateMovie(0); }));
}

TEST_F(AnimatedElements, WithoutTheButtonBehaviourTheMouseDoesNothing) {
    Picture("b.png");
    // The handler covers a scheme of the tests' own, so nothing is handed to the desktop if a
    // click does open the URL.
    UrlCatcher urls(QStringLiteral("zvtest"));
    Element* element = Build("image=\"b.png\" url=\"zvtest://page\" slot=\"OnPlay()\"");
    ASSERT_NE(element, nullptr);
    Show();
    QSignalSpy clicked(element, &QAbstractButton::clicked);
    QTest::mouseClick(element, Qt::LeftButton, {}, element->rect().center());
    // Gives any queued reaction time to run, so that the zero counts below are not just early.
    QTest::qWait(20);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_EQ(owner.calls, 0);
    EXPECT_EQ(element->GetStateFlags(), 0u);

    // Same attributes plus IsButton, so the difference in outcome comes from that attribute alone.
    Element* button = Build("image=\"b.png\" url=\"zvtest://page\" slot=\"OnPlay()\" IsButton=\"true\"", "button");
    ASSERT_NE(button, nullptr);
    // The window is already on screen, and a widget added to it now is not yet visible, so it is
    // shown before the click.
    button->show();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // No wait is needed: the URL and the slot are both handled within the click.
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened.front(), QUrl(QStringLiteral("zvtest://page")));
    EXPECT_EQ(owner.calls, 1);
}

TEST_F(AnimatedElements, TheLabelShowsTheTextTheActionsIconTextOrNotSet) {
    Picture("b.png");
    Element* bare = Build("image=\"b.png\" ShowLabel=\"true\"");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetTextLabel()->text(), QStringLiteral("NOT SET"));
    // isHidden tells whether the label itself was hidden; isVisible would be false in any case,
    // since this test does not show the window.
    EXPECT_FALSE(bare->GetTextLabel()->isHidden());

    Element* captioned = Build("image=\"b.png\" text=\"Play (P)\"", "captioned");
    ASSERT_NE(captioned, nullptr);
    // The text is set and stripped of its hint even though the label stays hidden without
    // ShowLabel.
    EXPECT_EQ(captioned->GetTextLabel()->text(), QStringLiteral("Play "));
    EXPECT_TRUE(captioned->GetTextLabel()->isHidden());

    QAction brush(QStringLiteral("Brush (B)"));
    brush.setCheckable(true);
    // The layout refers to the action by name, so the name is registered before the layout is
    // loaded.
    ZUL_SetNamedActions({{QStringLiteral("brush"), &brush}});
    Element* acting = Build("image=\"b.png\" action=\"brush\" ShowLabel=\"true\"", "acting");
    ASSERT_NE(acting, nullptr);
    EXPECT_EQ(acting->GetTextLabel()->text(), QStringLiteral("Brush "));
    // The label follows later changes of the action's text and strips the hint from the new text
    // too.
    brush.setText(QStringLiteral("Pen (N)"));
    EXPECT_EQ(acting->GetTextLabel()->text(), QStringLiteral("Pen "));
    EXPECT_TRUE(acting->isCheckable());
    // Checking the action, not the element, must lead to the on movie.
    brush.setChecked(true);
    EXPECT_TRUE(Settles([&] { return acting->GetCurrentMovie() == acting->GetStateMovie(1); }));
}

TEST_F(AnimatedElements, AMissingCaptionPictureIsTakenFromItsBaseState) {
    Picture("b.png");
    // Only the over state gets a caption picture. Down (8) is derived from over (4) and takes its
    // picture; base and on do not build on over, so they stay without one.
    Picture("b_over_text.png", Qt::blue, 10);
    for (const bool transform : {false, true}) {
        Element element(nullptr, QStringLiteral("e"));
        element.setBaseImagePath(ToQString(folder.Path() / "b.png"), true, 100, transform);
        ASSERT_TRUE(element.HasStatePicture(4));
        EXPECT_FALSE(element.HasStatePicture(0));
        EXPECT_FALSE(element.HasStatePicture(1));
        ASSERT_TRUE(element.HasStatePicture(8)) << transform;
        const QImage down = element.GetStatePicture(8).toImage().convertToFormat(QImage::Format_ARGB32);
        // With the transform flag the borrowed picture is shrunk like the generated looks, which
        // leaves its corner transparent; without it the picture is taken as it is, blue up to the
        // corner.
        EXPECT_EQ(qAlpha(down.pixel(0, 0)), transform ? 0 : 255) << transform;
    }

    Element* shown = Build("image=\"b.png\" UseTextImage=\"true\" IsButton=\"true\"");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetTextLabel()->text().isEmpty());
    shown->ChangeCurrentAnimation(4);
    // The 10 by 10 caption picture differs in size from the 20 by 20 base, so the size alone tells
    // which of the two the label shows.
    EXPECT_EQ(shown->GetTextLabel()->pixmap().size(), QSize(10, 10));
}

TEST_F(AnimatedElements, SpeedAndCachingApplyToEveryMovie) {
    writeGif(folder, "b.gif", 3);
    writeGif(folder, "b_press.gif", 3);
    Element* element = Build("image=\"b.gif\" SpeedPercentage=\"50\" DisabledCacheMovie=\"true\"");
    ASSERT_NE(element, nullptr);
    // One key for each origin: 0 is the base file, 4 is generated from it and 16 has a file of its
    // own.
    for (unsigned key : {0u, 4u, 16u}) {
        ASSERT_NE(element->GetStateMovie(key), nullptr) << key;
        EXPECT_EQ(element->GetStateMovie(key)->speed(), 50) << key;
        EXPECT_EQ(element->GetStateMovie(key)->cacheMode(), QMovie::CacheNone) << key;
    }
}

TEST_F(AnimatedElements, WithoutAUsableBasePictureNoStateHasAMovieAndSelectionsWarn) {
    // Must exist before the base picture is set, because the error lines are written during that
    // call.
    DebugLines lines;
    Element element(nullptr, QStringLiteral("e"));
    element.setBaseImagePath(ToQString(folder.Path() / "missing.png"), true, 100, false);
    EXPECT_EQ(lines.CountStartingWith("ERROR in ZUL_InterativeAnimatedElement::setBaseImagePath: no normal image, "
                                      "file not found or bad format (" +
                                      (folder.Path() / "missing.png").string() + ")"),
              1);
    EXPECT_EQ(lines.CountStartingWith("QMovie number of supported file format "), 1);
    for (unsigned key : {0u, 1u, 2u, 4u}) EXPECT_FALSE(element.HasValidMovie(key));
    element.ReselectCurrentMovie();
    element.setEnabled(false);
    // Lets selections that were only queued run before the warnings are counted.
    QTest::qWait(10);
    // Reselecting and disabling warn once each. Both name movie 0, since the disabled state has no
    // movie of its own either and the choice falls back to the base.
    EXPECT_EQ(lines.CountStartingWith(
                  "WARNING: ZUL_InterativeAnimatedElement::ChangeCurrentAnimation : trying to set a invalid movie [0]"),
              2);
    EXPECT_EQ(element.GetCurrentMovie(), nullptr);

    // A file that exists but cannot be decoded ends the same way as a missing one.
    WriteText(folder, "bad.png", "not a picture");
    element.setBaseImagePath(ToQString(folder.Path() / "bad.png"), true, 100, false);
    EXPECT_FALSE(element.HasValidMovie(0));
}

TEST_F(AnimatedElements, AnElementWithNeitherTextNorImageFailsTheLayout) {
    // An action is no substitute for a text or an image, even with the label switched on.
    EXPECT_EQ(Build("action=\"x\" ShowLabel=\"true\""), nullptr);
    // The failed load must leave no half-built element behind in the window.
    EXPECT_TRUE(window.findChildren<Element*>().isEmpty());
    // A text alone is enough for an element; it then has a label but no movie.
    Element* textOnly = Build("text=\"Only words\" ShowLabel=\"true\"", "words");
    ASSERT_NE(textOnly, nullptr);
    EXPECT_EQ(textOnly->GetTextLabel()->text(), QStringLiteral("Only words"));
    EXPECT_FALSE(textOnly->HasValidMovie(0));
}

}  // namespace

#include "ZUL_InterativeAnimatedElement_guitest.moc"
