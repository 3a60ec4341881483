#pragma once

// Root of everything a canvas view can pick under the pointer: pick payloads of strokes,
// contours and text layers, tool handles and scene-planning objects. Used only through
// pointers to derived objects.
class GR_PickableObj {
public:
    virtual ~GR_PickableObj() = default;

protected:
    GR_PickableObj() = default;
    GR_PickableObj(const GR_PickableObj&) = default;
    GR_PickableObj& operator=(const GR_PickableObj&) = default;
};
