#pragma once
#include "platform/UT_UniqueId.h"

// What the colour editors announce: the id of the colour whose value changed.
struct CM_ColorUpdateData {
    UT_UniqueId colorId;
};
