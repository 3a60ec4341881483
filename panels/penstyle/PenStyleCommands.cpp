/*
 * Changes pens and the pen list through commands whose Execute returns the command that reverses
 * it. The inverse is built from the state found before the change and runs through the same code,
 * so it yields its own inverse in turn. Commands keep their pen by value and find list entries by
 * index or by matching, so they hold no pointer to an entry between runs. A null result means that
 * nothing was changed and no one was notified.
 */
#include "panels/penstyle/EditPenListCommand.h"
#include "panels/penstyle/PenStyleCommand.h"

#include "panels/penstyle/CPenStyleEditorIntr.h"

#include "drawing/GR_PenStyleManager.h"

namespace {

void NotifyPenObservers(GR_PenStyleChange code, std::int32_t editState) {
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {ToInt(code), true, true, editState, 1});
}

}  // namespace

PenStyleCommand::PenStyleCommand(const CPenStyle& style, CPenStyleList* list, std::int32_t mode, std::int32_t index,
                                 std::int32_t sceneNumber, std::int32_t editState)
    : m_style(style), m_list(list), m_mode(mode), m_index(index), m_sceneNumber(sceneNumber), m_editState(editState) {}

// Looked up anew on each use, because entries may be inserted or removed between executing and
// undoing. Index -1 gives null, like any index outside the list.
CPenStyle* PenStyleCommand::ListEntry() const {
    if (m_list == nullptr || m_index < 0 || m_index >= m_list->GetCount()) return nullptr;
    return m_list->GetAt(m_index);
}

std::unique_ptr<UT_Command> PenStyleCommand::Execute() {
    CPenStyle* entry = ListEntry();
    CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle();
    if (m_mode == kEdit) {
        // Only -1 selects the current pen as the source of the old values. With three entries,
        // index 3 gives a null entry, and the command stops before touching the current pen.
        const CPenStyle* before = m_index == -1 ? current : entry;
        if (before == nullptr) return nullptr;
        // Must come before ApplyEdit, which overwrites the pen that before points to. The inverse
        // carries edit state 0, whatever state this command reports.
        auto inverse = std::make_unique<PenStyleCommand>(*before, m_list, kEdit, m_index, m_sceneNumber, 0);
        ApplyEdit();
        NotifyPenObservers(GR_PenStyleChange::kEdited, m_editState);
        return inverse;
    }
    if (m_mode == kRename) {
        // A rename needs a list entry, so unlike an edit it does nothing for index -1.
        if (entry == nullptr) return nullptr;
        auto inverse = std::make_unique<PenStyleCommand>(*entry, m_list, kRename, m_index, m_sceneNumber, 0);
        ApplyRename();
        NotifyPenObservers(GR_PenStyleChange::kRenamed, m_editState);
        return inverse;
    }
    return nullptr;
}

// Writes the stored pen's size in use as the minimum. The list entry keeps its name, while the
// current pen takes the stored one as well.
void PenStyleCommand::ApplyEdit() {
    const std::int32_t minimum = m_style.GetSizeInUse();
    const std::int32_t maximum = m_style.GetMaximumSize();
    if (CPenStyle* entry = ListEntry()) {
        entry->SetSizes(minimum, maximum);
        entry->SetSmoothing(m_style.GetSmoothing());
    }
    if (CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle()) {
        current->SetSizes(minimum, maximum);
        current->SetSmoothing(m_style.GetSmoothing());
        current->SetName(m_style.GetName());
    }
}

void PenStyleCommand::ApplyRename() {
    if (m_list != nullptr) m_list->SetNameAt(m_index, m_style.GetName());
    if (CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle()) current->SetName(m_style.GetName());
}

EditPenListCommand::EditPenListCommand(const CPenStyle& style, CPenStyleList* list, CPenStyleEditorIntr* editor,
                                       std::int32_t mode, std::int32_t index, std::int32_t sceneNumber)
    : m_style(style), m_list(list), m_editor(editor), m_mode(mode), m_index(index), m_sceneNumber(sceneNumber) {}

std::unique_ptr<UT_Command> EditPenListCommand::Execute() {
    if (m_list == nullptr) return nullptr;
    if (m_mode == kInsert) {
        // In a list of four, -1 and 7 both become 4, which appends. The inverse gets this resolved
        // index, not the requested one.
        const std::int32_t index = m_index < 0 || m_index > m_list->GetCount() ? m_list->GetCount() : m_index;
        auto inverse = std::make_unique<EditPenListCommand>(m_style, m_list, m_editor, kRemove, index, m_sceneNumber);
        (void)m_list->InsertCopy(m_style, index);
        // Told after the insertion, so the editor finds the pen already in the list.
        if (m_editor != nullptr) m_editor->OnPenAdded(m_style, index);
        return inverse;
    }
    if (m_mode == kRemove) {
        // The entry an insertion put at the index, else the first one matching the pen.
        std::int32_t index = m_index;
        // Trying the index first picks the right entry when several pens match; the search serves
        // when the list has shifted or no index was given.
        if (index < 0 || index >= m_list->GetCount() || !m_list->GetAt(index)->MatchesInUse(m_style)) {
            const auto found = m_list->Find(m_style);
            if (found == m_list->end()) return nullptr;
            index = static_cast<std::int32_t>(found - m_list->begin());
        }
        // A copy, because RemoveAt ends the entry while the inverse, and ForgetPen below, still
        // need its values. Undo thus restores the entry actually removed, not the pen used to find
        // it.
        const CPenStyle removed = *m_list->GetAt(index);
        auto inverse = std::make_unique<EditPenListCommand>(removed, m_list, m_editor, kInsert, index, m_sceneNumber);
        m_list->RemoveAt(index);
        if (m_editor != nullptr) m_editor->OnPenRemoved(index);
        GR_PenStyleManager::Instance().ForgetPen(removed);
        return inverse;
    }
    return nullptr;
}
