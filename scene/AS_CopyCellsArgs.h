#pragma once
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <vector>

class DD_DragObjectTable;
class MMX_SoundData;
struct DS_PasteOptions;

// Image names and the files they came from, gathered while drawings are written to a drag.
using DD_FileNameCollector = std::map<UT_String, UT_String>;
// The sounds one copy or paste has already handled (each sound's bytes travel once).
using AS_SoundList = std::vector<UT_SharePtr<MMX_SoundData>>;

// What a level's cell copy is asked for. The levels read the fields that concern them:
// drawing levels the drag table, the three flags and the context value; media-link levels
// the options' selection flags.
struct AS_CopyCellsArgs {
    std::int32_t firstFrame = 0;
    std::int32_t count = 0;
    DD_DragObjectTable* dragTable = nullptr;  // the drag-wide object table, not owned
    bool withoutContent = false;
    bool withAllDrawings = false;
    bool keepOffset = false;
    std::int32_t contextValue = -1;
    const DS_PasteOptions* options = nullptr;  // not owned
    // Image names and the files they came from, gathered from drawing content; may be null.
    DD_FileNameCollector* fileNames = nullptr;
    // Sounds already written by this copy (sound levels write each sound's bytes once);
    // null for a list of its own.
    AS_SoundList* sounds = nullptr;
};
