/*
 * Gives a movie item the descriptor type that TB_GetFileDescriptorKind reads as kMovie.
 */
#include "library/TB_MovieFileNode.h"

#include "commands/DD_DragFileDescriptor.h"

std::unique_ptr<DD_DragFileDescriptor> TB_MovieFileNode::CreateFileDescriptor() const {
    return std::make_unique<DD_DragMovieFileDescriptor>();
}
