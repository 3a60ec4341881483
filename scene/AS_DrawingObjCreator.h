#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class GR_DrawingObj;

// How a drawing's record reaches its file without knowing whether it holds vector or
// bitmap content. The drawing bank implements it for its records; `stem` is the file name
// without folder and extension (level name, "-", drawing name). When the file's path cannot
// be built, every operation does nothing or answers false.
class AS_DrawingObjCreator {
public:
    AS_DrawingObjCreator() = default;
    AS_DrawingObjCreator(const AS_DrawingObjCreator&) = default;
    AS_DrawingObjCreator& operator=(const AS_DrawingObjCreator&) = default;
    virtual ~AS_DrawingObjCreator() = default;

    // A new, empty content of the bank's kind.
    [[nodiscard]] virtual std::unique_ptr<GR_DrawingObj> CreateDrawing() = 0;
    // Whether the file built from the stem can be read.
    [[nodiscard]] virtual bool FileExists(const UT_String& stem) = 0;
    // Reads the file into the content; throws DB_Exception on a bad file.
    virtual void LoadDrawing(GR_DrawingObj& content, const UT_String& stem) = 0;
    // Writes the content to its file through the current file transaction; throws
    // DB_Exception when the file cannot be written.
    virtual void StoreDrawing(GR_DrawingObj& content, const UT_String& stem, std::int32_t contextValue) = 0;
    // The bank's name, which is the level name.
    [[nodiscard]] virtual UT_String GetLevelName() const = 0;
    // Removes the file when the save commits; false when the path cannot be built.
    virtual bool DeleteFile(const UT_String& stem) = 0;
    // Called in place of StoreDrawing for a drawing that needs no rewrite; content may be null.
    virtual void KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t flag) = 0;
};
