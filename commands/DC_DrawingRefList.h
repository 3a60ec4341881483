#pragma once
#include "scene/DD_DragDataStore.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AS_CellIterator;
class AS_DrawingLevelObj;
class AS_DopeSheetDrawingObj;
class CAnimationSetObj;
class CDopeSheetObj;
class DB_Archive;

// One drawing named by identification, never by pointer: the scene number, the shared-content
// id of its level and its id in that content's drawing bank. It may list the cells that expose
// it (level id, frame) and own a snapshot of the drawing's data. Move-only, so that no copy
// can strip the snapshot from the reference it was taken from. Equal by identification.
struct DC_DrawingRef {
    struct Exposure {
        std::int32_t levelId = -1;
        std::int32_t frame = -1;
        bool operator==(const Exposure&) const = default;
    };

    DC_DrawingRef() = default;
    DC_DrawingRef(std::int32_t scene, std::int32_t content, std::int32_t drawing) noexcept
        : sceneNumber(scene), contentId(content), drawingId(drawing) {}
    DC_DrawingRef(DC_DrawingRef&&) noexcept = default;
    DC_DrawingRef& operator=(DC_DrawingRef&&) noexcept = default;
    DC_DrawingRef(const DC_DrawingRef&) = delete;
    DC_DrawingRef& operator=(const DC_DrawingRef&) = delete;
    ~DC_DrawingRef() = default;

    [[nodiscard]] bool operator==(const DC_DrawingRef& other) const noexcept {
        return sceneNumber == other.sceneNumber && contentId == other.contentId && drawingId == other.drawingId;
    }
    // Identification and exposures; the data store stays behind.
    [[nodiscard]] DC_DrawingRef CopyWithoutData() const {
        DC_DrawingRef copy(sceneNumber, contentId, drawingId);
        copy.exposures = exposures;
        return copy;
    }

    std::int32_t sceneNumber = -1;
    std::int32_t contentId = -1;
    std::int32_t drawingId = -1;
    std::vector<Exposure> exposures;
    std::unique_ptr<DD_DragDataStore> data;
};

// Ordered drawing references, without duplicates when built from a selection. Written into
// the snapshots of the drawing commands (Write/Read: uint32 count, then per reference three
// int32 and a uint32 exposure count with two int32 per exposure; the data stores apart through
// WriteData/ReadData as shared references).
class DC_DrawingRefList {
public:
    // A resolved reference: the live scene, the first live drawing level of the content and
    // the drawing in its bank; level and drawing null when they are gone.
    struct Resolved {
        CDopeSheetObj* scene = nullptr;
        AS_DrawingLevelObj* level = nullptr;
        AS_DopeSheetDrawingObj* drawing = nullptr;
    };

    DC_DrawingRefList() = default;
    DC_DrawingRefList(DC_DrawingRefList&&) noexcept = default;
    DC_DrawingRefList& operator=(DC_DrawingRefList&&) noexcept = default;
    DC_DrawingRefList(const DC_DrawingRefList&) = delete;
    DC_DrawingRefList& operator=(const DC_DrawingRefList&) = delete;

    [[nodiscard]] bool IsEmpty() const noexcept { return m_refs.empty(); }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_refs.size(); }
    [[nodiscard]] DC_DrawingRef& operator[](std::size_t index) { return m_refs.at(index); }
    [[nodiscard]] const DC_DrawingRef& operator[](std::size_t index) const { return m_refs.at(index); }
    [[nodiscard]] const std::vector<DC_DrawingRef>& GetRefs() const noexcept { return m_refs; }
    // The list without data stores.
    [[nodiscard]] DC_DrawingRefList CopyWithoutData() const;

    void Resize(std::size_t count) { m_refs.resize(count); }
    void AddRef(std::int32_t sceneNumber, std::int32_t contentId, std::int32_t drawingId);
    void AddRefWithData(const DC_DrawingRef& identification, std::unique_ptr<DD_DragDataStore> data);
    // Appends the reference with every cell of its scene that exposes it; nothing when the
    // project has no scene of that number.
    void AddRefWithExposures(CAnimationSetObj* project, const DC_DrawingRef& identification);
    // (the cell's scene's number, the content id of its current level, drawing id); nothing
    // without a scene or current level.
    void AddRefAtCell(const AS_CellIterator& cell, std::int32_t drawingId);
    // One reference per distinct drawing shown in the selection's drawing columns, in the
    // order visited: column by column as selected, frame by frame.
    void AddDrawingsOfSelection(const AS_CellIterator& selection, bool collectExposures);
    // Appends to the reference every (level id, frame) of the live levels of the scene that
    // share its content and show its drawing, in the scene's level order.
    static void FindExposures(const CDopeSheetObj& scene, DC_DrawingRef& reference);
    // The exposures of the only reference; empty unless the list holds exactly one.
    [[nodiscard]] std::vector<DC_DrawingRef::Exposure> GetSingleExposures() const;

    // Looks the reference up in the project; fields stay null from the first one missing.
    [[nodiscard]] static Resolved Resolve(CAnimationSetObj* project, const DC_DrawingRef& reference);

    void Write(DB_Archive& archive) const;
    // Replaces the content; a refused stream (counts beyond the bytes left) leaves it as it was.
    void Read(DB_Archive& archive);
    void WriteData(DB_Archive& archive) const;
    void ReadData(DB_Archive& archive);

private:
    std::vector<DC_DrawingRef> m_refs;
};
