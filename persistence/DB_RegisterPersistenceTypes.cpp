#include "persistence/DB_RegisterPersistenceTypes.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_MemFile.h"

void DB_RegisterPersistenceTypes() {
    CPersistentType<DB_MemFile>::Register("DB_MemFile", DB_MemFile::kTypeId);
}
