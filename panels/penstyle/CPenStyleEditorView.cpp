/*
 * Draws the current pen in its own colour and asks for a repaint when the pen or colour observable
 * reports a change. Notifications only call update(), so no pen or colour is cached here:
 * paintEvent fetches the pen and resolves its colour afresh each time. The colour is looked up
 * from the pen's colour id in the palettes of the project that the installed source returns, and
 * every failure on that path ends in opaque black.
 */
#include "panels/penstyle/CPenStyleEditorView.h"

#include "color/CM_Color.h"
#include "color/CM_ColorEditorObservable.h"
#include "color/CM_PaletteList.h"
#include "gui/GUT_PenPreviewPainter.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QPainter>

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// A function-local static, built on first use, so the source can be installed before any view
// exists.
CPenStyleEditorView::ProjectSource& PenViewProjectSource() {
    static CPenStyleEditorView::ProjectSource source;
    return source;
}

}  // namespace

CPenStyleEditorView::CPenStyleEditorView(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    GR_PenStyleObservable::Instance().AddObserver(this);
    CM_ColorEditorObservable::Instance().AddObserver(this);
}

// Both observables were given a raw pointer to this view, so it must withdraw from them before it
// is gone.
CPenStyleEditorView::~CPenStyleEditorView() {
    CM_ColorEditorObservable::Instance().RemoveObserver(this);
    GR_PenStyleObservable::Instance().RemoveObserver(this);
}

void CPenStyleEditorView::Update(const CM_ColorUpdateData& /*data*/) { update(); }

void CPenStyleEditorView::SetProjectSource(ProjectSource source) { PenViewProjectSource() = std::move(source); }

void CPenStyleEditorView::OnPenStyleChanged(const OB_PenStyleUpdateData& data) {
    switch (static_cast<GR_PenStyleChange>(data.code)) {
    case GR_PenStyleChange::kEdited:
    case GR_PenStyleChange::kLineColor:
    case GR_PenStyleChange::kCurrentPen:
    case GR_PenStyleChange::kPressureToggled:
        update();
        break;
    // Other codes, a rename among them, cause no repaint.
    default:
        break;
    }
}

std::uint32_t CPenStyleEditorView::PenColor() {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    const CAnimationSetObj* project = PenViewProjectSource() ? PenViewProjectSource()() : nullptr;
    const CM_PaletteList* palettes = project != nullptr ? project->GetPaletteList() : nullptr;
    // A missing project has already made palettes null, so this test also guards the use of
    // project below.
    if (pen == nullptr || palettes == nullptr) return kOpaqueBlack;
    const CDopeSheetObj* scene = project->GetCurrentScene();
    // Without a current scene the lookup uses scene number 0.
    const CM_FoundColor found = palettes->FindColor(scene != nullptr ? scene->GetNumber() : 0, pen->GetLineColorId());
    const auto* color = dynamic_cast<const CM_Color*>(found.color);
    // The cast gives null both when nothing was found and when the entry is of another class;
    // gradients fall back to black as textures do.
    if (color == nullptr || color->IsTexture() || color->GetGradientType() != CM_Color::kSolid) return kOpaqueBlack;
    const CM_ColorRGBA value = color->GetColorValue(found.version);
    // Red 255, green 128, blue 0 and alpha 255 pack to 0xFF0080FF. Widening to unsigned before the
    // shift keeps a high alpha out of a sign bit.
    return static_cast<std::uint32_t>(value.r) | (static_cast<std::uint32_t>(value.g) << 8) |
           (static_cast<std::uint32_t>(value.b) << 16) | (static_cast<std::uint32_t>(value.a) << 24);
}

void CPenStyleEditorView::paintEvent(QPaintEvent* /*event*/) {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const std::uint32_t color = PenColor();
    GUT_PenPreviewPainter(pen).Draw(painter, rect(), color, color);
}
