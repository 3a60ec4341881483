#include "tools/framework/DT_SwapTextLayerCommand.h"

#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/GR_TextLayer.h"

DT_SwapTextLayerCommand::DT_SwapTextLayerCommand(const GR_TextNode& node, UT_NodePath path, UT_NodePath secondPath,
                                                 GR_VectorDrawingObj* drawing, std::int32_t kind)
    : UT_StreamCommand(-1, nullptr),
      m_state(node.GetTextLayer() != nullptr ? std::make_unique<GR_TextLayer>(*node.GetTextLayer()) : nullptr),
      m_path(std::move(path)),
      m_secondPath(std::move(secondPath)),
      m_drawing(drawing),
      m_kind(kind) {}

DT_SwapTextLayerCommand::~DT_SwapTextLayerCommand() = default;

std::unique_ptr<UT_Command> DT_SwapTextLayerCommand::Execute() {
    auto* node = m_drawing != nullptr ? dynamic_cast<GR_TextNode*>(m_drawing->GetTextNodeAtPath(m_path)) : nullptr;
    if (node == nullptr || node->GetTextLayer() == nullptr || m_state == nullptr) return nullptr;
    auto redo = std::make_unique<DT_SwapTextLayerCommand>(*node, m_path, m_secondPath, m_drawing, m_kind);
    *node->GetTextLayer() = *m_state;
    m_drawing->RenewVersionId();
    return redo;
}
