#pragma once
#include "scene/AS_CommonLevel.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>

class DD_DragDataStore;

// A level whose content (name and whatever the kind shares) several levels, its clones, can
// show. Each level holds one reference to the content and the clone number it took from
// the content's counter; with two or more holders the display name carries that number.
class AS_ClonableLevel : public AS_DopeSheetLevelObj {
public:
    // Takes a reference to the content (may be null) and, with content, a clone number.
    AS_ClonableLevel(AS_CommonLevel* content, std::int32_t id, std::int32_t kind);
    ~AS_ClonableLevel() override;

    // The level fields, the int32 clone number and the content as a shared reference: this
    // class's part alone, whatever a subclass adds to the without-content forms. Load refuses,
    // as damaged data, content of another class than the level's kind shares. Files of
    // versions 30 and 31 give the content this level's id, later ones only when it has none.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // The content's id, -1 without content.
    [[nodiscard]] std::int32_t GetCommonId() const override;
    [[nodiscard]] UT_String GetName() const override;
    // The name, or "name(clone number)" when two or more levels share the content.
    [[nodiscard]] UT_String GetDisplayName() const override;
    void SetName(const UT_String& name) override;

    // Fewer than two levels hold the content.
    [[nodiscard]] virtual bool IsUnique() const;
    // The level fields and the clone number, without the content.
    virtual void StoreWithoutContent(DB_Archive& archive);
    virtual void LoadWithoutContent(DB_Archive& archive);
    // Takes a reference to the content of another level (a level read without content, coming
    // back beside its clone), keeping the clone number it was read with. False, with nothing
    // changed, for null or content of a class this kind of level does not share.
    [[nodiscard]] bool AttachContent(AS_CommonLevel* content);
    // The other level is clonable and its content id equals this one's.
    [[nodiscard]] virtual bool SharesContentWith(const AS_DopeSheetLevelObj& other) const;
    // A level of the same kind with its own copy of the content, or sharing it; null here.
    [[nodiscard]] virtual std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                                      std::int32_t option);
    [[nodiscard]] virtual bool CanDuplicate() const { return false; }
    [[nodiscard]] virtual std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option);
    [[nodiscard]] virtual bool CanClone() const { return false; }

    // The header of a dragged level: uint32 id, name, int32 content id, note and, from
    // version 57, the locked byte.
    void StoreDragData(DD_DragDataStore& store) const;

    [[nodiscard]] AS_CommonLevel* GetContent() const noexcept { return m_content.Get(); }
    [[nodiscard]] std::int32_t GetCloneNumber() const noexcept { return m_cloneNumber; }

private:
    std::int32_t m_cloneNumber = 0;
    UT_SharePtr<AS_CommonLevel> m_content;
};
