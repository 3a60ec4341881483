/*
 * Covers the colour pots beside the pen, the manager that ties them to the pen, the file they are
 * saved in, and the dialog and sampling image used to choose a colour. Control runs both ways: a
 * click on a pot goes through the manager to the host, which finds a palette colour and sets the
 * pen, while a pen notification makes the manager select or recolour a pot without calling the
 * host. The pen style, its observers and the current project are process-wide, so the fixture sets
 * them up in order and detaches afterwards. The remaining cases build the sampling widget or the
 * dialog on their own.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/ModalDriver.h"
#include "tests/panels/PaletteTestSupport.h"
#include "tests/support/TestPaths.h"

#include "panels/CUI_ColorPickerDlg.h"
#include "panels/CUI_ColorPreview.h"
#include "panels/CUI_ColorSampling.h"
#include "panels/CUI_FavoriteColor.h"
#include "panels/CUI_MainColorPickerHost.h"
#include "panels/CUI_MainColorPickerMgr.h"

#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/RUX_Localizer.h"
#include "gui/styled/ZUL_Localizer.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_SkinManager.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QEnterEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

namespace colorpots_tests {

QPixmap PotPicture(QColor fill) {
    QPixmap picture(24, 24);
    picture.fill(fill);
    return picture;
}

// The application's part: the pen takes the RGB from the palettes, or a new "Auto" colour,
// and the pen observers are told.
class PotHost : public CUI_MainColorPickerHost {
public:
    explicit PotHost(CAnimationSetObj& project) : m_project(project) {}
    void SetPenColorFromRgb(std::uint32_t rgb) override {
        // Counted before anything can fail, so the count tells how often the manager asked, not
        // how often the pen changed.
        ++applied;
        const std::vector<UT_UniqueId> ids =
            m_project.GetPaletteList()->FindOrCreateColorsByRGB(m_project.GetCurrentScene()->GetNumber(), rgb);
        if (ids.empty()) return;
        // The first match wins. When several palette colours share an RGB, the pen gets the
        // earliest, whichever of them it had before.
        GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(ids.front());
        // Sent after the pen has its new id, so an observer that reads the pen in response sees
        // the new colour.
        GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    }
    CAnimationSetObj* GetProject() const override { return &m_project; }
    QWidget* GetMainWidget() const override { return nullptr; }
    int GetUserLevel() const override { return 2; }

    int applied = 0;

private:
    // A reference, so the project must outlive the host; the fixture declares it first for that
    // reason.
    CAnimationSetObj& m_project;
};


class ColorPots : public ::testing::Test {
protected:
    // Order matters: the palette colours exist and the first two pots have theirs before Init,
    // because Init selects the first pot and applies it to the pen. With red already in the
    // palette that lookup finds it and adds no colour. The third pot is left without a colour,
    // which the save case relies on.
    ColorPots() {
        CM_RegisterColorTypes();
        GR_PenStyleManager::Instance().Initialize();
        scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        list = project.GetPaletteList();
        list->OnSceneAdded(scene->GetNumber());
        skin = list->CreatePalette(u"Skin", u"Day");
        red = &AddSolid(*skin, u"red", {200, 10, 10, 255});
        green = &AddSolid(*skin, u"green", {10, 200, 10, 255});
        for (int index = 0; index < 3; ++index) pots.append(MakePot(index));
        pots[0]->SetColor(QColor(200, 10, 10));
        pots[1]->SetColor(QColor(10, 200, 10));
        manager = new CUI_MainColorPickerMgr(&frame, pots, &host);
        manager->Init();
    }
    ~ColorPots() override {
        // The manager goes while the frame, pots, host and project still exist, since members are
        // destroyed only after this body. Clearing the current set then keeps the global pointer
        // from outliving the project.
        delete manager;
        SetCurrentAnimationSet(nullptr);
    }

    CUI_FavoriteColor* MakePot(int index) {
        auto* pot = new CUI_FavoriteColor(&frame, QStringLiteral("pot%1").arg(index));
        pot->SetBackground(PotPicture(Qt::transparent));
        pot->SetSelectedImage(PotPicture(Qt::transparent));
        return pot;
    }
    [[nodiscard]] const UT_UniqueId& PenColor() const { return GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(); }

    ProgramResources resources;
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    CM_PaletteList* list = nullptr;
    CM_Palette* skin = nullptr;
    CM_Color* red = nullptr;
    CM_Color* green = nullptr;
    PotHost host{project};
    QWidget frame;
    QList<CUI_FavoriteColor*> pots;
    CUI_MainColorPickerMgr* manager = nullptr;
    // Removes its folder and everything in it when the fixture is destroyed.
    QTemporaryDir temp;
    [[nodiscard]] std::filesystem::path Folder() const { return temp.path().toStdString(); }
};

TEST_F(ColorPots, TheFirstPotIsSelectedAndAClickMakesAPotsColourThePenColour) {
    EXPECT_EQ(manager->GetSelected(), pots[0]);
    EXPECT_TRUE(pots[0]->IsSelected());
    // Init alone made this so: pot 0 holds (200, 10, 10), and the palette colour with that RGB is
    // red.
    EXPECT_EQ(PenColor(), red->GetId());
    QTest::mouseClick(pots[1], Qt::LeftButton);
    EXPECT_EQ(manager->GetSelected(), pots[1]);
    EXPECT_FALSE(pots[0]->IsSelected());
    EXPECT_EQ(PenColor(), green->GetId());
}

TEST_F(ColorPots, APenColourChangeSelectsThePotOfItsColourOrRecoloursTheSelectedOneAndAppliesNothing) {
    const int before = host.applied;
    // Setting the id is followed by a notification sent by hand, which is how a colour chosen
    // outside the pots reaches the manager.
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(green->GetId());
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    EXPECT_EQ(manager->GetSelected(), pots[1]);
    EXPECT_TRUE(pots[1]->IsSelected());
    EXPECT_FALSE(pots[0]->IsSelected());
    // The selected pot matches the pen's RGB, but the choice was made elsewhere, so the pot isn't
    // counted as the pen's source.
    EXPECT_FALSE(manager->GivesPenColor());

    // No pot holds this RGB, so the manager recolours the selected pot, now the second, and leaves
    // the first alone.
    CM_Color& blue = AddSolid(*skin, u"blue", {10, 10, 200, 255});
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(blue.GetId());
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    EXPECT_EQ(manager->GetSelected(), pots[1]);
    EXPECT_EQ(pots[1]->GetColor(), QColor(10, 10, 200));
    EXPECT_EQ(pots[0]->GetColor(), QColor(200, 10, 10));
    // The pots follow the pen; the pen is never given a colour back.
    EXPECT_EQ(host.applied, before);
    EXPECT_EQ(PenColor(), blue.GetId());
}

// A swatch added as a copy of the current colour has a pot's RGB: chosen, it stays the pen's
// colour (a pot applied would give the pen the first colour of that RGB instead), and only a
// click on the pot gives the pen the pot's colour again.
TEST_F(ColorPots, AColourOfAPotsRgbChosenElsewhereStaysThePenColourUntilThePotIsClicked) {
    ASSERT_EQ(PenColor(), red->GetId());
    EXPECT_TRUE(manager->GivesPenColor());
    // Same RGB as red but an id of its own, so only a comparison of ids can tell the two apart.
    CM_Color& copy = AddSolid(*skin, u"red copy", {200, 10, 10, 255});
    const int before = host.applied;
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(copy.GetId());
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    EXPECT_EQ(PenColor(), copy.GetId());
    EXPECT_EQ(host.applied, before);
    EXPECT_EQ(manager->GetSelected(), pots[0]);
    EXPECT_FALSE(manager->GivesPenColor()) << "the current colour is the copy, not the pot's";

    QTest::mouseClick(pots[0], Qt::LeftButton);
    // The click looks the colour up by RGB again. Red precedes its copy in the palette, so the pen
    // goes back to red.
    EXPECT_EQ(PenColor(), red->GetId());
    EXPECT_TRUE(manager->GivesPenColor());
}

// The pen's own colour given a new value (a swatch edited in the colour picker, the edit undone
// and redone) is no colour chosen elsewhere: the pots keep their colours and their selection.
// Another entry chosen is followed again.
TEST_F(ColorPots, ANewValueOfThePensOwnColourLeavesThePotsAlone) {
    CM_Color& copy = AddSolid(*skin, u"red copy", {200, 10, 10, 255});
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(copy.GetId());
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    ASSERT_EQ(manager->GetSelected(), pots[0]);
    const int before = host.applied;
    const UT_UniqueId version = skin->GetCurrentFlavourVersion();
    // The values run through an edit, its undo and its redo. Magenta matches no pot, so a manager
    // that looked only at the RGB would recolour the first pot; the pen's id has not changed, and
    // that is what must hold it back.
    for (const CM_ColorRGBA value : {CM_ColorRGBA{255, 0, 255, 255}, CM_ColorRGBA{200, 10, 10, 255},
                                     CM_ColorRGBA{255, 0, 255, 255}}) {
        SCOPED_TRACE(value.r);
        // Writes to the version the palette currently shows, so the entry keeps its id and only
        // its value changes.
        copy.SetVersion(version, SolidStops(value));
        GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
        EXPECT_EQ(manager->GetSelected(), pots[0]);
        EXPECT_EQ(pots[0]->GetColor(), QColor(200, 10, 10));
        EXPECT_EQ(pots[1]->GetColor(), QColor(10, 200, 10));
        EXPECT_EQ(PenColor(), copy.GetId());
    }
    EXPECT_EQ(host.applied, before);

    // A different id counts as a new choice, and following resumes: green selects the second pot,
    // and blue, which no pot holds, then recolours it.
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(green->GetId());
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    EXPECT_EQ(manager->GetSelected(), pots[1]);
    CM_Color& blue = AddSolid(*skin, u"blue", {10, 10, 200, 255});
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(blue.GetId());
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    EXPECT_EQ(pots[1]->GetColor(), QColor(10, 10, 200)) << "a colour chosen elsewhere recolours the selected pot";
}

// A pen that draws a gradient shows its first stop in the selected pot; the pot's colour,
// applied back (and again when the project's pots are loaded), finds that gradient: the pen
// keeps it and no "Auto" colour is added to the palette.
TEST_F(ColorPots, APenOnAGradientKeepsItAndThePaletteGainsNothing) {
    const UT_UniqueId version = skin->GetCurrentFlavourVersion();
    auto made = std::make_unique<CM_Color>(version, u"dusk", CM_Color::kLinear, UT_UniqueId(), false);
    made->AddGradientStop(version, {0.0, {30, 60, 90, 255}});
    made->AddGradientStop(version, {1.0, {250, 250, 250, 255}});
    // Taken before the move, because the pointer is empty once the palette owns the colour.
    const UT_UniqueId dusk = made->GetId();
    skin->AppendColor(std::move(made));
    const std::size_t colours = skin->GetColorCount();
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(dusk);
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, false, 0, 1});
    // A pot can show only one colour, so a gradient is represented by its first stop, (30, 60,
    // 90).
    EXPECT_EQ(manager->GetSelected()->GetColor(), QColor(30, 60, 90));
    EXPECT_EQ(PenColor(), dusk);
    // Loading one colour fills the first pot, which is the selected one, and so applies it to the
    // pen again. The lookup by RGB must match the gradient through its first stop; otherwise the
    // pen would leave it and the palette would gain an entry.
    manager->LoadColorsFromBytes(CUI_MainColorPickerMgr::FormatColors({CM_ColorRGBA(30, 60, 90, 255)}),
                                 QStringLiteral("colors.xml"));
    EXPECT_EQ(PenColor(), dusk);
    EXPECT_EQ(skin->GetColorCount(), colours);
}

TEST_F(ColorPots, EditingAPotIsOneUndoStepThatRestoresAndReselectsThePot) {
    manager->SetColorDialog([](QWidget*, int, std::uint32_t& rgb) {
        // Red is in the lowest byte, the reverse of Qt's QRgb, so the bytes 01, 02 and 30 hex read
        // as 1, 2 and 48.
        rgb = 0x00300201u;  // red 1, green 2, blue 48
        // A non-zero result means accepted; the case further down returns 0 to cancel.
        return 1;
    });
    QTest::mouseDClick(pots[0], Qt::LeftButton);
    EXPECT_EQ(pots[0]->GetColor(), QColor(1, 2, 48));
    UT_CommandHistory& history = *project.GetCommandHistory();
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_CUI_EDIT_COLOR", "CUI_Strings"));
    EXPECT_EQ(skin->GetColorCount(), 3u) << "the colour no palette held was added as Auto";

    // Moves the selection away, so that the undo has to bring back the first pot's selection as
    // well as its colour.
    QTest::mouseClick(pots[1], Qt::LeftButton);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(pots[0]->GetColor(), QColor(200, 10, 10));
    EXPECT_EQ(manager->GetSelected(), pots[0]);
    EXPECT_EQ(PenColor(), red->GetId());

    // A cancelled dialog changes nothing.
    manager->SetColorDialog([](QWidget*, int, std::uint32_t& rgb) {
        rgb = 0;
        return 0;
    });
    manager->EditSelectedColor();
    EXPECT_EQ(pots[0]->GetColor(), QColor(200, 10, 10));
    // The earlier edit has been undone and the cancelled one recorded nothing, so no step is left.
    EXPECT_EQ(history.GetUndoCount(), 0u);
}

TEST_F(ColorPots, PotsAreSavedAsTheColorsFileAndComeBack) {
    const std::filesystem::path file = Folder() / "colors.xml";
    ASSERT_TRUE(manager->SaveColors(W(file)));
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("<!DOCTYPE colors>"), std::string::npos) << text;
    // The newline and four spaces are part of the expected text, so the layout of the file is
    // checked along with its values.
    EXPECT_NE(text.find("\n    <color r=\"200\" g=\"10\" b=\"10\"/>"), std::string::npos) << text;
    // The pot without a colour is saved black.
    EXPECT_NE(text.find("<color r=\"0\" g=\"0\" b=\"0\"/>"), std::string::npos) << text;

    // Checked by a reader of its own as well.
    const std::string query = "xmllint --xpath 'concat(count(/colorPots/color), \",\", /colorPots/color[2]/@g)' '" +
                              file.string() + "' 2>&1";
    // Optional: if the command can't be started or ends with an error, as when the tool isn't
    // installed, the comparison is skipped. XPath counts from 1, so color[2] is the green pot and
    // the answer reads 3 elements, g 200.
    if (FILE* pipe = popen(query.c_str(), "r")) {
        // One byte less than the buffer is read, so the zeroed array always keeps its terminator.
        char answer[64] = {};
        const std::size_t read = fread(answer, 1, sizeof(answer) - 1, pipe);
        const int status = pclose(pipe);
        if (status == 0) {
            EXPECT_EQ(QString::fromLatin1(answer, static_cast<qsizetype>(read)).trimmed(), QStringLiteral("3,200"));
        }
    }

    QWidget other;
    QList<CUI_FavoriteColor*> fresh;
    for (int index = 0; index < 3; ++index) fresh.append(new CUI_FavoriteColor(&other, QString()));
    CUI_MainColorPickerMgr reader(&other, fresh, &host);
    reader.LoadColors(W(file));
    EXPECT_EQ(fresh[0]->GetColor(), QColor(200, 10, 10));
    EXPECT_EQ(fresh[1]->GetColor(), QColor(10, 200, 10));
    // Black here is a real colour read from the file. The pot without a colour does not come back
    // as one without a colour.
    EXPECT_EQ(fresh[2]->GetColor(), QColor(0, 0, 0));
}

TEST_F(ColorPots, LoadingPairsNodesWithPotsAndIgnoresWhatItCannotUse) {
    struct Case {
        const char* xml;
        QColor first, second, third;
    };
    // An invalid QColor stands for a pot that has no colour, which differs from black.
    const QColor r(200, 10, 10), g(10, 200, 10), none;
    // Pots are paired with child nodes by position. The whitespace between elements takes no
    // place, as the indented case shows, but a comment does: in the second case it uses up pot 0,
    // the incomplete element pot 1, and (6, 6, 6) lands in pot 2. The last case has a complete
    // first element and still changes nothing, so no pot is touched until the whole text has
    // parsed.
    const Case cases[] = {
        // More elements than pots: the rest is ignored.
        {"<colorPots><color r='1' g='1' b='1'/><color r='2' g='2' b='2'/><color r='3' g='3' b='3'/>"
         "<color r='4' g='4' b='4'/></colorPots>",
         QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3)},
        // A comment takes a pot's place; an element without "b" leaves its pot alone.
        {"<colorPots><!-- c --><color r='5' g='5'/><color r='6' g='6' b='6'/></colorPots>", r, g, QColor(6, 6, 6)},
        // Fewer elements leave the other pots as they were.
        {"<!DOCTYPE colors><colorPots>\n    <color r='7' g='7' b='7'/>\n</colorPots>", QColor(7, 7, 7), g, none},
        // Not a document: nothing changes.
        {"<colorPots><color r='9' g='9' b='9'>", r, g, none},
    };
    // All three pots are reset each time, so a pot that keeps its colour can be told from one
    // changed by an earlier case.
    for (const Case& c : cases) {
        pots[0]->SetColor(r);
        pots[1]->SetColor(g);
        pots[2]->SetColor(QColor());
        manager->LoadColorsFromBytes(QByteArray(c.xml), QStringLiteral("colors.xml"));
        EXPECT_EQ(pots[0]->GetColor(), c.first) << c.xml;
        EXPECT_EQ(pots[1]->GetColor(), c.second) << c.xml;
        EXPECT_EQ(pots[2]->GetColor(), c.third) << c.xml;
    }
    // A file that doesn't exist is treated like unusable text: the pots stay as they are.
    manager->LoadColors(W(Folder() / "missing.xml"));
    EXPECT_EQ(pots[0]->GetColor(), r);
}

TEST_F(ColorPots, AFailedSaveKeepsTheOldFile) {
    const std::filesystem::path file = Folder() / "colors.xml";
    ASSERT_TRUE(manager->SaveColors(W(file)));
    const std::string before = ReadText(file);
    // Makes the new content differ from the saved one, so a partly replaced file would show in the
    // comparison below.
    pots[0]->SetColor(QColor(1, 2, 3));
    // Writes beyond a few bytes fail (EFBIG), even for the superuser.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    // Only the soft limit is lowered. The hard limit stays, so the original can be restored
    // without special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit applies to the whole process, so only the save runs under it, and the result is
    // checked after the limit and the signal handler are restored.
    const bool saved = manager->SaveColors(W(file));
    (void)setrlimit(RLIMIT_FSIZE, &original);
    (void)std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    // The old text is intact, so a failed save must not have truncated the file first.
    EXPECT_EQ(ReadText(file), before);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    // A missing folder isn't created on demand; the save reports failure.
    EXPECT_FALSE(manager->SaveColors(W(Folder() / "no folder" / "colors.xml")));
}

// Hovering and pressing each take 0.05 off the scale and are tracked separately: both give 0.90,
// and leaving with the button still down gives 0.95, because the press continues without the
// hover.
TEST_F(ColorPots, APotShrinksWhileHoveredOrPressed) {
    frame.show();
    CUI_FavoriteColor* pot = pots[2];
    EXPECT_DOUBLE_EQ(pot->GetPaintScale(), 1.0);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(pot, &enter);
    EXPECT_DOUBLE_EQ(pot->GetPaintScale(), 0.95);
    QTest::mousePress(pot, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(pot->GetPaintScale(), 0.90);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pot, &leave);
    EXPECT_DOUBLE_EQ(pot->GetPaintScale(), 0.95);
    QTest::mouseRelease(pot, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(pot->GetPaintScale(), 1.0);
}

TEST(CUI_ColorSampling, PicksAreClampedToTheImageAndAColourFindsItsFirstPixel) {
    QWidget window;
    CUI_ColorSampling sampling(&window, QStringLiteral("colorSamplingImage"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(9, 9, 9));
    // Three pixels share this colour. The search runs down each column from left to right, so (5,
    // 2) is found before (5, 7) and before (12, 0); a search by rows would have met (12, 0) first.
    image.setPixel(5, 7, qRgb(1, 2, 3));
    image.setPixel(5, 2, qRgb(1, 2, 3));
    image.setPixel(12, 0, qRgb(1, 2, 3));
    image.setPixel(19, 9, qRgb(200, 0, 0));
    sampling.SetImage(image);
    EXPECT_EQ(sampling.size(), QSize(20, 10));
    int picks = 0;
    QObject::connect(&sampling, &CUI_ColorSampling::ColorSelected, [&picks] { ++picks; });

    sampling.SelectColor(qRgb(1, 2, 3));
    EXPECT_EQ(sampling.GetSelectedPoint(), QPoint(5, 2));
    EXPECT_EQ(picks, 1);
    // A colour the image lacks is kept, the mark stays.
    sampling.SelectColor(qRgb(7, 7, 7));
    EXPECT_EQ(sampling.GetColor(), qRgb(7, 7, 7));
    EXPECT_EQ(sampling.GetSelectedPoint(), QPoint(5, 2));

    window.show();
    QTest::mousePress(&sampling, Qt::LeftButton, {}, QPoint(3, 3));
    // Lies outside the 20 by 10 image, so each coordinate is clamped to the last pixel, giving
    // (19, 9).
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 40), QPointF(80, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&sampling, &move);
    EXPECT_EQ(sampling.GetSelectedPoint(), QPoint(19, 9));
    EXPECT_EQ(sampling.GetColor(), qRgb(200, 0, 0));
    // A release picks once more at its own position; x -4 is clamped to 0 while y 5 is kept.
    QTest::mouseRelease(&sampling, Qt::LeftButton, {}, QPoint(-4, 5));
    EXPECT_EQ(sampling.GetSelectedPoint(), QPoint(0, 5));
    EXPECT_FALSE(sampling.IsPressed());

    // Without an image there is nothing to clamp to, so a pick is ignored and the point stays at
    // (-1, -1), meaning none.
    CUI_ColorSampling empty(&window, QString());
    empty.PickAt(QPoint(1, 1));
    EXPECT_EQ(empty.GetSelectedPoint(), QPoint(-1, -1));
}

TEST(CUI_ColorSampling, WithoutAnIndicatorTheMarkIsACrossThatLeavesThePointClear) {
    CUI_ColorSampling sampling(nullptr, QString());
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    sampling.SetImage(image);
    sampling.PickAt(QPoint(20, 20));
    // Renders the widget into a picture without showing it on a screen.
    const QImage shown = sampling.grab().toImage();
    // The hand-drawn cross is used only when the platform's cross cursor offers no pixmap, so the
    // pixel checks apply only in that case.
    if (!QCursor(Qt::CrossCursor).pixmap().isNull()) GTEST_SKIP() << "the platform's cross has a picture";
    EXPECT_EQ(shown.pixel(20, 20), qRgb(255, 255, 255));
    // The arms cover distances 1 to 8 from the picked point in each direction: 21 to 28 on the
    // right, down to 12 on the left. The point itself and distance 9 keep the image's white.
    for (const QPoint arm : {QPoint(21, 20), QPoint(28, 20), QPoint(12, 20), QPoint(20, 19), QPoint(20, 28)})
        EXPECT_EQ(shown.pixel(arm), qRgb(0, 0, 0)) << arm.x() << "," << arm.y();
    EXPECT_EQ(shown.pixel(29, 20), qRgb(255, 255, 255));
}

TEST(CUI_ColorPickerDlg, TheUserLevelChoosesTheLayoutAndThePickIsTheAnswer) {
    ProgramResources resources;
    UT_SkinManager::ResetInstance();
    ZUL_Localizer::SetInstance(new RUX_Localizer());
    ZUL_WidgetBuilder::RegisterBuilders();
    // Both builders must be registered before a dialog is constructed, since the layout names
    // these widgets and the dialog finds them there.
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("colorSampling"), std::make_unique<CUI_ColorSamplingBuilder>());
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("colorPreview"), std::make_unique<CUI_ColorPreviewBuilder>());
    // Wrapped in views so that the text is compared and not the address. Level 0 has no layout and
    // is compared as a pointer, because a view must not be built from null.
    EXPECT_EQ(std::u16string_view(CUI_ColorPickerDlg::LayoutOfLevel(1)), u"Styles/ColorPickerLayoutSimple.xml");
    EXPECT_EQ(std::u16string_view(CUI_ColorPickerDlg::LayoutOfLevel(2)), u"Styles/ColorPickerLayoutSimple.xml");
    EXPECT_EQ(std::u16string_view(CUI_ColorPickerDlg::LayoutOfLevel(3)), u"Styles/ColorPickerLayoutComplex.xml");
    EXPECT_EQ(CUI_ColorPickerDlg::LayoutOfLevel(0), nullptr);

    CUI_ColorPickerDlg simple(nullptr, 2);
    const QRgb white = qRgb(255, 255, 255);
    simple.SetColor(&white);
    ASSERT_NE(simple.GetSampling(), nullptr);
    ASSERT_NE(simple.GetPreview(), nullptr);
    EXPECT_EQ(simple.GetColor(), white);
    EXPECT_EQ(simple.GetPreview()->GetColor(), QColor(white));
    // Picks the bottom left pixel. The preview must follow the sampling image without another
    // SetColor call.
    simple.GetSampling()->PickAt(QPoint(0, simple.GetSampling()->height() - 1));
    EXPECT_EQ(simple.GetPreview()->GetColor().rgb(), simple.GetColor());

    CUI_ColorPickerDlg complex(nullptr, 3);
    complex.SetColor(&white);
    ASSERT_NE(complex.GetSampling(), nullptr);
    EXPECT_GT(complex.GetSampling()->width(), simple.GetSampling()->width());

    // No layout: no sampling image, and the answer is 0.
    CUI_ColorPickerDlg bare(nullptr, 7);
    bare.SetColor(&white);
    EXPECT_EQ(bare.GetSampling(), nullptr);
    EXPECT_EQ(bare.GetColor(), 0u);

    // Accepted through the layout's own button.
    CUI_ColorPickerDlg run(nullptr, 1);
    run.SetColor(&white);
    // Has to be arranged before exec(), which blocks in its own event loop until the dialog is
    // closed.
    WhenModal([](QWidget* modal) {
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("okButton"))) ok->click();
    });
    EXPECT_EQ(run.exec(), QDialog::Accepted);
    // The localizer and the skin manager are process-wide, so both are reset for whatever runs
    // next.
    ZUL_Localizer::SetInstance(nullptr);
    UT_SkinManager::ResetInstance();
}

TEST(CUI_ColorSampling, AReleaseDuringTheShowAnimationHidesOnlyAfterItEnds) {
    CUI_ColorSampling sampling(nullptr, QString());
    sampling.showPreview_anim();
    sampling.hidePreview_anim();
    // A hide requested while the show animation runs is only remembered. The flag clears when that
    // animation ends, and the wait below keeps the event loop running so that it can.
    EXPECT_TRUE(sampling.IsHidePending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sampling.IsHidePending(); }, 2000));
    // At rest the previews paint untransformed and opaque.
    QTest::qWait(CUI_ColorSampling::kHideAnimationMs + 100);
    EXPECT_DOUBLE_EQ(CUI_ColorPreview::PreviewOpacity(), 1.0);
}

}  // namespace colorpots_tests
