/*
 * Moves the user's settings between the fields in memory and the settings store, driven by a
 * single table. Each row names a group, a value name, a storage form and a field; ReadEntry and
 * WriteEntry switch on the form, so adding a setting of a known form takes one field and one row.
 * Defaults are computed first from the field initialisers, the configuration, localized texts and
 * the machine's memory, and then handed to the reads as fallbacks. The object starts with defaults
 * plus the first three rows, Load fills in the rest, and Save writes the whole table back, so Load
 * has to come before Save.
 */
#include "platform/PR_Preferences.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_SimpleCacheMgr.h"

#include <charconv>
#include <cmath>
#include <span>
#include <variant>

namespace {

// Configuration ids the defaults come from.
constexpr std::int32_t kKeyString = 8;
// The ids ending in Number are looked up with UT_Config::IntOr, those ending in Flag with
// UT_Config::FlagOr. Each call passes a built-in value along as the fallback.
constexpr std::int32_t kStartupBehaviorNumber = 7;
constexpr std::int32_t kRendererTypeNumber = 13;
constexpr std::int32_t kCameraWidthNumber = 14;
constexpr std::int32_t kCameraHeightNumber = 15;
constexpr std::int32_t kExportIdNumber = 20;
constexpr std::int32_t kOnionShadeFlag = 9;
constexpr std::int32_t kFullSceneAntiAliasingFlag = 24;
constexpr std::int32_t kIntroductionDialogFlag = 42;

// Both percent conversions share this factor. Changing it would give values already in users'
// stores a different meaning.
constexpr std::int32_t kPercentScale = 100;
constexpr float kLargestStoredFloat = 2.0e9F;  // below 2^31, so truncation fits an int  // percent floats are kept as their hundredfold
// Texture memory of the offline renderer: two fifths of the machine's memory.
constexpr std::int64_t kTextureMemoryNumerator = 2;
constexpr std::int64_t kTextureMemoryDenominator = 5;

// Used by the table row that Save writes and by IsFirstRunOfUser, which reads it back; the two
// must keep naming the same value.
constexpr char16_t kFirstRunName[] = u"FirstRunUser";
// The first-run mark is stored as text, not as a number like the other booleans, and
// IsFirstRunOfUser compares with exactly this text.
constexpr char16_t kTrue[] = u"true";
constexpr char16_t kFalse[] = u"false";
constexpr char kStringTable[] = "PR_Strings";

// Indexed by UIColor, so the order must follow that enumeration: index 1 is Effect, {196, 128,
// 52}. A new colour needs its enumerator, the count, a row here and a row in the table.
constexpr CM_ColorRGBA kFactoryColors[PR_Preferences::kUIColorCount] = {
    {128, 128, 255, 255}, {196, 128, 52, 255}, {128, 52, 0, 255},    {255, 128, 128, 255}, {128, 128, 52, 255},
    {255, 255, 255, 255}, {163, 255, 163, 255}, {163, 255, 163, 255}, {185, 169, 214, 255}, {255, 255, 255, 255},
};

// Looked up again on each access, so nothing here goes stale if the configuration changes. An
// empty result means there is no key, and the readers then return their default without touching
// the store.
UT_String StoreKey() {
    const UT_Config* config = UT_Config::Instance();
    return config ? config->GetString(kKeyString) : UT_String();
}

}  // namespace

// How one stored value is read and written.
enum class PR_EntryKind {
    // Stored as the plain 32-bit number.
    Int,
    Int64,            // decimal text
    Bool,             // true when not 0
    RendererBool,     // true only when 1
    WrittenOnly,      // a bool that Load sets false without reading
    Percent,          // float as its rounded hundredfold
    TruncatedFloat,   // float as its integer part
    Color,
    UIColor,          // one of the "UIColors" colours, by index
    String,
    DefaultWhenEmpty, // an empty stored text gives the default
    Path,             // missing in its group: the same name directly under the key
    FirstRun,         // "true" until the first Load, "false" after
};

// One row of the table. The kind decides which alternative of the variant is fetched, so the two
// must agree: UIColor needs an index, FirstRun needs nothing, and the others need a pointer to a
// member of the matching type. The compiler does not check the pairing.
struct PR_Preferences::Entry {
    using Field = std::variant<std::monostate, std::int32_t Values::*, std::int64_t Values::*, bool Values::*,
                               float Values::*, CM_ColorRGBA Values::*, UT_String Values::*, PL_FileSpec Values::*,
                               std::size_t>;
    const char16_t* group;
    const char16_t* name;
    PR_EntryKind kind;
    Field field;

    // std::get throws std::bad_variant_access when the row's field is of another type than its
    // kind expects, so a mismatched row shows up when it is first read or written, not at build
    // time.
    template <typename T>
    [[nodiscard]] T Get() const { return std::get<T>(field); }
};

namespace {

using Kind = PR_EntryKind;

}  // namespace

// The first three rows must stay the frame rate and the camera size, because the constructor reads
// exactly those by position. Group and value names are what users' stores already contain;
// renaming one makes the old value unreachable and the default comes back. Rows of one group need
// not stand together.
std::span<const PR_Preferences::Entry> PR_Preferences::Table() {
    using V = Values;
    // Built once, on the first call, and kept until the program ends, so the returned span stays
    // valid.
    static const Entry kEntries[] = {
        {u"Animation", u"frameRate", Kind::Int, &V::frameRate},
        {u"Animation", u"cameraWidth", Kind::Int, &V::cameraWidth},
        {u"Animation", u"cameraHeight", Kind::Int, &V::cameraHeight},

        {u"Renderer", u"Type", Kind::Int, &V::rendererType},
        {u"Renderer", u"Direct3DSoftware", Kind::RendererBool, &V::direct3DSoftware},
        {u"Renderer", u"Direct3DNoCopyBuffer", Kind::RendererBool, &V::direct3DNoCopyBuffer},
        {u"Renderer", u"OpenGLFSAA", Kind::RendererBool, &V::openGLFSAA},
        {u"Renderer", u"smoothPegs", Kind::RendererBool, &V::smoothPegs},
        {u"Renderer", u"smoothDrawings", Kind::WrittenOnly, &V::smoothDrawings},
        {u"Renderer", u"smoothTools", Kind::RendererBool, &V::smoothTools},
        {u"Renderer", u"smoothTextures", Kind::RendererBool, &V::smoothTextures},
        {u"Renderer", u"textureReductionSizeRatio", Kind::TruncatedFloat, &V::textureReductionSizeRatio},
        {u"Renderer", u"conservativeTextureManagement", Kind::RendererBool, &V::conservativeTextureManagement},
        {u"Renderer", u"polygonCacheMemory", Kind::Int, &V::polygonCacheMemory},
        {u"Renderer", u"bitmapRAMPercent", Kind::Int, &V::bitmapRAMPercent},
        {u"Renderer", u"useStencilForPencils", Kind::RendererBool, &V::useStencilForPencils},

        {u"Scene", u"Tension", Kind::Percent, &V::tension},
        {u"Scene", u"Continuity", Kind::Percent, &V::continuity},
        {u"Scene", u"Bias", Kind::Percent, &V::bias},
        {u"Scene", u"CreateConstantKeyFrame", Kind::Bool, &V::createConstantKeyFrame},
        {u"Scene", u"ShouldSnapLastFrame", Kind::Bool, &V::shouldSnapLastFrame},
        {u"UIUnits", u"angleUnit", Kind::Int, &V::angleUnit},
        {u"UIUnits", u"coordinateUnit", Kind::Int, &V::coordinateUnit},
        {u"UIUnits", u"showUnits", Kind::Bool, &V::showUnits},
        {u"Scene", u"useBoxHiliting", Kind::Bool, &V::useBoxHiliting},
        {u"Scene", u"useLinearSpline", Kind::Bool, &V::useLinearSpline},
        {u"Scene", u"selectionAlwaysVisible", Kind::Bool, &V::selectionAlwaysVisible},

        {u"UIColors", u"pegColor", Kind::UIColor, Index(UIColor::Peg)},
        {u"UIColors", u"effectColor", Kind::UIColor, Index(UIColor::Effect)},
        {u"UIColors", u"paramGroupColor", Kind::UIColor, Index(UIColor::ParamGroup)},
        {u"UIColors", u"cameraColor", Kind::UIColor, Index(UIColor::Camera)},
        {u"UIColors", u"mediaColor", Kind::UIColor, Index(UIColor::Media)},
        {u"UIColors", u"timelineBGColor", Kind::UIColor, Index(UIColor::TimelineBG)},
        {u"UIColors", u"drawingColor", Kind::UIColor, Index(UIColor::Drawing)},
        {u"UIColors", u"imageColor", Kind::UIColor, Index(UIColor::Image)},
        {u"UIColors", u"soundColor", Kind::UIColor, Index(UIColor::Sound)},
        {u"UIColors", u"drawingViewBGColor", Kind::UIColor, Index(UIColor::DrawingViewBG)},
        {u"UIColors", u"useSceneBGColor", Kind::Bool, &V::useSceneBGColor},
        {u"UIColors", u"useSceneBGColorInSV", Kind::Bool, &V::useSceneBGColorInSV},
        {u"UIColors", u"timeMeasurementUnit", Kind::Int, &V::timeMeasurementUnit},

        {u"OnionSkinColor", u"colorBefore", Kind::Color, &V::colorBefore},
        {u"OnionSkinColor", u"colorAfter", Kind::Color, &V::colorAfter},
        {u"OnionSkinColor", u"enableOSShade", Kind::Bool, &V::enableOSShade},
        {u"OnionSkinColor", u"enableSLTShade", Kind::Bool, &V::enableSLTShade},
        {u"OnionSkinColor", u"enableALTShade", Kind::Bool, &V::enableALTShade},

        {u"Template", u"name", Kind::DefaultWhenEmpty, &V::templateName},
        {u"Template", u"copyright", Kind::DefaultWhenEmpty, &V::templateCopyright},
        {u"Template", u"globaltemplatepath", Kind::Path, &V::globalTemplatePath},
        {u"Template", u"ExportDir", Kind::Path, &V::exportDir},
        {u"Template", u"ProjectDir", Kind::Path, &V::projectDir},

        {u"SoftRender", u"TextureMemory", Kind::Int64, &V::textureMemory},

        {u"", kFirstRunName, Kind::FirstRun, std::monostate()},

        {u"Animation", u"LastUsedPresetName", Kind::String, &V::lastPresetName},
        {u"Animation", u"LastUsedPresetDesc", Kind::String, &V::lastPresetDesc},
        {u"Animation", u"LastUsedPresetFrameRate", Kind::Int, &V::lastPresetFrameRate},
        {u"Animation", u"LastUsedPresetCamWidth", Kind::Int, &V::lastPresetCamWidth},
        {u"Animation", u"LastUsedPresetCamHeight", Kind::Int, &V::lastPresetCamHeight},

        {u"", u"lang", Kind::String, &V::language},
        {u"", u"skin", Kind::String, &V::skin},

        {u"General", u"OldTimelineSelection", Kind::Bool, &V::oldTimelineSelection},
        {u"General", u"OutlineOnSelection", Kind::Bool, &V::outlineOnSelection},
        {u"General", u"OutlineOnOnionSkin", Kind::Bool, &V::outlineOnOnionSkin},
        {u"General", u"StartupBehavior", Kind::Int, &V::startupBehavior},
        {u"General", u"showIntroductionDlg", Kind::Bool, &V::showIntroductionDlg},
        {u"General", u"exportID", Kind::Int, &V::exportID},
    };
    return kEntries;
}

// The first call constructs the object and thereby reads the configuration and the store. Load
// computes the defaults afresh, so a configuration installed between the two still counts for the
// loaded values.
PR_Preferences& PR_Preferences::Instance() {
    static PR_Preferences preferences;
    return preferences;
}

// Until Load runs, the renderer type in effect is the member's initial 12 and anti-aliasing in
// effect is off, whatever the configuration or the store says.
PR_Preferences::PR_Preferences() : m_values(Defaults()) {
    // A separate copy, so that the fallbacks stay apart from the fields ReadEntry overwrites.
    const Values defaults = m_values;
    // The new-project values are wanted before the application loads the rest.
    for (const Entry& entry : Table().first(3)) ReadEntry(entry, defaults);
}

// Starts from the initialisers in Values and replaces those that depend on the configuration, the
// localized texts or the machine. The current initialiser serves as the fallback, so it is written
// down in one place only: for example 12 for the renderer type. The store is not consulted.
PR_Preferences::Values PR_Preferences::Defaults() {
    Values values;
    values.cameraWidth = GetDefaultCameraWidth();
    values.cameraHeight = GetDefaultCameraHeight();
    values.rendererType = UT_Config::IntOr(kRendererTypeNumber, values.rendererType);
    values.openGLFSAA = UT_Config::FlagOr(kFullSceneAntiAliasingFlag, values.openGLFSAA);
    // The initialiser of the array holds no factory colours, so they have to be copied in here.
    for (std::size_t i = 0; i < kUIColorCount; ++i) values.uiColors[i] = kFactoryColors[i];
    values.enableOSShade = UT_Config::FlagOr(kOnionShadeFlag, values.enableOSShade);
    values.templateName = GetDefaultAuthorName();
    values.templateCopyright = GetDefaultCopyright();
    values.textureMemory = DefaultTextureMemory();
    values.startupBehavior = UT_Config::IntOr(kStartupBehaviorNumber, values.startupBehavior);
    values.showIntroductionDlg = UT_Config::FlagOr(kIntroductionDialogFlag, values.showIntroductionDlg);
    values.exportID = UT_Config::IntOr(kExportIdNumber, values.exportID);
    return values;
}

// Does not touch the store by itself, but a Save before the next Load would replace the stored
// values with defaults and set the first-run mark back to "true".
void PR_Preferences::Reset() {
    m_loaded = false;
    m_firstRunOfUser = true;
    m_values = Defaults();
    m_rendererTypeInEffect = m_values.rendererType;
    // Stays off until Load takes it from the OpenGLFSAA setting.
    m_antiAliasingInEffect = false;
}

// Overwrites fields changed in memory before the first call, since each row assigns its field from
// the store or from the defaults.
bool PR_Preferences::Load() {
    if (m_loaded) return true;
    // Set before reading, so a second call returns at once and cannot undo changes made since the
    // first.
    m_loaded = true;
    const Values defaults = Defaults();
    for (const Entry& entry : Table()) ReadEntry(entry, defaults);
    // Snapshots taken after all rows are read. Later calls of SetRendererType or SetOpenGLFSAA
    // change the stored choice but not these two.
    m_rendererTypeInEffect = m_values.rendererType;
    m_antiAliasingInEffect = m_values.openGLFSAA;
    return true;
}

// Does not check whether Load has run. Without it most fields still hold defaults, and those would
// replace what the user had stored.
bool PR_Preferences::Save() {
    for (const Entry& entry : Table()) WriteEntry(entry);
    return true;
}

// Assigns the field of one row from the store. The same member pointer selects the target in
// m_values and the fallback in defaults, so a value cannot pick up the default of another field.
void PR_Preferences::ReadEntry(const Entry& entry, const Values& defaults) {
    const UT_String group = entry.group;
    const UT_String name = entry.name;
    switch (entry.kind) {
    case Kind::Int: {
        const auto field = entry.Get<std::int32_t Values::*>();
        m_values.*field = ReadInt(group, name, defaults.*field);
        break;
    }
    case Kind::Int64: {
        const auto field = entry.Get<std::int64_t Values::*>();
        m_values.*field = ReadInt64(group, name, defaults.*field);
        break;
    }
    case Kind::Bool:
    case Kind::RendererBool: {
        const auto field = entry.Get<bool Values::*>();
        // The default travels as 1 or 0 because booleans are stored as numbers. A stored 2 shows
        // the difference between the two forms: it reads as true for Bool and as false for
        // RendererBool.
        const std::int32_t stored = ReadInt(group, name, defaults.*field ? 1 : 0);
        m_values.*field = entry.kind == Kind::RendererBool ? stored == 1 : stored != 0;
        break;
    }
    case Kind::WrittenOnly:
        // The stored value is ignored, so a true set during one run is written by Save but is
        // false again after the next Load.
        m_values.*entry.Get<bool Values::*>() = false;
        break;
    case Kind::Percent: {
        const auto field = entry.Get<float Values::*>();
        // The default makes the same round trip as a stored value, so even a missing entry yields
        // a value in whole hundredths: 0.25 goes in as 25 and comes back as 0.25.
        m_values.*field = PercentFromStored(ReadInt(group, name, PercentToStored(defaults.*field)));
        break;
    }
    case Kind::TruncatedFloat: {
        const auto field = entry.Get<float Values::*>();
        // Only whole numbers come back: the default 1.0 is passed as 1, and a stored 3 becomes
        // 3.0.
        m_values.*field = static_cast<float>(ReadInt(group, name, static_cast<std::int32_t>(defaults.*field)));
        break;
    }
    case Kind::Color: {
        const auto field = entry.Get<CM_ColorRGBA Values::*>();
        // The stored form has no alpha, so the result is opaque even if the default were not.
        m_values.*field = ColorFromStored(ReadInt(group, name, ColorToStored(defaults.*field)));
        break;
    }
    case Kind::UIColor: {
        const std::size_t index = entry.Get<std::size_t>();
        // These rows carry an index instead of a member pointer, because the ten colours live in
        // one array.
        m_values.uiColors[index] = ColorFromStored(ReadInt(group, name, ColorToStored(defaults.uiColors[index])));
        break;
    }
    case Kind::String: {
        const auto field = entry.Get<UT_String Values::*>();
        m_values.*field = ReadString(group, name, defaults.*field);
        break;
    }
    case Kind::DefaultWhenEmpty: {
        const auto field = entry.Get<UT_String Values::*>();
        // Reading with an empty fallback lets one test cover both a missing and an emptied entry.
        // ReadString with the real default would keep a stored empty text.
        const UT_String text = ReadString(group, name, UT_String());
        m_values.*field = text.empty() ? defaults.*field : text;
        break;
    }
    case Kind::Path: {
        const auto field = entry.Get<PL_FileSpec Values::*>();
        // An unset path as the fallback is what tells a missing entry apart, so that the second
        // place can be tried. If neither has one, the field ends up unset.
        PL_FileSpec path = ReadPathString(group, name, PL_FileSpec());
        // Older installations kept the folders directly under the key.
        if (!path.IsSet()) path = ReadPathString(UT_String(), name, PL_FileSpec());
        m_values.*field = path;
        break;
    }
    case Kind::FirstRun:
        // Nothing is read here; the flag only chooses what Save writes. The store keeps its old
        // mark until then, which is why IsFirstRunOfUser goes on answering true for the rest of a
        // first run.
        m_firstRunOfUser = false;
        break;
    }
}

// The counterpart of ReadEntry: each kind must be written in the form its read case expects. The
// results of the writers are dropped, so one refused value does not stop the rows after it.
void PR_Preferences::WriteEntry(const Entry& entry) const {
    const UT_String group = entry.group;
    const UT_String name = entry.name;
    switch (entry.kind) {
    case Kind::Int:
        WriteInt(group, name, m_values.*entry.Get<std::int32_t Values::*>());
        break;
    case Kind::Int64:
        WriteInt64(group, name, m_values.*entry.Get<std::int64_t Values::*>());
        break;
    case Kind::Bool:
    case Kind::RendererBool:
    case Kind::WrittenOnly:
        // Written as 1 or 0, which both boolean read forms understand alike.
        WriteInt(group, name, m_values.*entry.Get<bool Values::*>() ? 1 : 0);
        break;
    case Kind::Percent:
        WriteInt(group, name, PercentToStored(m_values.*entry.Get<float Values::*>()));
        break;
    case Kind::TruncatedFloat: {
        // The fraction is dropped: 2.75 is stored as 2 and reads back as 2.0. The range test comes
        // first because converting a float that does not fit an int is undefined; when it fails,
        // the earlier stored value remains.
        const float value = m_values.*entry.Get<float Values::*>();
        // A value no int can hold is not stored.
        if (std::isfinite(value) && std::fabs(value) < kLargestStoredFloat)
            WriteInt(group, name, static_cast<std::int32_t>(value));
        break;
    }
    case Kind::Color:
        WriteInt(group, name, ColorToStored(m_values.*entry.Get<CM_ColorRGBA Values::*>()));
        break;
    case Kind::UIColor:
        WriteInt(group, name, ColorToStored(m_values.uiColors[entry.Get<std::size_t>()]));
        break;
    case Kind::String:
    case Kind::DefaultWhenEmpty:
        // An empty text is stored as empty. For DefaultWhenEmpty the next Load turns it into the
        // default, so clearing the author name brings the default name back.
        WriteString(group, name, m_values.*entry.Get<UT_String Values::*>());
        break;
    case Kind::Path:
        // Goes into the row's group even when the path was found directly under the key, so after
        // a Save the group is where it is looked for first.
        WritePathString(group, name, m_values.*entry.Get<PL_FileSpec Values::*>());
        break;
    case Kind::FirstRun:
        WriteString(group, name, m_firstRunOfUser ? kTrue : kFalse);
        break;
    }
}

std::int32_t PR_Preferences::ReadInt(const UT_String& group, const UT_String& name, std::int32_t defaultValue) {
    const UT_String key = StoreKey();
    if (key.empty()) return defaultValue;
    return UT_RegReadInt(UT_RegRoot::CurrentUser, key, group, name, defaultValue);
}

// The number has to fill the whole text: "12a", "+5" and " 5" give the default, as does a number
// beyond 64 bits, while "-5" is accepted.
std::int64_t PR_Preferences::ReadInt64(const UT_String& group, const UT_String& name, std::int64_t defaultValue) {
    const UT_String text = ReadString(group, name, UT_String());
    std::string digits;
    for (const char16_t unit : text) {
        // Checked before narrowing to char, which would otherwise turn some foreign characters
        // into digits: U+0131 would become 0x31, the digit 1.
        if (unit > 0x7F) return defaultValue;
        digits += static_cast<char>(unit);
    }
    std::int64_t value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars(digits.data(), end, value);
    // The conversion stops quietly at the first character it cannot use, so the end position is
    // compared as well as the error code.
    return error == std::errc() && last == end && !digits.empty() ? value : defaultValue;
}

UT_String PR_Preferences::ReadString(const UT_String& group, const UT_String& name, const UT_String& defaultValue) {
    const UT_String key = StoreKey();
    if (key.empty()) return defaultValue;
    return UT_RegReadString(UT_RegRoot::CurrentUser, key, group, name, defaultValue);
}

PL_FileSpec PR_Preferences::ReadPathString(const UT_String& group, const UT_String& name, const PL_FileSpec& defaultPath) {
    const UT_String key = StoreKey();
    if (key.empty()) return defaultPath;
    return UT_RegReadPath(UT_RegRoot::CurrentUser, key, group, name, defaultPath);
}

std::string PR_Preferences::ReadHexString(const UT_String& group, const UT_String& name, const std::string& defaultBytes) {
    const UT_String key = StoreKey();
    if (key.empty()) return defaultBytes;
    return UT_RegReadHexBinary(UT_RegRoot::CurrentUser, key, group, name, defaultBytes);
}

// Takes no default: without a key the result is an empty optional, which a caller can tell from an
// entry holding zero bytes.
std::optional<std::string> PR_Preferences::ReadBinary(const UT_String& group, const UT_String& name) {
    const UT_String key = StoreKey();
    if (key.empty()) return std::nullopt;
    return UT_RegReadBinary(UT_RegRoot::CurrentUser, key, group, name);
}

// Unlike the readers, the writers do not test the key themselves; they pass it on and return the
// store's answer.
bool PR_Preferences::WriteInt(const UT_String& group, const UT_String& name, std::int32_t value) {
    return UT_RegWriteInt(UT_RegRoot::CurrentUser, StoreKey(), group, name, value);
}

// Must stay in step with ReadInt64, which accepts exactly this plain decimal form with an optional
// minus sign.
bool PR_Preferences::WriteInt64(const UT_String& group, const UT_String& name, std::int64_t value) {
    const std::string digits = std::to_string(value);
    return WriteString(group, name, UT_String(digits.begin(), digits.end()));
}

bool PR_Preferences::WriteString(const UT_String& group, const UT_String& name, const UT_String& text) {
    return UT_RegWriteString(UT_RegRoot::CurrentUser, StoreKey(), group, name, text);
}

bool PR_Preferences::WritePathString(const UT_String& group, const UT_String& name, const PL_FileSpec& path) {
    return UT_RegWritePath(UT_RegRoot::CurrentUser, StoreKey(), group, name, path);
}

bool PR_Preferences::WriteHexString(const UT_String& group, const UT_String& name, const std::string& bytes) {
    return UT_RegWriteHexBinary(UT_RegRoot::CurrentUser, StoreKey(), group, name, bytes);
}

bool PR_Preferences::WriteBinary(const UT_String& group, const UT_String& name, const void* bytes, std::size_t size) {
    return UT_RegWriteBinary(UT_RegRoot::CurrentUser, StoreKey(), group, name, bytes, size);
}

// An empty value name asks for the group itself to be deleted. Fields in memory are not changed,
// so a later Save writes the group's table values again.
void PR_Preferences::DeleteGroup(const UT_String& group) {
    if (group.empty()) return;  // never the whole key
    UT_RegDelete(UT_RegRoot::CurrentUser, StoreKey(), group, UT_String());
}

void PR_Preferences::DeleteEntry(const UT_String& group, const UT_String& name) {
    UT_RegDelete(UT_RegRoot::CurrentUser, StoreKey(), group, name);
}

// Red sits in the lowest byte and alpha is dropped: {128, 52, 0} gives 128 + 52 x 256 = 13440. The
// result lies between 0 and 16777215 and is never negative.
std::int32_t PR_Preferences::ColorToStored(CM_ColorRGBA color) noexcept {
    return static_cast<std::int32_t>(color.r) | (static_cast<std::int32_t>(color.g) << 8) |
           (static_cast<std::int32_t>(color.b) << 16);
}

// Undoes ColorToStored: 13440 gives red 128, green 52 and blue 0. The top byte is ignored, so any
// stored number yields a valid, opaque colour; -1 reads as white.
CM_ColorRGBA PR_Preferences::ColorFromStored(std::int32_t stored) noexcept {
    const auto bits = static_cast<std::uint32_t>(stored);
    return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF),
            static_cast<std::uint8_t>((bits >> 16) & 0xFF), 255};
}

// Computed in double so the limits can be compared exactly. 0.125 becomes 12.5 and is stored as
// 13, -0.125 as -13.
std::int32_t PR_Preferences::PercentToStored(float value) noexcept {
    const double scaled = static_cast<double>(value) * kPercentScale;
    // Beyond what an int holds the value is pinned to the nearest end.
    if (!(scaled > -2147483648.0)) return std::isnan(scaled) ? 0 : INT32_MIN;
    // The negated comparisons matter: NaN fails every comparison, so it enters the branch above
    // and becomes 0 and never reaches lround. Infinities end at the limits.
    if (!(scaled < 2147483647.0)) return INT32_MAX;
    return static_cast<std::int32_t>(std::lround(scaled));
}

// Precision beyond hundredths is lost on the way through the store: 0.125, stored as 13, comes
// back as 0.13.
float PR_Preferences::PercentFromStored(std::int32_t stored) noexcept {
    return static_cast<float>(stored) / static_cast<float>(kPercentScale);
}

std::int32_t PR_Preferences::GetDefaultCameraWidth() { return UT_Config::IntOr(kCameraWidthNumber, kDefaultCameraWidth); }

std::int32_t PR_Preferences::GetDefaultCameraHeight() { return UT_Config::IntOr(kCameraHeightNumber, kDefaultCameraHeight); }

// Changes memory only; the store follows at the next Save. A frame rate of 0 is kept as it is
// here, unlike in SetFrameRate.
void PR_Preferences::SetLastUsedPreset(const UT_String& name, const UT_String& description, std::int32_t frameRate,
                                       std::int32_t cameraWidth, std::int32_t cameraHeight) {
    m_values.lastPresetName = name;
    m_values.lastPresetDesc = description;
    m_values.lastPresetFrameRate = frameRate;
    m_values.lastPresetCamWidth = cameraWidth;
    m_values.lastPresetCamHeight = cameraHeight;
}

// Worked out on each call from the current percentage, so a change through SetBitmapRAMPercent
// shows in the next answer.
std::int64_t PR_Preferences::GetBitmapMemoryBudget() const {
    return UT_SimpleCacheMgr::GetBudgetForPercent(m_values.bitmapRAMPercent);
}

// The index is not range-checked, so the argument must be one of the declared enumerators. Colours
// set by the user have no influence on the result.
CM_ColorRGBA PR_Preferences::GetFactoryUIColor(UIColor which) noexcept { return kFactoryColors[Index(which)]; }

UT_String PR_Preferences::GetDefaultAuthorName() { return UT_GetLocalizedString("IDS_PR_DEFAULT_NAME", kStringTable); }

UT_String PR_Preferences::GetDefaultCopyright() {
    return UT_GetLocalizedString("IDS_PR_DEFAULT_COPYRIGHT", kStringTable);
}

std::int64_t PR_Preferences::DefaultTextureMemory() {
    // Divided first so that no memory size can overflow; the remainder's share is exact.
    const std::int64_t memory = UT_SimpleCacheMgr::GetPhysicalMemory();
    // With 13 bytes: 13 / 5 x 2 = 4 for the whole fifths, and the remainder 3 adds 3 x 2 / 5 = 1,
    // giving 5, the same as 26 / 5 rounded down.
    return memory / kTextureMemoryDenominator * kTextureMemoryNumerator +
           memory % kTextureMemoryDenominator * kTextureMemoryNumerator / kTextureMemoryDenominator;
}

// Asks the store and not m_firstRunOfUser, which Load has already cleared during a first run.
// Without a key the fallback "true" makes the answer true; a stored text other than "true" means
// false.
bool PR_Preferences::IsFirstRunOfUser() { return ReadString(UT_String(), kFirstRunName, kTrue) == kTrue; }

// Returns a reference to the field itself, so a later SetLanguage, Load or Reset changes what the
// caller sees; copy it to keep the old value.
const UT_String& PR_Preferences::GetLanguage() {
    // The fallback "en" covers only a missing entry. A stored empty text leaves the field empty,
    // and the store is then asked again on the next call.
    if (m_values.language.empty()) m_values.language = ReadString(UT_String(), u"lang", u"en");
    return m_values.language;
}
