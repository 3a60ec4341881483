#pragma once
#include "swf/flaColorTransform.h"
#include "swf/flaMatrix.h"

#include <cstdint>
#include <limits>
#include <string>

class flaCharacter;
class flaDump;

// One entry of a frame's display list: a character of the movie shown at a depth with a
// matrix and a colour transform. A value copied into display lists; the character is not owned.
class flaPlacedObject {
public:
    // A sprite frame of this value asks for no jump.
    static constexpr std::int32_t kNoSpriteFrame = std::numeric_limits<std::int32_t>::min() + 2;
    // Depth is written as an unsigned 16-bit field.
    static constexpr std::int32_t kMaxDepth = 65535;

    // PlaceObject2: a new placement (with the character id) or a move; the colour transform
    // when forced or present; the depth as the name of a sprite. Short header: the body of a
    // placement never exceeds 62 bytes.
    static void WritePlaceObject2(flaDump& dump, const flaPlacedObject& object, bool move, bool forceColorTransform);

    flaCharacter* character = nullptr;
    flaMatrix matrix;
    flaColorTransform colorTransform;
    std::int32_t spriteFrame = kNoSpriteFrame;
    std::int32_t depth = 0;
    std::int32_t clipDepth = 0;
    std::int32_t framesShown = 0;
    std::string name;
};
