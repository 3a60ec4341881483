/*
 * Maps factory codes to new effects that the caller owns; the name list is read from short-lived
 * effects made the same way.
 */
#include "scene/FX_Factory.h"

#include "scene/FX_ClipEffect.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"

FX_Factory& FX_Factory::Instance() {
    static FX_Factory factory;
    return factory;
}

std::unique_ptr<FX_Base> FX_Factory::Create(std::int32_t code) const {
    switch (code) {
        case kColorTransformCode: return std::make_unique<FX_ColorTransform>();
        case kClipCode: return std::make_unique<FX_ClipEffect>();
        case kDropShadowCode: return std::make_unique<FX_DropShadow>();
        default: return nullptr;
    }
}

std::vector<UT_String> FX_Factory::GetEffectNames() const {
    std::vector<UT_String> names;
    // Every code in this range must have a case in Create, since its result is dereferenced
    // directly.
    for (std::int32_t code = kColorTransformCode; code <= kDropShadowCode; ++code)
        names.push_back(Create(code)->GetDisplayName());
    return names;
}
