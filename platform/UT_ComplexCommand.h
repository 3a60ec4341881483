#pragma once
#include "platform/UT_Command.h"

#include <memory>
#include <vector>

// One command made of several, owned in the order they were added. Executing it executes the
// members from the last to the first (so a group of undo commands undoes newest first) and
// returns a complex command of their inverses in that order (so redo replays oldest first).
class UT_ComplexCommand : public UT_Command {
public:
    UT_ComplexCommand() = default;
    ~UT_ComplexCommand() override;

    // Takes the command over (a shared one is deleted with its last holder); null is ignored.
    void Add(std::unique_ptr<UT_Command> command);
    void AddShared(std::shared_ptr<UT_Command> command);
    [[nodiscard]] bool IsEmpty() const noexcept { return m_commands.empty(); }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_commands.size(); }
    // The member at the index, in the order added; null past the end.
    [[nodiscard]] UT_Command* GetCommand(std::size_t index) const noexcept {
        return index < m_commands.size() ? m_commands[index].get() : nullptr;
    }

    // Calls RestoreContext and Execute of each member, last first, keeping the non-null
    // inverses; returns the new complex command even when every member failed.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The sum of the members' sizes.
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    std::vector<std::shared_ptr<UT_Command>> m_commands;
};
