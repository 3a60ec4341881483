// The plug-in loader and an import through a real plug-in library. These tests fill the folder
// "Plugins" beside their own program (a folder no other test program uses) with copies of the
// test libraries, since that folder is the only one the loader reads.
#include "import/plugins/IM_DrawingFactoryImpl.h"
#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"
#include "import/plugins/IM_PluginProbe.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace im_framework_plugin_test {

namespace fs = std::filesystem;

// The loader asks Qt for the program's folder, which needs an application object.
int g_argc = 1;
// QCoreApplication keeps references to the argument count and array, so they live as globals for
// as long as it does. The name is a char array because argv takes writable strings.
char g_name[] = "import_plugin_tests";
char* g_argv[] = {g_name, nullptr};
// Global so that the exit test can drop the application inside its child process before leaving.
std::unique_ptr<QCoreApplication> g_app;

// Creates the application before the first test and destroys it after the last, while main still
// runs, rather than leaving it to static destruction.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { g_app = std::make_unique<QCoreApplication>(g_argc, g_argv); }
    void TearDown() override { g_app.reset(); }
};
const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);  // gtest owns it

// Qt's warnings while a test runs: the loader must stay silent.
std::vector<std::string> g_qtMessages;
// Qt takes a plain function pointer as its handler, so the texts must go to a global.
void collectQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_qtMessages.push_back(text.toStdString());
}

[[nodiscard]] bool isMapped(const fs::path& library) {
    // RTLD_NOLOAD yields a handle only for a library already loaded. It also adds a reference,
    // which the dlclose below gives back; without that the question itself would keep the library
    // mapped.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);
    return true;
}

// Each test starts without a "Plugins" folder and leaves none behind.
class PluginFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Plugins";
        // Clears what an earlier, interrupted run may have left, which the loader would otherwise
        // pick up.
        fs::remove_all(m_folder);
        g_qtMessages.clear();
        m_previousHandler = qInstallMessageHandler(collectQtMessage);
    }
    void TearDown() override {
        qInstallMessageHandler(m_previousHandler);
        fs::remove_all(m_folder);
    }
    // Copies a library under a name of the test's choosing, since the loader goes by the file's
    // extension; an existing copy of that name is replaced.
    fs::path Place(const char* source, const std::string& name) const {
        fs::create_directories(m_folder);
        const fs::path target = m_folder / name;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return target;
    }
    fs::path PlaceText(const std::string& name, const std::string& text) const {
        fs::create_directories(m_folder);
        const fs::path target = m_folder / name;
        std::ofstream(target) << text;
        return target;
    }

    fs::path m_folder;
    QtMessageHandler m_previousHandler = nullptr;
    // The frameworks made in the tests take the addresses of these two and are locals there, so
    // they are gone before these members are.
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
};

TEST_F(PluginFolderTest, LoadsOnlyLibrariesThatEndInSoAndExportTheEntry) {
    enum class Content { VectorPlugin, NoEntry, Text };
    // The field loaded counts the libraries that stay loaded, importers the registrations they
    // made; noentry.so is a real library but must add to neither.
    struct Case {
        const char* what;
        bool makeFolder;
        std::vector<std::pair<std::string, Content>> files;
        std::size_t loaded;
        std::size_t importers;
    };
    const std::vector<Case> cases = {
        {"extension in capitals", true, {{"X.SO", Content::VectorPlugin}}, 1, 1},
        {"backup copy", true, {{"x.so.bak", Content::VectorPlugin}}, 0, 0},
        {"library without the entry", true, {{"noentry.so", Content::NoEntry}}, 0, 0},
        {"not a library", true, {{"junk.so", Content::Text}}, 0, 0},
        {"no folder", false, {}, 0, 0},
        {"all of them", true,
         {{"X.SO", Content::VectorPlugin}, {"x.so.bak", Content::VectorPlugin}, {"noentry.so", Content::NoEntry},
          {"junk.so", Content::Text}},
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty place, so "no folder" really has none and the last case
        // holds just its four files.
        fs::remove_all(m_folder);
        if (c.makeFolder) fs::create_directories(m_folder);
        std::vector<fs::path> placed;
        for (const auto& [name, content] : c.files)
            placed.push_back(content == Content::VectorPlugin ? Place(PV_TEST_VECTOR_PLUGIN, name)
                             : content == Content::NoEntry    ? Place(PV_TEST_NOENTRY_PLUGIN, name)
                                                              : PlaceText(name, "not a library\n"));
        {
            // The framework has a block of its own: its end unloads the libraries, which the check
            // after the block relies on.
            IM_FrameworkImpl framework(&m_palettes, &m_messages);
            framework.LoadPlugins();
            EXPECT_EQ(framework.GetLoadedLibraryCount(), c.loaded);
            // Each initialisation of the test plug-in registers one more importer with the
            // framework it was given.
            EXPECT_EQ(framework.GetImporters().size(), c.importers);
            for (const auto& [name, content] : c.files) {
                // Looked at while the framework is alive, since after it goes nothing would be
                // mapped anyway.
                if (content == Content::NoEntry) {
                    EXPECT_FALSE(isMapped(m_folder / name)) << "unloaded at once";
                }
            }
        }
        for (const fs::path& library : placed) EXPECT_FALSE(isMapped(library)) << library;
        EXPECT_TRUE(m_messages.GetFeatures().empty());
        EXPECT_TRUE(m_messages.GetMessages().empty());
        EXPECT_TRUE(g_qtMessages.empty()) << (g_qtMessages.empty() ? "" : g_qtMessages.front());
    }
}

TEST_F(PluginFolderTest, LibrariesLoadOnceAndStayUntilTheFrameworkGoes) {
    const fs::path library = Place(PV_TEST_VECTOR_PLUGIN, "Vector.so");
    {
        IM_FrameworkImpl framework(&m_palettes, &m_messages);
        framework.LoadPlugins();
        // The second call must not load again; the test plug-in would then register another
        // importer and the count would be 2.
        framework.LoadPlugins();
        EXPECT_EQ(framework.GetLoadedLibraryCount(), 1U);
        EXPECT_EQ(framework.GetImporters().size(), 1U);
        EXPECT_TRUE(framework.HasLoadedPlugins());
        EXPECT_TRUE(isMapped(library));
    }
    // No call reaches the library after this: its code is gone.
    EXPECT_FALSE(isMapped(library));
}

TEST_F(PluginFolderTest, TheProcessFrameworkLoadsEachLibraryOnceAndUnloadsItAtExit) {
    // Put in place before the first Instance call, which loads the plug-ins by itself. The name is
    // used by no other test here, because this library stays loaded after the test and isMapped
    // must not confuse it with theirs.
    const fs::path library = Place(PV_TEST_VECTOR_PLUGIN, "Instance.so");
    IM_FrameworkImpl& first = IM_FrameworkImpl::Instance();
    IM_FrameworkImpl& second = IM_FrameworkImpl::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.GetLoadedLibraryCount(), 1U);
    EXPECT_EQ(first.GetImporters().size(), 1U);
    EXPECT_TRUE(isMapped(library));
    // A process that ends with the library loaded unloads it cleanly (the sanitizers would
    // turn a call into unmapped code or a leak into a failing exit).
    EXPECT_EXIT(
        {
            (void)IM_FrameworkImpl::Instance();
            g_app.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- plug-ins that fail

// Takes every message the program shows.
class CollectedMessages : public UT_MessageHandler {
public:
    // Returns 0 and keeps just the text; the kind and the other strings are dropped.
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String& text, const UT_String&, const UT_String&,
                    const UT_String&) override {
        texts.push_back(text);
        return 0;
    }
    std::vector<UT_String> texts;
};

// A plug-in whose start-up function crashes, aborts, ends the program or never returns is
// tried in a child process and refused there: the program goes on, loads the good plug-in
// beside them and names each refused one with its reason in one warning.
TEST_F(PluginFolderTest, PluginsWhoseStartUpCrashesExitsOrHangsAreRefusedAndListedOnce) {
    // The field detail holds the signal number for Crashed and the exit code for Exited, 0 for the
    // others. An abort ends the process by SIGABRT and so counts as Crashed; the exiting plug-in
    // leaves with 3.
    struct Case {
        const char* library;
        const char* name;
        IM_PluginVerdict::Kind kind;
        std::int32_t detail;
    };
    const std::vector<Case> cases = {
        {PV_TEST_CRASH_PLUGIN, "a-crash.so", IM_PluginVerdict::Kind::Crashed, SIGSEGV},
        {PV_TEST_ABORT_PLUGIN, "b-abort.so", IM_PluginVerdict::Kind::Crashed, SIGABRT},
        {PV_TEST_EXIT_PLUGIN, "c-exit.so", IM_PluginVerdict::Kind::Exited, 3},
        {PV_TEST_HANG_PLUGIN, "d-hang.so", IM_PluginVerdict::Kind::Hung, 0},
        {PV_TEST_NOENTRY_PLUGIN, "e-noentry.so", IM_PluginVerdict::Kind::NoEntry, 0},
    };
    // LoadPlugins is not called on this one; it serves as the framework handed to each probe.
    IM_FrameworkImpl prober(&m_palettes, &m_messages);
    for (const Case& c : cases) {
        // Only the hanging one waits for the time out; the others end the child of themselves.
        const bool hangs = c.kind == IM_PluginVerdict::Kind::Hung;
        const IM_PluginVerdict verdict = IM_ProbePlugin(Place(c.library, c.name).string(), prober,
                                                        hangs ? std::chrono::milliseconds(300) : kIM_PluginProbeTimeout);
        EXPECT_EQ(verdict.kind, c.kind) << c.name;
        EXPECT_EQ(verdict.detail, c.detail) << c.name;
    }
    (void)PlaceText("f-junk.so", "not a library\n");
    const fs::path vector = Place(PV_TEST_VECTOR_PLUGIN, "g-vector.so");

    // The good plug-in's try is remembered already, so that the short time out the load below
    // gives the hanging one cannot refuse it on a busy machine.
    TestFolder memory;
    // The framework below reads the same file through SetVerdictFile, so what is remembered here
    // spares the good plug-in a second try.
    const IM_PluginVerdicts verdicts(W(memory.Path() / "verdicts.ini"));
    const IM_PluginVerdict good = IM_ProbePlugin(vector.string(), prober);
    ASSERT_TRUE(good.Loads());
    verdicts.Remember(vector.string(), good);
    CollectedMessages shown;
    // Stays in force to the end of the test, so a message shown while the plug-ins load lands in
    // shown.
    UT_MessageHandlerScope scope(&shown);
    {
        IM_FrameworkImpl framework(&m_palettes, &m_messages);
        framework.SetVerdictFile(W(memory.Path() / "verdicts.ini"));
        framework.SetProbeTimeout(std::chrono::milliseconds(300));
        framework.LoadPlugins();
        EXPECT_EQ(framework.GetLoadedLibraryCount(), 1U);
        EXPECT_EQ(framework.GetImporters().size(), 1U) << "the good plug-in registered once, in this process";
        // Five cases and the junk file make six; g-vector.so is not among them.
        ASSERT_EQ(framework.GetRefusedPlugins().size(), cases.size() + 1);
    }
    ASSERT_EQ(shown.texts.size(), 1U) << "one warning for all of them";
    for (const char* name : {"a-crash.so", "b-abort.so", "c-exit.so", "d-hang.so", "e-noentry.so", "f-junk.so"})
        EXPECT_NE(shown.texts[0].find(UT_WStringFromCString(name)), UT_String::npos) << name;
    EXPECT_EQ(shown.texts[0].find(u"g-vector.so"), UT_String::npos);

    // The verdicts are remembered until a library changes.
    IM_PluginVerdict remembered;
    // Find answers true when it has a verdict for the unchanged file, even if that verdict is a
    // refusal, and fills in the second argument; false means that the library must be tried.
    ASSERT_TRUE(verdicts.Find((m_folder / "d-hang.so").string(), remembered));
    EXPECT_EQ(remembered.kind, IM_PluginVerdict::Kind::Hung);
    ASSERT_TRUE(verdicts.Find((m_folder / "c-exit.so").string(), remembered));
    EXPECT_FALSE(remembered.Loads());
    fs::copy_file(PV_TEST_VECTOR_PLUGIN, m_folder / "d-hang.so", fs::copy_options::overwrite_existing);
    // The time is moved an hour ahead so that it differs from the remembered one however coarse
    // the file system's clock is.
    fs::last_write_time(m_folder / "d-hang.so", fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(verdicts.Find((m_folder / "d-hang.so").string(), remembered)) << "a changed library is tried again";
}

// ---- an import through the plug-in

constexpr std::int16_t kLayerTag = 101;

// The pointers are borrowed: the drawing keeps the layers, so it must outlive the list.
[[nodiscard]] std::vector<GR_Layer*> layersOf(const GR_VectorDrawingObj& drawing) {
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) layers.push_back(drawing.GetLayerAt(i));
    return layers;
}

// Here -100 stands for no colour, so a missing one shows as a failed comparison instead of a null
// dereference.
[[nodiscard]] std::int64_t colorIdOf(const GR_Color* color) {
    return color != nullptr ? color->GetColorId().GetValue() : -100;
}

TEST_F(PluginFolderTest, APluginBuildsItsDrawingsThroughTheFactory) {
    (void)Place(PV_TEST_VECTOR_PLUGIN, "Vector.so");
    TestFolder files;
    // Four drawings, the second left empty. "stroke" takes the number of knots, the knots and then
    // coordinates: "2 2 3 9 9 9 9 -50 0 50 0" has knots 2 and 3, skips the two points (9, 9) and
    // draws a line from (-50, 0) to (50, 0). "2 0 3" spans four points and draws one cubic. The
    // extension in capitals shows that the search ignores case.
    const fs::path shapes = files.WriteFile("shapes.TVEC",
                                            "drawing\n"
                                            "layer 101\n"
                                            "fill 0 default\n"
                                            "point -100 -100 1\npoint 100 -100 1\npoint 0 100 1\n"
                                            "close\n"
                                            "addpath\n"
                                            "end\n"
                                            "drawing\n"
                                            "end\n"
                                            "drawing\n"
                                            "layer 101\n"
                                            "fill 0 none\n"
                                            "style 3\n"
                                            "width 0.7\n"
                                            "stroke 2 0 3 0 0 10 20 30 20 40 0\n"
                                            "end\n"
                                            "drawing\n"
                                            "layer 101\n"
                                            "fill 0 default\n"
                                            "stroke 2 2 3 9 9 9 9 -50 0 50 0\n"
                                            "stroke 2 0 3 50 0 50 60 -50 60 -50 0\n"
                                            "end\n");
    IM_FrameworkImpl framework(&m_palettes, &m_messages);
    framework.LoadPlugins();
    SDK_Importer* importer = framework.FindImporter(PL_FileSpec(UT_WStringFromCString(shapes.string())));
    ASSERT_NE(importer, nullptr);
    std::vector<std::unique_ptr<GR_VectorDrawingObj>> drawings;
    {
        // The factory ends with this block; the drawings survive it because TakeDrawings moves
        // them to the vector declared outside.
        IM_DrawingFactoryImpl factory(nullptr, &framework);
        const std::u16string path = UT_WStringFromCString(shapes.string());
        EXPECT_GE(importer->Import(path.c_str(), &factory), 0);
        drawings = factory.TakeDrawings();
    }
    // The drawing ended without a layer is not kept.
    ASSERT_EQ(drawings.size(), 3U);
    for (const auto& drawing : drawings) {
        const std::vector<GR_Layer*> layers = layersOf(*drawing);
        ASSERT_EQ(layers.size(), 1U);
        EXPECT_EQ(layers[0]->GetAttribute(), kLayerTag);
    }

    const GR_Layer& triangle = *layersOf(*drawings[0])[0];
    ASSERT_EQ(triangle.GetStrokeCount(), 1);
    const GR_VectorStroke& outline = *triangle.GetStroke(0);
    EXPECT_EQ(outline.GetPath().GetPointCount(), 4);  // closed back to its first point
    EXPECT_EQ(colorIdOf(outline.GetSideColor(0)), IM_DrawingFactoryImpl::kDefaultColorId);

    // The empty second drawing is gone, so index 1 is the third drawing of the file.
    const GR_Layer& curve = *layersOf(*drawings[1])[0];
    ASSERT_EQ(curve.GetStrokeCount(), 1);
    const GR_VectorStroke& cubic = *curve.GetStroke(0);
    EXPECT_EQ(cubic.GetPath().GetSegmentCount(), 1);
    EXPECT_EQ(cubic.GetPath().GetSegmentDegree(0), 3U);
    // The file sets style 3 before width 0.7; the width must not turn the thin line into another
    // kind.
    EXPECT_EQ(cubic.GetLineStyle().GetKind(), GR_LineStyle::kThinLine);
    // "fill 0 none" leaves the side without a colour object, not with one of a special id.
    EXPECT_EQ(cubic.GetSideColor(0), nullptr);

    const GR_Layer& two = *layersOf(*drawings[2])[0];
    ASSERT_EQ(two.GetStrokeCount(), 2);
    // Both strokes carry the fill of side 0: it was set once, before them, and adding a stroke
    // does not use it up.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(colorIdOf(two.GetStroke(i)->GetSideColor(0)), IM_DrawingFactoryImpl::kDefaultColorId);
    EXPECT_TRUE(m_messages.GetFeatures().empty());
}

TEST_F(PluginFolderTest, AFileOfAnUnknownExtensionOrNoneFindsNoImporter) {
    (void)Place(PV_TEST_VECTOR_PLUGIN, "Vector.so");
    IM_FrameworkImpl framework(&m_palettes, &m_messages);
    framework.LoadPlugins();
    // These files need not exist, as the search goes by the name alone. ".tvec" begins with its
    // dot and so is a name without extension, and "tvec" has no dot at all.
    EXPECT_NE(framework.FindImporter(PL_FileSpec(u"/data/A.Tvec")), nullptr);
    EXPECT_EQ(framework.FindImporter(PL_FileSpec(u"/data/A.ai")), nullptr);
    EXPECT_EQ(framework.FindImporter(PL_FileSpec(u"/data/tvec")), nullptr);
    EXPECT_EQ(framework.FindImporter(PL_FileSpec(u"/data/.tvec")), nullptr);
}

}  // namespace im_framework_plugin_test
