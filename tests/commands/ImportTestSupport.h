#pragma once
#include "tests/commands/CommandTestSupport.h"

#include "import/IM_GeneralFileImporter.h"

#include "commands/DC_FileImporter.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"

#include "bitmap/BM_KwyBitmap.h"

#include "platform/UT_Cache.h"
#include "platform/UT_Progress.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_StringUtils.h"

#include "tests/scene/SoundTestSupport.h"
#include "tests/support/BitmapBudget.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <fstream>
#include <set>
#include <string>

// The general importer, failing on demand: the image and sound imports of the files whose
// names (with extension) are listed fail as an unreadable file would, and with failAll every
// import fails.
class FakeFileImporter : public IM_GeneralFileImporter {
public:
    std::set<UT_String> failing;
    bool failAll = false;
    int imports = 0;

protected:
    [[nodiscard]] std::unique_ptr<UT_Command> ImportImageAt(const PL_FileSpec& file, const AS_CellIterator& cell,
                                                            bool notify) override {
        ++imports;
        if (Fails(file)) return nullptr;
        return IM_GeneralFileImporter::ImportImageAt(file, cell, notify);
    }
    [[nodiscard]] std::unique_ptr<UT_Command> ImportSoundAt(const PL_FileSpec& file, const AS_CellIterator& cell,
                                                            bool notify) override {
        ++imports;
        if (Fails(file)) return nullptr;
        return IM_GeneralFileImporter::ImportSoundAt(file, cell, notify);
    }

private:
    [[nodiscard]] bool Fails(const PL_FileSpec& file) const { return failAll || failing.contains(file.GetFileName(true)); }
};

// A progress that asks to stop once it has been stepped `cancelAfter` times.
class CancellingProgress : public UT_Progress {
public:
    explicit CancellingProgress(int cancelAfter) : m_cancelAfter(cancelAfter) {}
    void SetRange(int, int, int) override {}
    void Step() override { ++steps; }
    [[nodiscard]] bool WasCanceled() override { return steps >= m_cancelAfter; }
    void SetValue(int) override {}
    void ProcessEvents() override {}
    void SetText(const UT_String& text) override { texts.push_back(text); }
    void SetTitle(const UT_String&) override {}
    void Start() override {}

    int steps = 0;
    std::vector<UT_String> texts;

private:
    int m_cancelAfter;
};

// A command test with a bitmap disk cache and budget, the fake importer installed and the
// application's current cell at the start of scene 1. Writes image and sound files into the
// test folder.
class ImportTest : public CommandTest {
protected:
    ImportTest() {
        InstallBitmapBudget(100'000'000);
        std::filesystem::create_directories(folder.Path() / "cache");
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(
            UT_String((folder.Path() / "cache").u16string()) + u'/', [] { return false; }));
        DC_InstallFileImporter(&importer);
        Global().Reset(&Scene(1), &Order(1));
    }
    ~ImportTest() override {
        Global().Reset(nullptr, nullptr);
        DC_InstallFileImporter(nullptr);
        project.reset();
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
    }

    [[nodiscard]] static AS_CellIteratorObservable& Global() { return AS_CellIteratorObservable::GetGlobal(); }

    // A width x height PNG of one colour; its full path.
    [[nodiscard]] UT_String WriteImage(const std::string& name, int width = 4, int height = 3,
                                       QColor colour = QColor(10, 20, 30)) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const std::filesystem::path path = folder.Path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return UT_String(path.u16string());
    }
    // A short wave file; its full path.
    [[nodiscard]] UT_String WriteSound(const std::string& name, double seconds = 0.5) const {
        const std::vector<std::uint8_t> bytes = MakeWave(seconds);
        const std::filesystem::path path = folder.Path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return UT_String(path.u16string());
    }
    // A file of any bytes; its full path.
    [[nodiscard]] UT_String WriteText(const std::string& name, const std::string& text = "not an image") const {
        return UT_String(folder.WriteFile(name, text).u16string());
    }
    // A new bitmap level of scene 1 with `cells` drawings "1".."n", one a frame from frame 0.
    std::int32_t AddBitmapLevel(const UT_String& name, int cells) const {
        CDopeSheetObj& scene = Scene(1);
        const std::int32_t id = scene.NewLevelId();
        auto level = AS_BitmapLevelObj::Create(name, id);
        for (int i = 0; i < cells; ++i) {
            AS_DopeSheetDrawingObj* drawing = level->NewDrawingAuto();
            level->SetCell(drawing->GetId(), i);
        }
        (void)scene.AddLevel(std::move(level));
        return id;
    }
    [[nodiscard]] AS_BitmapLevelObj& Bitmap(std::int32_t id) const {
        return dynamic_cast<AS_BitmapLevelObj&>(*Scene(1).GetLevel(id));
    }
    // The cell iterator of scene 1 at the frame of the level's column (global view).
    [[nodiscard]] AS_CellIterator CellAt(std::int32_t levelId, std::int32_t frame) const {
        AS_CellIterator cell(&Scene(1), &Order(1));
        const AS_ViewPosition column = Order(1).GetViewPosition(AS_CellIterator::kGlobalViewKind, levelId);
        cell.SetCurrentCell(frame, column.kind, column.index);
        cell.SelectCurrentCell();
        return cell;
    }
    // The drawing names shown from frame 0 on; "-" for an empty cell.
    [[nodiscard]] static std::vector<std::string> ShownNames(const AS_DrawingLevelObj& level) {
        std::vector<std::string> names;
        for (std::int32_t f = 0; f < level.GetExposureCount(); ++f) {
            const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(f);
            names.push_back(drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : "-");
        }
        return names;
    }

    FakeFileImporter importer;
};
