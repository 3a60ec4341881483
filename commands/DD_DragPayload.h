#pragma once
#include "commands/DD_NativeDragObject.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>

class CPersistentObjBase;
class DB_Archive;
class DD_DragObject;
class DD_DragObjectDescriptor;
class QMimeData;

// The bytes a drag puts into the toolkit's drag data under the drag MIME type: a memory file
// written in copy mode, without a header: the paste options, the uint32 data version (the
// archive's own for 30 and 31), from version 58 a bool and the data object when there is
// one, the six drag-geometry values as doubles, the 8-byte source id, the descriptor and the
// content. The data may come from any process: every reader here refuses damaged bytes
// without throwing.

// The six drag-geometry values a drag source carries (their meaning is the source's).
using DD_DragGeometry = std::array<float, 6>;

// The MIME type of a payload (configuration string 19; "application/kestrava.dd" while no
// configuration is installed).
[[nodiscard]] QString DD_GetDragMimeType();
// The MIME type of files dragged in from outside.
inline constexpr char kDD_UriListMimeType[] = "text/uri-list";

// Writes the payload of the object; the archive's version is restored afterwards. False when
// the object lacks a descriptor or content, or an object's class is not registered.
[[nodiscard]] bool DD_WriteDragPayload(DB_Archive& archive, const DD_DragObject& object, const DS_PasteOptions& options,
                                       const DD_DragGeometry& geometry, const UT_UniqueId& sourceId);
// The payload's bytes; empty when it cannot be written.
[[nodiscard]] QByteArray DD_MakeDragPayload(const DD_DragObject& object, const DS_PasteOptions& options,
                                            const DD_DragGeometry& geometry, const UT_UniqueId& sourceId);

// What a receiver reads when a drag enters: everything but the content. For files from
// outside, the descriptor is a DD_DragExternalFileDescriptor, the options allow copy (none
// of the three actions when no file is kept) and the version is 0.
struct DD_DragEnterData {
    DS_PasteOptions options;
    std::int32_t version = 0;
    std::unique_ptr<CPersistentObjBase> dataObject;
    DD_DragGeometry geometry{};
    UT_UniqueId sourceId;
    std::unique_ptr<DD_DragObjectDescriptor> descriptor;
};

// The drag-enter read of the toolkit's drag data: the payload under the drag MIME type or,
// without one, the files of a "text/uri-list". The data object must be a DD_DragBmpList and
// the content (read at the drop) a DD_DragLevelList, DD_DragFile or DD_DragObjectDataList:
// other classes are damaged data. Null when the data holds neither, holds them
// empty, or the payload is unreadable (truncated, malformed, of a later version): the drag
// is refused.
[[nodiscard]] std::unique_ptr<DD_DragEnterData> DD_ReadDragEnter(const QMimeData& data);
// The drag-enter read of payload bytes alone; null when they are unreadable.
[[nodiscard]] std::unique_ptr<DD_DragEnterData> DD_ReadDragEnterPayload(const QByteArray& bytes);

// The drop's reader: the content of the payload, read again at the version recorded at drag
// enter. With a "text/uri-list" beside it the content is an empty DD_DragObjectDataList
// instead. Keeps its own (shared) copy of the drop's bytes, so it may outlive the drop.
class DD_QtDragObject : public DD_NativeDragObject {
public:
    DD_QtDragObject(const QMimeData* source, std::int32_t version);

    // Null without a content, and when the payload is unreadable.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> GetData() override;

private:
    QByteArray m_payload;
    bool m_hasUriList = false;
    std::int32_t m_version;
};
