#include "scene/document/RUX_PreviewPrjFile.h"

bool RUX_PreviewPrjFile::IsValid() const {
    // The index itself must name the thumbnail: GetThumbnailPath falls back to a stand-in picture.
    UT_String thumbnail;
    return RUX_PrjFile::IsValid() && GetAddedFilePath(kThumbnailId, thumbnail) && !GetTemplatePath().empty();
}
