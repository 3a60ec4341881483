/*
 * The version id is created first because the colour is built on it.
 */
#include "color/CM_SingleVersionColor.h"

CM_SingleVersionColor::CM_SingleVersionColor(const UT_String& name, std::int32_t gradientType, const UT_UniqueId& id,
                                             bool keepId)
    : m_version(UT_UniqueId::New()), m_color(m_version, name, gradientType, id, keepId) {}
