#include "render/views/DD_DropReceiver.h"

#include "commands/DD_DragObject.h"

std::unique_ptr<DD_DragObject> DD_DropSource::TakeDragObject() { return nullptr; }
