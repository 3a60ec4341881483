#pragma once
#include "persistence/UT_StreamCommand.h"
#include "platform/UT_NodePath.h"

#include <cstdint>
#include <memory>

class GR_TextLayer;
class GR_TextNode;
class GR_VectorDrawingObj;

// Undo of a change made to one text layer: it keeps the text layer's state from the moment
// it was made and, executed, puts that state back on the text layer at the node path,
// answering the command that restores the state it replaced. The drawing is not owned.
class DT_SwapTextLayerCommand : public UT_StreamCommand {
public:
    // Kind 3: the text layer's placement is about to change.
    static constexpr std::int32_t kMove = 3;

    DT_SwapTextLayerCommand(const GR_TextNode& node, UT_NodePath path, UT_NodePath secondPath,
                            GR_VectorDrawingObj* drawing, std::int32_t kind);
    ~DT_SwapTextLayerCommand() override;

    // Null when the drawing no longer has a text layer at the path.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    [[nodiscard]] const UT_NodePath& GetPath() const noexcept { return m_path; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }

private:
    std::unique_ptr<GR_TextLayer> m_state;
    UT_NodePath m_path;
    UT_NodePath m_secondPath;
    GR_VectorDrawingObj* m_drawing = nullptr;
    std::int32_t m_kind = 0;
};
