#pragma once
#include <cstdint>

// What commands may ask of the static light table held by a window: pin one drawing as an
// entry of its list (drawn on the list's background colour), and take one drawing's entry out
// again, repainting the list's overlay (true when an entry went).
class DC_STLComponent {
public:
    virtual void AddDrawingToLightTable(std::int32_t sceneNumber, std::int32_t levelId, std::int32_t drawingId) = 0;
    virtual bool RemoveDrawingFromLightTable(std::int32_t sceneNumber, std::int32_t levelId,
                                             std::int32_t drawingId) = 0;

protected:
    DC_STLComponent() = default;
    DC_STLComponent(const DC_STLComponent&) = default;
    DC_STLComponent& operator=(const DC_STLComponent&) = default;
    ~DC_STLComponent() = default;
};
