#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

// Reads a persistent object (16-bit type id and its fields) that must be of one of the
// classes registered under the ids: an object of any other class is damaged data, refused
// before its own reader runs, so bytes from outside reach only the drag classes' readers.
[[nodiscard]] inline std::unique_ptr<CPersistentObjBase> readDragObjectOf(DB_Archive& archive,
                                                                          std::initializer_list<std::uint16_t> ids) {
    const std::uint16_t id = archive.ReadTypeId();
    const CPersistentTypeBase* type = FindPersistentType(id);
    if (type == nullptr || std::find(ids.begin(), ids.end(), id) == ids.end()) archive.ThrowUnexpectedData();
    std::unique_ptr<CPersistentObjBase> object = type->Create();
    object->Load(archive);
    return object;
}
