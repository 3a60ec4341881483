#pragma once
#include "scene/document/JyxDocumentHost.h"

// The document host of an application that draws: project thumbnails are rendered by the
// software renderer through the current scene's camera. The application's own host derives
// from it.
class MMX_DocumentHost : public JyxDocumentHost {
public:
    // The frame of the current scene at a cell iterator on it with every cell selected,
    // 32-bit, over white: the canvas gets the picture at its size, opaque.
    [[nodiscard]] bool RenderThumbnail(CAnimationSetObj& project, QImage& canvas) override;
};
