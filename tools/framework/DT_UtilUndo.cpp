/*
 * Gathers drawing changes into a command the caller can keep, and turns such commands into a
 * stream and back. The listener makes its command at the first change and hands it over on
 * request. The writer prunes the command tree with writesSomething before it writes a count, and
 * the reader follows the same recursive form, with both sides holding to one depth limit.
 */
#include "tools/framework/DT_UtilUndo.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_ComplexCommand.h"

#include <vector>

namespace {

// Groups nest in the stream; deeper data is taken as damaged.
constexpr int kMaxGroupDepth = 64;

// Whether the command writes anything: a drawing command, or a group holding one.
bool writesSomething(UT_Command* command, int depth) {
    // The depth test comes before the type test, so a drawing command nested below level 64 counts
    // as nothing and the writer never produces a depth that readCommand rejects.
    if (command == nullptr || depth > kMaxGroupDepth) return false;
    if (dynamic_cast<DT_VectorDrawingCommandInterface*>(command) != nullptr) return true;
    if (auto* group = dynamic_cast<UT_ComplexCommand*>(command)) {
        for (std::size_t i = 0; i < group->GetCount(); ++i)
            if (writesSomething(group->GetCommand(i), depth + 1)) return true;
    }
    return false;
}

void writeCommand(DB_Archive& archive, UT_Command* command, int depth) {
    if (auto* drawingCommand = dynamic_cast<DT_VectorDrawingCommandInterface*>(command)) {
        archive.WriteUInt32(1);
        drawingCommand->Store(archive);
        return;
    }
    // The members are filtered before the count is written, because the count must match what
    // follows. A group of A, a group holding only B, and a command of another kind gives 2, then 1
    // and A, then 1 and B.
    std::vector<UT_Command*> members;
    if (auto* group = dynamic_cast<UT_ComplexCommand*>(command); group != nullptr && depth <= kMaxGroupDepth) {
        for (std::size_t i = 0; i < group->GetCount(); ++i)
            if (writesSomething(group->GetCommand(i), depth + 1)) members.push_back(group->GetCommand(i));
    }
    if (members.empty()) {
        archive.WriteUInt32(0);
    } else if (members.size() == 1) {
        // No count is written for this group: a 1 here would tell the reader that a drawing
        // command's own fields come next.
        writeCommand(archive, members.front(), depth + 1);
    } else {
        archive.WriteUInt32(static_cast<std::uint32_t>(members.size()));
        for (UT_Command* member : members) writeCommand(archive, member, depth + 1);
    }
}

std::unique_ptr<UT_Command> readCommand(DB_Archive& archive, int depth) {
    if (depth > kMaxGroupDepth) archive.ThrowUnexpectedData();
    const std::uint32_t count = archive.ReadUInt32();
    if (count == 0) return nullptr;
    if (count == 1) {
        // The arguments are only placeholders, as Load replaces the records and the tool state.
        // The result is null while no maker is installed.
        std::unique_ptr<DT_VectorDrawingCommandInterface> command =
            DT_VectorDrawingCommandInterface::Make(nullptr, -1, false);
        if (command == nullptr) archive.ThrowUnexpectedData();
        command->Load(archive);
        return command;
    }
    // Every member takes four bytes at least: a count beyond what is left is damage.
    archive.CheckAvailable(static_cast<std::uint64_t>(count) * 4U);
    auto group = std::make_unique<UT_ComplexCommand>();
    for (std::uint32_t i = 0; i < count; ++i) group->Add(readCommand(archive, depth + 1));
    return group;
}

}  // namespace

namespace DT_Util {

// The flag is set even for a null snapshot, so the scene number and value given here still reach
// the maker.
UndoListener::UndoListener(std::unique_ptr<DB_MemFile> snapshot, std::int32_t sceneNumber, std::int32_t value)
    : m_hasSnapshot(true), m_snapshot(std::move(snapshot)), m_sceneNumber(sceneNumber), m_value(value) {}

UndoListener::~UndoListener() = default;

void UndoListener::OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) {
    // The snapshot moves into the first command made. A change reported after TakeCommand starts a
    // new command with a null snapshot but the same scene number and value.
    if (m_command == nullptr) {
        m_command = m_hasSnapshot
                        ? DT_VectorDrawingCommandInterface::Make(std::move(m_snapshot), m_sceneNumber, m_value != 0)
                        : DT_VectorDrawingCommandInterface::Make(nullptr, -1, false);
        if (m_command == nullptr) return;
    }
    m_command->RecordChange(drawing, node, change);
}

std::unique_ptr<DT_VectorDrawingCommandInterface> UndoListener::TakeCommand() { return std::move(m_command); }

// The context must have a manager, and its kVectorTable entry must be a DT_VectorToolContext,
// since both pointers are used directly.
DT_UndoRecorder& GetUndoRecorder(DT_ToolContext& context) {
    DT_DrawingToolManager* manager = context.GetManager();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    return manager->GetUndoRecorder(vector->GetDrawingAccess());
}

void WriteDrawingCommand(DB_Archive& archive, UT_Command* command) { writeCommand(archive, command, 0); }

std::unique_ptr<UT_Command> ReadDrawingCommand(DB_Archive& archive) { return readCommand(archive, 0); }

}  // namespace DT_Util
