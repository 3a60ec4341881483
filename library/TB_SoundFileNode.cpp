/*
 * Gives sound file nodes their drag descriptor, a new one per call.
 */
#include "library/TB_SoundFileNode.h"

#include "commands/DD_DragFileDescriptor.h"

std::unique_ptr<DD_DragFileDescriptor> TB_SoundFileNode::CreateFileDescriptor() const {
    return std::make_unique<DD_DragSoundFileDescriptor>();
}
