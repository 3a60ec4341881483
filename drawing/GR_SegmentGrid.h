#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class GR_Layer;
class GR_VectorStroke;

// Uniform grid index of the Bezier segments of a drawing's strokes: which strokes have a
// segment near a place, without scanning them all. See GR_SegmentGrid.cpp for the layout,
// the cell walks and the growth. Answers are candidates by cell; exact geometry is the
// caller's. Owned by the drawing's access object, which rebuilds it when the drawing's
// version id changes; the strokes are not owned.
class GR_SegmentGrid {
public:
    // One run of consecutive segments [first, end) of one stroke in one cell, linked into
    // that cell's list. A probe's entries have no stroke and are not linked.
    struct Entry {
        GR_VectorStroke* stroke = nullptr;
        std::int32_t first = 0;
        std::int32_t end = 0;
        std::int32_t cell = 0;
        Entry* next = nullptr;
        Entry* previous = nullptr;
    };
    using EntryVector = std::vector<Entry>;

    // A run of probe segments met by QueryOverlaps, and one candidate of it.
    struct ProbeRun {
        std::int32_t first = 0;
        std::int32_t end = 0;
    };
    struct Overlap {
        GR_VectorStroke* stroke = nullptr;
        std::int32_t first = 0;
        std::int32_t end = 0;
        std::int32_t run = 0;
    };
    // By stroke (creation serial), then probe run, then first segment.
    struct OverlapLess {
        bool operator()(const Overlap& a, const Overlap& b) const noexcept;
    };
    using OverlapSet = std::set<Overlap, OverlapLess>;
    // Strokes by creation serial, so that every walk over them is reproducible.
    struct StrokeLess {
        bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const noexcept;
    };
    using StrokeSet = std::set<GR_VectorStroke*, StrokeLess>;

    // Line walks stop after this many cells even when they have not arrived.
    static constexpr int kMaxLineSteps = 100000;
    // A curve is halved at most this many times: 2^40 pieces reach from the largest drawing
    // coordinate down to far below a cell.
    static constexpr int kMaxCurveSplitDepth = 40;

    // A square of cellsPerSide by cellsPerSide cells of the given size centred on the box's
    // centre, grown (with larger cells) until it holds the box.
    GR_SegmentGrid(const GR_BoundingBox& drawingBox, std::int32_t cellsPerSide, double cellSize);
    GR_SegmentGrid(const GR_SegmentGrid&) = delete;
    GR_SegmentGrid& operator=(const GR_SegmentGrid&) = delete;
    ~GR_SegmentGrid() = default;

    // Enters every segment of the stroke's path (the grid grows first when the path's box
    // leaves it); nothing when the stroke is already entered.
    void InsertStroke(GR_VectorStroke* stroke);
    // The same with the entries of the stroke's path that BuildPathEntries made when the
    // grid's layout serial was builtLayout; they are made anew when the grid has grown since
    // or has to grow for the path.
    void InsertStroke(GR_VectorStroke* stroke, const EntryVector& built, std::uint32_t builtLayout);
    // The same with entries built elsewhere (cells of this grid's layout).
    void InsertStrokeEntries(GR_VectorStroke* stroke, EntryVector entries);
    // Makes room for this many strokes in all, so that entering them does not grow the
    // table of strokes step by step.
    void Reserve(std::size_t strokeCount) { m_strokes.Reserve(strokeCount); }
    // Unlinks and forgets the stroke's entries; nothing when it is not entered.
    void RemoveStroke(GR_VectorStroke* stroke);
    [[nodiscard]] bool Contains(const GR_VectorStroke* stroke) const { return m_strokes.Find(stroke) != nullptr; }
    // The stroke's entries; none when it is not entered.
    [[nodiscard]] std::span<const Entry> GetEntries(const GR_VectorStroke* stroke) const;
    [[nodiscard]] std::size_t GetStrokeCount() const noexcept { return m_strokes.GetCount(); }

    // Queries: the strokes with an entry in a cell of the probe, once each into a set, or
    // once per matching entry appended to a vector.
    void QueryBox(const GR_BoundingBox& box, StrokeSet& strokes) const;
    void QueryBox(const GR_BoundingBox& box, std::vector<GR_VectorStroke*>& strokes) const;
    void QuerySegment(GR_Point2d p0, GR_Point2d p1, StrokeSet& strokes) const;
    void QuerySegment(GR_Point2d p0, GR_Point2d p1, std::vector<GR_VectorStroke*>& strokes) const;
    void QueryCurve(const GR_Bezier2d& curve, StrokeSet& strokes) const;
    void QueryCurve(const GR_Bezier2d& curve, std::vector<GR_VectorStroke*>& strokes) const;
    void QueryPath(const GR_BezierPath2d& path, StrokeSet& strokes) const;
    void QueryPath(const GR_BezierPath2d& path, std::vector<GR_VectorStroke*>& strokes) const;
    // Queries by a probe built with the Build/Add functions below for the grid as it is.
    void QueryEntries(const EntryVector& probe, std::vector<GR_VectorStroke*>& strokes) const;
    // The strokes of `among` with an entry in a cell of the probe, once per stroke listed:
    // what QueryEntries finds of them, without walking the cells' other entries (for a few
    // strokes in crowded cells).
    void QueryEntriesAmong(const EntryVector& probe, std::span<GR_VectorStroke* const> among,
                           std::vector<GR_VectorStroke*>& strokes) const;
    void QueryNearPath(const GR_BezierPath2d& path, double margin, StrokeSet& strokes) const;
    void QueryNearPath(const GR_BezierPath2d& path, double margin, std::vector<GR_VectorStroke*>& strokes) const;
    void QueryPoint(GR_Point2d point, StrokeSet& strokes) const;
    void QueryPoint(GR_Point2d point, std::vector<GR_VectorStroke*>& strokes) const;
    // Candidate segment runs of the strokes whose destination layer is in `layers` for the
    // probe's entries (see the .cpp).
    void QueryOverlaps(const EntryVector& probe, std::vector<ProbeRun>& runs, OverlapSet& results,
                       const std::set<GR_Layer*>& layers) const;

    // The cell of a point; false when it lies outside the grid (a point on a maximum edge does).
    [[nodiscard]] bool GetCell(GR_Point2d point, std::int32_t& column, std::int32_t& row) const;

    // Probe entries, segment index i, in the cells of this grid's layout.
    void AddBoxCells(EntryVector& entries, const GR_BoundingBox& box, std::int32_t i) const;
    void AddLineCells(EntryVector& entries, GR_Point2d p0, GR_Point2d p1, std::int32_t i) const;
    void AddCurveCells(EntryVector& entries, const GR_Bezier2d& curve, std::int32_t i) const;
    void AddCurveCellsWithMargin(EntryVector& entries, const GR_Bezier2d& curve, double margin, std::int32_t i) const;
    void BuildPathEntries(EntryVector& entries, const GR_BezierPath2d& path) const;
    void BuildPathEntriesWithMargin(EntryVector& entries, const GR_BezierPath2d& path, double margin) const;

    [[nodiscard]] const GR_BoundingBox& GetBox() const noexcept { return m_box; }
    // Changes whenever the cells are laid out anew (the grid grows).
    [[nodiscard]] std::uint32_t GetLayoutSerial() const noexcept { return m_layoutSerial; }
    [[nodiscard]] std::int32_t GetRows() const noexcept { return m_rows; }
    [[nodiscard]] std::int32_t GetColumns() const noexcept { return m_columns; }
    [[nodiscard]] double GetCellWidth() const noexcept { return m_cellWidth; }
    [[nodiscard]] double GetCellHeight() const noexcept { return m_cellHeight; }
    [[nodiscard]] double GetLargeSegmentThreshold() const noexcept { return m_threshold; }

private:
    // Whether a box (of a curve piece) can reach a cell of the grid.
    [[nodiscard]] bool MayReachCells(const GR_BoundingBox& box) const noexcept;
    // The cells of a curve piece split depth times: by its box inflated by the margin, or,
    // with no margin, a straight piece by the cells along its line.
    void AddCurvePieceCells(EntryVector& entries, const GR_Bezier2d& curve, std::optional<double> margin,
                            std::int32_t i, int depth) const;
    // A stroke's entries in one block: the only one in place (most strokes of a drawing lie
    // in one cell), more in an array of exactly their number. Never moved while linked.
    class StrokeEntries {
    public:
        void Assign(const EntryVector& entries);
        [[nodiscard]] std::span<Entry> Get() noexcept { return {m_count > 1 ? m_many.get() : &m_one, m_count}; }
        [[nodiscard]] std::span<const Entry> Get() const noexcept {
            return {m_count > 1 ? m_many.get() : &m_one, m_count};
        }

    private:
        Entry m_one;
        std::unique_ptr<Entry[]> m_many;
        std::size_t m_count = 0;
    };

    // The entered strokes with their entries: an open-addressing table (linear probing,
    // power-of-two capacity, at most half full) from a stroke to its record, the records kept
    // in blocks that never move, so that the links into their entries stay good. A record
    // given up is used again by the next stroke entered.
    class StrokeTable {
    public:
        [[nodiscard]] StrokeEntries* Find(const GR_VectorStroke* stroke) const noexcept;
        // The stroke's record; a new, empty one (second true) when it had none.
        std::pair<StrokeEntries*, bool> Emplace(GR_VectorStroke* stroke);
        // Nothing when the stroke has no record.
        void Erase(const GR_VectorStroke* stroke);
        void Reserve(std::size_t count);
        [[nodiscard]] std::size_t GetCount() const noexcept { return m_count; }
        // Calls f(stroke) for every stroke with a record, in no particular order.
        template <class F>
        void ForEachStroke(F&& f) const {
            for (const Slot& slot : m_slots)
                if (slot.stroke != nullptr) f(slot.stroke);
        }

    private:
        struct Slot {
            GR_VectorStroke* stroke = nullptr;  // null: free
            std::uint32_t record = 0;
        };
        static constexpr std::size_t kRecordsPerBlock = 64;

        [[nodiscard]] std::size_t Home(const GR_VectorStroke* stroke) const noexcept;
        // The slot holding the stroke, or the free slot ending its probe run; the table is not empty.
        [[nodiscard]] std::size_t Probe(const GR_VectorStroke* stroke) const noexcept;
        [[nodiscard]] StrokeEntries& Record(std::uint32_t index) const noexcept {
            return m_blocks[index / kRecordsPerBlock][index % kRecordsPerBlock];
        }
        void Rehash(std::size_t capacity);

        std::vector<Slot> m_slots;
        std::vector<std::unique_ptr<StrokeEntries[]>> m_blocks;
        std::vector<std::uint32_t> m_freeRecords;
        std::uint32_t m_records = 0;  // made so far
        std::size_t m_count = 0;
    };

    void Layout();
    void EnsureCovers(const GR_BoundingBox& box);
    void LinkEntries(GR_VectorStroke* stroke, std::span<Entry> entries);
    static void AddEntry(EntryVector& entries, std::int32_t i, std::int32_t cell);
    [[nodiscard]] bool IsLarge(const GR_BoundingBox& box) const noexcept;
    // Calls report(stroke) for every entry in a cell of each probe entry.
    template <class Reporter>
    void ReportEntries(const EntryVector& probe, Reporter&& report) const;

    std::vector<Entry*> m_cells;
    StrokeTable m_strokes;
    EntryVector m_building;  // the entries of the stroke being entered, before they are placed
    GR_BoundingBox m_box;
    std::int32_t m_rows = 0;
    std::int32_t m_columns = 0;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
    double m_threshold = 0.0;
    std::uint32_t m_layoutSerial = 0;
};
