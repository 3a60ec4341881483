#pragma once
#include <set>

class GR_Contour;
class GR_VectorStroke;

// What is selected of one layer of a vector drawing: filled regions and strokes, ordered by
// identity. Refers to objects of the layer; owns none.
class DT_LayerSelection {
public:
    [[nodiscard]] bool IsEmpty() const noexcept { return contours.empty() && strokes.empty(); }

    std::set<GR_Contour*> contours;
    std::set<GR_VectorStroke*> strokes;
};
