#pragma once
#include "commands/DC_DrawingRefList.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <memory>

// Helpers of the drawing commands, which keep their reference lists in memory files.

// A new memory file in copy mode holding the list, then whatever `more` writes; rewound.
template <class Writer>
[[nodiscard]] std::unique_ptr<DB_MemFile> writeRefFile(const DC_DrawingRefList& refs, Writer&& more) {
    auto file = std::make_unique<DB_MemFile>();
    DB_Archive archive(file.get(), true);
    refs.Write(archive);
    more(archive);
    file->Rewind();
    return file;
}

// The broadcast identification of a reference.
[[nodiscard]] inline AS_DrawingReference drawingReferenceOf(const DC_DrawingRef& ref) {
    return {ref.sceneNumber, ref.contentId, ref.drawingId};
}

// Kind 2 with the reference, its scene, level and drawing; nothing without a broadcaster.
inline void notifyDrawing(AS_DopeSheetNotifProxy* broadcaster, std::int32_t code, const DC_DrawingRef& ref,
                          const DC_DrawingRefList::Resolved& found, bool withDrawing = true) {
    if (broadcaster == nullptr) return;
    broadcaster->NotifyDrawingChange(nullptr, code, drawingReferenceOf(ref), found.scene, found.level,
                                     withDrawing ? found.drawing : nullptr);
}

// Empties each exposing cell of the reference in place (later cells keep their frames),
// leaving the transformation keys alone. Cells of levels that are gone are skipped.
inline void blankExposures(CDopeSheetObj& scene, const DC_DrawingRef& ref) {
    DS_PasteOptions options;
    options.subMode = 1;
    options.velocity = options.motion = options.scaling = options.rotation = options.skew = options.pivotPath = false;
    for (const DC_DrawingRef::Exposure& exposure : ref.exposures)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevel(exposure.levelId)))
            level->RemoveCells(exposure.frame, 1, options, -1);
}
