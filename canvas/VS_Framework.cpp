#include "canvas/VS_Framework.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_Framework3D.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandler.h"

namespace {

// Configuration number of the renderer type's default.
constexpr std::int32_t kRendererTypeNumber = 13;
constexpr char16_t kGroup[] = u"Renderer";
constexpr char16_t kDirectDrawFailed[] = u"Failed to initialize DX8.0.\nOpenGL will be used for rendering.";

// Not owned: replacing or resetting it deletes nothing. Null makes GetCurrent fall back to the
// deviceless framework.
VS_Framework* s_current = nullptr;
bool s_openGL = false;
bool s_direct3DSoftware = false;
bool s_direct3DNoCopyBuffer = false;
VS_Framework::FrameworkAccessor s_openGLAccessor = nullptr;
VS_Framework::Probe s_openGLProbe = nullptr;
VS_Framework::PickingCanvasMaker s_pickingMaker = nullptr;

// Current until the renderer choice runs: it has no device canvases of its own.
class DevicelessFramework : public VS_Framework {
public:
    VS_Canvas* CreateCanvas() override { return nullptr; }
    VS_Canvas* CreateOffscreenCanvas() override { return nullptr; }
    void DestroyCanvas(VS_Canvas* canvas) override { delete canvas; }
};

// Built on first call, so GetCurrent can return a valid reference even during static
// initialisation.
DevicelessFramework& deviceless() {
    static DevicelessFramework framework;
    return framework;
}

// True only when the stored value is 1.
bool readRendererFlag(const char16_t* name) { return PR_Preferences::ReadInt(kGroup, name, 0) == 1; }

}  // namespace

VS_Canvas* VS_Framework::CreatePickingCanvas(std::int32_t width, std::int32_t height) {
    // Null until a maker is registered, so callers must check the result.
    return s_pickingMaker != nullptr ? s_pickingMaker(width, height, false) : nullptr;
}

UT_SharePtr<VS_GradientShader> VS_Framework::CreateGradientShader(const CM_Color& color) {
    return UT_SharePtr<VS_GradientShader>(new VS_GradientShader(&color));
}

UT_SharePtr<VS_TextureShader> VS_Framework::CreateTextureShader(const BM_UncompressedBitmap* pixelMap) {
    return UT_SharePtr<VS_TextureShader>(new VS_TextureShader(pixelMap));
}

VS_Framework& VS_Framework::GetCurrent() { return s_current != nullptr ? *s_current : deviceless(); }

void VS_Framework::SetCurrent(VS_Framework* framework) noexcept { s_current = framework; }

void VS_Framework::ChooseRenderer() {
    const UT_Config* config = UT_Config::Instance();
    // The configured number, or DirectDraw without a configuration, serves only as the default for
    // the "Type" preference.
    const std::int32_t fallbackType = config != nullptr ? config->GetInt(kRendererTypeNumber) : kRendererDirectDraw;
    const std::int32_t type = PR_Preferences::ReadInt(kGroup, u"Type", fallbackType);
    const bool software = readRendererFlag(u"Direct3DSoftware");
    const bool noCopyBuffer = readRendererFlag(u"Direct3DNoCopyBuffer");
    if (type == kRendererDirectDraw) {
        if (SelectDirectDraw(software, noCopyBuffer)) {
            s_openGL = false;
            return;
        }
        // No return here: after the message, control runs on to the OpenGL selection below.
        UT_ShowMessage(UT_MessageKind::Information, UT_String(), UT_String(kDirectDrawFailed));
    } else if (type == kRendererType15) {
        static_cast<void>(SelectType15());
        s_openGL = false;
    }
    static_cast<void>(SelectOpenGL());
    s_openGL = true;
    // Runs last, so the probe already sees the OpenGL framework as current and IsOpenGL() as true.
    if (s_openGLProbe != nullptr) s_openGLProbe();
}

bool VS_Framework::SelectDirectDraw(bool software, bool noCopyBuffer) {
    // Both flags are stored before Instance() is called, so code it runs can already read them;
    // they keep their values when it returns null.
    s_direct3DSoftware = software;
    s_direct3DNoCopyBuffer = noCopyBuffer;
    VS_Framework3D* framework = VS_Framework3D::Instance();
    if (framework == nullptr) return false;
    SetCurrent(framework);
    return true;
}

bool VS_Framework::SelectOpenGL() {
    // Without an accessor this sets null, which leaves the deviceless framework current, and the
    // result is still true.
    SetCurrent(s_openGLAccessor != nullptr ? s_openGLAccessor() : nullptr);
    return true;
}

bool VS_Framework::SelectType15() { return false; }

bool VS_Framework::IsOpenGL() noexcept { return s_openGL; }
bool VS_Framework::IsDirect3DSoftware() noexcept { return s_direct3DSoftware; }
bool VS_Framework::IsDirect3DNoCopyBuffer() noexcept { return s_direct3DNoCopyBuffer; }

void VS_Framework::SetOpenGLAccessor(FrameworkAccessor accessor) noexcept { s_openGLAccessor = accessor; }
void VS_Framework::SetOpenGLProbe(Probe probe) noexcept { s_openGLProbe = probe; }
void VS_Framework::SetPickingCanvasMaker(PickingCanvasMaker maker) noexcept { s_pickingMaker = maker; }
VS_Framework::PickingCanvasMaker VS_Framework::GetPickingCanvasMaker() noexcept { return s_pickingMaker; }

// Clears only the outcome of the choice; the registered accessor, probe and maker stay, so
// ChooseRenderer can run again without new registration.
void VS_Framework::ResetChoice() noexcept {
    s_current = nullptr;
    s_openGL = false;
    s_direct3DSoftware = false;
    s_direct3DNoCopyBuffer = false;
}
