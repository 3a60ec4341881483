#pragma once
#include "platform/UT_Command.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <deque>
#include <memory>

// The undo and redo lists of one project, oldest entry first. An entry is a recorded
// (inverse) command and the label shown in the Undo and Redo menu items; entries own their
// commands. Undo executes the newest undo entry and keeps what it returns on the redo list,
// redo the other way round.
//
// Limits: the entry limit is tested before an addition, so the undo list holds at most 1001
// entries and the next addition drops the 200 oldest; past 20000000 bytes of command sizes
// the oldest entries are dropped until their sizes add up to more than 4000000.
// The saved and library marks are the undo-list lengths when the project and the template
// catalogues were last written; -1 (or less) when that state can no longer be reached.
// Used on the GUI thread only.
class UT_CommandHistory {
public:
    struct Entry {
        std::shared_ptr<UT_Command> command;  // copies of an entry share the command
        UT_String label;
    };

    static constexpr std::uint32_t kEntryLimit = 1000;
    static constexpr std::uint64_t kByteLimit = 20000000;

    UT_CommandHistory();
    UT_CommandHistory(const UT_CommandHistory&) = delete;
    UT_CommandHistory& operator=(const UT_CommandHistory&) = delete;
    ~UT_CommandHistory();

    // Empty lists, no group, both marks 0, default limits.
    void Init();

    // Executes a command the caller keeps owning and records its inverse (into the open group
    // when there is one). When the command fails, both lists are emptied, both marks become
    // -1 and the result is false; an open group keeps what it holds.
    [[nodiscard]] bool Execute(UT_Command& command, const UT_String& label);
    // Records a change the caller already applied, given as its undo command. Inside a group
    // a null command is ignored; outside one, callers pass a command.
    void Record(std::unique_ptr<UT_Command> undo, const UT_String& label);
    void RecordEntry(Entry entry);

    // Groups the following commands into one undo step. Groups do not nest: a second
    // BeginGroup throws away the open group and the undo commands it collected.
    void BeginGroup();
    // Records the open group under the label unless it is empty; no group is open afterwards.
    void EndGroup(const UT_String& label);
    // Drops the open group without recording it; its changes stay applied.
    // Closes the open group and hands its commands over instead of recording them; null
    // when no group is open.
    [[nodiscard]] std::unique_ptr<UT_ComplexCommand> TakeGroup() noexcept { return std::move(m_group); }
    void DiscardGroup();
    [[nodiscard]] bool IsGroupOpen() const noexcept { return m_group != nullptr; }

    // False when the list was empty, or when the replayed command failed: the opposite list
    // is then emptied and the rest of this list kept.
    bool Undo();
    bool Redo();

    // Drops every entry of both lists; both marks become -1.
    void Clear();
    // Drops the n oldest undo entries (n at most the list's length) and lowers both marks by n.
    void Trim(std::size_t n);

    void SetSavedMark();
    void SetLibraryMark();
    // True when the undo list's length differs from the library mark or, unless libraryOnly,
    // from the saved mark.
    [[nodiscard]] bool IsModified(bool libraryOnly) const;

    [[nodiscard]] bool IsUndoEmpty() const noexcept { return m_undo.empty(); }
    [[nodiscard]] bool IsRedoEmpty() const noexcept { return m_redo.empty(); }
    [[nodiscard]] std::size_t GetUndoCount() const noexcept { return m_undo.size(); }
    [[nodiscard]] std::size_t GetRedoCount() const noexcept { return m_redo.size(); }
    // The newest entry's label; empty when the list is empty.
    [[nodiscard]] UT_String GetUndoLabel() const;
    [[nodiscard]] UT_String GetRedoLabel() const;
    [[nodiscard]] std::int32_t GetSavedMark() const noexcept { return m_savedMark; }
    [[nodiscard]] std::int32_t GetLibraryMark() const noexcept { return m_libraryMark; }
    [[nodiscard]] std::uint64_t GetByteTotal() const noexcept { return m_byteTotal; }

private:
    void Add(std::unique_ptr<UT_Command> undo, const UT_String& label);
    void Add(Entry entry);
    bool Replay(std::deque<Entry>& from, std::deque<Entry>& to);
    void RecomputeByteTotal();

    std::int32_t m_savedMark = 0;
    std::int32_t m_libraryMark = 0;
    std::uint64_t m_byteTotal = 0;
    std::deque<Entry> m_undo;
    std::deque<Entry> m_redo;
    std::unique_ptr<UT_ComplexCommand> m_group;
    std::uint32_t m_entryLimit = kEntryLimit;
    std::uint64_t m_byteLimit = kByteLimit;
};
