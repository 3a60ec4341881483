#pragma once
#include "bitmap/UT_TWAINListener.h"

#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class CAnimationSetObj;

// The scanner acquisition's listener that turns every page into a DC_ImportImageCommand at
// the caller's cell, one frame after the other, and makes the whole acquisition one undo
// step ("IDS_IMPORT_IMAGE"); an acquisition that imports nothing leaves the history as it was.
class DC_TWAINAcquireImageCommandCreator : public UT_TWAINListener {
public:
    // cell: the caller's, not owned, advanced one frame per imported page.
    DC_TWAINAcquireImageCommandCreator(CAnimationSetObj* project, bool notify, AS_CellIterator* cell,
                                       const DS_PasteOptions& options, std::int32_t sceneNumber);
    ~DC_TWAINAcquireImageCommandCreator() override;

    // Opens a group in the project's history.
    void OnAcquireStart() override;
    // Pages of other than 24 bits per pixel are converted to RGB 24 first; a 24-bit page of
    // any channel order goes in as it is.
    void OnImage(std::unique_ptr<BM_UncompressedBitmap> image) override;
    // Closes the group when a page was imported, otherwise drops it.
    void OnAcquireEnd() override;

    [[nodiscard]] bool HasImported() const noexcept { return m_imported; }

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    bool m_notify = true;
    AS_CellIterator* m_cell = nullptr;  // not owned
    DS_PasteOptions m_options;
    std::int32_t m_sceneNumber = -1;
    bool m_imported = false;
};
