/*
 * Reports a lock to the owning cache, if any, before counting it.
 */
#include "render/software/SR_Texture.h"

#include "render/software/SR_TextureCache.h"

void SR_Texture::Lock() {
    if (m_cache) m_cache->Touch(*this);
    ++m_lockCount;
}
