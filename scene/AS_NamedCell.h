#pragma once
#include "platform/UT_ShareBase.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <vector>

// One source of items that cells can show, as the named-cell operations exchange it: a
// drawing level's name and drawing names with its drawing bank, or a media's name and frame
// names with the media object. The source is held by a counted reference.
struct AS_NamedCell {
    UT_String sourceName;
    std::vector<UT_String> itemNames;
    UT_SharePtr<UT_ShareBase> source;

    void Reset() {
        source.Release();
        sourceName.clear();
        itemNames.clear();
    }
};
