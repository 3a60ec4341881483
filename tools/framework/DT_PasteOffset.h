#pragma once

// How far repeated pastes into one drawing have moved: the offset reached so far and the
// step each further paste adds, in drawing units. The paste code gives it meaning.
struct DT_PasteOffset {
    double offsetX = 0.0;
    double offsetY = 0.0;
    double stepX = 0.0;
    double stepY = 0.0;

    bool operator==(const DT_PasteOffset&) const = default;
};
