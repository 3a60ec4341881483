/*
 * Runs a group of commands as one: Add and AddShared fill a single list, and Execute walks it
 * backwards, so executing the returned inverse restores the original order.
 */
#include "platform/UT_ComplexCommand.h"

UT_ComplexCommand::~UT_ComplexCommand() {
    // First to last, as they were added.
    for (auto& command : m_commands) command.reset();
}

void UT_ComplexCommand::Add(std::unique_ptr<UT_Command> command) {
    if (command) m_commands.push_back(std::move(command));
}

void UT_ComplexCommand::AddShared(std::shared_ptr<UT_Command> command) {
    if (command) m_commands.push_back(std::move(command));
}

std::unique_ptr<UT_Command> UT_ComplexCommand::Execute() {
    auto inverse = std::make_unique<UT_ComplexCommand>();
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        (*it)->RestoreContext();
        // Add drops a null inverse, so the result can have fewer members.
        inverse->Add((*it)->Execute());
    }
    return inverse;
}

std::uint32_t UT_ComplexCommand::GetSize() const {
    std::uint32_t total = 0;
    for (const auto& command : m_commands) total += command->GetSize();
    return total;
}
