#include "scene/document/RUX_PreviewPrjFile.h"

bool RUX_PreviewPrjFile::IsValid() const {
    return RUX_PrjFile::IsValid() && !GetThumbnailPath().empty() && !GetTemplatePath().empty();
}
