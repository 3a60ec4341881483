// Fill colours of the changed layers at the end of a change.
//
// InheritFillColors walks the regions of a layer depth first across its strokes, keeping in
// a tally, per source layer, the colours of the regions the walk is inside (entering a region
// across a stroke counts the colour on the far side up and the near one down; leaving undoes
// exactly what entering counted). Each region then takes the colour that the tally picks.
// RepairFillSides moves fills stored on the outer sides of boundaries inside; and
// RefreshContourColors gives every contour one colour object, fitting gradients without a
// mapping to the contour's box. Colour objects are ordered by creation serial.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColorLookup.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_ColorReference.h"
#include "color/CM_PaletteListInterface.h"

#include <algorithm>
#include <map>
#include <span>
#include <vector>

namespace {

// Calls f(side) for each side of the contour through the given side, starting there.
template <class F>
void walkContourFrom(const GR_StrokeSide& start, std::size_t bound, F&& f) {
    GR_StrokeSide side = start;
    for (std::size_t n = 0; !side.IsClear() && n < bound; ++n) {
        f(side);
        side = side.GetNext().GetOpposite();
        if (side == start) return;
    }
}

// What the palette says of a fill colour, looked up once: a texture, or its gradient kind
// (solid for a colour the palette lacks, and without a palette).
struct FillColorKind {
    bool texture = false;
    std::int32_t gradient = kGradientSolid;
};

FillColorKind lookUpFillColor(const GR_ColorLookup* lookup, const GR_Color& color) {
    const CM_PaletteListInterface* list = lookup != nullptr ? lookup->GetColorList() : nullptr;
    if (list == nullptr) return {};
    CM_ColorReference record;
    list->FindColor(record, lookup->GetColorContext(), color.GetColorId());
    if (record.GetColor() == nullptr) return {};
    if (list->IsTexture(*record.GetColor())) return {true, kGradientSolid};
    return {false, list->GetGradientType(*record.GetColor())};
}

UT_NodePath layerPath(const GR_Layer* layer) {
    return layer != nullptr && layer->GetNode() != nullptr ? UT_NodePath(layer->GetNode()) : UT_NodePath();
}

}  // namespace

bool GR_ColorSerialLess::operator()(const GR_Color* a, const GR_Color* b) const noexcept {
    return GR_Color::LessBySerial(a, b);
}

bool GR_DrawingAccess::TallyLess(const GR_TallyKey& a, const GR_TallyKey& b) {
    if (a.layer != b.layer) {
        // Both references stay valid: the paths are kept in nodes of their own.
        const UT_NodePath& pathA = GetLayerPath(a.layer);
        const UT_NodePath& pathB = GetLayerPath(b.layer);
        if (pathA != pathB) return pathA < pathB;
        return std::less<const GR_Layer*>()(a.layer, b.layer);
    }
    return GR_Color::LessBySerial(a.color.Get(), b.color.Get());
}

// ---- colour lookup -------------------------------------------------------------------------

bool GR_DrawingAccess::IsSameFill(const GR_Color* a, const GR_Color* b) const {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    const CM_PaletteListInterface* list = m_colorLookup != nullptr ? m_colorLookup->GetColorList() : nullptr;
    return a->Equals(*b, list, m_colorLookup != nullptr ? m_colorLookup->GetColorContext() : 0);
}

bool GR_DrawingAccess::IsTextureColor(const GR_Color& color) const {
    return lookUpFillColor(m_colorLookup, color).texture;
}

std::int32_t GR_DrawingAccess::GetGradientKind(const GR_Color& color) const {
    return lookUpFillColor(m_colorLookup, color).gradient;
}

GR_DrawingAccess::GR_FillKind GR_DrawingAccess::LookUpFillKind(const GR_Color& color) {
    // A drawing's fills use a few colours of its palette again and again: a short list, searched
    // in order, answers them without asking the palettes for each contour.
    constexpr std::size_t kKeptKinds = 64;
    const UT_UniqueId id = color.GetColorId();
    if (m_keepFillKinds)
        for (const GR_FillKind& kept : m_fillKinds)
            if (kept.colorId == id) return kept;
    const FillColorKind kind = lookUpFillColor(m_colorLookup, color);
    const GR_FillKind answer{id, kind.texture, kind.gradient};
    if (m_keepFillKinds && m_fillKinds.size() < kKeptKinds) m_fillKinds.push_back(answer);
    return answer;
}

// ---- inheriting colours --------------------------------------------------------------------

void GR_DrawingAccess::ReleaseTally() { m_tally.clear(); }

const UT_NodePath& GR_DrawingAccess::GetLayerPath(const GR_Layer* layer) {
    // Walks meet the strokes of one layer after another: the last answer is usually the one.
    if (m_lastPathLayer != nullptr && layer == m_lastPathLayer) return *m_lastPath;
    auto found = m_layerPaths.find(layer);
    if (found == m_layerPaths.end()) found = m_layerPaths.emplace(layer, layerPath(layer)).first;
    m_lastPathLayer = layer;
    m_lastPath = &found->second;
    return found->second;
}

void GR_DrawingAccess::AddToColorTally(GR_Layer* layer, GR_Color* color, std::int32_t weight) {
    if (color == nullptr || weight == 0) return;
    GR_TallyKey key{layer, UT_SharePtr<GR_Color>(color)};
    const auto entry = std::lower_bound(m_tally.begin(), m_tally.end(), key,
                                        [this](const GR_ColorTally::value_type& held, const GR_TallyKey& wanted) {
                                            return TallyLess(held.first, wanted);
                                        });
    if (entry == m_tally.end() || TallyLess(key, entry->first)) {
        m_tally.emplace(entry, std::move(key), weight);
        return;
    }
    entry->second += weight;
    if (entry->second == 0) m_tally.erase(entry);
}

void GR_DrawingAccess::InheritFillColors(GR_Layer* layer) {
    ReleaseTally();
    m_layerPaths.clear();
    m_lastPathLayer = nullptr;
    m_walkLayer = layer;
    if (layer == nullptr) return;
    layer->UpdateTopology();
    // Every side lies on one contour of the layer.
    for (int i = 0; i < layer->GetStrokeCount(); ++i) {
        GR_VectorStroke* stroke = layer->GetStroke(i);
        GR_StrokeSide(stroke, 0).ClearVisited();
        GR_StrokeSide(stroke, 1).ClearVisited();
    }
    // The walk runs over a copy, in a list kept per thread from layer to layer.
    const std::span<GR_Component* const> listed = layer->GetTopLevelComponents();
    thread_local std::vector<GR_Component*> topLevel;
    topLevel.assign(listed.begin(), listed.end());
    for (const GR_Component* component : topLevel)
        if (component->GetOuterContour() != nullptr) InheritRegionColors(component->GetOuterContour());
    topLevel.clear();
    ReleaseTally();
}

void GR_DrawingAccess::InheritRegionColors(GR_Contour* start) {
    // What entering a region counted, undone when the walk leaves it again: by then the
    // region's sides carry the colour it was given, no longer the one that was counted.
    struct Entry {
        GR_StrokeSide side;
        GR_Layer* layer = nullptr;
        UT_SharePtr<GR_Color> left;
        UT_SharePtr<GR_Color> entered;
    };
    const std::size_t bound = 4 * static_cast<std::size_t>(m_walkLayer->GetStrokeCount()) + 2;
    // Both stacks are kept per thread and shared by the nested walks, each above the part
    // of the walk that called it: a walk allocates nothing once they have grown.
    thread_local std::vector<GR_StrokeSide> pending;
    thread_local std::vector<Entry> entries;
    const std::size_t pendingBase = pending.size();
    const std::size_t entriesBase = entries.size();
    // Whatever this walk leaves on them (a damaged ring, an exception) goes when it ends.
    struct Truncate {
        std::size_t pendingBase;
        std::size_t entriesBase;
        ~Truncate() {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pendingBase), pending.end());
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entriesBase), entries.end());
        }
    } const truncate{pendingBase, entriesBase};
    start->ForEachSide([](const GR_StrokeSide& side) {
        pending.push_back(side);
        side.SetVisited();
    });
    while (pending.size() > pendingBase) {
        const GR_StrokeSide x = pending.back();
        pending.pop_back();
        const GR_StrokeSide y = x.GetOpposite();
        GR_Layer* source = x.GetStroke()->GetLayer();
        if (!y.IsVisited()) {
            Entry entry{y, source, UT_SharePtr<GR_Color>(x.GetFillColor()), UT_SharePtr<GR_Color>(y.GetFillColor())};
            AddToColorTally(source, entry.left.Get(), -1);
            AddToColorTally(source, entry.entered.Get(), +1);
            entries.push_back(std::move(entry));
            walkContourFrom(y, bound, [](const GR_StrokeSide& side) {
                pending.push_back(side);
                side.SetVisited();
            });
        } else if (entries.size() > entriesBase && entries.back().side == x) {
            if (GR_Contour* region = m_walkLayer->GetContourOfSide(x); region != nullptr) {
                const std::vector<GR_Component*> nested = region->GetNestedComponents();
                for (const GR_Component* component : nested)
                    if (component != nullptr && component->GetOuterContour() != nullptr)
                        InheritRegionColors(component->GetOuterContour());
                AssignContourColor(region);
            }
            const Entry& entry = entries.back();
            AddToColorTally(entry.layer, entry.entered.Get(), -1);
            AddToColorTally(entry.layer, entry.left.Get(), +1);
            entries.pop_back();
        }
    }
    AssignContourColor(start);
}

bool GR_DrawingAccess::PickTallyColor(GR_ColorTally::const_iterator& entry) const {
    if (m_tally.empty()) return false;
    auto at = std::prev(m_tally.end());
    if (m_changeKind == kOrdinaryChange) {
        entry = at;
        return true;
    }
    if (m_changeKind != kContourEditChange) return false;
    auto taken = at;
    const GR_Layer* layer = at->first.layer;
    for (;;) {
        if (at == m_tally.begin()) {
            entry = taken;
            return taken->second > 0;
        }
        --at;
        if (at->first.layer != layer) {
            entry = taken;
            return true;
        }
        if (at->second > taken->second) taken = at;
    }
}

void GR_DrawingAccess::AssignContourColor(GR_Contour* contour) {
    if (contour == nullptr) return;
    GR_ColorTally::const_iterator entry;
    const bool chosen = PickTallyColor(entry);
    GR_Color* color = chosen ? entry->first.color.Get() : nullptr;
    if (color != nullptr && color->GetColorId() == UT_UniqueId(kEraserColorId)) color = nullptr;
    contour->SetFillColor(color);
    if (!chosen) return;
    // Lines of earlier layers under the fill of a later one are hidden.
    const GR_LineStyle hidden(0, UT_UniqueId(0), 1.0F);
    const GR_Layer* winnerLayer = entry->first.layer;
    contour->ForEachSide([this, &hidden, winnerLayer](const GR_StrokeSide& side) {
        GR_VectorStroke* stroke = side.GetStroke();
        if (stroke->GetLayer() != winnerLayer && GetLayerPath(stroke->GetLayer()) < GetLayerPath(winnerLayer))
            stroke->SetLineStyle(hidden);
    });
}

// ---- repairing fill sides ------------------------------------------------------------------

GR_Color* GR_DrawingAccess::DominantColorByLength(const GR_Contour* contour) const {
    std::map<GR_Color*, double, GR_ColorSerialLess> weights;
    contour->ForEachSide([&weights](const GR_StrokeSide& side) {
        const GR_Point2d direction = side.GetDirection();
        GR_StrokeSide other = side;
        // A ring holds each stroke end once; the bound keeps a damaged ring from looping.
        for (int n = 0; n < 1 << 20; ++n) {
            if (other.GetDirection() == direction)
                weights[other.GetFillColor()] += other.GetStroke()->GetPath().GetControlPolygonLength();
            other = other.GetNext();
            if (other.IsClear() || other == side) break;
        }
    });
    GR_Color* best = nullptr;
    double bestWeight = -1.0;
    for (const auto& [color, weight] : weights) {
        if (weight >= bestWeight) {
            best = color;
            bestWeight = weight;
        }
    }
    return best;
}

void GR_DrawingAccess::RepairFillSides(GR_Layer* layer) {
    if (layer == nullptr) return;
    layer->UpdateTopology();
    bool allColored = true;
    for (const GR_Component* component : layer->GetTopLevelComponents())
        if (component->GetOuterContour() != nullptr && DominantColorByLength(component->GetOuterContour()) == nullptr)
            allColored = false;
    if (allColored) {
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            GR_VectorStroke* stroke = layer->GetStroke(i);
            const UT_SharePtr<GR_Color> side0(stroke->GetSideColor(0));
            stroke->SetSideColor(0, stroke->GetSideColor(1));
            stroke->SetSideColor(1, side0.Get());
        }
    }
    const std::span<GR_Contour* const> listed = layer->GetContours();
    const std::vector<GR_Contour*> contours(listed.begin(), listed.end());
    for (GR_Contour* contour : contours) {
        if (!contour->IsOuterContour()) {
            contour->SetFillColorWithNested(DominantColorByLength(contour));
            continue;
        }
        const GR_Component* component = contour->GetComponent();
        if (component != nullptr && component->GetContainer() != nullptr) continue;
        contour->ForEachSide([allColored](const GR_StrokeSide& side) {
            GR_Color* color = side.GetFillColor();
            if (color != nullptr && !allColored && side.GetOppositeFillColor() == nullptr) side.SetOppositeFillColor(color);
            side.SetFillColor(nullptr);
        });
    }
}

// ---- one colour object per contour -----------------------------------------------------------

bool GR_DrawingAccess::HasUniformSideColor(const GR_Contour* contour, const GR_Color* color) {
    bool uniform = true;
    contour->ForEachSide([&uniform, color](const GR_StrokeSide& side) { uniform = uniform && side.GetFillColor() == color; });
    return uniform;
}

bool GR_DrawingAccess::IsContourUniform(const GR_Contour* contour, const GR_Color* color) {
    if (!HasUniformSideColor(contour, color)) return false;
    for (const GR_Component* nested : contour->GetNestedComponents())
        if (nested != nullptr && nested->GetOuterContour() != nullptr && !HasUniformSideColor(nested->GetOuterContour(), color))
            return false;
    return true;
}

void GR_DrawingAccess::RefreshContourColor(GR_Contour* contour) {
    const UT_SharePtr<GR_Color> color = contour->GetFillColor();
    if (!color) {
        contour->SetFillColorWithNested(nullptr);
    } else if (const GR_FillKind kind = LookUpFillKind(*color); kind.texture) {
        contour->SetFillColorWithNested(color.Get());
    } else if (!color->IsMapped() || !IsContourUniform(contour, color.Get())) {
        const GR_Matrix2d matrix = color->IsMapped() ? color->GetTextureMatrix()
                                                     : GR_MakeDefaultFillMatrix(contour->GetBoundingBox(), kind.gradient);
        const UT_SharePtr<GR_Color> fresh = GR_Color::CreateMapped(color->GetColorId(), matrix);
        contour->SetFillColorWithNested(fresh.Get());
    }
    const std::vector<GR_Component*> nested = contour->GetNestedComponents();
    for (const GR_Component* component : nested) {
        if (component == nullptr) continue;
        if (component->GetOuterContour() != nullptr) RefreshContourColor(component->GetOuterContour());
        for (GR_Contour* inner : component->GetInnerContours()) RefreshContourColor(inner);
    }
}

void GR_DrawingAccess::RefreshContourColors(GR_Layer* layer) {
    if (layer == nullptr) return;
    layer->UpdateTopology();
    const std::span<GR_Component* const> listed = layer->GetTopLevelComponents();
    thread_local std::vector<GR_Component*> topLevel;
    topLevel.assign(listed.begin(), listed.end());
    for (const GR_Component* component : topLevel) {
        if (component->GetOuterContour() != nullptr) RefreshContourColor(component->GetOuterContour());
        for (GR_Contour* contour : component->GetInnerContours()) RefreshContourColor(contour);
    }
    topLevel.clear();
}
