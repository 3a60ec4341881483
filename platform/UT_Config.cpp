/*
 * Holds the product's settings in three id-keyed maps behind one global object. SetInstance stores
 * the object and runs Initialize, which writes the defaults and then lets the derived class
 * overwrite them through FillTables. The file name check, the filters and the macro expansion read
 * through GetString, so they follow such an override.
 */
#include "platform/UT_Config.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QDir>

#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Built on first use, so Instance already works during static initialisation; the slot owns the
// object and deletes it at exit.
std::unique_ptr<UT_Config>& configSlot() {
    static std::unique_ptr<UT_Config> config;
    return config;
}

void replaceAll(UT_String& text, std::u16string_view macro, const UT_String& value) {
    std::size_t at = 0;
    while ((at = text.find(macro, at)) != UT_String::npos) {
        text.replace(at, macro.size(), value);
        // Skips the inserted text, so a value that contains its own macro is not expanded again
        // and the loop ends.
        at += value.size();
    }
}

// Flags of the family, as runs of ids with one value.
struct FlagRun {
    std::int32_t first;
    std::int32_t last;
    bool value;
};
// The runs include both ends and cover ids 0 to 55 without a gap: {9, 9, true} sets flag 9 alone.
constexpr FlagRun kDefaultFlags[] = {
    {0, 8, false},   {9, 9, true},    {10, 13, false}, {14, 18, true},  {19, 19, false}, {20, 24, true},
    {25, 26, false}, {27, 28, true},  {29, 29, false}, {30, 30, true},  {31, 32, false}, {33, 34, true},
    {35, 35, false}, {36, 41, true},  {42, 46, false}, {47, 53, true},  {54, 54, false}, {55, 55, true},
};

struct NumberEntry {
    std::int32_t id;
    std::int32_t value;
};
// Ids 8 to 11 have no row and read as 0 unless FillTables sets them.
constexpr NumberEntry kDefaultNumbers[] = {
    {0, 1},   {1, 100},  {2, 100000}, {3, 1},   {4, 0},   {5, 1},   {6, 1},   {7, 4},
    {12, 18}, {13, 12},  {14, 640},   {15, 480}, {16, 100}, {17, 100}, {18, 63}, {19, 47},
    {20, 0},  {21, 6},   {22, 80},    {23, 80}, {24, 16}, {25, 22}, {26, 44}, {27, 53},
};

const char* const kOrganisationDomain = "kestrava.com";

// String 1: "<user's cache folder>/<name>/", private to the user and to the home; a user
// without a home gets "<system temp>/<name>-<user id>/".
UT_String defaultTempFolder(const UT_String& name) {
    const UT_String cache = UT_GetUserCacheFolder();
    if (!cache.empty()) return cache + u'/' + name + u'/';
    const std::string user = "-" + std::to_string(::geteuid());
    return UT_WStringFromQString(QDir::tempPath()) + u'/' + name + UT_WStringFromCString(user) + u'/';
}

}  // namespace

UT_Config* UT_Config::Instance() noexcept { return configSlot().get(); }

std::int32_t UT_Config::IntOr(std::int32_t id, std::int32_t fallback) {
    // The fallback covers only a missing configuration: with one installed, an id without an entry
    // gives 0 from GetInt.
    const UT_Config* config = Instance();
    return config != nullptr ? config->GetInt(id) : fallback;
}

bool UT_Config::FlagOr(std::int32_t id, bool fallback) {
    const UT_Config* config = Instance();
    return config != nullptr ? config->GetFlag(id) : fallback;
}

bool UT_Config::SetInstance(UT_Config* config) {
    auto& slot = configSlot();
    // Resetting the slot to the pointer it already holds would delete the object and leave the
    // slot dangling.
    if (slot.get() != config) slot.reset(config);
    return config ? config->Initialize() : false;
}

void UT_Config::FillDefaults() {
    // Emptied first, so a second Initialize also drops entries that an earlier FillTables added
    // under ids without a default.
    m_flags.clear();
    m_numbers.clear();
    m_strings.clear();
    for (const FlagRun& run : kDefaultFlags) {
        for (std::int32_t id = run.first; id <= run.last; ++id) m_flags[id] = run.value;
    }
    for (const NumberEntry& entry : kDefaultNumbers) m_numbers[entry.id] = entry.value;

    // The texts come from pure virtual methods, so this has to run on the finished object, not in
    // the base constructor.
    m_strings[1] = defaultTempFolder(GetTempFolderName());
    m_strings[2] = u"kxp";
    m_strings[3] = u"*.kxp";
    m_strings[4] = u"kxpd";
    m_strings[5] = u"kxd";
    m_strings[6] = u"kwy";
    m_strings[7] = u"ProjectTmpFile";
    m_strings[8] = GetRegistryKey();
    m_strings[9] = GetMessageBoxTitle();
    m_strings[10] = GetApplicationName();
    m_strings[11] = u"AppIconPng.png";
    m_strings[12] = u"AppIconPng_small.png";
    m_strings[13] = GetApplicationName();
    m_strings[14] = GetVersionText();
    m_strings[16] = UT_WStringFromQString(QString::fromLatin1(kOrganisationDomain));
    m_strings[18] = u"UI_HelpStringsPC";
    m_strings[19] = GetDragMimeType();
    m_strings[20] = u"Kestrava Gundrel - Libraries 1.0";
    m_strings[22] = UT_String();
}

bool UT_Config::Initialize() {
    FillDefaults();
    return FillTables();
}

bool UT_Config::IsProjectFileName(const UT_String& path) const {
    const PL_FileSpec spec(path);
    return spec.IsSet() && spec.GetExtension() == GetString(2);
}

UT_String UT_Config::GetDefaultLevelName(int index) const {
    if (index == 0) return UT_GetLocalizedString("Foreground", "AS_Strings");
    if (index == 1) return UT_GetLocalizedString("Background", "AS_Strings");
    // Widened before adding, so the largest int does not overflow; index 2 gives the number 3.
    const std::string number = std::to_string(static_cast<long long>(index) + 1);
    return UT_GetLocalizedString("IDS_AS_DRAWING_BASE_NAME", "AS_Strings") + u' ' +
           UT_String(number.begin(), number.end());
}

void UT_Config::FillDefaultColors(std::vector<CM_ColorRGBA>& colors) const {
    static constexpr CM_ColorRGBA kColors[] = {
        {0, 0, 0, 255},     {0, 129, 199, 255}, {0, 178, 239, 255}, {0, 172, 81, 255},
        {237, 24, 141, 255}, {235, 42, 46, 255}, {247, 175, 38, 255}, {253, 234, 41, 255},
    };
    colors.insert(colors.end(), std::begin(kColors), std::end(kColors));
}

UT_String UT_Config::ExpandApplicationMacros(const UT_String& text) const {
    UT_String result = text;
    // Each pass scans the result of the one before, so a version macro inside string 13 is still
    // expanded by the third pass.
    replaceAll(result, u"%APPLICATION_NAME%", GetString(13));
    replaceAll(result, u"%APPLICATION_NAME_SAVE_CHARACTERS%", GetString(10));
    replaceAll(result, u"%APPLICATION_VERSION_NUMBER%", GetString(14));
    return result;
}

std::vector<UT_String> UT_Config::GetProjectFileFilters() const { return {GetString(3)}; }

UT_String UT_Config::GetString(std::int32_t id) const {
    const auto found = m_strings.find(id);
    return found == m_strings.end() ? UT_String() : found->second;
}

std::int32_t UT_Config::GetInt(std::int32_t id) const {
    const auto found = m_numbers.find(id);
    return found == m_numbers.end() ? 0 : found->second;
}

bool UT_Config::GetFlag(std::int32_t id) const {
    const auto found = m_flags.find(id);
    // A missing flag reads as on, so a new switch that must start off needs a row in
    // kDefaultFlags.
    return found == m_flags.end() ? true : found->second;
}
