// A new user brings files of other programs into a scene of the real main window: a picture and
// a voice together, a Flash movie of pictures and sound, a Flash movie of shapes and an
// Illustrator drawing, each through the timeline's "Import from File..." and the program's open
// dialog; then a TGA picture, a second voice, the shapes movie and the drawing dragged in from a
// second program onto the exposure grid, and a text file that is refused. Every file is made at
// test time by the program that makes such files (scripts/importfixtures). The pictures are
// laid beside those of other programs (ImageMagick's, ffmpeg's decoding, Java's drawing of the
// shapes, Ghostscript's) and the sounds' lengths beside sox's. After every step Edit > Undo gives
// back the scene from before it and Edit > Redo the project's bytes from after it. The scene is
// saved through the save dialog; a second process (this test program again, as a child)
// opens it from File > Recent Files and finds the same elements, palettes and stored files. A
// picture of the camera view and of the main window is kept after every step in
// test-artifacts/import, and each import's time from the gesture to the repainted views is
// printed.
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppNewUserRunFixture.h"
#include "tests/app/PeerFileDrag.h"
#include "tests/app/XTestPointer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProjectState.h"
#include "tests/support/UnpackedProject.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/Jyx_RecentFileList.h"
#include "color/CM_PaletteList.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/command/GUT_Action.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/document/JyxDocument.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksControl.h"
#include "timeline/TL_TracksView.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace importing_files_as_a_new_user {

constexpr char kReopenFolder[] = "PV_IMPORT_REOPEN_FOLDER";  // set in the child run only
constexpr char kReopenTest[] = "ReopeningTheImportedScene.TheSecondRunFindsTheFilesAsSaved";
constexpr std::int32_t kGlobal = AS_CellIterator::kGlobalViewKind;
constexpr std::int32_t kSheetView = 3;  // the view whose elements the exposure sheet shows
constexpr qint64 kLongestWait = 2000;   // milliseconds from a gesture to the repainted views
// A picture enlarged into the camera field and averaged back to its size: the circle's
// smoothed edge and the movie's JPEG pictures differ a little from the originals, the more the
// smaller the Camera view is (beside the exposure sheet's pane it is about 30 and 19 dB).
constexpr double kLeastPsnr = 28.0;
constexpr double kLeastMoviePsnr = 18.0;
constexpr double kLeastInkOverlap = 0.95;
// The Illustrator star is some 35 pixels across in the camera view, drawn without smoothing,
// so its edge pixels weigh much in the overlap (it measures about 0.85); the star mirrored,
// upside down or filled whole overlaps by less than 0.45. Its curve, twice as wide, lies
// partly over the clip's blue bar, where it shows no change (about 0.96).
constexpr double kLeastStarOverlap = 0.75;
constexpr double kLeastCurveOverlap = 0.85;

using Bytes = std::vector<std::uint8_t>;

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The outside files, made by the script; a reason to skip when a program it needs is missing,
// else an error when it failed.
struct OutsideFiles {
    std::filesystem::path folder;
    std::string missing;
    std::string error;
};

OutsideFiles MakeOutsideFiles(const std::filesystem::path& folder) {
    OutsideFiles files{folder, {}, {}};
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(PV_IMPORT_FIXTURES_SCRIPT), PathText(folder)});
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit) {
        files.error = "the fixture script did not finish";
        return files;
    }
    const std::string err = script.readAllStandardError().toStdString();
    if (script.exitCode() == 77) files.missing = err;
    else if (script.exitCode() != 0) files.error = err;
    return files;
}

// The length in seconds sox gives the sound file; negative when it cannot.
double SoxSeconds(const std::filesystem::path& file) {
    QProcess soxi;
    soxi.start(QStringLiteral("soxi"), {QStringLiteral("-D"), PathText(file)});
    if (!soxi.waitForFinished(20000) || soxi.exitCode() != 0) return -1.0;
    bool ok = false;
    const double seconds = QString::fromLatin1(soxi.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? seconds : -1.0;
}

// The number of pixels of exactly the colour.
int CountColour(const QImage& picture, QRgb colour) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFU) == (colour & 0xFFFFFFU)) ++count;
    return count;
}

// The picture's pixels that differ from the earlier picture's, the others white; with a
// picture of what lies beneath, also the pixels that show what lies beneath (uncovered where
// an element's drawing moved to a later cell) turn white.
QImage ChangedPixels(const QImage& picture, const QImage& earlier, const QImage& beneath = {}) {
    QImage changed = picture.convertToFormat(QImage::Format_RGB32);
    const QImage old = earlier.convertToFormat(QImage::Format_RGB32);
    const QImage under = beneath.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < changed.height(); ++y)
        for (int x = 0; x < changed.width(); ++x) {
            const QRgb now = changed.pixel(x, y);
            if ((old.valid(x, y) && old.pixel(x, y) == now) || (under.valid(x, y) && under.pixel(x, y) == now))
                changed.setPixel(x, y, qRgb(255, 255, 255));
        }
    return changed;
}

// The box of the picture's coloured pixels (channels spread by more than 40): the picture's own
// colours, clear of the view's white and the camera frame's grey.
QRect ColouredBox(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            if (spread > 40) box |= QRect(x, y, 1, 1);
        }
    return box;
}

// The peak signal-to-noise ratio in dB of the shown picture's coloured box against the
// reference's, the shown box brought back to the reference's size by averaging (the view
// enlarges a picture to the camera field); 0 when either has no coloured pixel.
double ShownPsnr(const QImage& shown, const QImage& reference) {
    const QRect shownBox = ColouredBox(shown);
    const QRect referenceBox = ColouredBox(reference);
    if (shownBox.isEmpty() || referenceBox.isEmpty()) return 0.0;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32)
                         .copy(shownBox)
                         .scaled(referenceBox.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32).copy(referenceBox);
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) sum += d * d;
        }
    const double mean = sum / (3.0 * a.width() * a.height());
    return mean <= 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

// Whether the pixel is the colour, within 6 in each channel.
bool IsColour(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) <= 6 && std::abs(qGreen(pixel) - qGreen(colour)) <= 6 &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= 6;
}

// For each colour, the intersection over union of its ink in the shown picture and in the
// reference (where the reference's colour may be another, as a colour-managed renderer makes
// it): the box of the shown ink of the colours the view shows is laid over the box of the
// reference's ink of the same colours, pixel for pixel of the reference. A colour the view does
// not show gives 0.
std::vector<double> InkOverlap(const QImage& shownPicture, const QImage& referencePicture,
                               const std::vector<QRgb>& colours, std::vector<QRgb> referenceColours = {}) {
    if (referenceColours.empty()) referenceColours = colours;
    const QImage shown = shownPicture.convertToFormat(QImage::Format_RGB32);
    const QImage reference = referencePicture.convertToFormat(QImage::Format_RGB32);
    const auto inkBox = [&](const QImage& image, const std::vector<QRgb>& inks, const std::vector<bool>& which) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                for (std::size_t c = 0; c < inks.size(); ++c)
                    if (which[c] && IsColour(image.pixel(x, y), inks[c])) box |= QRect(x, y, 1, 1);
        return box;
    };
    std::vector<bool> shownColours(colours.size());
    for (std::size_t c = 0; c < colours.size(); ++c) {
        std::vector<bool> one(colours.size());
        one[c] = true;
        shownColours[c] = inkBox(shown, colours, one).isValid();
    }
    const QRect shownBox = inkBox(shown, colours, shownColours);
    const QRect referenceBox = inkBox(reference, referenceColours, shownColours);
    std::vector<double> overlap(colours.size(), 0.0);
    if (!shownBox.isValid() || !referenceBox.isValid()) return overlap;
    std::vector<int> both(colours.size());
    std::vector<int> either(colours.size());
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const int sx = shownBox.left() + static_cast<int>((x - referenceBox.left() + 0.5) * shownBox.width() /
                                                              referenceBox.width());
            const int sy = shownBox.top() + static_cast<int>((y - referenceBox.top() + 0.5) * shownBox.height() /
                                                             referenceBox.height());
            const bool onShown = shown.rect().contains(sx, sy);
            for (std::size_t c = 0; c < colours.size(); ++c) {
                const bool there = IsColour(reference.pixel(x, y), referenceColours[c]);
                const bool here = onShown && IsColour(shown.pixel(sx, sy), colours[c]);
                both[c] += there && here ? 1 : 0;
                either[c] += there || here ? 1 : 0;
            }
        }
    for (std::size_t c = 0; c < colours.size(); ++c)
        overlap[c] = either[c] > 0 ? static_cast<double>(both[c]) / either[c] : 0.0;
    return overlap;
}

// Answers the next open or save dialog as a user does: the folder and the names typed into its
// name field (several quoted, as the dialog takes them), then Enter; the time of the Enter is
// noted in `pressed`.
void AnswerTheFileDialog(const std::filesystem::path& folder, const QStringList& names, bool& shown,
                         QElapsedTimer& pressed) {
    auto* poll = new QTimer(QCoreApplication::instance());  // goes with the application at the latest
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, names, &shown, &pressed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        shown = true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(PathText(folder));
        QStringList quoted;
        for (const QString& file : names) quoted << (names.size() > 1 ? QLatin1Char('"') + file + QLatin1Char('"') : file);
        name->setFocus();
        name->setText(quoted.join(QLatin1Char(' ')));
        pressed.start();
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start(50);
}

// The program run with private user folders: a new user's settings and caches.
class ImportRun : public NewUserRun {
protected:
    void TearDown() override {
        Quit();
        NewUserRun::TearDown();
    }

    // The scene's elements, by what they are.
    [[nodiscard]] std::vector<AS_DopeSheetLevelObj*> Levels() const {
        std::vector<AS_DopeSheetLevelObj*> levels;
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int column = 0; column < order->GetViewCount(kGlobal); ++column)
            levels.push_back(order->GetViewLevel2(kGlobal, column));
        return levels;
    }
    template <class Level>
    [[nodiscard]] std::vector<Level*> LevelsOf() const {
        std::vector<Level*> found;
        for (AS_DopeSheetLevelObj* level : Levels())
            if (auto* kind = dynamic_cast<Level*>(level)) found.push_back(kind);
        return found;
    }
    [[nodiscard]] std::size_t Palettes() const { return Scene().GetPaletteList()->GetPaletteCount(); }
    // A sound element's length in frames: the end of its last clip.
    static std::int32_t SoundFrames(const AS_SoundLevel& sound) {
        std::int32_t end = 0;
        for (const AS_SoundClip& clip : sound.GetClips()) end = std::max(end, clip.GetStopFrame());
        return end;
    }

    // The camera view shown, at its own zoom (100 %) and centre.
    void ShowCameraView() {
        Choose("viewSwitchToCamera");
        CViewHolder* holder = application->GetViewHolder(JyxApplication::kCameraView);
        ASSERT_NE(holder, nullptr);
        QWidget* canvas = Canvas(JyxApplication::kCameraView);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(RunUntilLong([&] { return canvas->isVisible() && holder->canvasView->IsInputEnabled(); }));
        canvas->setFocus();
        Choose("viewResetTransform");
        QTest::qWait(50);
    }
    [[nodiscard]] QImage CameraPicture() const { return Picture(*application, JyxApplication::kCameraView); }

    // Keeps the camera view and the main window under the step's name.
    void KeepStep(const std::string& name) {
        Keep(CameraPicture(), name + "_camera");
        Keep(application->GetMainWindow()->grab().toImage(), name + "_window");
    }

    // The timeline's "Import from File..." on the first row's first cell, its files chosen in the
    // open dialog; the milliseconds from the dialog's Enter to the repainted camera view, or -1
    // when the menu or the dialog did not show.
    // `chosen` runs once the click has chosen the import's target cell: the state a step's
    // Undo gives back is the one from there on.
    qint64 ImportFromFile(const std::filesystem::path& folder, const QStringList& names,
                          const std::function<void()>& chosen = {}) {
        GUT_Action* command = application->GetActionTable().FindAction(QStringLiteral("importFromFile"));
        if (command == nullptr) {
            ADD_FAILURE() << "no importFromFile command";
            return -1;
        }
        const QString text = command->GetAction()->text();
        // The row of the scene's first vector element, whose menu holds the import.
        const std::vector<AS_VectorGraphicLevelObj*> vectors = LevelsOf<AS_VectorGraphicLevelObj>();
        const std::int32_t layer = vectors.empty() ? -1 : Rows().FindRowOfLevel(vectors.front()->GetId());
        if (layer < 0) {
            ADD_FAILURE() << "the timeline shows no vector element";
            return -1;
        }
        const std::int32_t row = Rows().GetRowPosition(Rows().GetLayer(layer));
        const std::int32_t cell = Tracks().GetRuler().GetCellWidth();
        const QPoint onCell(cell / 2 - Tracks().GetStrip().GetOffsetX(),
                            Tracks().GetRowsArea().GetY() + row * TL_TracksControl::kRowHeight +
                                TL_TracksControl::kRowHeight / 2);
        QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, onCell);
        QApplication::processEvents();
        if (chosen) chosen();
        QAction* found = nullptr;
        bool menuShown = false;
        QTimer::singleShot(200, application->GetMainWindow(), [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) return;
            menuShown = true;
            std::vector<QMenu*> menus{popup};
            while (!menus.empty() && found == nullptr) {
                QMenu* menu = menus.back();
                menus.pop_back();
                for (QAction* action : menu->actions()) {
                    if (action->text() == text && action->isEnabled()) found = action;
                    else if (action->menu() != nullptr) menus.push_back(action->menu());
                }
            }
            popup->close();
        });
        QTest::mousePress(TracksPane(), Qt::RightButton, Qt::NoModifier, onCell);
        QTest::mouseRelease(TracksPane(), Qt::RightButton, Qt::NoModifier, onCell);
        if (!RunUntilLong([&] { return menuShown; }) || found == nullptr) {
            ADD_FAILURE() << "the row's menu holds no enabled \"" << text.toStdString() << "\"";
            return -1;
        }
        QApplication::processEvents();
        bool shown = false;
        QElapsedTimer pressed;
        AnswerTheFileDialog(folder, names, shown, pressed);
        found->trigger();
        if (!shown) {
            ADD_FAILURE() << "the open dialog did not show";
            return -1;
        }
        (void)CameraPicture();
        return pressed.elapsed();
    }

    // Edit > Undo gives back the scene from before the step (its elements, their cells and the
    // palettes) and Edit > Redo the scene and its stored bytes from after it; `steps` is the
    // number of undo steps the step made. Undone elements stay in the scene's element table
    // marked removed, so the stored bytes after an undo are not those from before the step:
    // whether they are is printed.
    void CheckUndoRedo(const char* step, const std::string& before, const QImage& beforePicture,
                       const Bytes& beforeBytes, std::size_t undoBefore, std::size_t steps) {
        const Bytes after = test_support::ProjectStateBytes(Project());
        const QImage afterPicture = CameraPicture();
        const std::string afterSummary = Summary();
        EXPECT_EQ(History().GetUndoCount(), undoBefore + steps) << step;
        for (std::size_t i = 0; i < steps; ++i) ASSERT_NO_FATAL_FAILURE(Choose("editUndo")) << step;
        EXPECT_EQ(Summary(), before) << step << ": Undo gives back the scene from before";
        const QImage undonePicture = CameraPicture();
        const int undonePixels = Differing(undonePicture, beforePicture);
        if (undonePixels != 0) Keep(undonePicture, std::string(step) + "_undone");
        const std::string undoneText = std::string(step) + ": after Undo the camera view differs from before in " +
                                       std::to_string(undonePixels) + " pixels";
        EXPECT_EQ(undonePixels, 0) << undoneText;
        std::printf("[ undo ] %s: the stored bytes after Undo %s those from before\n", step,
                    test_support::ProjectStateBytes(Project()) == beforeBytes ? "equal" : "differ from");
        for (std::size_t i = 0; i < steps; ++i) ASSERT_NO_FATAL_FAILURE(Choose("editRedo")) << step;
        EXPECT_EQ(Summary(), afterSummary) << step << ": Redo gives back the scene from after";
        const QImage redonePicture = CameraPicture();
        const int redonePixels = Differing(redonePicture, afterPicture);
        if (redonePixels != 0) Keep(redonePicture, std::string(step) + "_redone");
        EXPECT_EQ(redonePixels, 0) << step << ": after Redo the camera view differs in " << redonePixels << " pixels";
        const Bytes redoneBytes = test_support::ProjectStateBytes(Project());
        if (redoneBytes != after) {
            const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
            (void)WriteFileBytes(folder.filePath(QString::fromStdString(std::string(step) + "_after.bin")).toStdString(), after);
            (void)WriteFileBytes(folder.filePath(QString::fromStdString(std::string(step) + "_redone.bin")).toStdString(),
                             redoneBytes);
        }
        EXPECT_TRUE(redoneBytes == after) << step << ": Redo gives back the stored bytes from after the step";
        if ((Summary() != afterSummary || redoneBytes != after) && firstDiffering.empty()) firstDiffering = step;
    }
    // The state a step starts from.
    struct Before {
        std::string summary;
        QImage picture;
        Bytes bytes;
        std::size_t undo = 0;
    };
    [[nodiscard]] Before Now() {
        return {Summary(), CameraPicture(), test_support::ProjectStateBytes(Project()), History().GetUndoCount()};
    }
    void CheckUndoRedo(const char* step, const Before& before, std::size_t steps) {
        CheckUndoRedo(step, before.summary, before.picture, before.bytes, before.undo, steps);
    }
    // Every drawing cell of the vector elements.
    [[nodiscard]] int VectorCells() const {
        int cells = 0;
        for (const AS_VectorGraphicLevelObj* level : LevelsOf<AS_VectorGraphicLevelObj>())
            for (int frame = 0; frame < 40; ++frame) cells += level->GetDrawingAtFrame(frame) != nullptr ? 1 : 0;
        return cells;
    }
    [[nodiscard]] int LevelsNamed(const std::u16string& prefix) const {
        int count = 0;
        for (const AS_DopeSheetLevelObj* level : Levels()) count += level->GetName().starts_with(prefix) ? 1 : 0;
        return count;
    }

    // What a reopen must find again: every element's kind, name and frames with a drawing or
    // sound, and the palettes.
    [[nodiscard]] std::string Summary() const {
        std::string text;
        for (AS_DopeSheetLevelObj* level : Levels()) {
            text += std::to_string(level->GetKind()) + " " + UT_CStringFromWString(level->GetName()) + ":";
            if (const auto* sound = dynamic_cast<const AS_SoundLevel*>(level)) {
                text += " sound frames " + std::to_string(SoundFrames(*sound));
            } else if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level)) {
                for (int frame = 0; frame < 40; ++frame)
                    if (drawings->GetDrawingAtFrame(frame) != nullptr) text += " " + std::to_string(frame);
            }
            text += "\n";
        }
        text += "palettes " + std::to_string(Palettes()) + "\n";
        return text;
    }
    // The exposure sheet's row of the element; -1 when the sheet does not show it.
    [[nodiscard]] int SheetRow(const AS_DopeSheetLevelObj* wanted) const {
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int row = 0; row < order->GetViewCount(kSheetView); ++row)
            if (order->GetViewLevel2(kSheetView, row) == wanted) return row;
        return -1;
    }
    // The second program drags the files onto the sheet's cell at (frame, row) under the
    // display's pointer; its answer ("dropped" or "refused"). `clock` starts at the release.
    std::string DragFromOutside(const std::vector<std::filesystem::path>& files, int frame, int row,
                                QElapsedTimer& clock, const std::function<void()>& chosen = {}) {
        application->GetMainWindow()->activateWindow();
        return DragFilesFromPeer(pointer, Grid(), files, frame, row, &clock, chosen);
    }

    XTestPointer pointer;
    MessageRecorder messages;
    std::string firstDiffering;
};

// The first run: every step of the user up to saving and quitting, then the second run.
class ImportingFilesAsANewUser : public ImportRun {
protected:
    void SetUp() override {
        m_stepPrefix = "import";
        StartIn(world.Path());
    }
};

// The second run, started by the first as its child: the same user folders and settings.
class ReopeningTheImportedScene : public ImportRun {
protected:
    void SetUp() override { StartAsTheSecondRun(kReopenFolder, "import_reopened"); }
};

TEST_F(ImportingFilesAsANewUser, ANewUserImportsByMenuAndByDragSavesAndReopens) {
    const OutsideFiles files = MakeOutsideFiles(world.Path() / "outside");
    if (!files.missing.empty()) GTEST_SKIP() << "a program that makes the files is missing: " << files.missing;
    ASSERT_TRUE(files.error.empty()) << files.error;
    const std::filesystem::path& outside = files.folder;
    const UT_MessageHandlerScope scope(&messages);

    ASSERT_NO_FATAL_FAILURE(ShowWindow(true));
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    ASSERT_NO_FATAL_FAILURE(ShowCameraView());
    const std::int32_t fps = Project().GetFrameRate();
    std::vector<std::pair<std::string, qint64>> waits;
    KeepStep("0_new");

    // 1. The picture and the voice together: an image element and a sound element as long as
    //    the voice.
    {
        Before before;   // taken once the target cell is chosen
        const std::size_t images = LevelsOf<AS_BitmapLevelObj>().size();
        const std::size_t sounds = LevelsOf<AS_SoundLevel>().size();
        const qint64 wait = ImportFromFile(outside, {QStringLiteral("circle.png"), QStringLiteral("voice.wav")}, [&] { before = Now(); });
        ASSERT_GE(wait, 0);
        waits.emplace_back("1 circle.png + voice.wav", wait);
        KeepStep("1_picture_and_voice");
        EXPECT_EQ(LevelsOf<AS_BitmapLevelObj>().size(), images + 1);
        ASSERT_EQ(LevelsOf<AS_SoundLevel>().size(), sounds + 1);
        const double seconds = SoxSeconds(outside / "voice.wav");
        ASSERT_GT(seconds, 0.0);
        EXPECT_NEAR(SoundFrames(*LevelsOf<AS_SoundLevel>().back()), std::ceil(seconds * fps), 1.0)
            << "the sound element lasts as long as the voice";
        // The picture fills the camera field: its circle seen as ImageMagick drew it, in its
        // exact colours and proportions.
        const QImage circle(PathText(outside / "circle.png"));
        const QImage shown = CameraPicture();
        const double psnr = ShownPsnr(shown, circle);
        std::printf("[ pictures ] circle.png in the camera view: %.1f dB\n", psnr);
        EXPECT_GE(psnr, kLeastPsnr) << "circle.png as shown";
        const QRect box = ColouredBox(shown);
        EXPECT_NEAR(static_cast<double>(box.width()) / box.height(), 1.0, 0.02) << "a circle stays round";
        for (const QRgb colour : {qRgb(0xD0, 0x40, 0x20), qRgb(0x20, 0x30, 0x80)})
            EXPECT_GT(CountColour(shown, colour), CountColour(circle, colour)) << "colour " << std::hex << colour;
        CheckUndoRedo("1 picture and voice", before, 1);
    }

    // 2. The Flash movie of pictures and sound: a picture element and a sound element.
    {
        Before before;   // taken once the target cell is chosen
        const std::size_t elements = Levels().size();
        const std::size_t sounds = LevelsOf<AS_SoundLevel>().size();
        const qint64 wait = ImportFromFile(outside, {QStringLiteral("clip.swf")}, [&] { before = Now(); });
        ASSERT_GE(wait, 0);
        waits.emplace_back("2 clip.swf", wait);
        KeepStep("2_flash_clip");
        // Its first frame beside ffmpeg's decoding of it.
        QProcess decode;
        decode.start(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                               QStringLiteral("-i"), PathText(outside / "clip.swf"),
                                               QStringLiteral("-frames:v"), QStringLiteral("1"),
                                               PathText(outside / "clip-first.png")});
        ASSERT_TRUE(decode.waitForFinished(30000) && decode.exitCode() == 0) << decode.readAllStandardError().toStdString();
        const double psnr = ShownPsnr(CameraPicture(), QImage(PathText(outside / "clip-first.png")));
        std::printf("[ pictures ] the first frame of clip.swf in the camera view: %.1f dB\n", psnr);
        EXPECT_GE(psnr, kLeastMoviePsnr) << "clip.swf's first frame as shown";
        EXPECT_GT(Levels().size(), elements);
        EXPECT_EQ(LevelsOf<AS_SoundLevel>().size(), sounds + 1);
        CheckUndoRedo("2 flash clip", before, 1);
    }

    // 3. The Flash movie of four shapes: an element for each shape and one palette more.
    QImage beneathShapes;  // the camera view before the shapes came: the clip's first picture
    {
        Before before;   // taken once the target cell is chosen
        const std::size_t palettes = Palettes();
        const qint64 wait = ImportFromFile(outside, {QStringLiteral("shapes.swf")}, [&] { before = Now(); });
        ASSERT_GE(wait, 0);
        beneathShapes = before.picture;
        waits.emplace_back("3 shapes.swf", wait);
        KeepStep("3_flash_shapes");
        EXPECT_EQ(LevelsNamed(u"shapes"), 4) << "one element for each of the movie's four shapes";
        EXPECT_EQ(Palettes(), palettes + 1) << "one import palette";
        // Each shape beside Java's own drawing of it (Ruffle, which the third-party checks of the
        // Flash export use, needs a browser and a download): ink intersection over union, of the
        // pixels the import changed (the clip's first picture lies beneath, in colours near the
        // shapes' own).
        const std::vector<QRgb> colours{qRgb(0x33, 0x66, 0xCC), qRgb(0xCC, 0x33, 0x33), qRgb(0x22, 0x99, 0x44),
                                        qRgb(0xEE, 0xAA, 0x11)};
        const std::vector<double> overlap =
            InkOverlap(ChangedPixels(CameraPicture(), before.picture), QImage(PathText(outside / "shapes-java.png")),
                       colours);
        const char* names[] = {"square", "circle", "triangle", "rounded bar"};
        for (std::size_t c = 0; c < colours.size(); ++c) {
            std::printf("[ pictures ] shapes.swf's %s beside Java's: ink overlap %.3f\n", names[c], overlap[c]);
            EXPECT_GE(overlap[c], kLeastInkOverlap) << names[c];
        }
        CheckUndoRedo("3 flash shapes", before, 1);
    }

    // 4. The Illustrator drawing: a new cell of the vector element chosen in the timeline; one
    //    warning naming the text it skipped.
    {
        Before before;   // taken once the target cell is chosen
        const std::size_t elements = Levels().size();
        const int cells = VectorCells();
        messages.texts.clear();
        const qint64 wait = ImportFromFile(outside, {QStringLiteral("star.ai")}, [&] { before = Now(); });
        ASSERT_GE(wait, 0);
        waits.emplace_back("4 star.ai", wait);
        KeepStep("4_illustrator");
        EXPECT_EQ(Levels().size(), elements);
        EXPECT_EQ(VectorCells(), cells + 1) << "the drawing in a new cell of the chosen vector element";
        // Beside Ghostscript's drawing of the file: the red star and the blue curve (its text
        // line is black), each held to its own least overlap (see kLeastStarOverlap). The
        // import's own test holds the drawing to Ghostscript's at full size.
        QProcess ghostscript;
        ghostscript.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                                 QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=png16m"),
                                                 QStringLiteral("-r72"),
                                                 QStringLiteral("-sOutputFile=") + PathText(outside / "star-gs.png"),
                                                 PathText(outside / "star-ps2ai.ai")});
        ASSERT_TRUE(ghostscript.waitForFinished(30000) && ghostscript.exitCode() == 0)
            << ghostscript.readAllStandardError().toStdString();
        // Each laid over Ghostscript's on its own, in Ghostscript's colour management of the
        // file's CMYK.
        // Of the pixels the import changed only: the clip's colour bars beneath hold the same
        // pure red and blue. The drawing goes into the chosen cell of the top shape's element,
        // whose rounded bar moves one cell on: the clip's bars it covered show again, and
        // those pixels are left out too.
        const QImage shown = ChangedPixels(CameraPicture(), before.picture, beneathShapes);
        const QImage drawn(PathText(outside / "star-gs.png"));
        const double star = InkOverlap(shown, drawn, {qRgb(255, 0, 0)}, {qRgb(237, 28, 36)}).front();
        const double curve = InkOverlap(shown, drawn, {qRgb(0, 0, 255)}, {qRgb(46, 48, 146)}).front();
        std::printf("[ pictures ] star.ai beside Ghostscript's: star %.3f, curve %.3f\n", star, curve);
        EXPECT_GE(star, kLeastStarOverlap) << "star.ai's star as shown";
        EXPECT_GE(curve, kLeastCurveOverlap) << "star.ai's curve as shown";
        ASSERT_EQ(messages.texts.size(), 1U);
        EXPECT_NE(messages.texts.front().find(u"Text"), UT_String::npos) << UT_CStringFromWString(messages.texts.front());
        CheckUndoRedo("4 illustrator", before, 1);
    }

    // 5. Dragged in from a second program onto the image element's cell at frame 2: the TGA
    //    picture fills that cell, the others become new elements; one undo step.
    if (!pointer.IsAvailable()) {
        ADD_FAILURE() << "the drags need the display's test extension: " << pointer.WhyUnavailable();
    } else {
        Before before = Now();   // taken again once the click has chosen the drop's cell
        const std::vector<AS_BitmapLevelObj*> images = LevelsOf<AS_BitmapLevelObj>();
        ASSERT_FALSE(images.empty());
        AS_BitmapLevelObj* paper = images.front();
        const std::size_t elements = Levels().size();
        const std::size_t sounds = LevelsOf<AS_SoundLevel>().size();
        const std::size_t vectors = LevelsOf<AS_VectorGraphicLevelObj>().size();
        const int row = SheetRow(paper);
        ASSERT_GE(row, 0);
        constexpr int kFrame = 1;
        const AS_DopeSheetDrawingObj* earlier = paper->GetDrawingAtFrame(0);
        QElapsedTimer clock;
        const std::string answer = DragFromOutside({outside / "pattern.tga", outside / "voice44.wav",
                                                    outside / "shapes.swf", outside / "star.ai"},
                                                   kFrame, row, clock, [&] { before = Now(); });
        EXPECT_EQ(answer, "dropped");
        (void)CameraPicture();
        waits.emplace_back("5 drag of four files", clock.elapsed());
        KeepStep("5_dragged_in");
        EXPECT_NE(paper->GetDrawingAtFrame(kFrame), nullptr) << "the run-length coded TGA picture in the drop cell";
        EXPECT_NE(paper->GetDrawingAtFrame(kFrame), earlier);
        EXPECT_EQ(paper->GetDrawingAtFrame(0), earlier) << "the cell before the drop frame unchanged";
        // The voice, the movie's four shapes and the Illustrator drawing: new elements.
        EXPECT_EQ(LevelsOf<AS_SoundLevel>().size(), sounds + 1);
        for (const AS_SoundLevel* sound : LevelsOf<AS_SoundLevel>())
            if (sound->GetName().starts_with(u"voice44")) {
                const double seconds = SoxSeconds(outside / "voice44.wav");
                EXPECT_NEAR(SoundFrames(*sound) - kFrame, std::ceil(seconds * fps), 1.0)
                    << "the dropped voice lasts as long as sox says from the drop frame on";
            }
        EXPECT_EQ(LevelsOf<AS_VectorGraphicLevelObj>().size(), vectors + 5);
        EXPECT_EQ(Levels().size(), elements + 6);
        CheckUndoRedo("5 drag of four files", before, 1);

        // 6. A plain text file: refused, no step.
        const Bytes unchanged = test_support::ProjectStateBytes(Project());
        const std::size_t steps = History().GetUndoCount();
        EXPECT_EQ(DragFromOutside({outside / "notes.txt"}, kFrame, row, clock), "refused");
        EXPECT_EQ(History().GetUndoCount(), steps);
        EXPECT_TRUE(test_support::ProjectStateBytes(Project()) == unchanged) << "the refused drop changed nothing";
        KeepStep("6_text_refused");
    }

    std::printf("[ import waits ] from the gesture to the repainted views:\n");
    for (const auto& [step, wait] : waits) {
        std::printf("[ import waits ]   %-28s %lld ms\n", step.c_str(), static_cast<long long>(wait));
        // Wall-clock waits on a shared, sanitized build are no measure to fail on: a wait over
        // the limit is printed, and held to only when PV_IMPORT_STRICT_WAITS is set. The drag's
        // wait also holds the drag's end between the two programs, so it is never held to.
        if (step.starts_with("5") || wait <= kLongestWait) continue;
        std::printf("[ slow ] %s took %lld ms (limit %lld ms)\n", step.c_str(), static_cast<long long>(wait),
                    static_cast<long long>(kLongestWait));
        if (qEnvironmentVariableIsSet("PV_IMPORT_STRICT_WAITS")) ADD_FAILURE() << step << " waited " << wait << " ms";
    }
    EXPECT_TRUE(firstDiffering.empty()) << "the first step whose undo or redo differs: " << firstDiffering;

    // Saved through the save dialog as a new file; the program quits, and a second process
    // opens the file from the recent files and finds it as it was.
    // The second run opens the project with nothing chosen and clicks the picture element's
    // cell at the drop's frame; the first run makes the same choice for its last picture, so
    // the two camera views show the same element's box and pivot marker.
    {
        const std::vector<AS_BitmapLevelObj*> images = LevelsOf<AS_BitmapLevelObj>();
        ASSERT_FALSE(images.empty());
        const int row = SheetRow(images.front());
        ASSERT_GE(row, 0);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Grid().CellGeometryAt(1, row).center());
        QApplication::processEvents();
    }
    const std::filesystem::path expected = world.Path() / "expected";
    std::filesystem::create_directories(expected);
    {
        std::ofstream summary(expected / "summary.txt");
        summary << Summary();
    }
    ASSERT_TRUE(CameraPicture().save(PathText(expected / "camera.png")));
    const std::filesystem::path target = world.Path() / "files" / "imported.zvp";
    std::filesystem::create_directories(target.parent_path());
    bool shown = false;
    QElapsedTimer pressed;
    AnswerTheFileDialog(target.parent_path(), {PathText(target)}, shown, pressed);
    ASSERT_NO_FATAL_FAILURE(Choose("fileSaveAs"));
    ASSERT_TRUE(shown) << "the save dialog showed";
    ASSERT_TRUE(RunUntilLong([&] { return std::filesystem::exists(target) && !Project().IsModified(); }));
    const QString program = QCoreApplication::applicationFilePath();  // known while the application runs
    Quit();

    QString errors;
    (void)RunTheSecondRun(program, kReopenFolder, world.Path(), kReopenTest, 150000, &errors);
    // No error or warning on the error stream (the program's own trace lines aside) but the
    // display's and Qt's known notices.
    static const QRegularExpression trouble(QStringLiteral("error|warning|assert|sanitizer|abort"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(trouble) && !line.startsWith(QLatin1String("qt.")) &&
            !line.startsWith(QLatin1String("QStandardPaths")))
            ADD_FAILURE() << "the second run wrote: " << line.toStdString();
}

TEST_F(ReopeningTheImportedScene, TheSecondRunFindsTheFilesAsSaved) {
    const std::filesystem::path expected = m_firstRun / "expected";
    const std::filesystem::path saved = m_firstRun / "files" / "imported.zvp";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the first run saved the scene";
    ASSERT_NO_FATAL_FAILURE(ShowWindow(true));
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstRecentFile());
    ASSERT_NO_FATAL_FAILURE(ShowWindow(true));
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    ASSERT_NO_FATAL_FAILURE(ShowCameraView());

    std::ifstream summaryFile(expected / "summary.txt");
    const std::string summary((std::istreambuf_iterator<char>(summaryFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Summary(), summary) << "the elements and palettes as saved";
    // A project opens on its first frame with nothing chosen; the first run ended at the drop's
    // frame (frame 1), so the user clicks the picture element's cell there before comparing.
    {
        const std::vector<AS_BitmapLevelObj*> images = LevelsOf<AS_BitmapLevelObj>();
        ASSERT_FALSE(images.empty());
        const int row = SheetRow(images.front());
        ASSERT_GE(row, 0);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, Grid().CellGeometryAt(1, row).center());
        QApplication::processEvents();
    }
    const QImage shown = CameraPicture();
    KeepStep("after_reopening");
    const QImage last = QImage(PathText(expected / "camera.png")).convertToFormat(QImage::Format_RGB32);
    const int differing = Differing(shown, last);
    std::printf("[ reopened ] the camera view differs from the last one of the first run in %d pixels\n", differing);
    EXPECT_EQ(differing, 0) << "the reopened camera view differs from the last one of the first run";

    // Saved again under a new name: the same stored files.
    const std::filesystem::path again = m_firstRun / "files" / "imported-again.zvp";
    bool shownDialog = false;
    QElapsedTimer pressed;
    AnswerTheFileDialog(again.parent_path(), {PathText(again)}, shownDialog, pressed);
    ASSERT_NO_FATAL_FAILURE(Choose("fileSaveAs"));
    ASSERT_TRUE(RunUntilLong([&] { return std::filesystem::exists(again) && !Project().IsModified(); }));
    const std::map<std::string, Bytes> firstFiles = UnpackedProject(saved, m_firstRun / "unpacked-1");
    const std::map<std::string, Bytes> secondFiles = UnpackedProject(again, m_firstRun / "unpacked-2");
    // The scene's template copy lists the imported pictures' bitmap files by their paths in the
    // session's cache, whose folder and file names are made anew by every run, and carries those
    // files as the cache holds them: the same scene gives another copy in each run. Printed, not
    // held to; a scene of drawings alone (the planning test's) is held to the same copy.
    ExpectTheFirstSavesFiles(firstFiles, secondFiles, {kSceneTemplateCopy});
    if (!firstFiles.contains(kSceneTemplateCopy)) ADD_FAILURE() << "the first save carries no template copy";
    for (const auto& [name, bytes] : secondFiles)
        if (!firstFiles.contains(name)) ADD_FAILURE() << name << " is new in the second save";
}

}  // namespace importing_files_as_a_new_user
