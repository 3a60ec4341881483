#include "commands/DD_ExtractDragContents.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragObjectDataList.h"
#include "scene/DD_DragFile.h"

namespace {

// Fills the level-descriptor list and file descriptor (and, with a data list, the level list
// and dragged file) from the entries of a plain descriptor list: the first entry of each
// kind, with the data list's item at the same index. A data list shorter than the descriptor
// list has no item for the entries beyond it.
void walkEntries(const DD_DragObjectDescriptorList& list, const DD_DragObjectDataList* data, DD_DragContents& parts) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        DD_DragObjectDescriptor* entry = list.At(i);
        CPersistentObjBase* item = data != nullptr && i < data->GetCount() ? data->GetAt(i) : nullptr;
        if (parts.levelDescriptors == nullptr && parts.levels == nullptr) {
            parts.levelDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(entry);
            parts.levels = dynamic_cast<DD_DragLevelList*>(item);
        }
        if (parts.fileDescriptor == nullptr && parts.file == nullptr) {
            parts.fileDescriptor = dynamic_cast<DD_DragFileDescriptor*>(entry);
            parts.file = dynamic_cast<DD_DragFile*>(item);
        }
    }
}

}  // namespace

DD_DragContents DD_ClassifyDescriptor(DD_DragObjectDescriptor* descriptor) {
    DD_DragContents parts;
    parts.levelDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor);
    parts.externalFiles = dynamic_cast<DD_DragExternalFileDescriptor*>(descriptor);
    parts.fileDescriptor = dynamic_cast<DD_DragFileDescriptor*>(descriptor);
    parts.descriptorList = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    if (parts.descriptorList != nullptr && parts.levelDescriptors == nullptr) walkEntries(*parts.descriptorList, nullptr, parts);
    return parts;
}

DD_DragContents DD_ExtractDragContents(const DD_DragObject& object) {
    DD_DragObjectDescriptor* descriptor = object.GetDescriptor();
    CPersistentObjBase* content = object.GetLevelList();
    DD_DragContents parts;
    parts.levelDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor);
    parts.levels = dynamic_cast<DD_DragLevelList*>(content);
    parts.externalFiles = dynamic_cast<DD_DragExternalFileDescriptor*>(descriptor);
    parts.fileDescriptor = dynamic_cast<DD_DragFileDescriptor*>(descriptor);
    parts.file = dynamic_cast<DD_DragFile*>(content);
    parts.descriptorList = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    parts.dataList = dynamic_cast<DD_DragObjectDataList*>(content);
    parts.dataObject = object.GetDataObject();
    if (parts.descriptorList != nullptr && parts.dataList != nullptr && parts.levelDescriptors == nullptr)
        walkEntries(*parts.descriptorList, parts.dataList, parts);
    return parts;
}
