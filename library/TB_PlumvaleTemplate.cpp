#include "library/TB_PlumvaleTemplate.h"

#include "commands/DD_DragFileDescriptor.h"

std::unique_ptr<DD_DragFileDescriptor> TB_PlumvaleTemplate::CreateFileDescriptor() const {
    return std::make_unique<DD_DragTemplateFileDescriptor>();
}
