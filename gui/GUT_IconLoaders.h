#pragma once
#include "platform/UT_String.h"

#include <QtGui/QIcon>

#include <cstdint>

// Icons built from resource pictures for actions and panel buttons. Each picture appears
// unchanged while the pointer is over it and recoloured towards the button colour (0xAARRGGBB)
// otherwise. A picture that is missing or unreadable gives an empty icon.

// The plain form.
[[nodiscard]] QIcon GUT_LoadIcon(const UT_String& name, std::uint32_t buttonColor);
// A checkable command with one picture: unchecked shows it, checked shows it with the icon shadow.
[[nodiscard]] QIcon GUT_LoadCheckableIcon(const UT_String& name, std::uint32_t buttonColor);
// A checkable command with its own checked picture; empty when either picture is missing.
[[nodiscard]] QIcon GUT_LoadToggleIcon(const UT_String& name, const UT_String& checkedName, std::uint32_t buttonColor);
