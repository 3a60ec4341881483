/*
 * Filters reported kinds by range and by the user's preferences before storing them, so that the
 * report can look up the text of each stored kind without checking again; both stores are sets,
 * which drop repeats until Reset.
 */
#include "import/plugins/IM_MessageHandlerImpl.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_StringUtils.h"

#include <array>

namespace {

constexpr char kPlugInMessageStrings[] = "IM_Strings";
// A kind serves as the index into this array, so the entries must follow the numbering of the
// SDK's constants. The assertion below catches a missing key but not two swapped ones.
constexpr std::array<const char*, 9> kFeatureKeys = {
    "IDS_IM_UNSUPPORTED_FEATURE_TEXT",           "IDS_IM_UNSUPPORTED_FEATURE_EO_CLIP",
    "IDS_IM_UNSUPPORTED_FEATURE_EO_FILL",        "IDS_IM_UNSUPPORTED_FEATURE_LINE_JOIN_TYPE",
    "IDS_IM_UNSUPPORTED_FEATURE_LINE_CAP_STYLE", "IDS_IM_UNSUPPORTED_FEATURE_LINE_DASH",
    "IDS_IM_UNSUPPORTED_FEATURE_SHADING_TYPE",   "IDS_IM_UNSUPPORTED_FEATURE_IMAGE_MASK",
    "IDS_IM_UNSUPPORTED_FEATURE_OTHER"};
static_assert(kFeatureKeys.size() == SDK_MessageHandler::kOther + 1);

}  // namespace

const char* IM_MessageHandlerImpl::GetFeatureKey(std::int32_t kind) noexcept {
    // The range is tested before the cast, which would turn a kind of -1 into a huge index.
    if (kind < kText || kind > kOther) return nullptr;
    return kFeatureKeys[static_cast<std::size_t>(kind)];
}

void IM_MessageHandlerImpl::AddMessage(std::int32_t code, const char16_t* text) {
    m_messages.emplace(code, text != nullptr ? UT_String(text) : UT_String());
}

void IM_MessageHandlerImpl::ReportUnsupportedFeature(std::int32_t kind) {
    const char* key = GetFeatureKey(kind);
    if (key == nullptr || !UT_IsMessageEnabled(UT_WStringFromCString(key))) return;
    m_features.insert(kind);
}

UT_String IM_MessageHandlerImpl::GetReport() const {
    UT_String report;
    if (m_features.empty()) return report;
    report = UT_GetLocalizedString("IDS_IM_UNSUPPORTED_FEATURE", kPlugInMessageStrings);
    for (const std::int32_t kind : m_features) report += UT_GetLocalizedString(GetFeatureKey(kind), kPlugInMessageStrings);
    report += u'\n';
    return report;
}

void IM_MessageHandlerImpl::Reset() {
    m_features.clear();
    m_messages.clear();
}
