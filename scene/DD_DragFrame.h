#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

class DD_DragDataStore;

// One dragged cell of a drawing level: the drawing's name, the cell's note, the drawing's
// three ids and, with content, the store holding the drawing (owned). Persistent type 51,
// "DragFrame".
class DD_DragFrame : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 51;
    // Versions from which a stored frame carries its ids.
    static constexpr std::int32_t kFirstIdVersion = 10002;
    static constexpr std::int32_t kOtherIdsVersion = 10004;

    DD_DragFrame();  // a new unique id, the other two zero
    DD_DragFrame(const UT_String& drawingName, const UT_String& cellNote, const UT_UniqueId& uniqueId,
                 const UT_UniqueId& sourceId, const UT_UniqueId& originId, std::unique_ptr<DD_DragDataStore> content);
    ~DD_DragFrame() override;

    // bool "no content", the content store as an object, the drawing name and the note; the
    // ids only in versions that carry them.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] const UT_String& GetDrawingName() const noexcept { return m_drawingName; }
    [[nodiscard]] const UT_String& GetCellName() const noexcept { return m_cellNote; }
    [[nodiscard]] DD_DragDataStore* GetDrawingData() const noexcept { return m_content.get(); }
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> TakeDrawingData() noexcept { return std::move(m_content); }
    // 1 with a content store, 0 without.
    [[nodiscard]] std::int32_t HasContent() const noexcept { return m_content ? 1 : 0; }
    [[nodiscard]] const UT_UniqueId& GetUniqueId() const noexcept { return m_uniqueId; }
    [[nodiscard]] const UT_UniqueId& GetSourceId() const noexcept { return m_sourceId; }
    [[nodiscard]] const UT_UniqueId& GetOriginId() const noexcept { return m_originId; }

private:
    UT_String m_drawingName;
    UT_String m_cellNote;
    UT_UniqueId m_uniqueId;
    UT_UniqueId m_sourceId;
    UT_UniqueId m_originId;
    std::unique_ptr<DD_DragDataStore> m_content;
};
