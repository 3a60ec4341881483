#pragma once
#include "drawing/render/DT_DrawingSelection.h"

#include <memory>

class DB_Archive;
class DB_MemFile;
class DT_ToolContext;

// The selection that the vector tools of one drawing tool manager share, with a saved copy
// that carries it across a change of the drawing: the copy names layers by path and strokes
// by geometry, so restoring it selects again whatever still matches. The copy stays after a
// restore, for later ones, until it is dropped or replaced.
class DT_Selection {
public:
    DT_Selection();
    DT_Selection(const DT_Selection&) = delete;
    DT_Selection& operator=(const DT_Selection&) = delete;
    virtual ~DT_Selection();

    // The drawing selection's snapshot of the context's current drawing.
    virtual bool Load(const DT_ToolContext& context, DB_Archive& archive);
    virtual bool Store(const DT_ToolContext& context, DB_Archive& archive) const;

    [[nodiscard]] bool IsEmpty() const noexcept { return m_selection.IsEmpty(); }
    void Clear() { m_selection.Clear(); }
    // Replaces the saved copy: by the selection when it is not empty, by none otherwise.
    void Save(const DT_ToolContext& context);
    // Loads the saved copy, when there is one, and keeps it. Damaged data leaves the
    // selection as it was.
    void Restore(const DT_ToolContext& context);
    void DropSaved();
    [[nodiscard]] bool HasSaved() const noexcept { return m_saved != nullptr; }

    [[nodiscard]] DT_DrawingSelection& GetDrawingSelection() noexcept { return m_selection; }
    [[nodiscard]] const DT_DrawingSelection& GetDrawingSelection() const noexcept { return m_selection; }

private:
    DT_DrawingSelection m_selection;
    std::unique_ptr<DB_MemFile> m_saved;
};
