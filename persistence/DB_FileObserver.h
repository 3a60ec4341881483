#pragma once

class PL_FileSpec;

// An object that keeps track of a file of its own (such as the image file behind a bitmap)
// and must learn where that file lives after the save transaction copied or moved it.
class DB_FileObserver {
public:
    DB_FileObserver() = default;
    DB_FileObserver(const DB_FileObserver&) = default;
    DB_FileObserver& operator=(const DB_FileObserver&) = default;
    virtual ~DB_FileObserver() = default;

    // The file now lives at newPath; moved is true when it left its previous place, false
    // when it was copied there (or put back where it was before).
    virtual void FileRelocated(const PL_FileSpec& newPath, bool moved) = 0;
};
