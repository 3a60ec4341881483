#include "swf/import/FL_UnsupportedReport.h"

#include "platform/UT_LocalizedString.h"

#include <array>

namespace {

constexpr char kStringTable[] = "FL_Strings";

// The line key of each unsupported-feature kind (flaMovie::UnsupportedKind), by kind; null
// for a silent kind.
constexpr std::array<const char*, 28> kLineKeys = {
    "IDS_FL_FONT_UNSUP",                 // 0: flaMovie::kUnsupportedFont: DefineText2, DefineEditText
    "IDS_FL_SHAPE_UNSUP",                // 1: kUnsupportedMorphShape
    "IDS_FL_ACTION_UNSUP",               // 2: kUnsupportedAction
    "IDS_FL_BUTTON_UNSUP",               // 3: kUnsupportedButton: the button tags
    "IDS_FL_MASK_UNSUP",                 // 4: kUnsupportedMask: a placement with a clip depth
    "IDS_FL_LOSSLESS_UNSUP",             // 5: kUnsupportedLossless
    nullptr,                             // 6: kUnsupportedNameCharacter
    nullptr,                             // 7: kUnsupportedFrameLabel
    nullptr,                             // 8: kUnsupportedFreeCharacter
    "IDS_FL_EXPORTASSETS_UNSUP",         // 9: kUnsupportedExportAssets
    "IDS_FL_IMPORTASSETS_UNSUP",         // 10: kUnsupportedImportAssets
    "IDS_FL_ENABLEDEBUGGER_UNSUP",       // 11: kUnsupportedEnableDebugger
    "IDS_FL_DOINITACTION_UNSUP",         // 12: kUnsupportedDoInitAction
    "IDS_FL_DEFINEVIDEOSTREAM_UNSUP",    // 13: kUnsupportedDefineVideoStream
    "IDS_FL_VIDEOFRAME_UNSUP",           // 14: kUnsupportedVideoFrame
    "IDS_FL_ENABLEDEBUGGER2_UNSUP",      // 15: kUnsupportedEnableDebugger2
    "IDS_FL_SCRIPTLIMITS_UNSUP",         // 16: kUnsupportedScriptLimits
    "IDS_FL_SETTABINDEX_UNSUP",          // 17: kUnsupportedSetTabIndex
    "IDS_FL_FILEATTRIBUTES_UNSUP",       // 18: kUnsupportedFileAttributes
    "IDS_FL_PLACEOBJECT3_UNSUP",         // 19: kUnsupportedPlaceObject3
    "IDS_FL_IMPORTASSETS2_UNSUP",        // 20: kUnsupportedImportAssets2
    "IDS_FL_DEFINEFONTALIGNZONES_UNSUP", // 21: kUnsupportedDefineFontAlignZones
    "IDS_FL_CSMTEXTSETTINGS_UNSUP",      // 22: kUnsupportedCsmTextSettings
    "IDS_FL_DEFINEFONT3_UNSUP",          // 23: kUnsupportedDefineFont3
    "IDS_FL_METADATA_UNSUP",             // 24: kUnsupportedMetadata
    "IDS_FL_DEFINESCALINGGRID_UNSUP",    // 25: kUnsupportedDefineScalingGrid
    "IDS_FL_DEFINESHAPE4_UNSUP",         // 26: kUnsupportedDefineShape4
    "IDS_FL_DEFINEMORPHSHAPE2_UNSUP",    // 27: kUnsupportedDefineMorphShape2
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
