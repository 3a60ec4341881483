/*
 * Creates grouping levels over shared content and carries them through drag and drop.
 * CreateDragData writes the clonable level's header first and the content's fields second;
 * LoadFromDragData consumes them in the same order while keeping the target's own note and lock.
 * There are no cells to copy, so CopyCells returns null.
 */
#include "scene/AS_ParamGroupLevel.h"

#include "scene/AS_CommonParamGroupLevel.h"
#include "scene/DD_DragDataStore.h"

#include "persistence/DB_Archive.h"

AS_ParamGroupLevel::AS_ParamGroupLevel() : AS_ClonableLevel(nullptr, -1, kParamGroup) {}

AS_ParamGroupLevel::AS_ParamGroupLevel(AS_CommonParamGroupLevel* content, std::int32_t id)
    : AS_ClonableLevel(content, id, kParamGroup) {}

AS_ParamGroupLevel::AS_ParamGroupLevel(const AS_ParamGroupLevel& other, std::int32_t id)
    : AS_ClonableLevel(other.GetContent(), id, kParamGroup) {}

AS_ParamGroupLevel::~AS_ParamGroupLevel() = default;

std::unique_ptr<AS_ParamGroupLevel> CreateParamGroupLevel(const UT_String& name, std::int32_t id) {
    return std::make_unique<AS_ParamGroupLevel>(new AS_CommonParamGroupLevel(name, id), id);
}

std::unique_ptr<DD_DragDataStore> AS_ParamGroupLevel::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    StoreDragData(*store);
    // A level without content writes the fields of a default one, so the reader finds the same
    // layout to skip.
    if (AS_CommonLevel* content = GetContent())
        content->StoreCommonFields(store->GetArchive());
    else
        AS_CommonParamGroupLevel().StoreCommonFields(store->GetArchive());
    return store;
}

void AS_ParamGroupLevel::LoadFromDragData(DD_DragDataStore& store, bool /*apply*/) {
    // Taken before the base load, which may replace both.
    const UT_String note = GetNote();
    const bool locked = IsLocked();
    AS_ClonableLevel::LoadFromDragData(store, false);
    SetNote(note);
    SetLocked(locked);
    AS_CommonLevel::SkipCommonFields(store.GetArchive());
}

std::unique_ptr<CPersistentObjBase> AS_ParamGroupLevel::CopyCells(const AS_CopyCellsArgs& /*args*/) { return nullptr; }
