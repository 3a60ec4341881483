#include "import/plugins/IM_MessageHandlerImpl.h"

void IM_MessageHandlerImpl::AddMessage(std::int32_t code, const char16_t* text) {
    m_messages.emplace(code, text != nullptr ? UT_String(text) : UT_String());
}

void IM_MessageHandlerImpl::ReportUnsupportedFeature(std::int32_t kind) {
    if (kind < kText || kind > kOther) return;
    m_features.insert(kind);
}

void IM_MessageHandlerImpl::Reset() {
    m_features.clear();
    m_messages.clear();
}
