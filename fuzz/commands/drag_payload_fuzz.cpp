// Arbitrary bytes as a drag payload under the drag MIME type, through the drag-enter read
// and the drop read (at the version the drag enter found, and at the program's own). A
// payload that reads is taken apart and written again. A crash, an exception leaving a
// reader, undefined behaviour or an allocation far beyond the input (see drag_payload.options)
// is a finding.
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "commands/DD_ExtractDragContents.h"

#include "persistence/DB_Archive.h"

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DD_RegisterDragTypes();
    QMimeData mime;
    mime.setData(DD_GetDragMimeType(), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnter(mime);
    std::unique_ptr<CPersistentObjBase> content = DD_QtDragObject(&mime, DB_Archive::kCurrentVersion).GetData();
    if (head == nullptr) return 0;
    if (head->version != DB_Archive::kCurrentVersion) content = DD_QtDragObject(&mime, head->version).GetData();
    if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(head->descriptor.get())) {
        std::int32_t bounds[4];
        levels->GetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        (void)levels->GetKindTags();
    }
    if (content == nullptr) return 0;
    DD_DragObject object(std::move(content), std::move(head->descriptor), std::move(head->dataObject), head->version);
    (void)DD_ExtractDragContents(object);
    (void)DD_MakeDragPayload(object, head->options, head->geometry, head->sourceId);
    return 0;
}
