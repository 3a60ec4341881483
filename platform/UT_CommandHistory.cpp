/*
 * Keeps undo and redo as two stacks of inverse commands, newest at the back. New changes go into
 * the open group or through Add, which applies the limits, adjusts the marks and empties the redo
 * list. Undo and Redo share Replay, which moves one step between the stacks without passing
 * through Add, so the redo list survives. Marks are plain undo-list lengths, so each removal from
 * the front must shift them.
 */
#include "platform/UT_CommandHistory.h"

#include <utility>

namespace {

// Both limits drop the oldest entries in one block of a fifth of the limit.
constexpr std::uint32_t kTrimDivisor = 5;

}  // namespace

UT_CommandHistory::UT_CommandHistory() {
    Init();
}

UT_CommandHistory::~UT_CommandHistory() {
    m_group.reset();
    m_redo.clear();
    m_undo.clear();
}

void UT_CommandHistory::Init() {
    m_group.reset();
    m_redo.clear();
    m_undo.clear();
    m_savedMark = 0;
    m_libraryMark = 0;
    m_byteTotal = 0;
    m_entryLimit = kEntryLimit;
    m_byteLimit = kByteLimit;
}

bool UT_CommandHistory::Execute(UT_Command& command, const UT_String& label) {
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (!undo) {
        // Trim lowers both marks, so they are set to -1 only after it.
        Trim(m_undo.size());
        m_savedMark = -1;
        m_libraryMark = -1;
        m_redo.clear();
        return false;
    }
    if (m_group) m_group->Add(std::move(undo));
    else Add(std::move(undo), label);
    return true;
}

void UT_CommandHistory::Record(std::unique_ptr<UT_Command> undo, const UT_String& label) {
    if (m_group) m_group->Add(std::move(undo));
    else if (undo) Add(std::move(undo), label);
}

void UT_CommandHistory::RecordEntry(Entry entry) {
    if (m_group) m_group->AddShared(std::move(entry.command));
    else if (entry.command) Add(std::move(entry));
}

void UT_CommandHistory::Add(std::unique_ptr<UT_Command> undo, const UT_String& label) {
    Add(Entry{std::shared_ptr<UT_Command>(std::move(undo)), label});
}

void UT_CommandHistory::Add(Entry entry) {
    m_byteTotal += entry.command->GetSize();
    if (m_undo.size() > m_entryLimit && m_entryLimit / kTrimDivisor != 0) Trim(m_entryLimit / kTrimDivisor);
    if (m_byteTotal > m_byteLimit) {
        // With the default limit, enough is 4000000: if the oldest entries take 3000000 bytes
        // each, the sum passes it at the second, and two are dropped.
        const std::uint64_t enough = m_byteLimit / kTrimDivisor;
        std::uint64_t sum = 0;
        std::size_t count = 0;
        while (count < m_undo.size() && sum <= enough) sum += m_undo[count++].command->GetSize();
        Trim(count);
    }
    // Compared before the new entry goes in: saved at length 5 and undone to 3, the saved state
    // lies on the redo list about to be cleared, so its mark becomes -1. At exactly 5 it stays
    // reachable by undo.
    const auto length = static_cast<std::int32_t>(m_undo.size());
    if (length < m_savedMark) m_savedMark = -1;
    if (length < m_libraryMark) m_libraryMark = -1;
    m_undo.push_back(std::move(entry));
    m_redo.clear();
}

void UT_CommandHistory::Trim(std::size_t n) {
    if (n > m_undo.size()) n = m_undo.size();
    m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(n));
    RecomputeByteTotal();
    // A mark may fall below zero, as 100 less 200 gives -100; no list length equals it, so that
    // state reads as modified.
    m_savedMark -= static_cast<std::int32_t>(n);
    m_libraryMark -= static_cast<std::int32_t>(n);
}

void UT_CommandHistory::RecomputeByteTotal() {
    m_byteTotal = 0;
    for (const Entry& entry : m_undo) m_byteTotal += entry.command->GetSize();
}

void UT_CommandHistory::BeginGroup() {
    m_group = std::make_unique<UT_ComplexCommand>();
}

void UT_CommandHistory::EndGroup(const UT_String& label) {
    // Moving the group out first closes it even when it is empty.
    std::unique_ptr<UT_ComplexCommand> group = std::move(m_group);
    if (group && !group->IsEmpty()) Add(std::move(group), label);
}

void UT_CommandHistory::DiscardGroup() {
    m_group.reset();
}

bool UT_CommandHistory::Replay(std::deque<Entry>& from, std::deque<Entry>& to) {
    if (from.empty()) return false;
    Entry entry = std::move(from.back());
    // Removed before it runs, so a failing command is on neither list afterwards.
    from.pop_back();
    entry.command->RestoreContext();
    std::unique_ptr<UT_Command> inverse = entry.command->Execute();
    if (!inverse) {
        to.clear();
        Trim(0);
        return false;
    }
    to.push_back(Entry{std::shared_ptr<UT_Command>(std::move(inverse)), entry.label});
    return true;
}

bool UT_CommandHistory::Undo() {
    return Replay(m_undo, m_redo);
}

bool UT_CommandHistory::Redo() {
    return Replay(m_redo, m_undo);
}

void UT_CommandHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_byteTotal = 0;
    // Unlike the 0 set by Init, -1 makes even an empty history read as modified.
    m_savedMark = -1;
    m_libraryMark = -1;
}

void UT_CommandHistory::SetSavedMark() {
    m_savedMark = static_cast<std::int32_t>(m_undo.size());
}

void UT_CommandHistory::SetLibraryMark() {
    m_libraryMark = static_cast<std::int32_t>(m_undo.size());
}

bool UT_CommandHistory::IsModified(bool libraryOnly) const {
    const auto length = static_cast<std::int32_t>(m_undo.size());
    return length != m_libraryMark || (!libraryOnly && length != m_savedMark);
}

UT_String UT_CommandHistory::GetUndoLabel() const {
    return m_undo.empty() ? UT_String() : m_undo.back().label;
}

UT_String UT_CommandHistory::GetRedoLabel() const {
    return m_redo.empty() ? UT_String() : m_redo.back().label;
}
