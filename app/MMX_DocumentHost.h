#pragma once
#include "scene/document/JyxDocumentHost.h"

#include <memory>

class GUT_WaitCursor;

// The document host of an application that draws: project thumbnails are rendered by the
// software renderer through the current scene's camera. The application's own host derives
// from it.
class MMX_DocumentHost : public JyxDocumentHost {
public:
    MMX_DocumentHost();
    ~MMX_DocumentHost() override;

    // The frame of the current scene at a cell iterator on it with every cell selected,
    // 32-bit, over white: the canvas gets the picture at its size, opaque.
    [[nodiscard]] bool RenderThumbnail(CAnimationSetObj& project, QImage& canvas) override;
    // The application's wait cursor while a document operation runs; operations nest (a save
    // inside a save-as), and the cursor goes when the outermost one ends.
    void SetWaitCursor(bool shown) override;
    [[nodiscard]] bool IsWaitCursorShown() const noexcept { return m_waitCursor != nullptr; }

private:
    std::unique_ptr<GUT_WaitCursor> m_waitCursor;
    int m_waitDepth = 0;
};
