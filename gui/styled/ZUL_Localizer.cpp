#include "gui/styled/ZUL_Localizer.h"

#include "platform/UT_Assert.h"

#include <memory>

namespace {
std::unique_ptr<ZUL_Localizer>& installedHook() {
    static std::unique_ptr<ZUL_Localizer> hook;
    return hook;
}
}  // namespace

ZUL_Localizer::~ZUL_Localizer() = default;

QString ZUL_Localizer::LocalizeText(const QString& text) { return text; }

QString ZUL_Localizer::LocalizeFileName(const QString& fileName) { return fileName; }

QString ZUL_Localizer::LocalizeToolTip(const QString& text) { return text; }

ZUL_Localizer* ZUL_Localizer::Instance() {
    auto& hook = installedHook();
    if (!hook) hook = std::make_unique<ZUL_Localizer>();
    return hook.get();
}

void ZUL_Localizer::SetInstance(ZUL_Localizer* localizer) {
    auto& hook = installedHook();
    if (!UT_ASSERT(localizer == nullptr || localizer != hook.get())) return;
    hook.reset(localizer);
}
