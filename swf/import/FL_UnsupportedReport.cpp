#include "swf/import/FL_UnsupportedReport.h"

#include "platform/UT_LocalizedString.h"

#include <array>

namespace {

constexpr char kStringTable[] = "FL_Strings";

// The line key of each kind, by kind; null for a silent kind.
constexpr std::array<const char*, 28> kLineKeys = {
    "IDS_FL_FONT_UNSUP",                 // 0: DefineText2, DefineEditText
    "IDS_FL_SHAPE_UNSUP",                // 1: DefineMorphShape
    "IDS_FL_ACTION_UNSUP",               // 2: DoAction
    "IDS_FL_BUTTON_UNSUP",               // 3: the button tags
    "IDS_FL_MASK_UNSUP",                 // 4: a placement with a clip depth
    "IDS_FL_LOSSLESS_UNSUP",             // 5: lossless bitmaps
    nullptr,                             // 6: tag 40
    nullptr,                             // 7: FrameLabel
    nullptr,                             // 8: FreeCharacter
    "IDS_FL_EXPORTASSETS_UNSUP",         // 9
    "IDS_FL_IMPORTASSETS_UNSUP",         // 10
    "IDS_FL_ENABLEDEBUGGER_UNSUP",       // 11
    "IDS_FL_DOINITACTION_UNSUP",         // 12
    "IDS_FL_DEFINEVIDEOSTREAM_UNSUP",    // 13
    "IDS_FL_VIDEOFRAME_UNSUP",           // 14
    "IDS_FL_ENABLEDEBUGGER2_UNSUP",      // 15
    "IDS_FL_SCRIPTLIMITS_UNSUP",         // 16
    "IDS_FL_SETTABINDEX_UNSUP",          // 17
    "IDS_FL_FILEATTRIBUTES_UNSUP",       // 18
    "IDS_FL_PLACEOBJECT3_UNSUP",         // 19
    "IDS_FL_IMPORTASSETS2_UNSUP",        // 20
    "IDS_FL_DEFINEFONTALIGNZONES_UNSUP", // 21
    "IDS_FL_CSMTEXTSETTINGS_UNSUP",      // 22
    "IDS_FL_DEFINEFONT3_UNSUP",          // 23
    "IDS_FL_METADATA_UNSUP",             // 24
    "IDS_FL_DEFINESCALINGGRID_UNSUP",    // 25
    "IDS_FL_DEFINESHAPE4_UNSUP",         // 26
    "IDS_FL_DEFINEMORPHSHAPE2_UNSUP",    // 27
};

[[nodiscard]] const char* lineKey(std::int32_t kind) {
    if (kind < 0 || kind >= static_cast<std::int32_t>(kLineKeys.size())) return nullptr;
    return kLineKeys[static_cast<std::size_t>(kind)];
}

}  // namespace

UT_String FL_BuildUnsupportedReport(const std::vector<std::int32_t>& kinds) {
    UT_String lines;
    for (const std::int32_t kind : kinds)
        if (const char* key = lineKey(kind)) lines += UT_GetLocalizedString(key, kStringTable) + u'\n';
    if (lines.empty()) return {};
    return UT_GetLocalizedString("IDS_FL_IMPORT_UNSUPPORTED", kStringTable) + u'\n' + lines;
}
