#pragma once
#include "geometry/GR_BoundingBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class DB_Archive;
class GR_ColoredBezierPath2d;
class GR_LayerNode;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// A layer of a vector drawing: its strokes in drawing order and the attribute word given at
// creation. Owned by its layer node; it knows its drawing (whose path store holds its
// strokes' paths) and its node. For now a plain container: contours, components and vertex
// rings are derived elsewhere.
class GR_Layer {
public:
    // File-format version from which the layer record holds the attribute word.
    static constexpr std::int32_t kAttributeVersion = 32;

    explicit GR_Layer(GR_VectorDrawingObj* drawing, std::int16_t attribute = 0);
    GR_Layer(const GR_Layer&) = delete;
    GR_Layer& operator=(const GR_Layer&) = delete;
    // Deletes the strokes (their paths leave the drawing's store).
    ~GR_Layer();

    [[nodiscard]] GR_VectorDrawingObj* GetDrawing() const noexcept { return m_drawing; }
    [[nodiscard]] GR_LayerNode* GetNode() const noexcept { return m_node; }
    void SetNode(GR_LayerNode* node) noexcept { m_node = node; }
    [[nodiscard]] std::int16_t GetAttribute() const noexcept { return m_attribute; }
    void SetAttribute(std::int16_t attribute) noexcept { m_attribute = attribute; }

    // A new stroke at the end of the layer from the coloured path; null, nothing changed,
    // when the path cannot make a stroke (GR_VectorStroke::CanBuildFrom).
    GR_VectorStroke* CreateStroke(const GR_ColoredBezierPath2d& path);
    // Appends a stroke of this layer (its layer is this one).
    GR_VectorStroke* AddStroke(std::unique_ptr<GR_VectorStroke> stroke);
    // Takes the stroke out of the list and hands it to the caller; null when it is not here.
    [[nodiscard]] std::unique_ptr<GR_VectorStroke> RemoveStroke(GR_VectorStroke* stroke);
    [[nodiscard]] int GetStrokeCount() const noexcept { return static_cast<int>(m_strokes.size()); }
    // index below the stroke count.
    [[nodiscard]] GR_VectorStroke* GetStroke(int index) const { return m_strokes[static_cast<std::size_t>(index)].get(); }

    // Union of the boxes of the strokes' paths; empty without strokes.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const;

    // int16 attribute, int32 stroke count, the stroke records.
    void Store(DB_Archive& archive) const;
    // Reads a layer record into this (empty) layer. Degenerate strokes are set aside on the
    // drawing's discard list; versions before 32 hold an ignored uint32 in place of the
    // attribute, which becomes 0.
    void Load(DB_Archive& archive);

private:
    GR_VectorDrawingObj* m_drawing = nullptr;
    GR_LayerNode* m_node = nullptr;
    std::int16_t m_attribute = 0;
    std::vector<std::unique_ptr<GR_VectorStroke>> m_strokes;
};
