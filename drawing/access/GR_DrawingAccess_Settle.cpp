// Settling the strokes of a change: linking placed strokes into their layers, cutting every
// stroke where a placed stroke crosses it, and cleaning the changed layers.
//
// Each pass of EndChange applies the pending statuses, intersects every placed stroke with
// itself and with the strokes that the segment index finds near its segments in the layers
// concerned, and cuts the crossed paths into pieces that end exactly (as stored floats) at
// the crossing points, so that the pieces of both strokes share their end points bit for
// bit. The pieces are pending again and go through the next pass; cuts are strictly inside
// a path, so a pass that finds no crossing ends the settlement. Strokes sharing one path
// are intersected once and cut alike. Every order below is the strokes' creation order.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/detail/strokeStatuses.h"

#include "geometry/GR_BezierPathIntersection.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Bit of a stroke's flag word marking a candidate already intersected with the pending stroke.
constexpr std::uint16_t kCandidateMark = 2;

// Up to this many strokes in the layers a pending stroke may cross, their own entries in the
// segment index are compared with the path's cells; beyond it the cells are walked.
constexpr std::size_t kFewLayerStrokes = 64;

// The strokes sharing the stroke's path (the stroke itself at least), in creation order,
// into `ordered` (emptied first, so that a caller's list is reused).
void sharingStrokes(GR_VectorStroke* stroke, std::vector<GR_VectorStroke*>& ordered) {
    ordered.clear();
    // Almost every path has one stroke: that one needs no set.
    if (const GR_StrokePathEntry* entry = stroke->GetPathEntry();
        entry == nullptr || (entry->strokes.size() == 1 && *entry->strokes.begin() == stroke)) {
        ordered.push_back(stroke);
        return;
    }
    // The entry holds each stroke once: its strokes and this one, if missing, need no set.
    const GR_StrokePathEntry* entry = stroke->GetPathEntry();
    ordered.assign(entry->strokes.begin(), entry->strokes.end());
    if (std::find(ordered.begin(), ordered.end(), stroke) == ordered.end()) ordered.push_back(stroke);
    std::sort(ordered.begin(), ordered.end(), GR_StrokeSerialLess());
}

// The stroke's entry among the pending ones, as find gives it. The map's first stroke is the
// one being settled, the least of them: a stroke made before it is not there, and one made just
// after it (the rest of its shape, mostly) is among the next few, found without a descent of
// the tree, whose every step would read a stroke's serial.
GR_StrokeStatusMap::iterator findPending(GR_StrokeStatusMap& statuses, GR_VectorStroke* stroke) {
    constexpr int kNearEntries = 4;
    const GR_StrokeSerialLess less;
    auto at = statuses.begin();
    for (int n = 0; n < kNearEntries && at != statuses.end(); ++n, ++at) {
        if (at->first == stroke) return at;
        if (less(stroke, at->first)) return statuses.end();
    }
    return statuses.find(stroke);
}

bool isInside(double parameter, int segmentCount) {
    return parameter > 0.0 && parameter < static_cast<double>(segmentCount);
}

std::int32_t drawsKindOne(const GR_VectorStroke* stroke) { return stroke->GetLineStyle().GetKind() == 1 ? 1 : 0; }

}  // namespace

void GR_DrawingAccess::InsertIntoIndex(GR_VectorStroke* stroke) {
    const GR_Layer* destination = stroke->GetDestinationLayer();
    if (m_index != nullptr && destination != nullptr && destination->GetDrawing() == m_drawing)
        m_index->InsertStroke(stroke);
}

// A layer's AddStroke makes it the stroke's layer; the source layer is put back, since the
// fill step reads which layer each stroke came from until the clean-up settles it.
void GR_DrawingAccess::ApplyStrokeStatuses(GR_StrokeStatusMap& statuses) {
    // The layer the last added stroke went to: reporting it again changes nothing, and the
    // strokes of one layer mostly come one after another.
    GR_Layer* reported = nullptr;
    // Layers taking added strokes link their ends into the rings once all are in: copies of
    // one shape meeting at one vertex are then sorted into its ring together.
    std::vector<GR_Layer*> deferred;
    for (auto entry = statuses.begin(); entry != statuses.end();) {
        GR_VectorStroke* stroke = entry->first;
        switch (entry->second) {
        case GR_StrokeStatus::Added: {
            GR_Layer* source = stroke->GetLayer();
            GR_Layer* destination = stroke->GetDestinationLayer();
            if (destination != reported) NotifyLayerChange(destination, GR_NodeChange::kContentChanged);
            reported = destination;
            std::unique_ptr<GR_VectorStroke> taken(stroke);
            if (destination->AddStrokeDeferringRings(std::move(taken)) == nullptr) {
                entry = statuses.erase(entry);  // refused: deleted with `taken`
                continue;
            }
            if (deferred.empty() || deferred.back() != destination) deferred.push_back(destination);
            stroke->SetLayer(source);
            break;
        }
        case GR_StrokeStatus::Changed: {
            GR_Layer* source = stroke->GetLayer();
            GR_Layer* destination = stroke->GetDestinationLayer();
            NotifyLayerChange(source, GR_NodeChange::kContentChanged);
            NotifyLayerChange(destination, GR_NodeChange::kContentChanged);
            std::unique_ptr<GR_VectorStroke> taken = source->RemoveStroke(stroke);
            if (m_index != nullptr) m_index->RemoveStroke(stroke);
            if (!UT_ASSERT_MSG(taken != nullptr, "a moved stroke must be in its source layer") ||
                destination->AddStroke(std::move(taken)) == nullptr) {
                entry = statuses.erase(entry);
                continue;
            }
            stroke->SetLayer(source);
            break;
        }
        case GR_StrokeStatus::Removed: {
            // A stroke settled in an earlier pass is held by its destination's list.
            GR_Layer* holder = stroke->GetDestinationLayer();
            NotifyLayerChange(holder, GR_NodeChange::kContentChanged);
            entry = statuses.erase(entry);
            if (m_index != nullptr) m_index->RemoveStroke(stroke);
            std::unique_ptr<GR_VectorStroke> taken = holder->RemoveStroke(stroke);
            if (taken == nullptr && stroke->GetLayer() != holder) taken = stroke->GetLayer()->RemoveStroke(stroke);
            UT_ASSERT_MSG(taken != nullptr, "a removed stroke must be in its layer");
            continue;
        }
        case GR_StrokeStatus::AddedRemoved:
            entry = statuses.erase(entry);
            delete stroke;
            continue;
        case GR_StrokeStatus::None:
            entry = statuses.erase(entry);
            continue;
        }
        ++entry;
    }
    for (GR_Layer* layer : deferred) layer->LinkDeferredRings();
}

void GR_DrawingAccess::FindCrossings(GR_StrokeStatusMap& statuses, GR_SplitPointSet& splitPoints) {
    GR_PathIntersectionList records;
    std::vector<GR_VectorStroke*> candidates;
    // Lists reused from stroke to stroke.
    std::vector<GR_VectorStroke*> shared;
    std::vector<GR_VectorStroke*> candidateShared;
    std::vector<GR_Layer*> layers;
    std::vector<GR_VectorStroke*> layerStrokes;
    GR_SegmentGrid::EntryVector probe;
    if (m_index != nullptr) m_index->Reserve(m_index->GetStrokeCount() + statuses.size());
    while (!statuses.empty()) {
        GR_VectorStroke* pending = statuses.begin()->first;
        const GR_StrokeStatus status = statuses.begin()->second;
        sharingStrokes(pending, shared);
        GR_VectorStroke* first = shared.front();

        // The layers whose strokes may cross it: where its strokes go, but not the layer a
        // settled stroke leaves.
        layers.clear();
        for (GR_VectorStroke* stroke : shared) layers.push_back(stroke->GetDestinationLayer());
        for (GR_VectorStroke* stroke : shared)
            if ((stroke->GetFlags() & GR_VectorStroke::kMadeFromPath) == 0 && stroke->GetLayer() != stroke->GetDestinationLayer())
                std::erase(layers, stroke->GetLayer());
        for (GR_VectorStroke* stroke : shared)
            stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() & ~GR_VectorStroke::kMadeFromPath));

        const GR_BezierPath2d& path = pending->GetPath();
        const int segments = path.GetSegmentCount();
        const std::int32_t pendingLine = drawsKindOne(pending);

        if (status == GR_StrokeStatus::Added) {
            records.clear();
            (void)path.FindSelfCrossings(0, records);
            for (const GR_PathIntersection& record : records)
                for (const double t : {record.a.parameter, record.b.parameter})
                    if (isInside(t, segments))
                        splitPoints.insert({record.a.position.x, record.a.position.y, first, t, pendingLine});
        }

        // The strokes of those layers sharing a cell of the index with the path, once each in
        // creation order.
        // The path's cells, found once for the query and for entering the strokes after it.
        probe.clear();
        std::uint32_t probeLayout = 0;
        if (m_index != nullptr) {
            m_index->BuildPathEntries(probe, path);
            probeLayout = m_index->GetLayoutSerial();
        }
        candidates.clear();
        if (m_index != nullptr && !layers.empty()) {
            // Layers of a few strokes (an imported drawing's are mostly one shape each) are
            // asked of their strokes rather than of the crowded cells of the whole drawing.
            layerStrokes.clear();
            for (auto at = layers.begin(); at != layers.end() && layerStrokes.size() <= kFewLayerStrokes; ++at) {
                const GR_Layer* layer = *at;
                if (layer == nullptr || std::find(layers.begin(), at, layer) != at) continue;  // listed before
                for (int i = 0; i < layer->GetStrokeCount(); ++i) layerStrokes.push_back(layer->GetStroke(i));
            }
            if (layerStrokes.size() <= kFewLayerStrokes)
                m_index->QueryEntriesAmong(probe, layerStrokes, candidates);
            else
                m_index->QueryEntries(probe, candidates);
            std::erase_if(candidates, [&layers](const GR_VectorStroke* c) {
                return std::find(layers.begin(), layers.end(), c->GetDestinationLayer()) == layers.end();
            });
            std::sort(candidates.begin(), candidates.end(), GR_SegmentGrid::StrokeLess());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (GR_VectorStroke* candidate : candidates)
            candidate->SetFlags(static_cast<std::uint16_t>(candidate->GetFlags() & ~kCandidateMark));
        // Paths whose boxes are apart meet nowhere: most candidates of a cell end here, before
        // any finer test. (A stroke sharing the candidate's path has its box too.)
        const GR_BoundingBox pathBox = pending->GetPathBoundingBox();
        for (GR_VectorStroke* candidate : candidates) {
            if ((candidate->GetFlags() & kCandidateMark) != 0) continue;
            if (!pathBox.Intersects(candidate->GetPathBoundingBox())) continue;
            sharingStrokes(candidate, candidateShared);
            bool stillPending = false;
            for (GR_VectorStroke* stroke : candidateShared) {
                stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() | kCandidateMark));
                stillPending = stillPending || findPending(statuses, stroke) != statuses.end();
            }
            // A pending stroke meets this one on its own turn, this one being indexed by then.
            if (stillPending) continue;
            const GR_BezierPath2d& other = candidate->GetPath();
            const int otherSegments = other.GetSegmentCount();
            records.clear();
            (void)GR_IntersectPath(path, other, false, records);
            for (const GR_PathIntersection& record : records) {
                const GR_Point2d at = record.a.position;
                if (isInside(record.a.parameter, segments))
                    splitPoints.insert({at.x, at.y, first, record.a.parameter, drawsKindOne(candidate)});
                if (isInside(record.b.parameter, otherSegments))
                    splitPoints.insert({at.x, at.y, candidateShared.front(), record.b.parameter, pendingLine});
            }
        }

        // As InsertIntoIndex, with the cells found above for a stroke of this path.
        const auto enter = [&](GR_VectorStroke* stroke) {
            const GR_Layer* destination = stroke->GetDestinationLayer();
            if (m_index == nullptr || destination == nullptr || destination->GetDrawing() != m_drawing) return;
            if (&stroke->GetPath() == &path)
                m_index->InsertStroke(stroke, probe, probeLayout);
            else
                m_index->InsertStroke(stroke);
        };
        // Nothing enters the statuses here, so the pending stroke, the first of them, stays
        // their first until it leaves: it is found without a search.
        const auto findFirst = [&statuses, pending] {
            return !statuses.empty() && statuses.begin()->first == pending ? statuses.begin() : statuses.end();
        };
        for (GR_VectorStroke* stroke : shared) {
            const auto found = stroke == pending ? findFirst() : findPending(statuses, stroke);
            if (found == statuses.end()) continue;
            enter(stroke);
            statuses.erase(found);
        }
        // A stroke without a path entry is not among the strokes sharing paths.
        if (const auto found = findFirst(); found != statuses.end()) {
            enter(pending);
            statuses.erase(found);
        }
    }
}

void GR_DrawingAccess::SplitStrokes(const GR_SplitPointSet& splitPoints, GR_StrokeStatusMap& statuses) {
    std::vector<GR_SplitPoint> cuts;
    std::vector<GR_VectorStroke*> shared;
    for (auto at = splitPoints.begin(); at != splitPoints.end();) {
        GR_VectorStroke* cutStroke = at->stroke;
        cuts.clear();
        for (; at != splitPoints.end() && at->stroke == cutStroke; ++at) cuts.push_back(*at);
        sharingStrokes(cutStroke, shared);
        for (GR_VectorStroke* stroke : shared) {
            const GR_BezierPath2d& path = stroke->GetPath();
            const double end = static_cast<double>(path.GetSegmentCount());
            for (std::size_t i = 0; i <= cuts.size(); ++i) {
                const bool cutAtStart = i > 0;
                const bool cutAtEnd = i < cuts.size();
                const double from = cutAtStart ? cuts[i - 1].parameter : 0.0;
                const double to = cutAtEnd ? cuts[i].parameter : end;
                GR_ColoredBezierPath2d piece(path);
                piece.Trim(from, to);
                if (piece.GetPointCount() == 0) continue;
                if (cutAtStart) piece.SetPoint(0, {cuts[i - 1].x, cuts[i - 1].y});
                if (cutAtEnd) piece.SetPoint(static_cast<int>(piece.GetLastPointIndex()), {cuts[i].x, cuts[i].y});
                piece.SetSideColor(0, stroke->GetSideColor(0));
                piece.SetSideColor(1, stroke->GetSideColor(1));
                piece.SetLineStyle(stroke->GetLineStyle());
                piece.SetFlagByte1(cutAtStart ? static_cast<std::uint8_t>(cuts[i - 1].crossingLine) : stroke->GetFlagByte1());
                piece.SetFlagByte2(cutAtEnd ? static_cast<std::uint8_t>(cuts[i].crossingLine) : stroke->GetFlagByte2());
                if (!GR_VectorStroke::CanBuildFrom(piece)) continue;

                auto made = std::make_unique<GR_VectorStroke>(piece, stroke->GetLayer());
                AdoptInto(made.get(), stroke->GetDestinationLayer());
                made->SetDestinationLayer(stroke->GetDestinationLayer());
                // Cut only on knots: the piece adds no point that could cross anything anew.
                const bool onKnots = (!cutAtStart || std::floor(from) == from) && (!cutAtEnd || std::floor(to) == to);
                const std::uint16_t flags = made->GetFlags();
                made->SetFlags(onKnots ? static_cast<std::uint16_t>(flags & ~GR_VectorStroke::kMadeFromPath)
                                       : static_cast<std::uint16_t>(flags | GR_VectorStroke::kMadeFromPath));
                drawing_detail::enterNewStroke(statuses, made.release());
            }
            const auto found = statuses.find(stroke);
            if (found == statuses.end()) {
                statuses[stroke] = GR_StrokeStatus::Removed;
            } else if (found->second == GR_StrokeStatus::Added) {
                if (m_index != nullptr) m_index->RemoveStroke(stroke);
                found->second = GR_StrokeStatus::AddedRemoved;
            }
        }
    }
}

// Step 1 merges coincident strokes met at a vertex (a run of sides leaving in exactly the
// same direction) into one copy carrying the run's outer colours; step 3 drops or rewrites
// the invisible lines by the fills on their two sides.
void GR_DrawingAccess::CleanUpLayer(GR_Layer* layer) {
    if (layer == nullptr) return;
    std::set<GR_VectorStroke*, GR_StrokeSerialLess> removal;
    std::vector<std::unique_ptr<GR_VectorStroke>> copies;

    // Kept per thread: reading the rings allocates nothing once they have grown.
    thread_local std::vector<GR_StrokeSide> ring;
    thread_local std::vector<GR_StrokeSide> heads;
    // The vertices in the order of their points (x, then y); the layer is left alone until
    // every ring has been read.
    layer->GetVertexHeads(heads);
    for (const GR_StrokeSide& start : heads) {
        if (start.IsClear()) continue;
        ring.clear();
        // A ring holds each stroke end once; the bound keeps a damaged ring from looping.
        const std::size_t bound = 2 * static_cast<std::size_t>(layer->GetStrokeCount()) + 2;
        GR_StrokeSide side = start;
        do {
            ring.push_back(side);
            side = side.GetNext();
        } while (!side.IsClear() && side != start && ring.size() < bound);

        std::size_t i = 0;
        while (i < ring.size()) {
            std::size_t j = i;
            GR_VectorStroke* remembered = nullptr;
            while (j + 1 < ring.size() && ring[j + 1].GetStroke() != ring[j].GetStroke() &&
                   ring[j + 1].GetDirection() == ring[j].GetDirection()) {
                removal.insert(ring[j].GetStroke());
                if (ring[j].GetStroke()->GetLineStyle().GetKind() != 0) remembered = ring[j].GetStroke();
                ++j;
            }
            if (j > i && !removal.contains(ring[j].GetStroke())) {
                const GR_StrokeSide& first = ring[i];
                const GR_StrokeSide& last = ring[j];
                GR_VectorStroke* lastStroke = last.GetStroke();
                removal.insert(lastStroke);
                auto copy = std::make_unique<GR_VectorStroke>(*lastStroke);
                copy->SetSideColor(1 - last.GetSide(), first.GetOppositeFillColor());
                if (lastStroke->GetLineStyle().GetKind() == 0 && remembered != nullptr)
                    copy->SetLineStyle(remembered->GetLineStyle());
                copies.push_back(std::move(copy));
            }
            i = j + 1;
        }
    }
    // The room of a layer of very many vertices is not kept.
    constexpr std::size_t kKeptHeads = 4096;
    if (heads.capacity() > kKeptHeads) std::vector<GR_StrokeSide>().swap(heads);

    for (std::unique_ptr<GR_VectorStroke>& copy : copies) {
        GR_VectorStroke* added = layer->AddStroke(std::move(copy));
        if (added != nullptr) InsertIntoIndex(added);
    }

    const GR_LineStyle hidden(0, UT_UniqueId(0), 1.0F);
    for (int i = 0; i < layer->GetStrokeCount(); ++i) {
        GR_VectorStroke* stroke = layer->GetStroke(i);
        stroke->SetLayer(layer);
        stroke->SetDestinationLayer(layer);
        const GR_Color* side0 = stroke->GetSideColor(0);
        const GR_Color* side1 = stroke->GetSideColor(1);
        const bool sameFill = IsSameFill(side0, side1);
        switch (stroke->GetLineStyle().GetKind()) {
        case 0:
            if (sameFill) removal.insert(stroke);
            break;
        case 1:
            if (side0 == nullptr && side1 == nullptr)
                removal.insert(stroke);
            else if (!sameFill)
                stroke->SetLineStyle(hidden);
            break;
        default:
            break;
        }
    }

    // Taken out together: copies of one shape leave one ring in one walk of it.
    const std::vector<GR_VectorStroke*> going(removal.begin(), removal.end());
    if (m_index != nullptr)
        for (GR_VectorStroke* stroke : going) m_index->RemoveStroke(stroke);
    const std::vector<std::unique_ptr<GR_VectorStroke>> taken = layer->RemoveStrokes(going);
    UT_ASSERT_MSG(taken.size() == going.size(), "a stroke cleaned away must be in its layer");
}
