#pragma once
#include "import/IM_GeneralFileImporter.h"

#include <memory>

class DS_ImportImageOps;

// The application's one general importer: the general file importer whose image options come
// from the dope sheet's image import dialog. Made on first use, never destroyed; the general
// importer's own accessor answers this same object. GUI thread only.
class GUM_GeneralFileImporter : public IM_GeneralFileImporter {
public:
    [[nodiscard]] static GUM_GeneralFileImporter& Instance();

    // A new image import dialog without parent, over the current project; null when it
    // cannot be made.
    [[nodiscard]] std::unique_ptr<DS_ImportImageOps> CreateImportImageOps() override;

private:
    GUM_GeneralFileImporter() = default;
};
