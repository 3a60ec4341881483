#pragma once

// Registers the persistent classes of this library (the memory file, 600 "DB_MemFile").
// Called by main and by tests before the first archive is read; calling it again changes
// nothing.
void DB_RegisterPersistenceTypes();
