#pragma once
#include "tools/framework/DT_DrawingKey.h"
#include "tools/framework/DT_SelectionManipulator.h"

#include "color/CM_PaletteListInterface.h"

#include "geometry/GR_Point2d.h"
#include "platform/UT_NodePath.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CM_PaletteList;
class DB_Archive;
class DT_DrawingSelection;
class GR_ColoredBezierPath2d;
class GR_DrawingAccess;
class GR_TextLayer;
class GR_VectorDrawingObj;

// The select tool's clipboard payload: the selected layers' content as coloured paths, the
// selected text objects and the palette entries of every colour they use, so that a paste
// into a project that lacks a colour brings it back. The reader trusts nothing: it reads and
// checks the whole payload before anything else happens (see DT_ReadVectorPayload).
using DT_ColorTable = CM_PaletteListInterface::ColorTable;
// The 16-bit layer code of each pasted layer, by its path in the payload.
using DT_LayerCodeMap = std::map<UT_NodePath, std::int16_t>;

// Colours gathered for the payload, by colour id: the first entry of an id is kept; the id -1
// and ids that no palette of the list holds are skipped. The colour objects stay the list's.
class DT_ColorCollector {
public:
    DT_ColorCollector(const CM_PaletteListInterface* paletteList, std::int32_t context) noexcept
        : m_paletteList(paletteList), m_context(context) {}
    void Add(const UT_UniqueId& colorId);
    // Both side colours of every stroke of every layer.
    void AddDrawing(const GR_VectorDrawingObj& drawing);
    [[nodiscard]] const DT_ColorTable& GetTable() const noexcept { return m_table; }

private:
    const CM_PaletteListInterface* m_paletteList = nullptr;
    std::int32_t m_context = 0;
    DT_ColorTable m_table;
};

// The colour ids of a whole drawing (both sides of every stroke), as the cutter copies them.
void DT_CollectDrawingColors(const GR_VectorDrawingObj& drawing, DT_ColorTable& table,
                             const CM_PaletteListInterface* paletteList, std::int32_t context);

// int32 count, then per entry in increasing signed id order: the id and the colour reference.
void DT_WriteColorTable(DB_Archive& archive, const DT_ColorTable& table);

// Layer entries in increasing path order: node path (int32 count, indexes), int16 layer code,
// int32 path count and the coloured paths with their points. The top-level index (the second
// of the path) is renumbered densely from 0, layers of one top-level group sharing theirs.
void DT_WriteVectorLayers(DB_Archive& archive, const DT_LayerCopyMap& layers, const DT_LayerCodeMap& codes);

// int32 count and the text objects as they store themselves.
void DT_WriteTextObjects(DB_Archive& archive, const std::vector<GR_TextLayer*>& texts);

// The readers of the three sections. What they read stays in the output (the colour objects
// of the table and the paths and texts are the caller's) even when they throw midway.
void DT_ReadColorTable(DB_Archive& archive, DT_ColorTable& table);
void DT_ReadVectorLayers(DT_LayerCopyMap& layers, DT_LayerCodeMap& codes, DB_Archive& archive);
void DT_ReadTextObjects(std::vector<std::unique_ptr<GR_TextLayer>>& texts, DB_Archive& archive);

// A payload read whole. Owns its colour objects (until they are handed to the palette
// list's recovery), its paths and its text objects.
class DT_VectorPayload {
public:
    DT_VectorPayload() = default;
    DT_VectorPayload(const DT_VectorPayload&) = delete;
    DT_VectorPayload& operator=(const DT_VectorPayload&) = delete;
    ~DT_VectorPayload();

    // Hands the colour table to the palette list (which consumes its colour objects).
    void RecoverColors(CM_PaletteListInterface& paletteList, std::int32_t context);
    [[nodiscard]] bool IsEmpty() const noexcept { return layers.empty() && texts.empty(); }

    UT_UniqueId copyId;
    DT_DrawingKey source;
    DT_ColorTable colors;
    DT_LayerCopyMap layers;
    DT_LayerCodeMap codes;
    std::vector<std::unique_ptr<GR_TextLayer>> texts;
};

// The writer's tag, the first field after the copy identifier.
inline constexpr char16_t kDT_VectorPayloadTag[] = u"DT_SelectTool";
// Payloads older than this carry no text objects.
inline constexpr std::int32_t kDT_PayloadTextVersion = 52;
// No selection nests its layers deeper than this.
inline constexpr std::size_t kDT_MaxPayloadDepth = 64;

// Reads and checks a whole payload. False for another writer's tag. Damaged bytes throw the
// archive's errors, and so do layer paths the paste could not rebuild (the unexpected-data
// error): a path shorter than 2 or deeper than kDT_MaxPayloadDepth, a first index other than
// 0, paths out of increasing order, a layer under another layer, an index past the nodes the
// paste has made by then, or a path of fewer than two points. Either way nothing outside the
// payload object has changed.
[[nodiscard]] bool DT_ReadVectorPayload(DB_Archive& archive, DT_VectorPayload& payload);

// Moves every point of every path by the offset; a side colour with a texture mapping is
// replaced by a copy whose mapping is followed by the same move, one copy per colour object
// (the map keeps them across calls), so shapes that shared a colour still share one.
void DT_TranslatePathsRemapColors(GR_Point2d offset, std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>& paths,
                                  std::map<const GR_Color*, UT_SharePtr<GR_Color>>& colors);

// Pastes the payload's layers, moved by the offset, above the drawing's top-level nodes in one
// ordinary drawing change: groups are rebuilt along each layer's path and each layer keeps its
// code. The payload's paths are handed to the drawing. A layer none of whose strokes could be
// made may be dropped when the change ends, so callers find what was added through a listener
// registered around this call.
void DT_InsertPayloadLayers(GR_DrawingAccess& access, DT_VectorPayload& payload, GR_Point2d offset);
