#pragma once
#include "scene/AS_CompositionEntry.h"
#include "scene/AS_ViewPosition.h"

#include "persistence/CPersistentObjBase.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class AS_DopeSheetLevelObj;
class CDopeSheetObj;
class ChildScannerBase;

// The element hierarchy of one scene: which levels are elements, in which order they are
// drawn and listed, which is the child of which, and the per-element display flags.
//
// Invariants: the entries are in pre-order, so an entry's parent is the nearest earlier
// entry with a smaller depth (the root, index -1 and depth 0, when there is none) and its
// subtree is the run of following entries deeper than it; a level id occurs at most once.
// Two derived index lists filter the entries for the timeline's drawing view (kind 2) and
// the exposure sheet (kind 3); they are rebuilt after every change of entries or shown flags.
// Owned by its scene (a non-owning back pointer); private copies are made by assignment.
class AS_CompositionOrder : public CPersistentObjBase {
public:
    static constexpr std::int32_t kLayerFlagVersion = 53;  // the first file version storing the layer flag
    static constexpr std::int32_t kViewKindCount = 4;
    // Level classes of the view masks.
    static constexpr std::int32_t kDrawingClass = 1;
    static constexpr std::int32_t kCameraClass = 4;
    static constexpr std::int32_t kPegClass = 8;
    static constexpr std::int32_t kSoundClass = 16;
    static constexpr std::int32_t kMediaLinkClass = 32;
    static constexpr std::int32_t kEffectClass = 64;
    static constexpr std::int32_t kParamGroupClass = 128;

    explicit AS_CompositionOrder(CDopeSheetObj* scene = nullptr);
    AS_CompositionOrder(const AS_CompositionOrder&) = default;
    AS_CompositionOrder& operator=(const AS_CompositionOrder&) = default;  // the scene pointer too
    ~AS_CompositionOrder() override;

    // Attaches the order to a scene and rebuilds the views. Entries whose level the scene
    // does not have (and repeated level ids) are dropped, their children lifted; when entries
    // existed and none is usable, DB_Exception (damaged data) and the order is unchanged.
    void SetScene(CDopeSheetObj* scene);
    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene; }

    // Stored: count, then per entry level id, shown, depth, expanded, layer flag (version 53
    // on) and visible. A refused stream leaves the order as it was.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // ---- Entries by index. An invalid index reads as -1, false or null and changes nothing.
    [[nodiscard]] std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(m_entries.size()); }
    [[nodiscard]] const AS_CompositionEntry* GetEntry(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetLevelIdAt(std::int32_t index) const;
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevelAt(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetDepth(std::int32_t index) const;  // 0 for the root (-1)
    [[nodiscard]] bool IsShownAt(std::int32_t index) const { return GetEntryFlag(index, &AS_CompositionEntry::shown); }
    [[nodiscard]] bool IsLayerListFlagAt(std::int32_t index) const {
        return GetEntryFlag(index, &AS_CompositionEntry::layerListFlag);
    }
    void SetLayerListFlagAt(std::int32_t index, bool value) {
        SetEntryFlag(index, &AS_CompositionEntry::layerListFlag, value);
    }
    [[nodiscard]] bool IsExpandedAt(std::int32_t index) const { return GetEntryFlag(index, &AS_CompositionEntry::expanded); }
    void SetExpandedAt(std::int32_t index, bool value) { SetEntryFlag(index, &AS_CompositionEntry::expanded, value); }
    [[nodiscard]] bool IsLayerFlagAt(std::int32_t index) const { return GetEntryFlag(index, &AS_CompositionEntry::layerFlag); }
    void SetLayerFlagAt(std::int32_t index, bool value) { SetEntryFlag(index, &AS_CompositionEntry::layerFlag, value); }
    [[nodiscard]] bool IsSpareFlagAt(std::int32_t index) const { return GetEntryFlag(index, &AS_CompositionEntry::spareFlag); }
    void SetSpareFlagAt(std::int32_t index, bool value) { SetEntryFlag(index, &AS_CompositionEntry::spareFlag, value); }
    [[nodiscard]] bool IsVisibleAt(std::int32_t index) const { return GetEntryFlag(index, &AS_CompositionEntry::visible); }
    [[nodiscard]] bool IsRenderedAt(std::int32_t index) const { return GetEntryFlag(index, &AS_CompositionEntry::rendered); }
    void SetRenderedAt(std::int32_t index, bool value) { SetEntryFlag(index, &AS_CompositionEntry::rendered, value); }
    [[nodiscard]] bool IsEffectParametersShownAt(std::int32_t index) const {
        return GetEntryFlag(index, &AS_CompositionEntry::effectParametersShown);
    }
    void SetEffectParametersShownAt(std::int32_t index, bool value) {
        SetEntryFlag(index, &AS_CompositionEntry::effectParametersShown, value);
    }

    // ---- Views. Kinds 0 and 1 list every entry, 2 and 3 their index lists; positions out
    // of range give -1, null or false.
    [[nodiscard]] std::int32_t GetViewCount(std::int32_t kind) const;
    [[nodiscard]] std::int32_t ToOrderIndex(std::int32_t kind, std::int32_t index) const;
    [[nodiscard]] std::int32_t ToOrderIndex(AS_ViewPosition position) const {
        return ToOrderIndex(position.kind, position.index);
    }
    // Kinds 0 and 1: the entry index; 2 and 3: its place in the list or -1; others index 0.
    [[nodiscard]] AS_ViewPosition ToViewPosition(std::int32_t kind, std::int32_t entryIndex) const;
    // Kinds 2 and 3: the list place where the entry would go; others as ToViewPosition.
    [[nodiscard]] AS_ViewPosition GetInsertionViewPosition(std::int32_t kind, std::int32_t entryIndex) const;
    // The level's place in the view (kinds 0 and 1 answer with kind 1); index -1 when absent.
    [[nodiscard]] AS_ViewPosition GetViewPosition(std::int32_t kind, std::int32_t levelId) const;
    [[nodiscard]] AS_DopeSheetLevelObj* GetViewLevel(AS_ViewPosition position) const;
    [[nodiscard]] AS_DopeSheetLevelObj* GetViewLevel2(std::int32_t kind, std::int32_t index) const;
    [[nodiscard]] std::int32_t GetViewLevelId(AS_ViewPosition position) const;
    [[nodiscard]] std::int32_t GetViewDepth(AS_ViewPosition position) const;
    [[nodiscard]] bool IsViewExpanded(AS_ViewPosition position) const;
    void SetViewExpanded(AS_ViewPosition position, bool value);
    [[nodiscard]] bool IsViewVisible(AS_ViewPosition position) const;
    void SetViewVisible(AS_ViewPosition position, bool value);
    [[nodiscard]] bool IsViewEffectParametersShown(AS_ViewPosition position) const;
    void SetViewEffectParametersShown(AS_ViewPosition position, bool value);
    // Whether the entry's level belongs to the view by its class (kind 2 also leaves out
    // the background levels of the background auto-extension).
    [[nodiscard]] bool IsInView(std::int32_t kind, const AS_CompositionEntry& entry) const;
    // In the view, and: kind 0 the visible flag, kinds 1 and 2 true, kind 3 the shown flag.
    [[nodiscard]] bool IsVisibleInView(std::int32_t kind, std::int32_t entryIndex) const;
    [[nodiscard]] std::vector<std::int32_t> ToOrderIndexes(const std::vector<AS_ViewPosition>& positions) const;
    // The levels' indexes within the view, -1 for a level that is not in it.
    [[nodiscard]] std::vector<std::int32_t> ToViewIndexes(std::int32_t kind, const std::vector<std::int32_t>& levelIds) const;

    // ---- Hierarchy. Index -1 is the root.
    [[nodiscard]] std::int32_t FindLevelIndex(std::int32_t levelId) const;  // -1 when absent
    [[nodiscard]] std::int32_t GetParentIndex(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetParentIndexOfLevel(std::int32_t levelId) const;
    [[nodiscard]] AS_DopeSheetLevelObj* GetParentLevel(const AS_DopeSheetLevelObj& level) const;
    [[nodiscard]] AS_ViewPosition GetParentViewPosition(std::int32_t kind, std::int32_t levelId) const;
    // The nearest ancestor that is a peg level; null when none.
    [[nodiscard]] AS_DopeSheetLevelObj* GetParentPeg(std::int32_t levelId) const;
    // True when a is the root, b itself or an ancestor of b.
    [[nodiscard]] bool IsAncestor(std::int32_t a, std::int32_t b) const;
    [[nodiscard]] bool IsParent(std::int32_t a, std::int32_t b) const { return a == GetParentIndex(b); }
    [[nodiscard]] bool IsViewAncestor(AS_ViewPosition a, AS_ViewPosition b) const;
    [[nodiscard]] bool IsViewParent(AS_ViewPosition a, AS_ViewPosition b) const;
    // Entry number n (from 0) of the parent's subtree, only its children with immediateOnly;
    // -2 when the subtree ends first (or the parent is unknown).
    [[nodiscard]] std::int32_t GetChildIndex(std::int32_t parent, std::int32_t n, bool immediateOnly) const;
    [[nodiscard]] std::int32_t GetChildIndexOfLevel(std::int32_t levelId, std::int32_t n, bool immediateOnly) const;

    // ---- Changes; each rebuilds the views.
    // A new top-level entry in front of all others; it takes the first entry's depth when
    // that one is deeper than 1 (moved there with its depth), so that it adopts nothing.
    virtual void AddEntry(std::int32_t levelId, bool shown);
    // The entry with its subtree, or alone with its children lifted by one level in place.
    void DeleteEntry(std::int32_t index, bool withSubtree);
    void DeleteViewEntry(AS_ViewPosition position, bool withSubtree);
    void RemoveLevelEntry(std::int32_t levelId);  // with its subtree; nothing for an absent level
    // Moves the subtree of source, depths unchanged, in front of target or (before false)
    // behind target's subtree. False, changing nothing, for an invalid index or a target
    // inside the moved subtree.
    bool MoveEntry(std::int32_t source, std::int32_t target, bool before);
    bool MoveViewEntry(std::int32_t kind, std::int32_t source, std::int32_t target, bool before);
    // Makes the subtree of source the last child subtree of target (the root for -1). False,
    // changing nothing, for an invalid index or a target inside the moved subtree.
    virtual bool Reparent(std::int32_t source, std::int32_t target);
    // Only for a source of view kind 1; a target index -1 is the root.
    bool ReparentView(AS_ViewPosition source, AS_ViewPosition target);
    // Kind 0 sets the visible flag of the entry; kind 3 the shown flag of the entry and its
    // whole subtree; other kinds do nothing.
    void SetFlag(std::int32_t kind, std::int32_t index, bool value);
    void SetVisibleAt(std::int32_t index, bool value) { SetFlag(0, index, value); }
    void SetShownAt(std::int32_t index, bool value) { SetFlag(3, index, value); }
    void RebuildViews();

    // ---- Frame range of the visible, exposed levels; (-1, -1) when there is none. Cached
    // until InvalidateFrameRange, which whoever changes exposures calls.
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> GetFrameRange() const;
    void InvalidateFrameRange() noexcept { m_frameRangeOutOfDate = true; }
    // The largest last exposed frame of the visible levels, 0 when none; never cached.
    [[nodiscard]] std::int32_t GetLastVisibleFrame() const;

    // The next index of the scanner's subtree walk, or -1 when it has ended (IsDone).
    std::int32_t ScanNext(ChildScannerBase& scanner) const;

private:
    class BaseModifChilds;
    class ReparentFunc;
    class DeleteFunc;

    // The flags that change no view; shown and visible change through SetFlag only.
    [[nodiscard]] bool GetEntryFlag(std::int32_t index, bool AS_CompositionEntry::*field) const;
    void SetEntryFlag(std::int32_t index, bool AS_CompositionEntry::*field, bool value);
    [[nodiscard]] bool IsValidIndex(std::int32_t index) const noexcept { return index >= 0 && index < GetCount(); }
    [[nodiscard]] AS_DopeSheetLevelObj* FindLevel(std::int32_t levelId) const;
    [[nodiscard]] std::int32_t SubtreeEnd(std::int32_t index) const;  // the index after its subtree
    // The background levels of this order's scene, which view kind 2 leaves out.
    [[nodiscard]] std::vector<std::int32_t> BackgroundLevelIds() const;
    [[nodiscard]] bool IsInView(std::int32_t kind, const AS_CompositionEntry& entry,
                                const std::vector<std::int32_t>& backgroundLevelIds) const;
    [[nodiscard]] const std::vector<std::int32_t>* ViewList(std::int32_t kind) const;
    // Drops the entries whose level the scene lacks or that repeat a level id; false when
    // entries existed and none is left.
    [[nodiscard]] bool DropUnusableEntries(std::vector<AS_CompositionEntry>& entries) const;
    // The one move of the hierarchy: takes the subtree of a out and inserts it, as the
    // functor adjusts it, at the functor's position for target b (see the .cpp).
    void MoveSubtree(std::int32_t a, std::int32_t b, bool noShift, BaseModifChilds& functor, bool afterSubtree);
    void EntriesChanged();

    CDopeSheetObj* m_scene = nullptr;
    std::vector<AS_CompositionEntry> m_entries;
    std::vector<std::int32_t> m_view3;  // ascending entry indexes of the exposure-sheet columns
    std::vector<std::int32_t> m_view2;  // ascending entry indexes of the timeline's drawing view
    std::array<std::int32_t, kViewKindCount> m_viewMasks{253, 253, 1, 49};  // only the low byte counts
    mutable bool m_frameRangeOutOfDate = true;
    mutable std::int32_t m_firstFrame = -1;
    mutable std::int32_t m_lastFrame = -1;
};
