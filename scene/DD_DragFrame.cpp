/*
 * Carries one cell through a drag: a flag, the content if present, two texts, then the ids that
 * the archive's version allows. Load repeats Store's order and version tests, so the two must
 * change together, and it assigns the members only after the last read.
 */
#include "scene/DD_DragFrame.h"

#include "scene/DD_DragDataStore.h"

#include "persistence/DB_Archive.h"

DD_DragFrame::DD_DragFrame() : m_uniqueId(UT_UniqueId::New()) {}

DD_DragFrame::DD_DragFrame(const UT_String& drawingName, const UT_String& cellNote, const UT_UniqueId& uniqueId,
                           const UT_UniqueId& sourceId, const UT_UniqueId& originId,
                           std::unique_ptr<DD_DragDataStore> content)
    : m_drawingName(drawingName),
      m_cellNote(cellNote),
      m_uniqueId(uniqueId),
      m_sourceId(sourceId),
      m_originId(originId),
      m_content(std::move(content)) {}

// Defined here, where DD_DragDataStore is a complete type, as the unique_ptr needs to delete it.
DD_DragFrame::~DD_DragFrame() = default;

void DD_DragFrame::Store(DB_Archive& archive) {
    archive.WriteBool(m_content == nullptr);
    // The flag just written promises an object, so a refused write must throw rather than leave
    // the promise unkept.
    if (m_content && !archive.WriteObject(*m_content)) archive.ThrowUnexpectedData();
    archive.WriteString(m_drawingName);
    archive.WriteString(m_cellNote);
    // Version 10001 carries no id, 10003 only the first and 10004 all three.
    if (archive.GetVersion() >= kFirstIdVersion) archive.WriteUniqueId(m_uniqueId);
    if (archive.GetVersion() >= kOtherIdsVersion) archive.WriteUniqueId(m_sourceId).WriteUniqueId(m_originId);
}

void DD_DragFrame::Load(DB_Archive& archive) {
    std::unique_ptr<DD_DragDataStore> content;
    if (!archive.ReadBool()) content = archive.ReadNewObjectOf<DD_DragDataStore>();
    UT_String drawingName = archive.ReadString();
    UT_String cellNote = archive.ReadString();
    // Data older than the first id version still gives the frame an id, a new one at each load.
    UT_UniqueId uniqueId = UT_UniqueId::New();
    UT_UniqueId sourceId;
    UT_UniqueId originId;
    if (archive.GetVersion() >= kFirstIdVersion) uniqueId = archive.ReadUniqueId();
    if (archive.GetVersion() >= kOtherIdsVersion) {
        sourceId = archive.ReadUniqueId();
        originId = archive.ReadUniqueId();
    }
    m_content = std::move(content);
    m_drawingName = std::move(drawingName);
    m_cellNote = std::move(cellNote);
    m_uniqueId = uniqueId;
    m_sourceId = sourceId;
    m_originId = originId;
}
