/*
 * Ties each persistent colour class to a name string and its own kTypeId through CPersistentType.
 */
#include "color/CM_RegisterColorTypes.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RecoverColors.h"
#include "color/CM_ShareTextureData.h"
#include "color/CM_Texture.h"

#include "persistence/CPersistentType.h"

// Has to run before the archive handles these classes as typed objects, as CM_RecoverColors does
// with its palettes through WriteObject and ReadNewObjectOf.
void CM_RegisterColorTypes() {
    CPersistentType<CM_PaletteList>::Register("CM_PaletteList", CM_PaletteList::kTypeId);
    CPersistentType<CM_Palette>::Register("CM_Palette", CM_Palette::kTypeId);
    CPersistentType<CM_Color>::Register("CM_Color", CM_Color::kTypeId);
    CPersistentType<CM_Texture>::Register("CM_Texture", CM_Texture::kTypeId);
    CPersistentType<CM_RecoverColors>::Register("CM_RecoverColors", CM_RecoverColors::kTypeId);
    CPersistentType<CM_ShareTextureData>::Register("CM_ShareTextureData", CM_ShareTextureData::kTypeId);
}
