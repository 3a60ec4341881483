// The dope sheet's import through importer plug-ins: enabled only while a plug-in is loaded,
// with the plug-ins' filter in the dialog and the chosen files handed to the importer.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "dopesheet/DS_ImportCommands.h"

#include "commands/DC_FileImporter.h"
#include "gui/GUT_FileDialogs.h"
#include "import/IM_GeneralFileImporter.h"
#include "import/plugins/IM_FrameworkImpl.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_QtString.h"

#include <gtest/gtest.h>

namespace ds_plugin_import_test {

// The general importer with a plug-in framework that may or may not have a plug-in.
class PluginImporter : public IM_GeneralFileImporter {
public:
    // The text and the result change together: without a plug-in the caller gets false and an
    // empty filter.
    bool GetPluginFileFilter(UT_String& filter) override {
        filter = pluginLoaded ? UT_String(kFilter) : UT_String();
        return pluginLoaded;
    }
    // Notes the files it was given, then lists them all as failed and returns false. Two files
    // thus give two failures, which the command has to gather into one message.
    bool ImportVectorFiles(const std::vector<PL_FileSpec>& files, const AS_CellIterator&, UT_Progress*) override {
        imported.insert(imported.end(), files.begin(), files.end());
        for (const PL_FileSpec& file : files) AddFailedFile(file.GetString());
        return false;
    }

    static constexpr char16_t kFilter[] = u"All Supported Types (*.tvec *.ai);;Illustrator Files (*.ai);;"
                                          u"Test(*.tvec);;All Files (*)";
    bool pluginLoaded = false;
    std::vector<PL_FileSpec> imported;
};

// The real general importer, as it is with a plug-in of "fvec" files loaded.
class LoadedPluginImporter : public IM_GeneralFileImporter {
public:
    bool GetPluginFileFilter(UT_String& filter) override {
        filter = u"Fake (*.fvec);;All Files (*)";
        return true;
    }
};

// A plug-in of "fvec" files inside the test: each file gives one drawing of one thin stroke.
class FakeVectorPlugin final : public SDK_Importer {
public:
    static constexpr std::uint32_t kThinLine = 3;
    // The path is ignored, so any file gives the same drawing. The calls nest: the change lies
    // inside the drawing, and the layer and stroke inside the change. A new call must keep to that
    // order.
    std::int32_t Import(const char16_t*, SDK_DrawingFactory* factory) override {
        factory->SetStrokeStyle(kThinLine);
        factory->BeginDrawing();
        (void)factory->BeginChange();
        GR_Layer* layer = factory->AddLayer(0);
        const std::int32_t knots[2] = {0, 1};
        // Two x, y pairs, one for each knot: a line from (0, 0) to (10, 10).
        const float points[4] = {0.0F, 0.0F, 10.0F, 10.0F};
        (void)factory->AddStroke(layer, 2, knots, points);
        factory->EndChange();
        factory->EndDrawing();
        return 0;
    }
    const char* GetDescription() override { return "Fake"; }
    std::int32_t GetExtensionCount() override { return 1; }
    // Index 0 is the sole valid one, in step with the count of 1; others give null.
    const char* GetExtension(std::int32_t index) override { return index == 0 ? "fvec" : nullptr; }
};

class PluginImportTest : public DopeSheetCellEditTest {
protected:
    PluginImportTest() {
        previousImporter = DC_GetFileImporter();
        // The hook gets the address of a member, so the destructor must put the old importer back
        // before that member is gone.
        DC_InstallFileImporter(&importer);
        previousDialog = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString& filter) {
                filters.push_back(filter);
                return chosen;
            });
    }
    ~PluginImportTest() override {
        (void)GUT_SetFileDialogFunction(previousDialog);
        DC_InstallFileImporter(previousImporter);
    }
    [[nodiscard]] bool Enabled() {
        GUT_CmdUI ui;
        // Starts from the opposite of the default, so a handler that left the flag alone could not
        // pass by returning the default.
        ui.enabled = !ui.enabled;
        view->GetImportCommands().OnUpdateImportFromPlugin(&ui);
        return ui.enabled;
    }

    PluginImporter importer;
    DC_FileImporter* previousImporter = nullptr;
    GUT_FileDialogFunction previousDialog;
    QStringList chosen;
    QStringList filters;
};

TEST_F(PluginImportTest, TheCommandFollowsTheLoadedPluginsAndHandsTheFilesToTheImporter) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    EXPECT_FALSE(Enabled());
    view->GetImportCommands().OnImportFromPlugin();
    EXPECT_TRUE(filters.isEmpty()) << "no dialog without a plug-in";

    importer.pluginLoaded = true;
    EXPECT_TRUE(Enabled());
    chosen = {QStringLiteral("/data/a.tvec"), QStringLiteral("/data/b.tvec")};
    view->GetImportCommands().OnImportFromPlugin();
    // The earlier run without a plug-in added nothing, so the one filter recorded belongs to this
    // second run.
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(UT_WStringFromQString(filters[0]), PluginImporter::kFilter);
    ASSERT_EQ(importer.imported.size(), 2U);
    EXPECT_EQ(importer.imported[1].GetString(), u"/data/b.tvec");
    // The failures were reported as one message and the list emptied.
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_NE(messages.texts[0].find(u"/data/b.tvec"), UT_String::npos);
    EXPECT_TRUE(importer.GetFailedFiles().empty());

    // Several cells selected: disabled.
    Select(0, 0, 1, 0);
    EXPECT_FALSE(Enabled());
}

TEST_F(PluginImportTest, PluginFilesBecomeCellsInOneUndoStepAndAnUnknownFileOneWarning) {
    LoadedPluginImporter real;
    // Takes the place of the fixture's recording importer, which would reject the files instead of
    // reading them.
    DC_InstallFileImporter(&real);
    FakeVectorPlugin plugin;
    // Registered by address, so it must be unregistered before this local object goes out of
    // scope.
    IM_FrameworkImpl::Instance().RegisterImporter(&plugin);
    const AS_VectorGraphicLevelObj* level = AddNamedLevel(u"A", 2);
    MakeView();
    Select(2, 0, 2, 0);
    const std::size_t steps = History().GetUndoCount();
    // Two files have the plug-in's extension and one does not, so success and failure meet in a
    // single command.
    chosen = {QStringLiteral("/data/a.fvec"), QStringLiteral("/data/b.fvec"), QStringLiteral("/data/c.unknown")};
    view->GetImportCommands().OnImportFromPlugin();
    (void)IM_FrameworkImpl::Instance().UnregisterImporter(&plugin);
    // Both hooks pointed at local objects. They are taken back before the checks, because a failed
    // ASSERT leaves the test at once and would skip a later cleanup.
    DC_InstallFileImporter(&importer);
    EXPECT_EQ(History().GetUndoCount(), steps + 1) << "one undo step";
    // The level fills frames 0 and 1 and the import starts at frame 2, so two new cells end at
    // frame 3. A cell for the unknown file would make it 4.
    EXPECT_EQ(level->GetLastExposedFrame(), 3) << "one new cell for each file read";
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_NE(messages.texts[0].find(u"/data/c.unknown"), UT_String::npos);
    EXPECT_EQ(messages.texts[0].find(u"a.fvec"), UT_String::npos);
}

}  // namespace ds_plugin_import_test
