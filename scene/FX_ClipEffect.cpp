/*
 * Looks up the localised names of the clip effect on each call: one parameter group and the kind
 * itself.
 */
#include "scene/FX_ClipEffect.h"

#include "platform/UT_LocalizedString.h"

std::vector<UT_String> FX_ClipEffect::GetParameterNames() const {
    return {UT_GetLocalizedString("IDS_FX_CLIP_PARAM_DEFAULT", "DC_Effect_Strings")};
}

UT_String FX_ClipEffect::GetDisplayName() const {
    return UT_GetLocalizedString("IDS_FX_CLIP_MASK_DEFAULT", "DC_Effect_Strings");
}
