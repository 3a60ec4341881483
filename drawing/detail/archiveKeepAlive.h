#pragma once
#include "persistence/DB_ObjectTable.h"

#include "platform/UT_ShareBase.h"

#include <memory>

// Keeps a reference-counted object alive in the archive's object table until the table is
// reset: the table numbers objects by address, and an object freed in the middle of a stream
// (a drawing released after it was written, a stroke dropped after it was read) must not
// hand its address, or its index, to another one.
inline void keepAliveInTable(DB_ObjectTable& table, UT_ShareBase* object) {
    if (object == nullptr) return;
    object->AddReference();
    table.KeepAlive(std::shared_ptr<const void>(object, [](const void* held) {
        const_cast<UT_ShareBase*>(static_cast<const UT_ShareBase*>(held))->ReleaseReference();
    }));
}
