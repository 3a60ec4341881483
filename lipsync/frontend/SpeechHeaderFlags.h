#pragma once

// What a speech-data header reader found besides the header's numbers: whether the loaded data
// must be converted (to the target kind, or from 8-bit mu-law) and whether its 16-bit samples
// must be byte-swapped to the machine's order.
struct SpeechHeaderFlags {
    bool mustConvert = false;
    bool mustSwap = false;
};
