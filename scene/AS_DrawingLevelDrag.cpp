/*
 * Copies cells and drawings of a drawing level into a drag sequence, and pastes such a sequence
 * back by reusing, replacing, creating or merging drawings as the options ask. When copying, each
 * drawing content goes into a store of its own, written through an object table so that content
 * used by several frames can be shared. When pasting, the contents are read through a table that
 * owns them until a drawing takes them. Two banks in the caller's list carry the memory of a
 * paste: the global one knows where a content was placed, the level's one which drawing a dragged
 * name became.
 */
#include "scene/AS_DrawingLevelDrag.h"

#include "scene/AS_CellCreation.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_DeepCopyDrawing.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragSequence.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/DS_PasteOptions.h"
#include "drawing/render/DT_DrawingSelection.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_ComplexCommand.h"

#include <exception>

namespace {

// Archives from this version write drawing content as shared references of the drag.
constexpr std::int32_t kSharedContentVersion = 32;
// The view kind whose columns the paste's cell iterator counts: every element.
constexpr std::int32_t kElementView = 1;

// Restores an archive's context on every exit.
class ContextScope {
public:
    // The old context value is read in the initialiser list, before SetContext replaces it; the
    // old palette list is what SetContext returns. The destructor needs both.
    ContextScope(DB_Archive& archive, CM_PaletteList* paletteList, std::int32_t contextValue)
        : m_archive(archive), m_value(archive.GetContextValue()) {
        m_paletteList = archive.SetContext(paletteList, contextValue);
    }
    // A copy would put the old context back a second time, possibly in the middle of another
    // scope.
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    ~ContextScope() { m_archive.SetContext(m_paletteList, m_value); }

private:
    DB_Archive& m_archive;
    CM_PaletteList* m_paletteList = nullptr;
    std::int32_t m_value;
};

// The stored form of a vector drawing in a memory copy (no palette list, no colour table).
std::vector<std::uint8_t> snapshotOf(GR_VectorDrawingObj& drawing) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    drawing.Store(writer);
    // The bytes are copied out because the memory file ends with this function.
    return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

void restoreSnapshot(GR_VectorDrawingObj& drawing, const std::vector<std::uint8_t>& snapshot) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteBytes(snapshot.data(), snapshot.size());
    DB_Archive reader(&file, true);
    drawing.Load(reader);
}

// Puts back the content a vector drawing had before a change; its inverse puts back the
// content it replaces.
class SwapDrawingDataCommand : public UT_Command {
public:
    SwapDrawingDataCommand(GR_VectorDrawingObj& target, std::vector<std::uint8_t> snapshot)
        : m_target(target), m_snapshot(std::move(snapshot)) {}

    // The present content is stored before the snapshot overwrites it. The returned command holds
    // that stored content, so executing each result in turn switches between the two states, which
    // serves undo and redo alike.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
        std::vector<std::uint8_t> current = snapshotOf(m_target);
        restoreSnapshot(m_target, m_snapshot);
        return std::make_unique<SwapDrawingDataCommand>(m_target, std::move(current));
    }

private:
    // The content is reloaded in place, so this very object must outlive the command and every
    // inverse made from it.
    GR_VectorDrawingObj& m_target;  // the drawing's content; owned by its drawing
    std::vector<std::uint8_t> m_snapshot;
};

// Copies a layer of one drawing as a new top layer of another.
void copyLayerOnTop(const GR_Layer& source, GR_VectorDrawingObj& target, GR_Point2d offset) {
    auto layer = std::make_unique<GR_Layer>(&target, source.GetAttribute());
    const bool shifted = offset.x != 0.0 || offset.y != 0.0;
    const GR_Matrix2d shift = GR_Matrix2d::Translation(offset);
    for (int i = 0; i < source.GetStrokeCount(); ++i) {
        // The shift is applied to a path made from the stroke, so the source drawing keeps its
        // position.
        GR_ColoredBezierPath2d path = source.GetStroke(i)->MakeColoredPath();
        if (shifted) path.Transform(shift);
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    const UT_Node* root = target.GetLayerRoot();
    // The child count is the index just past the last layer: with three layers the new node goes
    // in at 3, and with no root at 0.
    const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
    (void)target.InsertLayerNode(UT_NodePath{0, position}, node);
}

// Ownership of a content for a drawing: from the drag table while it still owns it, from a
// copy made here, else (a content another drawing took already) a deep copy.
std::unique_ptr<GR_DrawingObj> takeContent(GR_DrawingObj* content, DD_DragObjectTable* table,
                                           std::unique_ptr<GR_DrawingObj>& copy, AS_DrawingLevelObj& level,
                                           std::int32_t contextValue) {
    if (content == nullptr) return nullptr;
    // Ownership is decided by address: the local copy is handed over only if the content pointer
    // was switched to it.
    if (copy.get() == content) return std::move(copy);
    if (table != nullptr) {
        std::unique_ptr<CPersistentObjBase> taken = table->Take(content);
        if (taken) {
            (void)taken.release();
            // The table gives the object back under its base type. Releasing it and wrapping the
            // content pointer, which is the same object with the derived type, moves the ownership
            // without a cast.
            return std::unique_ptr<GR_DrawingObj>(content);
        }
    }
    return AS_DeepCopyDrawing(*content, level.GetPaletteList(), contextValue);
}

DD_SharedCellsBank& levelBankOf(AS_DrawingLevelObj& level, DD_SharedCellsBankList& banks) {
    return *banks.FindOrAdd(level.GetName(), level.GetId(), level.GetCommonId());
}

// This bank is found by a fixed name, so all levels pasted with the same list share it. That is
// how a content already placed in another level is recognised.
DD_SharedCellsBank& globalBankOf(DD_SharedCellsBankList& banks) {
    if (DD_SharedCellsBank* bank = banks.Find(DD_SharedCellsBank::kGlobalBankName)) return *bank;
    return *banks.Add(std::make_unique<DD_SharedCellsBank>(DD_SharedCellsBank::kGlobalBankName));
}

// The number of frames from first on that keep showing the drawing at frame shift + o.
std::int32_t countHeldFrames(const AS_DrawingLevelObj& level, const AS_DopeSheetDrawingObj* drawing, std::int32_t first,
                             std::int32_t shift) {
    std::int32_t count = 0;
    // The sum is formed in 64 bits so that it cannot overflow. With 10 exposures, first 4, shift 2
    // and the drawing on frames 6 to 8, o passes for 4, 5 and 6 and stops at 7, which gives 3.
    for (std::int64_t o = first; o + shift < level.GetExposureCount(); ++o, ++count)
        if (level.GetDrawingAtFrame(static_cast<std::int32_t>(o + shift)) != drawing) break;
    return count;
}

// The content a paste replaces, in its plain stored form (a whole object, which no other
// store of the drag refers into), with the palette list and context value as the archive's.
std::unique_ptr<DD_DragDataStore> packReplacedContent(GR_DrawingObj& content, CM_PaletteList* paletteList,
                                                      std::int32_t contextValue) {
    auto store = std::make_unique<DD_DragDataStore>();
    DB_Archive& archive = store->GetArchive();
    const ContextScope context(archive, paletteList, contextValue);
    if (!archive.WriteObject(content)) archive.ThrowUnexpectedData();
    return store;
}

}  // namespace

// All frames of one drag should be packed through the same table, since it is the table that knows
// which contents were written before. Each call still returns a separate store, owned by the
// caller.
std::unique_ptr<DD_DragDataStore> DD_PackDrawingContent(DD_DragObjectTable& table, GR_DrawingObj& content,
                                                        CM_PaletteList* paletteList, std::int32_t contextValue,
                                                        DD_FileNameCollector* collector) {
    auto store = std::make_unique<DD_DragDataStore>();
    DB_Archive& archive = store->GetArchive();
    {
        // The inner block restores the archive's context before the file map is read and the store
        // is handed out.
        const ContextScope context(archive, paletteList, contextValue);
        if (!table.WriteShared(archive, &content)) archive.ThrowUnexpectedData();
    }
    if (collector != nullptr)
        for (const auto& [name, path] : archive.GetFileMap()) (*collector)[name] = path;
    return store;
}

// The result belongs to the table, not to the caller, and turns invalid with it unless a drawing
// takes it over. Null stands for a frame without stored data, an object of another type, or a
// failed read.
GR_DrawingObj* AS_ReadDraggedContent(const DD_DragFrame& frame, DD_DragObjectTable& table, CM_PaletteList* paletteList,
                                     bool /*updateColors*/, std::int32_t contextValue) {
    DD_DragDataStore* store = frame.GetDrawingData();
    if (store == nullptr) return nullptr;
    // Reading moves the archive's position, so each read starts from the beginning; the same drag
    // data can then be pasted more than once.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    const ContextScope context(archive, paletteList, contextValue);
    try {
        // Older archives hold a whole object per store. Adopting it into the table leaves
        // ownership in the same place on both paths, so the later hand-over need not know the
        // version.
        CPersistentObjBase* object = archive.GetVersion() >= kSharedContentVersion
                                         ? table.ReadShared(archive)
                                         : table.Adopt(archive.ReadNewObject());
        return dynamic_cast<GR_DrawingObj*>(object);
    } catch (const std::exception&) {
        return nullptr;  // damaged drag data pastes nothing for the frame
    }
}

void AS_DrawingLevelDrag::AddDragFrame(AS_DrawingLevelObj& level, AS_DopeSheetDrawingObj* drawing,
                                       const UT_String& note, bool withContent, DD_DragSequence& sequence,
                                       DD_DragObjectTable& table, std::int32_t contextValue,
                                       DD_FileNameCollector* collector) {
    if (drawing == nullptr) {
        // An empty frame still takes a place in the sequence. Entry k therefore stays the cell at
        // first frame + k, and a paste can empty the matching cell.
        sequence.Add(nullptr);
        return;
    }
    std::unique_ptr<DD_DragDataStore> store;
    if (withContent) {
        if (GR_DrawingObj* content = drawing->GetDrawing())
            store = DD_PackDrawingContent(table, *content, level.GetPaletteList(), contextValue, collector);
    }
    // The store may be null here, when content was not wanted or the drawing has none. The name
    // and ids still travel, so a paste can match the drawing by name.
    sequence.Add(std::make_unique<DD_DragFrame>(drawing->GetName(), note, drawing->GetUniqueId(),
                                                drawing->GetSourceId(), drawing->GetOriginId(), std::move(store)));
}

std::unique_ptr<DD_DragSequence> AS_DrawingLevelDrag::MakeDragSequence(AS_DrawingLevelObj& level,
                                                                       AS_DopeSheetDrawingObj* drawing,
                                                                       DD_DragObjectTable& table, std::int32_t& count,
                                                                       std::int32_t contextValue,
                                                                       DD_FileNameCollector* collector) {
    auto sequence = std::make_unique<DD_DragSequence>();
    // The count is an output only; it ends up equal to the number of entries added, whether that
    // is the one given drawing or, for null, all drawings of the level.
    count = 0;
    if (drawing != nullptr) {
        AddDragFrame(level, drawing, {}, true, *sequence, table, contextValue, collector);
        count = 1;
        return sequence;
    }
    for (auto it = level.DrawingsBegin(); it != level.DrawingsEnd(); ++it, ++count)
        AddDragFrame(level, &it->second, {}, true, *sequence, table, contextValue, collector);
    return sequence;
}

std::unique_ptr<DD_DragSequence> AS_DrawingLevelDrag::CopyCells(AS_DrawingLevelObj& level,
                                                                const AS_CopyCellsArgs& args,
                                                                DD_FileNameCollector* collector) {
    // The local table shares contents among the frames of this call only. A caller that copies
    // several levels into one drag passes its own table to share across them.
    DD_DragObjectTable ownTable;
    DD_DragObjectTable& table = args.dragTable != nullptr ? *args.dragTable : ownTable;
    auto sequence = std::make_unique<DD_DragSequence>();
    for (std::int32_t f = args.firstFrame; f < args.firstFrame + args.count; ++f)
        AddDragFrame(level, level.GetDrawingAtFrame(f), level.GetCellNote(f), !args.withoutContent, *sequence, table,
                     args.contextValue, collector);
    // These entries follow the cell frames. With 3 cells and 5 drawings the sequence has 8
    // entries; a paste with count 3 sets cells from entries 0 to 2 and only adds drawings for 3 to
    // 7. They carry content even if the cells were copied without it.
    if (args.withAllDrawings)
        for (auto it = level.DrawingsBegin(); it != level.DrawingsEnd(); ++it)
            AddDragFrame(level, &it->second, {}, true, *sequence, table, args.contextValue, collector);
    // Without a peg side the element's reference frame is frame 0.
    const std::int32_t offset = args.withoutContent && !args.keepOffset ? DD_DragOffset::kNoOffset : -args.firstFrame;
    // A copy that starts at frame 12 stores -12. Only a copy without content and without
    // keepOffset stores the no-offset value instead.
    sequence->SetOffset(std::make_unique<DD_DragOffset>(offset));
    return sequence;
}

// Finds or makes the level's drawing for one dragged entry. The placement of the content is
// checked first, then the name it was mapped to earlier, then a drawing of the same name, and last
// a new drawing is made. Null is returned if the level cannot supply one.
AS_DopeSheetDrawingObj* AS_DrawingLevelDrag::ResolveDraggedDrawing(
    AS_DrawingLevelObj& level, std::int32_t contextValue, const DD_DragFrame* frame, DD_DragObjectTable* table,
    const DS_PasteOptions& options, DD_SharedCellsBank& globalBank, DD_SharedCellsBank& levelBank,
    GR_DrawingObj* content, const UT_String& draggedName, FoundDrawings* found) {
    const UT_String mapped = levelBank.GetMappedName(draggedName);
    std::unique_ptr<GR_DrawingObj> copy;
    // Stays true for an entry without content, so that such an entry is matched by name alone.
    bool reuse = true;
    if (content != nullptr) {
        const std::int32_t id = level.GetCommonId();
        switch (globalBank.CheckPlacement(content, id)) {
        // A content met for the first time must not follow an earlier mapping of its name, because
        // two different contents can be dragged under the same name.
        case DD_SharedCellsBank::kUnseen:
            globalBank.SetPlacement(content, id);
            reuse = false;
            break;
        case DD_SharedCellsBank::kSeenElsewhere:
            // A drawing owns its content, so two levels with different common ids cannot hold the
            // same object. From here on the content pointer means the copy, and takeContent
            // recognises it by that address.
            copy = AS_DeepCopyDrawing(*content, level.GetPaletteList(), contextValue);
            content = copy.get();
            globalBank.SetPlacement(content, id);
            reuse = false;
            break;
        default:
            break;
        }
    }
    // Only hits are remembered. A name that was not found is searched again next time, since a
    // drawing with that name may have been created in between.
    const auto findByName = [&level, found](const UT_String& name) {
        if (found == nullptr) return level.FindDrawingByName(name);
        if (const auto known = found->find(name); known != found->end()) return known->second;
        AS_DopeSheetDrawingObj* named = level.FindDrawingByName(name);
        if (named != nullptr) found->emplace(name, named);
        return named;
    };
    // This is the path for repeated frames. For entries A, A, B the first A resolves the drawing
    // and the bank records it if one is created or replaced; the second A then gets the same
    // drawing instead of another new one.
    if (!mapped.empty() && reuse) return findByName(mapped);

    AS_DopeSheetDrawingObj* drawing = findByName(draggedName);
    if (drawing != nullptr && options.drawingMode == 1) {
        GR_DrawingObj* old = drawing->GetDrawing();
        // The old content has to be packed before SetDrawing below puts the new one in its place.
        // If both are the same object, nothing is replaced and nothing recorded.
        if (old != content) {
            // Only the content the drawing had before the paste is kept for the undo (an empty
            // store for none): a clone of the level (one bank of drawings) may replace the same
            // drawing again.
            if (globalBank.MarkReplaced(drawing))
                levelBank.SetDrawing(draggedName, drawing->GetName(), drawing->GetId(),
                                     old != nullptr ? packReplacedContent(*old, level.GetPaletteList(), contextValue)
                                                    : std::make_unique<DD_DragDataStore>());
            else if (levelBank.GetDrawingId(draggedName) != drawing->GetId())
                levelBank.SetDrawing(draggedName, drawing->GetName(), drawing->GetId(), nullptr);
        }
        // An entry without content leaves the drawing's own content as it is.
        if (content != nullptr && content != old) {
            drawing->SetDrawing(takeContent(content, table, copy, level, contextValue));
            level.DrawingReplaced(*drawing);
        }
        return drawing;
    }
    // A taken name leads to an automatic one: pasting "A" beside an existing "A" makes a new
    // drawing under another name, and the bank entry below lets later frames of the dragged "A"
    // find it.
    drawing = drawing != nullptr ? level.NewDrawingAuto() : level.NewDrawingNamed(draggedName);
    if (drawing == nullptr) return nullptr;
    levelBank.SetDrawing(draggedName, drawing->GetName(), drawing->GetId(), nullptr);
    drawing->SetDrawing(takeContent(content, table, copy, level, contextValue));
    level.DrawingReplaced(*drawing);
    // Mode 1 keeps the frame's unique id but takes the other two from the options; mode 2 takes
    // all three from the frame. In other modes, or without a frame, the new drawing keeps the ids
    // it has.
    if (frame != nullptr && options.idMode == 1)
        drawing->SetUniqueIds(frame->GetUniqueId(), options.firstId, options.secondId);
    else if (frame != nullptr && options.idMode == 2)
        drawing->SetUniqueIds(frame->GetUniqueId(), frame->GetSourceId(), frame->GetOriginId());
    return drawing;
}

// Null does not mean failure: it is returned for drawings that are not vector drawings, for a
// source without matching layers, and also after a merge done without undo.
std::unique_ptr<UT_Command> AS_DrawingLevelDrag::MergeDrawing(AS_DrawingLevelObj& level, bool useMergeSelection,
                                                              GR_DrawingObj& source, bool withUndo,
                                                              GR_DrawingObj& target) {
    auto* from = dynamic_cast<GR_VectorDrawingObj*>(&source);
    auto* into = dynamic_cast<GR_VectorDrawingObj*>(&target);
    if (from == nullptr || into == nullptr) return nullptr;
    // A null selection lets every layer through. The layers are collected before the target is
    // touched, so an empty result returns without a snapshot or a change.
    const DT_DrawingSelection* selection = useMergeSelection ? level.GetMergeSelection() : nullptr;
    std::vector<const GR_Layer*> layers;
    for (GR_LayerNode* node = from->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr && (selection == nullptr || selection->FindLayer(node->GetLayer()) != nullptr))
            layers.push_back(node->GetLayer());
    if (layers.empty()) return nullptr;
    // The snapshot must precede the first inserted layer, or undo would bring back a partly merged
    // drawing.
    std::vector<std::uint8_t> before = withUndo ? snapshotOf(*into) : std::vector<std::uint8_t>{};
    // The merge offset of a repeated import, and where a drop on the canvas put the artwork.
    GR_Point2d offset{0.0, 0.0};
    level.GetMergeOffset(offset.x, offset.y);
    GR_Point2d dropped{0.0, 0.0};
    level.GetDropPoint(dropped.x, dropped.y);
    // The two shifts add up: a merge offset of (10, 0) and a drop point of (5, 20) move the layers
    // by (15, 20). Both start at zero, and a zero sum skips the transform.
    offset = offset + dropped;
    for (const GR_Layer* layer : layers) copyLayerOnTop(*layer, *into, offset);
    if (!withUndo) return nullptr;
    return std::make_unique<SwapDrawingDataCommand>(*into, std::move(before));
}

AS_DopeSheetDrawingObj* AS_DrawingLevelDrag::AddDroppedDrawing(AS_DrawingLevelObj& level,
                                                               std::unique_ptr<GR_DrawingObj> content,
                                                               std::int32_t frame, const DS_PasteOptions& options,
                                                               DD_SharedCellsBankList& banks) {
    // In drawings-only mode the cells stay as they are, here and at the SetCell below; the drawing
    // is just added to the level.
    if (options.pasteMode != DS_PasteOptions::kDrawingsOnly) {
        if (options.pasteMode == DS_PasteOptions::kInsert) level.ClearCells(frame, true, 1);
        else level.ClearCells(frame, false, 1);
    }
    AS_DopeSheetDrawingObj* drawing = level.NewDrawingAuto();
    if (drawing == nullptr) return nullptr;
    drawing->SetDrawing(std::move(content));
    // The level is told after the content is in place, the same order as in ResolveDraggedDrawing.
    level.DrawingReplaced(*drawing);
    if (options.pasteMode != DS_PasteOptions::kDrawingsOnly) level.SetCell(drawing->GetId(), frame);
    // There is no dragged name here, so the drawing's own name is mapped to itself. The null store
    // records that no content was replaced.
    levelBankOf(level, banks).SetDrawing(drawing->GetName(), drawing->GetName(), drawing->GetId(), nullptr);
    return drawing;
}

// Returns false at once if the drag data is not a frame sequence. Otherwise the drawing-timing
// branch pastes the dragged entries one by one, while the other branch leaves them aside and only
// adjusts the exposure of the cells.
bool AS_DrawingLevelDrag::PasteCells(AS_DrawingLevelObj& level, const AS_PasteCellsArgs& args,
                                     DD_SharedCellsBankList& banks) {
    const auto* frames = dynamic_cast<const DD_DragSequence*>(args.dragData);
    if (frames == nullptr) return false;
    const DS_PasteOptions defaults;
    const DS_PasteOptions& options = args.options != nullptr ? *args.options : defaults;
    DD_DragObjectTable ownTable;
    DD_DragObjectTable& table = args.dragTable != nullptr ? *args.dragTable : ownTable;
    const std::int32_t a = args.firstFrame;
    const std::int32_t b = args.count;
    const std::int32_t mode = options.pasteMode;
    DD_SharedCellsBank& levelBank = levelBankOf(level, banks);
    DD_SharedCellsBank& globalBank = globalBankOf(banks);
    bool handled = false;
    FoundDrawings found;

    if (options.drawingTiming) {
        std::int32_t extra = 0;
        if (options.autoExtendExposure && options.keyframeMode) {
            // The hold has to be measured before the loop changes any cell. Overwriting 3 frames
            // from frame 4 looks at the drawing on frame 6 and counts on from frame 7; if it also
            // fills 7 and 8, extra is 2. An insert starts at the first frame itself, with no
            // shift.
            const AS_DopeSheetDrawingObj* held = level.GetDrawingAtFrame(mode == DS_PasteOptions::kInsert ? a : a + b - 1);
            if (held != nullptr) extra = countHeldFrames(level, held, a, mode == DS_PasteOptions::kInsert ? 0 : b);
        }
        std::size_t n = frames->Count();
        GR_DrawingObj* mergeSource = nullptr;
        if (mode == DS_PasteOptions::kMerge && n > 0) {
            // A merge uses the first entry only and works on the first frame of the range, however
            // many frames were dragged.
            n = 1;
            if (const auto* first = dynamic_cast<const DD_DragFrame*>(frames->At(0)))
                mergeSource = AS_ReadDraggedContent(*first, table, level.GetPaletteList(), options.updateColors,
                                                    args.contextValue);
            // The level is given a plain pointer while the table keeps the ownership, so it must
            // be reset once the loop is done.
            level.SetMergeSource(mergeSource);
        }
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t t = a + static_cast<std::int32_t>(k);
            const bool inRange = static_cast<std::int64_t>(k) < b;
            const auto* frame = dynamic_cast<const DD_DragFrame*>(frames->At(k));
            if (mode == DS_PasteOptions::kMerge) {
                auto* source = dynamic_cast<GR_VectorDrawingObj*>(mergeSource);
                if (frame == nullptr || source == nullptr) continue;
                // In a merge this happens only with a count of 0 or less: there is no cell to
                // merge into, so the dragged drawing is added to the level as one of its own.
                if (!inRange) {
                    (void)ResolveDraggedDrawing(level, args.contextValue, frame, &table, options, globalBank, levelBank,
                                                source, frame->GetDrawingName());
                    continue;
                }
                AS_DopeSheetDrawingObj* target = level.GetDrawingAtFrame(t);
                const bool existed = target != nullptr;
                if (!existed) {
                    // An empty cell first needs a drawing. The caller's composition order is
                    // preferred to the scene's own, and the level's index in it is the column of
                    // the new cell; if the scene, the column or the creating function is missing,
                    // the frame is skipped.
                    CDopeSheetObj* scene = args.project != nullptr ? args.project->GetScene(args.contextValue) : nullptr;
                    AS_CompositionOrder* order = args.compositionOrder != nullptr ? args.compositionOrder
                                                 : scene != nullptr              ? scene->GetCompositionOrder()
                                                                                 : nullptr;
                    const std::int32_t column = order != nullptr ? order->FindLevelIndex(level.GetId()) : -1;
                    const AS_CreateCellsFunction createCells = AS_GetCreateCellsFunction();
                    if (scene == nullptr || column < 0 || createCells == nullptr) continue;
                    const AS_CellRef cell(t, kElementView, column);
                    std::unique_ptr<UT_Command> inverse = createCells(args.project, AS_CellIterator(scene, order, cell, cell));
                    // The inverse of the creation enters the group ahead of anything the merge
                    // adds, matching the order in which the changes were made.
                    if (args.commandGroup != nullptr) args.commandGroup->Add(std::move(inverse));
                    target = level.GetDrawingAtFrame(t);
                    if (target == nullptr) continue;
                }
                GR_DrawingObj* targetContent = target->GetDrawing();
                if (targetContent == nullptr) targetContent = target->CreateDrawing();
                if (targetContent == nullptr) continue;
                // Undo data is asked for only if the drawing was there before. One created just
                // above is covered by the inverse of its creation, so a snapshot of its empty
                // content would add nothing.
                std::unique_ptr<UT_Command> merge = MergeDrawing(level, true, *source, existed, *targetContent);
                if (merge && args.commandGroup != nullptr) args.commandGroup->Add(std::move(merge));
                handled = true;
                continue;
            }
            if (frame == nullptr) {
                // A null entry stands for an empty cell, so whatever drawing still shows on the
                // frame is removed. In drawings-only mode it has no effect.
                if (mode != DS_PasteOptions::kDrawingsOnly) {
                    if (mode == DS_PasteOptions::kInsert) level.ClearCells(t, true, 1);
                    if (level.GetDrawingAtFrame(t) != nullptr) (void)level.RemoveCellRange(t, 1, DS_PasteOptions(), true);
                }
                handled = true;
                continue;
            }
            // A null content is not an error here; the entry can still resolve to a drawing by its
            // name.
            GR_DrawingObj* content =
                AS_ReadDraggedContent(*frame, table, level.GetPaletteList(), options.updateColors, args.contextValue);
            AS_DopeSheetDrawingObj* drawing = ResolveDraggedDrawing(level, args.contextValue, frame, &table, options,
                                                                    globalBank, levelBank, content,
                                                                    frame->GetDrawingName(), &found);
            // Entries past the count end here: their drawing is now in the level, but no cell
            // shows it.
            if (drawing != nullptr && inRange && mode != DS_PasteOptions::kDrawingsOnly) {
                if (mode == DS_PasteOptions::kOverwrite && level.GetDrawingAtFrame(t) == nullptr)
                    level.ClearCells(t, false, 1);
                if (mode == DS_PasteOptions::kInsert) level.ClearCells(t, true, 1);
                level.SetCell(drawing->GetId(), t);
                level.SetCellNote(t, frame->GetCellName());
            }
            handled = true;
        }
        // The merge source lives in the drag table, which may be the local one that ends with this
        // call, so the level must not keep the pointer.
        if (mode == DS_PasteOptions::kMerge) level.SetMergeSource(nullptr);
        // The last pasted drawing takes over the frames its predecessor held. With frames 4 to 6
        // pasted and extra 2, the drawing now on frame 6 is also set on 7 and 8.
        if (extra > 0)
            if (const AS_DopeSheetDrawingObj* last = level.GetDrawingAtFrame(a + b - 1))
                level.SetCells(last->GetId(), a + b, extra);
    } else {
        if (mode == DS_PasteOptions::kInsert) level.ClearCells(a, true, b);
        // Frame 0 has nothing before it to extend. For other frames the cell just ahead of the
        // range supplies the drawing.
        const AS_DopeSheetDrawingObj* before = a > 0 ? level.GetDrawingAtFrame(a - 1) : nullptr;
        if (options.autoExtendExposure && before != nullptr) {
            const std::int32_t id = before->GetId();
            // The fill ends at the first occupied cell as well as at the end of the range. From
            // frame 5 with count 4 and a drawing already on 7, only 5 and 6 are set.
            for (std::int32_t f = a; f < a + b && level.GetDrawingAtFrame(f) == nullptr; ++f) level.SetCell(id, f);
        }
    }
    // The dragged transformation keys (motion flags) go to the element's peg side, which
    // drawing levels do not have yet.
    return handled;
}
