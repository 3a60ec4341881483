#pragma once
#include "import/plugins/sdk/SDK_ImporterPlugin.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <set>
#include <utility>

// The program's one message handler for importer plug-ins (made with the framework): it keeps
// each unsupported-feature kind and each distinct message reported since the last reset.
class IM_MessageHandlerImpl : public SDK_MessageHandler {
public:
    IM_MessageHandlerImpl() = default;
    ~IM_MessageHandlerImpl() override = default;
    IM_MessageHandlerImpl(const IM_MessageHandlerImpl&) = delete;
    IM_MessageHandlerImpl& operator=(const IM_MessageHandlerImpl&) = delete;

    // A null text counts as empty.
    void AddMessage(std::int32_t code, const char16_t* text) override;
    // Kinds outside kText to kOther are ignored, and so are those whose message the user has
    // silenced (the kind's key in the preferences group "AnnoyingMessage").
    void ReportUnsupportedFeature(std::int32_t kind) override;

    // The key of the kind's text in the table "IM_Strings"; null outside kText to kOther.
    [[nodiscard]] static const char* GetFeatureKey(std::int32_t kind) noexcept;
    // Empty when no feature was reported; else "IDS_IM_UNSUPPORTED_FEATURE" followed by the
    // text of each kind in ascending order, then a line feed. The messages never appear.
    [[nodiscard]] UT_String GetReport() const;

    [[nodiscard]] const std::set<std::int32_t>& GetFeatures() const noexcept { return m_features; }
    [[nodiscard]] const std::set<std::pair<std::int32_t, UT_String>>& GetMessages() const noexcept { return m_messages; }
    void Reset();

private:
    std::set<std::int32_t> m_features;
    std::set<std::pair<std::int32_t, UT_String>> m_messages;
};
