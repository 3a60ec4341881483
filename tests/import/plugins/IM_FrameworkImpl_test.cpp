#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "platform/PL_FileSpec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace im_framework_test {

// An importer of fixed texts that counts how often it is asked for its extensions.
class FakeImporter final : public SDK_Importer {
public:
    FakeImporter(std::string description, std::vector<std::string> extensions)
        : m_description(std::move(description)), m_extensions(std::move(extensions)) {}
    std::int32_t Import(const char16_t*, SDK_DrawingFactory*) override { return 0; }
    const char* GetDescription() override { return m_description.c_str(); }
    std::int32_t GetExtensionCount() override { return static_cast<std::int32_t>(m_extensions.size()); }
    const char* GetExtension(std::int32_t index) override { return m_extensions.at(static_cast<std::size_t>(index)).c_str(); }

private:
    std::string m_description;
    std::vector<std::string> m_extensions;
};

// A plug-in that claims more extensions than it can name: only the first ones are asked.
class BoastingImporter final : public SDK_Importer {
public:
    std::int32_t Import(const char16_t*, SDK_DrawingFactory*) override { return 0; }
    const char* GetDescription() override { return nullptr; }
    std::int32_t GetExtensionCount() override { return 1 << 30; }
    const char* GetExtension(std::int32_t index) override {
        ++asked;
        return index == 0 ? "big" : nullptr;
    }
    std::int32_t asked = 0;
};

class FrameworkTest : public ::testing::Test {
protected:
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
    IM_FrameworkImpl m_framework{&m_palettes, &m_messages};
};

[[nodiscard]] PL_FileSpec file(const char16_t* path) { return PL_FileSpec(UT_String(path)); }

TEST_F(FrameworkTest, FindsTheImporterByExtensionIgnoringCase) {
    FakeImporter illustrator("Illustrator", {"ai"});
    m_framework.RegisterImporter(&illustrator);
    EXPECT_EQ(m_framework.FindImporter(file(u"/work/A.AI")), &illustrator);
    EXPECT_EQ(m_framework.FindImporter(file(u"/work/a.ai")), &illustrator);
    EXPECT_EQ(m_framework.FindImporter(file(u"/work/A")), nullptr);
    EXPECT_EQ(m_framework.FindImporter(file(u"/work/.ai")), nullptr);
    EXPECT_EQ(m_framework.FindImporter(file(u"/work/A.ai.bak")), nullptr);
}

TEST_F(FrameworkTest, TheFirstRegisteredImporterTakesASharedExtension) {
    // Both orders of the objects in memory: registration alone decides.
    std::vector<FakeImporter> importers{{"First", {"shared"}}, {"Second", {"other", "shared"}}};
    for (const bool reversed : {false, true}) {
        IM_FrameworkImpl framework(&m_palettes, &m_messages);
        FakeImporter& first = importers[reversed ? 1 : 0];
        FakeImporter& second = importers[reversed ? 0 : 1];
        framework.RegisterImporter(&first);
        framework.RegisterImporter(&second);
        framework.RegisterImporter(&first);
        EXPECT_EQ(framework.GetImporters().size(), 2U);
        EXPECT_EQ(framework.FindImporter(file(u"/x/y.shared")), &first);
        EXPECT_TRUE(framework.UnregisterImporter(&first));
        EXPECT_FALSE(framework.UnregisterImporter(&first));
        EXPECT_EQ(framework.FindImporter(file(u"/x/y.shared")), &second);
    }
}

TEST_F(FrameworkTest, PluginFilters) {
    EXPECT_EQ([&] {
        UT_String filter;
        m_framework.ComposeFilter(filter);
        return filter;
    }(), u"All Supported Types (*.ai);;Illustrator Files (*.ai);;All Files (*)");

    FakeImporter both("<desc>", {"ai", "pdf"});
    m_framework.RegisterImporter(&both);
    UT_String filter;
    m_framework.ComposeFilter(filter);
    EXPECT_EQ(filter, u"All Supported Types (*.pdf *.ai);;Illustrator Files (*.ai);;<desc>(*.ai *.pdf);;All Files (*)");

    FakeImporter sameName("<desc>", {"svg", "pdf"});
    FakeImporter other("Other", {"xyz"});
    m_framework.RegisterImporter(&sameName);
    m_framework.RegisterImporter(&other);
    m_framework.ComposeFilter(filter);
    EXPECT_EQ(filter, u"All Supported Types (*.pdf *.svg *.xyz *.ai);;Illustrator Files (*.ai);;"
                      u"<desc>(*.ai *.pdf *.svg);;Other(*.xyz);;All Files (*)");

    IM_FormatTable table{{"stale", {"old"}}};
    m_framework.AddPluginExtensions(table);
    EXPECT_EQ(table, (IM_FormatTable{{"<desc>", {"ai", "pdf", "svg"}}, {"Other", {"xyz"}}}));
}

TEST_F(FrameworkTest, AnImporterIsAskedForAtMostTheBoundedNumberOfExtensions) {
    BoastingImporter boasting;
    m_framework.RegisterImporter(&boasting);
    EXPECT_EQ(m_framework.FindImporter(file(u"/x/y.none")), nullptr);
    EXPECT_EQ(boasting.asked, IM_FrameworkImpl::kMaxExtensionsPerImporter);
    IM_FormatTable table;
    m_framework.AddPluginExtensions(table);
    EXPECT_EQ(table, (IM_FormatTable{{"", {"big"}}}));
}

TEST_F(FrameworkTest, KeepsTheValuesAndHandsOutItsServices) {
    m_framework.RegisterValue(7);
    m_framework.RegisterValue(7);
    m_framework.RegisterValue(3);
    EXPECT_EQ(m_framework.GetValues(), (std::set<std::uint32_t>{3, 7}));
    EXPECT_TRUE(m_framework.UnregisterValue(7));
    EXPECT_FALSE(m_framework.UnregisterValue(7));
    EXPECT_EQ(m_framework.GetPaletteManager(), &m_palettes);
    EXPECT_EQ(m_framework.GetMessageHandler(), &m_messages);
    EXPECT_EQ(m_framework.GetPaletteList(), nullptr);
    EXPECT_EQ(m_framework.GetCommandHistory(), nullptr);
}

TEST_F(FrameworkTest, WithoutAnApplicationOrAPluginFolderNothingIsLoaded) {
    m_framework.LoadPlugins();
    EXPECT_FALSE(m_framework.HasLoadedPlugins());
    EXPECT_TRUE(m_framework.GetImporters().empty());
    EXPECT_FALSE(IM_FrameworkImpl::GetPluginFolder().IsSet());
}

}  // namespace im_framework_test
