#pragma once

class DB_Archive;

// Base of every object that can be written to a file or a memory stream. Load reads exactly
// what Store writes, in the same order, through the archive; a class gates fields added in
// later file-format versions on DB_Archive::GetVersion when loading. The class must be
// registered (CPersistentType.h) before an archive writes or reads it as an object.
class CPersistentObjBase {
public:
    CPersistentObjBase() = default;
    CPersistentObjBase(const CPersistentObjBase&) = default;
    CPersistentObjBase& operator=(const CPersistentObjBase&) = default;
    virtual ~CPersistentObjBase() = default;

    virtual void Load(DB_Archive& archive) = 0;
    virtual void Store(DB_Archive& archive) = 0;

    // Reads the type id and checks it against this object's class, then Load.
    void Read(DB_Archive& archive);
    // Writes the registered type id, then Store; false (nothing written) when the class is
    // not registered.
    bool Write(DB_Archive& archive);
};
