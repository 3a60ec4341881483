#pragma once
#include "scene/document/RUX_PrjFile.h"

// The project file as the project browsers and the document hold it: valid only when it
// also has a thumbnail and a template copy among its added files.
class RUX_PreviewPrjFile : public RUX_PrjFile {
public:
    using RUX_PrjFile::RUX_PrjFile;

    [[nodiscard]] bool IsValid() const override;
};
