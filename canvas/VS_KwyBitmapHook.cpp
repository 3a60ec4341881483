/*
 * Ties a bitmap's life and changes to one registry key, taken at construction and given up at
 * destruction.
 */
#include "canvas/VS_KwyBitmapHook.h"

#include "canvas/VS_TextureRegistry.h"

VS_KwyBitmapHook::VS_KwyBitmapHook() : m_key(VS_TextureRegistry::Instance().NewKey()) {}

VS_KwyBitmapHook::~VS_KwyBitmapHook() { VS_TextureRegistry::Instance().RemoveKey(m_key); }

void VS_KwyBitmapHook::OnChanged() { VS_TextureRegistry::Instance().InvalidateKey(m_key); }
