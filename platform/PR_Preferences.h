#pragma once
#include "platform/CM_ColorRGBA.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The user's preferences, one object for the run, kept in the settings store (UT_Registry)
// under the key of configuration string 8. The application reads every group once at
// start-up (Load) and writes them back once at exit (Save); in between the fields change in
// memory only. The typed Read/Write operations reach any group of the same key directly and
// keep nothing between calls. A group "" is the key itself; a "/" in a group or a name opens
// a deeper group. Without an installed configuration there is no key: reads give their
// defaults and writes fail. GUI thread only.
class PR_Preferences {
public:
    // Defaults without a configuration: the family's values of numbers 14 and 15.
    static constexpr std::int32_t kDefaultFrameRate = 12;
    static constexpr std::int32_t kDefaultCameraWidth = 640;
    static constexpr std::int32_t kDefaultCameraHeight = 480;
    // An uncompressed bitmap is made only below this many bytes (bits per pixel / 8 x width x
    // height): larger pictures would exhaust memory before the disk cache could help.
    static constexpr std::int64_t kMaxBitmapBytes = 80'000'000;

    // The element and view colours of group "UIColors", in storage order.
    enum class UIColor { Peg, Effect, ParamGroup, Camera, Media, TimelineBG, Drawing, Image, Sound, DrawingViewBG };
    static constexpr std::size_t kUIColorCount = 10;

    PR_Preferences(const PR_Preferences&) = delete;
    PR_Preferences& operator=(const PR_Preferences&) = delete;

    // Made on first use with the defaults, then "frameRate", "cameraWidth" and "cameraHeight"
    // of group "Animation" are read; everything else waits for Load.
    [[nodiscard]] static PR_Preferences& Instance();

    // Typed access to the store. ReadInt: the default for a missing value, 0 when the store
    // exists but cannot be read. ReadString: a stored empty text reads as empty, not as the
    // default.
    [[nodiscard]] static std::int32_t ReadInt(const UT_String& group, const UT_String& name, std::int32_t defaultValue);
    // 64-bit numbers are kept as decimal text; a missing or malformed one gives the default.
    [[nodiscard]] static std::int64_t ReadInt64(const UT_String& group, const UT_String& name, std::int64_t defaultValue);
    [[nodiscard]] static UT_String ReadString(const UT_String& group, const UT_String& name, const UT_String& defaultValue);
    [[nodiscard]] static PL_FileSpec ReadPathString(const UT_String& group, const UT_String& name,
                                                    const PL_FileSpec& defaultPath);
    [[nodiscard]] static std::string ReadHexString(const UT_String& group, const UT_String& name,
                                                   const std::string& defaultBytes);
    [[nodiscard]] static std::optional<std::string> ReadBinary(const UT_String& group, const UT_String& name);
    // Writers: false when the store cannot be written.
    static bool WriteInt(const UT_String& group, const UT_String& name, std::int32_t value);
    static bool WriteInt64(const UT_String& group, const UT_String& name, std::int64_t value);
    static bool WriteString(const UT_String& group, const UT_String& name, const UT_String& text);
    // A path that cannot be read is written as the empty text.
    static bool WritePathString(const UT_String& group, const UT_String& name, const PL_FileSpec& path);
    static bool WriteHexString(const UT_String& group, const UT_String& name, const std::string& bytes);
    static bool WriteBinary(const UT_String& group, const UT_String& name, const void* bytes, std::size_t size);
    static void DeleteGroup(const UT_String& group);
    // The sub-group "group/name", or else the value name of the group.
    static void DeleteEntry(const UT_String& group, const UT_String& name);

    // Storage forms: a colour is red + 256 green + 65536 blue; a percent float is its
    // hundredfold rounded half away from zero.
    [[nodiscard]] static std::int32_t ColorToStored(CM_ColorRGBA color) noexcept;
    [[nodiscard]] static CM_ColorRGBA ColorFromStored(std::int32_t stored) noexcept;
    [[nodiscard]] static std::int32_t PercentToStored(float value) noexcept;
    [[nodiscard]] static float PercentFromStored(std::int32_t stored) noexcept;

    // Reads every group once; later calls return at once. Always true.
    bool Load();
    // Writes every group back. Always true: a value the store refuses is skipped.
    bool Save();
    // Every field back to its default and the next Load reads again (the store is untouched).
    void Reset();

    // "Animation". The frame rate is never 0: 0 reads and is kept as 1.
    [[nodiscard]] std::int32_t GetFrameRate() const { return m_values.frameRate == 0 ? 1 : m_values.frameRate; }
    [[nodiscard]] std::int32_t GetCameraWidth() const { return m_values.cameraWidth; }
    [[nodiscard]] std::int32_t GetCameraHeight() const { return m_values.cameraHeight; }
    void SetFrameRate(std::int32_t value) { m_values.frameRate = value == 0 ? 1 : value; }
    void SetCameraWidth(std::int32_t value) { m_values.cameraWidth = value; }
    void SetCameraHeight(std::int32_t value) { m_values.cameraHeight = value; }
    [[nodiscard]] static std::int32_t GetDefaultFrameRate() { return kDefaultFrameRate; }
    [[nodiscard]] static std::int32_t GetDefaultCameraWidth();
    [[nodiscard]] static std::int32_t GetDefaultCameraHeight();
    [[nodiscard]] const UT_String& GetLastUsedPresetName() const { return m_values.lastPresetName; }
    [[nodiscard]] const UT_String& GetLastUsedPresetDesc() const { return m_values.lastPresetDesc; }
    [[nodiscard]] std::int32_t GetLastUsedPresetFrameRate() const { return m_values.lastPresetFrameRate; }
    [[nodiscard]] std::int32_t GetLastUsedPresetCamWidth() const { return m_values.lastPresetCamWidth; }
    [[nodiscard]] std::int32_t GetLastUsedPresetCamHeight() const { return m_values.lastPresetCamHeight; }
    void SetLastUsedPreset(const UT_String& name, const UT_String& description, std::int32_t frameRate,
                           std::int32_t cameraWidth, std::int32_t cameraHeight);

    // "Renderer".
    [[nodiscard]] std::int32_t GetRendererType() const { return m_values.rendererType; }
    void SetRendererType(std::int32_t value) { m_values.rendererType = value; }
    [[nodiscard]] bool IsDirect3DSoftware() const { return m_values.direct3DSoftware; }
    void SetDirect3DSoftware(bool value) { m_values.direct3DSoftware = value; }
    [[nodiscard]] bool IsDirect3DNoCopyBuffer() const { return m_values.direct3DNoCopyBuffer; }
    void SetDirect3DNoCopyBuffer(bool value) { m_values.direct3DNoCopyBuffer = value; }
    [[nodiscard]] bool IsOpenGLFSAA() const { return m_values.openGLFSAA; }
    void SetOpenGLFSAA(bool value) { m_values.openGLFSAA = value; }
    [[nodiscard]] bool IsSmoothPegs() const { return m_values.smoothPegs; }
    void SetSmoothPegs(bool value) { m_values.smoothPegs = value; }
    [[nodiscard]] bool IsSmoothDrawings() const { return m_values.smoothDrawings; }
    void SetSmoothDrawings(bool value) { m_values.smoothDrawings = value; }
    [[nodiscard]] bool IsSmoothTools() const { return m_values.smoothTools; }
    void SetSmoothTools(bool value) { m_values.smoothTools = value; }
    [[nodiscard]] bool IsSmoothTextures() const { return m_values.smoothTextures; }
    void SetSmoothTextures(bool value) { m_values.smoothTextures = value; }
    [[nodiscard]] float GetTextureReductionSizeRatio() const { return m_values.textureReductionSizeRatio; }
    void SetTextureReductionSizeRatio(float value) { m_values.textureReductionSizeRatio = value; }
    [[nodiscard]] bool IsConservativeTextureManagement() const { return m_values.conservativeTextureManagement; }
    void SetConservativeTextureManagement(bool value) { m_values.conservativeTextureManagement = value; }
    [[nodiscard]] std::int32_t GetPolygonCacheMemory() const { return m_values.polygonCacheMemory; }
    void SetPolygonCacheMemory(std::int32_t value) { m_values.polygonCacheMemory = value; }
    [[nodiscard]] std::int32_t GetBitmapRAMPercent() const { return m_values.bitmapRAMPercent; }
    void SetBitmapRAMPercent(std::int32_t value) { m_values.bitmapRAMPercent = value; }
    [[nodiscard]] bool IsUseStencilForPencils() const { return m_values.useStencilForPencils; }
    void SetUseStencilForPencils(bool value) { m_values.useStencilForPencils = value; }
    // Bytes that bitmap pixels and canvas shaders may hold: bitmapRAMPercent of the physical
    // memory (64-bit).
    [[nodiscard]] std::int64_t GetBitmapMemoryBudget() const;
    [[nodiscard]] static constexpr std::int64_t GetMaxBitmapBytes() noexcept { return kMaxBitmapBytes; }
    // The renderer of this run: the stored choice as Load found it, so that a change made in
    // the preferences takes effect at the next start.
    [[nodiscard]] std::int32_t GetRendererTypeInEffect() const { return m_rendererTypeInEffect; }
    [[nodiscard]] bool IsAntiAliasingInEffect() const { return m_antiAliasingInEffect; }
    void SetAntiAliasingInEffect(bool value) { m_antiAliasingInEffect = value; }

    // "Scene" and "UIUnits".
    // New keys and path points are constant keys; new spline keys get their handles on the
    // key (straight segments); the tension, continuity and bias of new motion-path points.
    [[nodiscard]] bool GetCreateConstantKeyFrame() const { return m_values.createConstantKeyFrame; }
    void SetCreateConstantKeyFrame(bool value) { m_values.createConstantKeyFrame = value; }
    [[nodiscard]] bool GetUseLinearSpline() const { return m_values.useLinearSpline; }
    void SetUseLinearSpline(bool value) { m_values.useLinearSpline = value; }
    [[nodiscard]] float GetTension() const { return m_values.tension; }
    void SetTension(float value) { m_values.tension = value; }
    [[nodiscard]] float GetContinuity() const { return m_values.continuity; }
    void SetContinuity(float value) { m_values.continuity = value; }
    [[nodiscard]] float GetBias() const { return m_values.bias; }
    void SetBias(float value) { m_values.bias = value; }
    [[nodiscard]] bool GetShouldSnapLastFrame() const { return m_values.shouldSnapLastFrame; }
    void SetShouldSnapLastFrame(bool value) { m_values.shouldSnapLastFrame = value; }
    [[nodiscard]] std::int32_t GetAngleUnit() const { return m_values.angleUnit; }
    void SetAngleUnit(std::int32_t value) { m_values.angleUnit = value; }
    [[nodiscard]] std::int32_t GetCoordinateUnit() const { return m_values.coordinateUnit; }
    void SetCoordinateUnit(std::int32_t value) { m_values.coordinateUnit = value; }
    [[nodiscard]] bool GetShowUnits() const { return m_values.showUnits; }
    void SetShowUnits(bool value) { m_values.showUnits = value; }
    [[nodiscard]] bool GetUseBoxHiliting() const { return m_values.useBoxHiliting; }
    void SetUseBoxHiliting(bool value) { m_values.useBoxHiliting = value; }
    [[nodiscard]] bool GetSelectionAlwaysVisible() const { return m_values.selectionAlwaysVisible; }
    void SetSelectionAlwaysVisible(bool value) { m_values.selectionAlwaysVisible = value; }

    // "UIColors". The factory colours are the defaults and are never stored.
    [[nodiscard]] CM_ColorRGBA GetUIColor(UIColor which) const { return m_values.uiColors[Index(which)]; }
    void SetUIColor(UIColor which, CM_ColorRGBA color) { m_values.uiColors[Index(which)] = color; }
    [[nodiscard]] static CM_ColorRGBA GetFactoryUIColor(UIColor which) noexcept;
    [[nodiscard]] bool GetUseSceneBGColor() const { return m_values.useSceneBGColor; }
    void SetUseSceneBGColor(bool value) { m_values.useSceneBGColor = value; }
    [[nodiscard]] bool GetUseSceneBGColorInSV() const { return m_values.useSceneBGColorInSV; }
    void SetUseSceneBGColorInSV(bool value) { m_values.useSceneBGColorInSV = value; }
    [[nodiscard]] std::int32_t GetTimeMeasurementUnit() const { return m_values.timeMeasurementUnit; }
    void SetTimeMeasurementUnit(std::int32_t value) { m_values.timeMeasurementUnit = value; }

    // "OnionSkinColor".
    [[nodiscard]] CM_ColorRGBA GetOnionSkinColorBefore() const { return m_values.colorBefore; }
    void SetOnionSkinColorBefore(CM_ColorRGBA color) { m_values.colorBefore = color; }
    [[nodiscard]] CM_ColorRGBA GetOnionSkinColorAfter() const { return m_values.colorAfter; }
    void SetOnionSkinColorAfter(CM_ColorRGBA color) { m_values.colorAfter = color; }
    [[nodiscard]] static CM_ColorRGBA GetFactoryOnionSkinColorBefore() noexcept { return {255, 0, 0, 255}; }
    [[nodiscard]] static CM_ColorRGBA GetFactoryOnionSkinColorAfter() noexcept { return {0, 255, 0, 255}; }
    [[nodiscard]] bool GetEnableOSShade() const { return m_values.enableOSShade; }
    void SetEnableOSShade(bool value) { m_values.enableOSShade = value; }
    [[nodiscard]] bool GetEnableSLTShade() const { return m_values.enableSLTShade; }
    void SetEnableSLTShade(bool value) { m_values.enableSLTShade = value; }
    [[nodiscard]] bool GetEnableALTShade() const { return m_values.enableALTShade; }
    void SetEnableALTShade(bool value) { m_values.enableALTShade = value; }

    // "Template": the author written into template and palette files, and three folders.
    [[nodiscard]] const UT_String& GetTemplateName() const { return m_values.templateName; }
    void SetTemplateName(const UT_String& value) { m_values.templateName = value; }
    [[nodiscard]] const UT_String& GetTemplateCopyright() const { return m_values.templateCopyright; }
    void SetTemplateCopyright(const UT_String& value) { m_values.templateCopyright = value; }
    [[nodiscard]] static UT_String GetDefaultAuthorName();
    [[nodiscard]] static UT_String GetDefaultCopyright();
    [[nodiscard]] const PL_FileSpec& GetGlobalTemplatePath() const { return m_values.globalTemplatePath; }
    void SetGlobalTemplatePath(const PL_FileSpec& value) { m_values.globalTemplatePath = value; }
    [[nodiscard]] const PL_FileSpec& GetExportDir() const { return m_values.exportDir; }
    void SetExportDir(const PL_FileSpec& value) { m_values.exportDir = value; }
    [[nodiscard]] const PL_FileSpec& GetProjectDir() const { return m_values.projectDir; }
    void SetProjectDir(const PL_FileSpec& value) { m_values.projectDir = value; }

    // "SoftRender": bytes of texture memory of the offline renderer.
    [[nodiscard]] std::int64_t GetTextureMemory() const { return m_values.textureMemory; }
    void SetTextureMemory(std::int64_t bytes) { m_values.textureMemory = bytes; }
    // 0.4 of the physical memory, in bytes.
    [[nodiscard]] static std::int64_t DefaultTextureMemory();

    // True during the whole first run of a user: "FirstRunUser" is read from the store each
    // time (missing counts as "true"); Save writes "false" once Load has run.
    [[nodiscard]] static bool IsFirstRunOfUser();

    // The key itself: interface language and skin. An empty language field is read again
    // from "lang" (default "en") and kept.
    [[nodiscard]] const UT_String& GetLanguage();
    void SetLanguage(const UT_String& shortName) { m_values.language = shortName; }
    [[nodiscard]] const UT_String& GetSkinName() const { return m_values.skin; }
    void SetSkinName(const UT_String& fileName) { m_values.skin = fileName; }

    // "General".
    [[nodiscard]] bool GetOldTimelineSelection() const { return m_values.oldTimelineSelection; }
    void SetOldTimelineSelection(bool value) { m_values.oldTimelineSelection = value; }
    [[nodiscard]] bool GetOutlineOnSelection() const { return m_values.outlineOnSelection; }
    void SetOutlineOnSelection(bool value) { m_values.outlineOnSelection = value; }
    [[nodiscard]] bool GetOutlineOnOnionSkin() const { return m_values.outlineOnOnionSkin; }
    void SetOutlineOnOnionSkin(bool value) { m_values.outlineOnOnionSkin = value; }
    // 0 open-project wizard, 1 last document, 2 open, 3 new-project wizard, 4 new project.
    [[nodiscard]] std::int32_t GetStartupBehavior() const { return m_values.startupBehavior; }
    void SetStartupBehavior(std::int32_t value) { m_values.startupBehavior = value; }
    [[nodiscard]] bool GetShowIntroductionDlg() const { return m_values.showIntroductionDlg; }
    void SetShowIntroductionDlg(bool value) { m_values.showIntroductionDlg = value; }
    [[nodiscard]] std::int32_t GetExportID() const { return m_values.exportID; }
    void SetExportID(std::int32_t value) { m_values.exportID = value; }

private:
    // Every stored field, with its default as the initial value where that is a constant.
    struct Values {
        std::int32_t frameRate = kDefaultFrameRate;
        std::int32_t cameraWidth = kDefaultCameraWidth;
        std::int32_t cameraHeight = kDefaultCameraHeight;
        UT_String lastPresetName;
        UT_String lastPresetDesc;
        std::int32_t lastPresetFrameRate = 0;
        std::int32_t lastPresetCamWidth = 0;
        std::int32_t lastPresetCamHeight = 0;

        std::int32_t rendererType = 12;
        bool direct3DSoftware = false;
        bool direct3DNoCopyBuffer = false;
        bool openGLFSAA = false;
        bool smoothPegs = true;
        bool smoothDrawings = false;
        bool smoothTools = true;
        bool smoothTextures = true;
        float textureReductionSizeRatio = 1.0F;
        bool conservativeTextureManagement = true;
        std::int32_t polygonCacheMemory = 64;
        std::int32_t bitmapRAMPercent = 10;
        bool useStencilForPencils = true;

        float tension = 0.0F;
        float continuity = 0.0F;
        float bias = 0.0F;
        bool createConstantKeyFrame = false;
        bool shouldSnapLastFrame = false;
        std::int32_t angleUnit = 0;
        std::int32_t coordinateUnit = 3;
        bool showUnits = true;
        bool useBoxHiliting = true;
        bool useLinearSpline = true;
        bool selectionAlwaysVisible = true;

        std::array<CM_ColorRGBA, kUIColorCount> uiColors{};
        bool useSceneBGColor = true;
        bool useSceneBGColorInSV = false;
        std::int32_t timeMeasurementUnit = 1;

        CM_ColorRGBA colorBefore{255, 0, 0, 255};
        CM_ColorRGBA colorAfter{0, 255, 0, 255};
        bool enableOSShade = false;
        bool enableSLTShade = true;
        bool enableALTShade = true;

        UT_String templateName;
        UT_String templateCopyright;
        PL_FileSpec globalTemplatePath;
        PL_FileSpec exportDir;
        PL_FileSpec projectDir;

        std::int64_t textureMemory = 0;

        UT_String language = u"en";
        UT_String skin = u"Classic.skin";

        bool oldTimelineSelection = false;
        bool outlineOnSelection = false;
        bool outlineOnOnionSkin = false;
        std::int32_t startupBehavior = 4;
        bool showIntroductionDlg = true;
        std::int32_t exportID = 0;
    };
    struct Entry;

    PR_Preferences();
    // Every stored value in the order Load reads and Save writes them.
    [[nodiscard]] static std::span<const Entry> Table();
    [[nodiscard]] static Values Defaults();
    [[nodiscard]] static constexpr std::size_t Index(UIColor which) noexcept { return static_cast<std::size_t>(which); }
    void ReadEntry(const Entry& entry, const Values& defaults);
    void WriteEntry(const Entry& entry) const;

    bool m_loaded = false;
    bool m_firstRunOfUser = true;  // false once Load has run
    Values m_values;
    std::int32_t m_rendererTypeInEffect = 12;
    bool m_antiAliasingInEffect = false;
};
