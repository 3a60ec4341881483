#include "canvas/VS_Framework.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_Framework3D.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/platform/PrefsTestWorld.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

// A canvas that counts its deletions.
class CountedCanvas : public VS_Canvas {
public:
    explicit CountedCanvas(int& deletions) : m_deletions(deletions) {}
    ~CountedCanvas() override { ++m_deletions; }
    double GetOriginDepth() const override { return 0.0; }
    void LoadProjectionMatrix(const VS_Matrix4&) override {}
    void LoadModelViewMatrix(const VS_Matrix4&) override {}

private:
    int& m_deletions;
};

class FakeOpenGLFramework : public VS_Framework {
public:
    VS_Canvas* CreateCanvas() override { return nullptr; }
    VS_Canvas* CreateOffscreenCanvas() override { return nullptr; }
    void DestroyCanvas(VS_Canvas* canvas) override { delete canvas; }
};

FakeOpenGLFramework& fakeOpenGL() {
    static FakeOpenGLFramework framework;
    return framework;
}

int s_setUps = 0;
bool s_setUpResult = true;
int s_probes = 0;

bool countedSetUp() {
    ++s_setUps;
    return s_setUpResult;
}

// A preferences store of its own, the choice forgotten, fakes for the OpenGL side and a
// DirectDraw set-up that succeeds unless a test says otherwise.
class RendererChoice : public ::testing::Test {
protected:
    void SetUp() override {
        VS_Framework::ResetChoice();
        VS_Framework3D::DestroyInstance();
        VS_Framework3D::SetSetUp(&countedSetUp);
        VS_Framework::SetOpenGLAccessor([]() -> VS_Framework* { return &fakeOpenGL(); });
        VS_Framework::SetOpenGLProbe([] { ++s_probes; });
        s_setUps = 0;
        s_setUpResult = true;
        s_probes = 0;
    }
    void TearDown() override {
        VS_Framework::ResetChoice();
        VS_Framework3D::DestroyInstance();
        VS_Framework3D::SetSetUp(nullptr);
        VS_Framework::SetOpenGLAccessor(nullptr);
        VS_Framework::SetOpenGLProbe(nullptr);
    }

    PrefsTestWorld m_world;
};

TEST_F(RendererChoice, StoredTypeChoosesTheFramework) {
    const UT_String failed = u"Failed to initialize DX8.0.\nOpenGL will be used for rendering.";
    struct Case {
        const char* name;
        std::optional<std::int32_t> type;
        bool setUpWorks;
        bool openGL;
        bool directDrawCurrent;
        int messages;
    };
    const Case cases[] = {
        {"nothing stored: configuration number 13, type 12", std::nullopt, true, false, true, 0},
        {"type 12", 12, true, false, true, 0},
        {"type 12, set-up fails", 12, false, true, false, 1},
        {"type 15", 15, true, true, false, 0},
        {"any other type", 3, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        PR_Preferences::DeleteGroup(u"Renderer");
        if (c.type) {
            ASSERT_TRUE(PR_Preferences::WriteInt(u"Renderer", u"Type", *c.type));
        }
        s_setUpResult = c.setUpWorks;
        MessageRecorder messages;
        UT_MessageHandlerScope scope(&messages);

        VS_Framework::ChooseRenderer();

        EXPECT_EQ(VS_Framework::IsOpenGL(), c.openGL) << c.name;
        EXPECT_EQ(s_probes, c.openGL ? 1 : 0) << c.name;
        ASSERT_EQ(static_cast<int>(messages.texts.size()), c.messages) << c.name;
        if (c.messages == 1) {
            EXPECT_EQ(messages.texts[0], failed);
            EXPECT_EQ(messages.kinds[0], UT_MessageKind::Information);
        }
        VS_Framework* expected = c.directDrawCurrent ? static_cast<VS_Framework*>(VS_Framework3D::Instance())
                                                     : static_cast<VS_Framework*>(&fakeOpenGL());
        EXPECT_EQ(&VS_Framework::GetCurrent(), expected) << c.name;
    }
}

TEST_F(RendererChoice, DirectDrawOptionsCountOnlyWhenStoredAsOne) {
    struct Case {
        std::int32_t stored;
        bool on;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        ASSERT_TRUE(PR_Preferences::WriteInt(u"Renderer", u"Direct3DSoftware", c.stored));
        ASSERT_TRUE(PR_Preferences::WriteInt(u"Renderer", u"Direct3DNoCopyBuffer", c.stored));
        VS_Framework::ChooseRenderer();
        EXPECT_EQ(VS_Framework::IsDirect3DSoftware(), c.on) << c.stored;
        EXPECT_EQ(VS_Framework::IsDirect3DNoCopyBuffer(), c.on) << c.stored;
    }
}

TEST_F(RendererChoice, DirectDrawFrameworkIsMadeOnceAndRetriedAfterAFailure) {
    s_setUpResult = false;
    EXPECT_EQ(VS_Framework3D::Instance(), nullptr);
    EXPECT_EQ(VS_Framework3D::Instance(), nullptr);
    EXPECT_EQ(s_setUps, 2);  // each call starts from scratch

    s_setUpResult = true;
    VS_Framework3D* first = VS_Framework3D::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VS_Framework3D::Instance(), first);
    EXPECT_EQ(s_setUps, 3);  // not set up again once made

    // A later failing set-up is never run while the framework exists.
    s_setUpResult = false;
    EXPECT_EQ(VS_Framework3D::Instance(), first);
}

TEST_F(RendererChoice, FrameworksDestroyOnlyWhatTheyAreGiven) {
    VS_Framework3D* framework = VS_Framework3D::Instance();
    ASSERT_NE(framework, nullptr);
    framework->DestroyCanvas(nullptr);
    VS_Framework::GetCurrent().DestroyCanvas(nullptr);
    int deletions = 0;
    framework->DestroyCanvas(new CountedCanvas(deletions));
    EXPECT_EQ(deletions, 1);
    // Without a canvas maker there are no device canvases; with one, both kinds come from it.
    VS_Framework3D::SetCanvasMaker(nullptr);
    EXPECT_EQ(framework->CreateCanvas(), nullptr);
    EXPECT_EQ(framework->CreateOffscreenCanvas(), nullptr);
    static int windowed = 0;
    static int windowless = 0;
    VS_Framework3D::SetCanvasMaker([](bool withWindow) -> VS_Canvas* {
        ++(withWindow ? windowed : windowless);
        return nullptr;
    });
    static_cast<void>(framework->CreateCanvas());
    static_cast<void>(framework->CreateOffscreenCanvas());
    EXPECT_EQ(windowed, 1);
    EXPECT_EQ(windowless, 1);
    VS_Framework3D::SetCanvasMaker(nullptr);
}

TEST_F(RendererChoice, PickingCanvasesFollowTheInstalledMaker) {
    static int made = 0;
    static bool lastBlueFirst = false;
    made = 0;
    VS_Framework::SetPickingCanvasMaker(nullptr);
    EXPECT_EQ(VS_Framework::GetCurrent().CreatePickingCanvas(4, 4), nullptr);

    VS_Framework::SetPickingCanvasMaker([](std::int32_t, std::int32_t, bool blueFirst) -> VS_Canvas* {
        ++made;
        lastBlueFirst = blueFirst;
        return nullptr;
    });
    static_cast<void>(VS_Framework::GetCurrent().CreatePickingCanvas(4, 4));
    EXPECT_FALSE(lastBlueFirst);
    static_cast<void>(VS_Framework3D::Instance()->CreatePickingCanvas(4, 4));
    EXPECT_TRUE(lastBlueFirst);
    EXPECT_EQ(made, 2);
    VS_Framework::SetPickingCanvasMaker(nullptr);
}

}  // namespace
