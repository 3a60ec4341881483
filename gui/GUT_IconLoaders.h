#pragma once
#include "platform/UT_String.h"

#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtCore/QString>

#include <cstdint>

// Icons built from resource pictures for actions and panel buttons. Picture names are
// relative to the GUI theme's icon folder; a picture the folder lacks is taken from the
// installed free icon theme under its freedesktop name (the name without folder and
// extension), at the preferred icon size, or half of it for a ".small" name. Each picture
// appears unchanged while the pointer is over it and recoloured towards the button colour
// (0xAARRGGBB) otherwise. A picture of exactly the preferred icon size gets the picture of its
// ".small" name ("cut.png" -> "cut.small.png") as a second size. A picture that is missing or
// unreadable gives an empty icon. GUI thread only.

// The plain form.
[[nodiscard]] QIcon GUT_LoadIcon(const UT_String& name, std::uint32_t buttonColor);
// A checkable command with one picture: unchecked shows it, checked shows it with the icon shadow.
[[nodiscard]] QIcon GUT_LoadCheckableIcon(const UT_String& name, std::uint32_t buttonColor);
// A checkable command with its own checked picture; empty when either picture is missing.
[[nodiscard]] QIcon GUT_LoadToggleIcon(const UT_String& name, const UT_String& checkedName, std::uint32_t buttonColor);
// Adds the image for the state: unchanged as the active picture, tinted as the normal one.
// True when the image is square with the preferred icon size.
bool GUT_AddIconPixmaps(QIcon& icon, const QImage& image, std::uint32_t buttonColor, QIcon::State state);

// The picture of an icon name as the builders load it (theme folder, then the icon theme);
// null when neither has it.
[[nodiscard]] QImage GUT_LoadIconPicture(const UT_String& name);
// The name with ".small" in front of its last "." ("cut.png" -> "cut.small.png"); a name
// without "." gets ".small" at its end.
[[nodiscard]] UT_String GUT_SmallPictureName(const UT_String& name);

// A cursor of the picture "cursors/win32/<name>" with the hot spot; a missing picture gives a
// cursor of a null pixmap.
[[nodiscard]] QCursor GUT_LoadCursor(const UT_String& name, int hotX, int hotY);

// The theme's style sheet: the bytes of its ".qss" file up to the first zero byte, as Latin-1,
// with every "<image>name</image>" replaced by the full path of the resource "name" (the name
// itself when no resource has it). Empty when the file cannot be read.
[[nodiscard]] QString GUT_LoadStyleSheet();
// The expansion of the image tags alone, on a text already read.
[[nodiscard]] QString GUT_ExpandStyleSheetImages(QString text);
