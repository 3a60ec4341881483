#pragma once
#include "drawing/GR_Color.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>

// What turns the pixel value of a rendered index image back into a colour reference: the
// colour list of the renderer's index transform implements it for the vectoriser.
class GR_IndexColorSource {
public:
    virtual ~GR_IndexColorSource() = default;
    // A new reference to the colour of index; null for 0 and for an index not handed out.
    [[nodiscard]] virtual UT_SharePtr<GR_Color> GetColor(std::int32_t index) const = 0;
};
