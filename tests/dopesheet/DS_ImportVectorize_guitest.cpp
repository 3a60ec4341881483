// Images and scanned pages vectorised into new cells of a vector element: the exposure sheet's
// "Import and vectorize" commands, and the timeline's entry, which reaches the same command
// through the program's action table.
#include "tests/bitmap/scanner/SaneTestBackend.h"
#include "tests/dopesheet/DopeSheetCellEditSupport.h"
#include "tests/support/TestFolder.h"

#include "dopesheet/DS_ImportCommands.h"
#include "dopesheet/DS_ImageVectorizer.h"
#include "import/IM_BmpVectorizeService.h"

#include "bitmap/scanner/UT_SaneSourceManager.h"
#include "bitmap/scanner/UT_TWAIN.h"
#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_QtString.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace ds_import_vectorize_guitest {

UT_String ImporterText(const char* key) { return UT_GetLocalizedString(key, "IM_Strings"); }

// The action of that id as the program defines it (target and command slot), read from the
// program's action file.
std::unique_ptr<GUT_Action> ProgramAction(const QString& id, QObject& owner) {
    // The "../../../" climbs three folders from the compile-time test data folder.
    // lexically_normal removes those parts by text alone, without asking the disk.
    const std::filesystem::path path =
        (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources/Resources/actions.xml").lexically_normal();
    QFile file(QString::fromStdString(path.string()));
    // An EXPECT is used because ASSERT macros need a function that returns void. If the file
    // doesn't open, the function carries on and the caller has to check for null.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readNext stands first in the condition because it moves the reader on; skipping it in a
        // pass would loop for ever. A malformed file also makes atEnd true, so it ends the loop
        // with a null result.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("action")) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("id")) != id) continue;
        auto action = std::make_unique<GUT_Action>(id, QKeySequence(), &owner, id);
        // The "1" in front of the slot is the code that Qt's SLOT macro puts before a signature,
        // so a slot written "onX()" is stored as "1onX()".
        action->SetCommand(GUT_ActionTarget(attributes.value(QLatin1String("target")).toUtf8()),
                           QByteArray("1") + attributes.value(QLatin1String("slot")).toUtf8());
        return action;
    }
    return nullptr;
}

class ImportVectorizeTest : public DopeSheetCellEditTest {
protected:
    ImportVectorizeTest() {
        // Read before the installation below replaces it, since the destructor needs the old value
        // to put back.
        previousVectorizer = DS_GetImageVectorizer();
        DS_InstallImageVectorizer(&IM_BmpVectorizeService::Instance());
        // The setter returns the function it replaces. The lambda captures this fixture, so it
        // must not stay installed after the fixture is gone.
        previousDialog = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode mode, QWidget*, const QString&, const QString&, const QString& filter) {
                modes.push_back(mode);
                filters.push_back(filter);
                return chosen;
            });
    }
    // The body runs before the members are destroyed, so the dialog hook is withdrawn while the
    // lists it writes to still exist.
    ~ImportVectorizeTest() override {
        (void)GUT_SetFileDialogFunction(previousDialog);
        DS_InstallImageVectorizer(previousVectorizer);
    }

    // A 320 x 240 PNG: a black disc on white.
    [[nodiscard]] QString WriteDisc(const std::string& name) const {
        // WriteFile is called for the path it returns; saving the image under that path then gives
        // the file its contents.
        const std::filesystem::path path = folder.WriteFile(name);
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(Qt::black);
        // Centre and radii of 60 put the disc at x 100 to 220 and y 60 to 180, so white surrounds
        // it on all sides and the shape is closed.
        painter.drawEllipse(QPoint(160, 120), 60, 60);
        // Ends painting before the save, so the image is no longer held by the painter when it is
        // written.
        painter.end();
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return QString::fromStdString(path.string());
    }
    [[nodiscard]] std::size_t PaletteCount() const { return scene->GetPaletteList()->GetPaletteCount(); }
    // The import palette: the last one of the scene's list.
    [[nodiscard]] const CM_Palette* LastPalette() const {
        // With an empty list, count - 1 would wrap round in an unsigned type, so that case gives
        // null first.
        const CM_PaletteList& list = *scene->GetPaletteList();
        return list.GetPaletteCount() == 0 ? nullptr : list.GetPalette(list.GetPaletteCount() - 1);
    }
    // Follows drawing, vector content, first layer node and layer, and answers false as soon as
    // one is null. The cast also gives null for a drawing that isn't a vector one. Strokes in
    // later layers are not looked at.
    static bool HasStrokes(AS_DopeSheetDrawingObj* drawing) {
        const auto* content = drawing != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing()) : nullptr;
        const GR_LayerNode* node = content != nullptr ? content->GetFirstLayerNode() : nullptr;
        return node != nullptr && node->GetLayer() != nullptr && node->GetLayer()->GetStrokeCount() > 0;
    }
    // Returns void because of the ASSERT at its end. A failure there leaves this function but not
    // the calling test, which goes on without the scanner.
    static void UseScanner(const char* device) {
        UseSaneTestBackend();
        UT_ScanChoices choices;
        choices.mode = "Gray";
        choices.depth = 8;
        choices.resolution = 25.4;
        choices.area = UT_ScanArea{0.0, 0.0, 40.0, 30.0};
        choices.pageCount = 1;
        auto sane = std::make_unique<UT_SaneSourceManager>();
        // The preset has to be set before the next line, which moves the manager away and leaves
        // this pointer empty.
        sane->SetPreset(UT_ScanPreset{device, choices, 1});
        ASSERT_TRUE(UT_TWAIN::InstallSourceManager(std::move(sane)));
    }

    TestFolder folder;
    DS_ImageVectorizer* previousVectorizer = nullptr;
    GUT_FileDialogFunction previousDialog;
    QStringList chosen;
    std::vector<GUT_FileDialogMode> modes;
    QStringList filters;
};

TEST_F(ImportVectorizeTest, TheCommandsNeedASingleCellOfAVectorElementAndTheVectoriser) {
    AddNamedLevel(u"A", 3);
    auto bitmap = AS_BitmapLevelObj::Create(u"Photo", scene->NewLevelId());
    (void)scene->AddLevel(std::move(bitmap));
    MakeView();
    Select(0, 0, 0, 0);
    const AS_DopeSheetLevelObj* first = AS_CellIteratorObservable::GetGlobal().GetCurrentLevel();
    ASSERT_NE(first, nullptr);
    // The test doesn't rely on where a new level lands. It selects row 0 and asks for the kind of
    // the current level: if that is a vector element the rows are 0 and 1, otherwise 1 and 0.
    const int vectorRow = first->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing ? 0 : 1;
    const int bitmapRow = 1 - vectorRow;
    struct Case {
        int top;
        int last;
        bool installed;
        bool enabled;
    };
    // The first case meets all the conditions and each later one breaks a single condition: three
    // frames selected instead of one, the bitmap element, and no vectoriser.
    for (const Case& c : {Case{vectorRow, 0, true, true}, Case{vectorRow, 2, true, false},
                          Case{bitmapRow, 0, true, false}, Case{vectorRow, 0, false, false}}) {
        // Set anew in each pass. The last case passes null, and the part after the loop depends on
        // the vectoriser still being absent.
        DS_InstallImageVectorizer(c.installed ? &IM_BmpVectorizeService::Instance() : nullptr);
        Select(0, c.top, c.last, c.top);
        GUT_CmdUI files;
        GUT_CmdUI scan;
        view->GetImportCommands().OnUpdateImportAndVectorize(&files);
        view->GetImportCommands().OnUpdateTWAINAcquireAndVectorize(&scan);
        EXPECT_EQ(files.enabled, c.enabled) << c.top << " " << c.last << " " << c.installed;
        EXPECT_EQ(scan.enabled, c.enabled) << c.top << " " << c.last << " " << c.installed;
    }
    // Without the vectoriser the command asks for nothing.
    chosen = {WriteDisc("disc.png")};
    // The selection and the chosen file are both good here, so the absent vectoriser is what stops
    // the command. The empty mode list shows that it stopped before the dialog.
    Select(0, vectorRow, 0, vectorRow);
    view->GetImportCommands().OnImportAndVectorize();
    EXPECT_TRUE(modes.empty());
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(ImportVectorizeTest, AnImageBecomesATexturedDrawingInANewCellAsOneStepThatUndoes) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 2);
    MakeView();
    Select(1, 0, 1, 0);
    // Kept before the import so that the same object can be looked for afterwards: the new cell
    // takes frame 1 and this drawing moves to frame 2.
    const AS_DopeSheetDrawingObj* second = a->GetDrawingAtFrame(1);
    const std::size_t palettes = PaletteCount();
    chosen = {WriteDisc("disc.png")};
    view->GetImportCommands().OnImportAndVectorize();
    // A fatal check, because the next lines index the first recorded call.
    ASSERT_EQ(modes.size(), 1U);
    EXPECT_EQ(modes[0], GUT_FileDialogMode::OpenOne);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.png"))) << filters[0].toStdString();
    // The folder of the chosen file must be remembered under "ImageImport".
    EXPECT_EQ(GUT_GetUserFilePath("ImageImport", PL_FileSpec()).GetString(),
              UT_WStringFromCString(folder.Path().string()));

    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ImporterText("IDS_IM_BMP_VECTOR_IMPORT"));
    // The new cell went in before the element's second one.
    EXPECT_NE(a->GetDrawingAtFrame(1), second);
    EXPECT_EQ(a->GetDrawingAtFrame(2), second);
    EXPECT_TRUE(HasStrokes(a->GetDrawingAtFrame(1)));
    ASSERT_EQ(PaletteCount(), palettes + 1);
    ASSERT_EQ(LastPalette()->GetColorCount(), 1U);
    EXPECT_TRUE(LastPalette()->GetColor(0)->IsTexture());
    EXPECT_TRUE(messages.texts.empty());

    // The importer is gone: undoing removes its palette without touching it.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*a), "1 2 ");
    EXPECT_EQ(PaletteCount(), palettes);
    // Redo has to bring back the strokes and also push the same second drawing to frame 2 again,
    // not a copy of it.
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(HasStrokes(a->GetDrawingAtFrame(1)));
    EXPECT_EQ(a->GetDrawingAtFrame(2), second);

    // A cancelled dialog does nothing.
    chosen.clear();
    view->GetImportCommands().OnImportAndVectorize();
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

TEST_F(ImportVectorizeTest, AnUnreadableImageIsWarnedAboutAndLeavesNoStepAndNoPalette) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 1);
    MakeView();
    Select(0, 0, 0, 0);
    const std::size_t palettes = PaletteCount();
    // The name is that of a picture but the contents are text, so the dialog stage succeeds and
    // the failure comes from reading the file.
    chosen = {QString::fromStdString(folder.WriteFile("broken.png", "not a picture").string())};
    view->GetImportCommands().OnImportAndVectorize();
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(PaletteCount(), palettes);
    EXPECT_EQ(Cells(*a), "1 ");
    ASSERT_EQ(messages.kinds.size(), 1U);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
}

TEST_F(ImportVectorizeTest, TheTimelinesScanEntryVectorisesEveryPageWithTheDialogsChoices) {
    UseScanner("test:0");
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 1);
    MakeView();
    // Frame 2 lies past the single drawing at frame 0, so the scanned page goes into an empty
    // place and no existing cell has to move.
    Select(2, 0, 2, 0);
    const std::size_t palettes = PaletteCount();
    // Declared before the action that receives its address, so the action is destroyed first.
    QObject owner;
    const std::unique_ptr<GUT_Action> entry = ProgramAction(QStringLiteral("MenuAcquireAndVectorizeTWAIN"), owner);
    ASSERT_NE(entry, nullptr);
    entry->validateAction();
    EXPECT_TRUE(entry->IsEnabled());

    // Starts at a value the check for 70 further down would reject, so the test fails if the
    // dialog never appeared.
    int threshold = -1;
    // Must be registered before the action runs, because the handler is what answers the dialog.
    // It clicks OK last, after its choices are made.
    AnswerNextDialog([&threshold](QWidget* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("m_mean9Button"))->setChecked(true);
        auto* edit = dialog->findChild<QSpinBox*>(QStringLiteral("m_thresholdEdit"));
        // Read before 50 is entered, so the 70 expected later is the value the dialog opened with.
        threshold = edit->value();
        edit->setValue(50);
        dialog->findChild<UI_OKCancelButtons*>()->GetOKButton()->click();
    });
    entry->activateAction();
    EXPECT_TRUE(History().IsUndoEmpty());  // the acquisition waits for the event loop
    // Runs the event loop until the step appears, for at most ten seconds. A timeout gives false
    // and ends the test before the results are read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return History().GetUndoCount() == 1U; }, 10000));
    EXPECT_EQ(threshold, 70);
    EXPECT_EQ(History().GetUndoLabel(), ImporterText("IDS_IM_BMP_VECTOR_IMPORT"));
    // The solid black page is one filled shape of a black colour of the import palette.
    EXPECT_TRUE(HasStrokes(a->GetDrawingAtFrame(2)));
    // The preset asks for one page, so frame 2 is filled and frame 3 stays empty.
    EXPECT_EQ(a->GetDrawingAtFrame(3), nullptr);
    ASSERT_EQ(PaletteCount(), palettes + 1);
    ASSERT_EQ(LastPalette()->GetColorCount(), 1U);
    EXPECT_FALSE(LastPalette()->GetColor(0)->IsTexture());
    EXPECT_EQ(UT_TWAIN::Instance(), nullptr);  // the connection is closed
    // One undo must take back both the cell and the import palette.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(a->GetDrawingAtFrame(2), nullptr);
    EXPECT_EQ(PaletteCount(), palettes);
}

TEST_F(ImportVectorizeTest, ACancelledDialogOrAMissingScannerScansNothing) {
    AddNamedLevel(u"A", 1);
    MakeView();
    Select(0, 0, 0, 0);
    const std::size_t palettes = PaletteCount();

    UseScanner("test:0");
    AnswerNextDialog([](QWidget* dialog) { dialog->findChild<UI_OKCancelButtons*>()->GetCancelButton()->click(); });
    // Called directly and not through the action, so the checks can follow at once without waiting
    // for the event loop.
    view->GetImportCommands().DoTWAINAcquireAndVectorize();
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(UT_TWAIN::Instance(), nullptr);

    // The source manager is installed again, since the cancelled run left no instance behind.
    UseScanner("nosuchscanner:0");
    view->GetImportCommands().DoTWAINAcquireAndVectorize();
    // Lets events run for a moment, so that a dialog or scan started late would be seen by the
    // checks below.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no dialog without a scanner
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(PaletteCount(), palettes);
    EXPECT_EQ(UT_TWAIN::Instance(), nullptr);
}

}  // namespace ds_import_vectorize_guitest
