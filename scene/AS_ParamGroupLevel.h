#pragma once
#include "scene/AS_ClonableLevel.h"

#include <cstdint>
#include <memory>

class AS_CommonParamGroupLevel;

// A level that only groups (kind 8, persistent type 20): a name and a place in the element
// hierarchy, shared content like any clonable level, but no cells, no drawing and no
// transform. Its stored form is exactly the clonable level's. The name cannot be changed
// through the level, and clones all show the plain content name.
class AS_ParamGroupLevel : public AS_ClonableLevel {
public:
    static constexpr std::uint16_t kTypeId = 20;

    AS_ParamGroupLevel();  // no content, for the reader
    AS_ParamGroupLevel(AS_CommonParamGroupLevel* content, std::int32_t id);
    // On the other level's content (one more reference, the next clone number).
    AS_ParamGroupLevel(const AS_ParamGroupLevel& other, std::int32_t id);
    ~AS_ParamGroupLevel() override;

    // The content's name, for both.
    [[nodiscard]] UT_String GetBaseName() const { return GetName(); }
    [[nodiscard]] UT_String GetDisplayName() const override { return GetName(); }
    // Does nothing.
    void SetName(const UT_String& /*name*/) override {}

    // ---- Level operations: no cells, nothing drawn.
    void MarkSaved(int /*flag*/) override {}
    [[nodiscard]] std::int32_t GetExposedLength() const override { return 0; }
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override { return 0; }
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override { return 0; }
    // The clonable level's drag header and the content's fields.
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    // The header's note and lock are not applied; the content's fields are read and dropped.
    void LoadFromDragData(DD_DragDataStore& store, bool apply) override;
    // False: no cells to receive.
    bool PasteCells(const AS_PasteCellsArgs& /*args*/) override { return false; }
    // Null: no cells to copy.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    void DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) override {}
};

// A new parameter-group level of the id on new content of the name and id.
[[nodiscard]] std::unique_ptr<AS_ParamGroupLevel> CreateParamGroupLevel(const UT_String& name, std::int32_t id);
