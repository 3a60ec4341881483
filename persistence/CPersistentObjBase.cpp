/*
 * Both directions hand the object to the archive, which deals with the type id.
 */
#include "persistence/CPersistentObjBase.h"

#include "persistence/DB_Archive.h"

void CPersistentObjBase::Read(DB_Archive& archive) {
    archive.ReadObjectInto(*this);
}

bool CPersistentObjBase::Write(DB_Archive& archive) {
    return archive.WriteObject(*this);
}
