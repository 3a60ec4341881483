#include "color/CM_RegisterColorTypes.h"

#include "color/CM_Color.h"
#include "color/CM_ShareTextureData.h"
#include "color/CM_Texture.h"

#include "persistence/CPersistentType.h"

void CM_RegisterColorTypes() {
    CPersistentType<CM_Color>::Register("CM_Color", CM_Color::kTypeId);
    CPersistentType<CM_Texture>::Register("CM_Texture", CM_Texture::kTypeId);
    CPersistentType<CM_ShareTextureData>::Register("CM_ShareTextureData", CM_ShareTextureData::kTypeId);
}
