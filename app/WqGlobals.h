#pragma once
#include "scene/document/RUX_PrjFile.h"

// Texts and numbers the whole application shares.
namespace WqGlobals {

// MIME type of the items dragged between the toolkit's drag list boxes.
inline constexpr char16_t kDragListBoxMimeType[] = u"application/jyx.ui.draglistbox";
// The theme folder, the style-sheet extension and the settings key of the style.
inline constexpr char16_t kThemesFolder[] = u"Themes";
inline constexpr char16_t kStyleSheetExtension[] = u".qss";
inline constexpr char16_t kStyleKey[] = u"qstyle";
// Settings group and key pattern of the favourite projects.
inline constexpr char16_t kFavoritesGroup[] = u"Favorite Prj List";
inline constexpr char16_t kFavoritesKey[] = u"File%d";
inline constexpr char16_t kArtLibraryFolder[] = u"ArtLibrary";
// Keys of the project file's index of added files.
inline constexpr const char16_t* kThumbnailFileKey = RUX_PrjFile::kThumbnailId;
inline constexpr const char16_t* kTemplateFileKey = RUX_PrjFile::kTemplateId;

// The size of the coordinate system, from which the unit conversions derive.
inline constexpr float kCoordinateSize = 5000.0f;
// The vector and Flash modules' derived factors.
inline constexpr double kVectorUnitFactor = 5000.0 / 864.0;
inline constexpr double kFlashUnitFactor = kVectorUnitFactor / 4608.0;
// -ln(10^10): the floor that stands for the logarithm of zero in log-domain additions.
inline constexpr double kLogZero = -23.025850929940457;

}  // namespace WqGlobals
