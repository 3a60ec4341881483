#pragma once

class CPersistentObjBase;
class DD_DragExternalFileDescriptor;
class DD_DragFile;
class DD_DragFileDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DragObject;
class DD_DragObjectDataList;
class DD_DragObjectDescriptor;
class DD_DragObjectDescriptorList;

// The parts of a received drag object, each null when the object holds none of that class.
// Borrowed: the drag object keeps them all.
struct DD_DragContents {
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragExternalFileDescriptor* externalFiles = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;
    CPersistentObjBase* dataObject = nullptr;
};

// The descriptor and content of the drag by class. When the descriptor is a plain descriptor
// list and the content a data list, the first level-descriptor list with the level list at
// the same index, and the first file descriptor with the dragged file at the same index, are
// taken from their entries.
[[nodiscard]] DD_DragContents DD_ExtractDragContents(const DD_DragObject& object);
// The descriptor by class (the content parts stay null); a plain descriptor list is searched
// for its first level-descriptor list and its first file descriptor.
[[nodiscard]] DD_DragContents DD_ClassifyDescriptor(DD_DragObjectDescriptor* descriptor);
