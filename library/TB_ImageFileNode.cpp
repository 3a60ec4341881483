/*
 * Gives an image item the descriptor type that TB_GetFileDescriptorKind reads as kImage.
 */
#include "library/TB_ImageFileNode.h"

#include "commands/DD_DragFileDescriptor.h"

std::unique_ptr<DD_DragFileDescriptor> TB_ImageFileNode::CreateFileDescriptor() const {
    return std::make_unique<DD_DragImageFileDescriptor>();
}
