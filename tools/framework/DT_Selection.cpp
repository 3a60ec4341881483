/*
 * Keeps the shared selection in a memory file and loads it back from there; both ways go through
 * the virtual Load and Store, so an override also decides what the saved copy holds.
 */
#include "tools/framework/DT_Selection.h"

#include "tools/framework/DT_ToolContext.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <exception>

DT_Selection::DT_Selection() = default;
DT_Selection::~DT_Selection() = default;

bool DT_Selection::Load(const DT_ToolContext& context, DB_Archive& archive) {
    return m_selection.Load(context, archive, nullptr);
}

bool DT_Selection::Store(const DT_ToolContext& context, DB_Archive& archive) const {
    return m_selection.Store(context, archive);
}

void DT_Selection::Save(const DT_ToolContext& context) {
    m_saved.reset();
    if (m_selection.IsEmpty()) return;
    auto file = std::make_unique<DB_MemFile>();
    {
        DB_Archive archive(file.get(), true);
        (void)Store(context, archive);
    }
    // The archive has already gone out of scope here, and Restore expects to read from the start.
    file->Rewind();
    m_saved = std::move(file);
}

void DT_Selection::Restore(const DT_ToolContext& context) {
    if (m_saved == nullptr) return;
    try {
        DB_Archive archive(m_saved.get(), true);
        (void)Load(context, archive);
    } catch (const std::exception&) {
        // A copy that no longer reads selects nothing more.
    }
    // A failed read gets here too, so the next restore again begins at the start.
    m_saved->Rewind();
}

void DT_Selection::DropSaved() { m_saved.reset(); }
