/*
 * Registers the persistent classes of the scene model, from composition orders, media and levels
 * to effects and drag data, each with a name and a type id. Color, function and drawing classes
 * come from their own modules through nested calls, so one call here covers those groups as well.
 * It has to run before an archive that holds such objects is read.
 */
#include "scene/AS_RegisterSceneTypes.h"

#include "scene/AS_CommonEffect.h"
#include "scene/AS_CommonParamGroupLevel.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_DSCompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFile.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragOffset.h"
#include "scene/DD_DragSequence.h"
#include "scene/PR_UserColorSettings.h"
#include "scene/FX_ClipEffect.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"

#include "color/CM_RegisterColorTypes.h"

#include "functions/FN_RegisterFunctionTypes.h"

#include "persistence/CPersistentType.h"

void AS_RegisterSceneTypes() {
    CPersistentType<AS_SPCompositionOrder>::Register("AS_SPCompositionOrder", AS_SPCompositionOrder::kTypeId);
    CPersistentType<AS_DSCompositionOrder>::Register("AS_DSCompositionOrder", AS_DSCompositionOrder::kTypeId);
    CPersistentType<AS_MediaObj>::Register("AS_MediaObj", AS_MediaObj::kTypeId);
    CPersistentType<CAnimationSetObj>::Register("AnimationSet", CAnimationSetObj::kTypeId);
    CM_RegisterColorTypes();
    // The persistent name has nothing in common with the class name; a search for one will not
    // find the other.
    CPersistentType<PR_UserColorSettings>::Register("TL_UISettings", PR_UserColorSettings::kTypeId);
    CPersistentType<AS_SoundLevel>::Register("AS_SoundLevel", AS_SoundLevel::kTypeId);
    // The one class here registered with a null name, leaving its type id as the only
    // identification passed.
    CPersistentType<AS_MediaLinkLevelObj>::Register(nullptr, AS_MediaLinkLevelObj::kTypeId);
    CPersistentType<AS_CommonSoundLevel>::Register("AS_CommonSoundLevel", AS_CommonSoundLevel::kTypeId);
    CPersistentType<AS_CommonEffect>::Register("AS_CommonEffect", AS_CommonEffect::kTypeId);
    CPersistentType<AS_CommonPegLevel>::Register("AS_CommonPegLevel", AS_CommonPegLevel::kTypeId);
    // The level and its shared peg are separate persistent classes, and a stored peg needs both
    // registered.
    CPersistentType<AS_PegLevelObj>::Register("AS_PegLevelObj", AS_PegLevelObj::kTypeId);
    CPersistentType<AS_EffectLevel>::Register("AS_EffectLevel", AS_EffectLevel::kTypeId);
    CPersistentType<FX_ColorTransform>::Register("FX_ColorTransform", FX_ColorTransform::kTypeId);
    CPersistentType<FX_ClipEffect>::Register("FX_ClipEffect", FX_ClipEffect::kTypeId);
    CPersistentType<FX_DropShadow>::Register("FX_DropShadow", FX_DropShadow::kTypeId);
    CPersistentType<AS_ParamGroupLevel>::Register("AS_ParamGroupLevel", AS_ParamGroupLevel::kTypeId);
    CPersistentType<AS_CommonParamGroupLevel>::Register("AS_CommonParamGroupLevel", AS_CommonParamGroupLevel::kTypeId);
    FN_RegisterFunctionTypes();
    // The drag classes are registered like saved ones because drag data is also written to and
    // read from an archive, as a peg's CreateDragData does.
    CPersistentType<DD_DragDataStore>::Register("DragDataStore", DD_DragDataStore::kTypeId);
    CPersistentType<DD_DragFrame>::Register("DragFrame", DD_DragFrame::kTypeId);
    CPersistentType<DD_DragSequence>::Register("DragSequence", DD_DragSequence::kTypeId);
    CPersistentType<DD_DragOffset>::Register("DragOffset", DD_DragOffset::kTypeId);
    CPersistentType<DD_DragFile>::Register("DragFile", DD_DragFile::kTypeId);
    // Also brings in the drawing levels and the camera, which are absent from the list above.
    AS_RegisterDrawingTypes();
}
