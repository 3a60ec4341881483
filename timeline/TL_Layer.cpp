/*
 * Draws and handles one timeline row in two halves: the header (name, visibility box, collapse
 * control, annotation picture) and the track of frames. Paint draws the header and notes the
 * origin it was given, which OnDoubleClick later needs to place the rename field. PaintTrack goes
 * through DrawTrack, directly or by way of a kept picture, to lay bars, frame symbols and drag
 * feedback over each other. The Show methods store a frame span and colour as feedback,
 * PaintFeedback draws that span, and the Apply, Hide and End methods clear it without changing the
 * track. Frames become columns through the mapper passed in.
 */
#include "timeline/TL_Layer.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_IndexMapper.h"
#include "timeline/TL_RowPicture.h"

#include "commands/DC_SetSceneVisibleCommand.h"
#include "gui/GUT_RenameLineEdit.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The track painting below uses pixel rows written for this height (edges at 0 to 2 and 16 to 18,
// fills 14 and 17 high from row 2), so a new height means changing those numbers too.
constexpr std::int32_t kLayerRowHeight = 19;
// PlaceChildren and the name's start in OnDoubleClick both multiply this by the depth; they have
// to agree, or clicks on the name miss it.
constexpr std::int32_t kLayerIndentStep = 20;

// Lightens by adding the same amount to red, green and blue, each held at 255: with 32, a channel
// of 100 becomes 132 and one of 240 becomes 255 and does not run past the byte.
TL_Colour RaiseChannels(TL_Colour colour, std::uint32_t amount) {
    const auto raise = [amount](std::uint32_t channel) { return std::min<std::uint32_t>(channel + amount, 255u); };
    return TL_MakeColour(raise(TL_Red(colour)), raise(TL_Green(colour)), raise(TL_Blue(colour)));
}

}  // namespace

std::int32_t TL_GetRowHeight() noexcept { return kLayerRowHeight; }
std::int32_t TL_GetIndentStep() noexcept { return kLayerIndentStep; }

// Each picture is made at its first request and shared by the rows after that. Nothing erases from
// the map and the bitmaps sit behind pointers, so a returned reference stays good while others are
// added.
const TL_Bitmap& TL_GetLayerPicture(TL_PictureId id) {
    static std::map<TL_PictureId, std::unique_ptr<TL_Bitmap>> pictures;
    // Indexing adds an empty entry for a new id; the null test below then fills that same entry
    // through the reference.
    std::unique_ptr<TL_Bitmap>& picture = pictures[id];
    if (picture == nullptr) {
        picture = std::make_unique<TL_Bitmap>();
        picture->SetImplementation(std::make_unique<TL_BitmapQT>(id));
    }
    return *picture;
}

// The two controls start without a parent and get this row once its base is built. The height must
// be set before PlaceChildren, which centres them in it. The width stays 0 until SetSize gives
// one.
TL_Layer::TL_Layer(TL_VisualControl* parent, const TL_RowState& state)
    : TL_GenericVisualControl(parent), m_name(state.name), m_depth(state.depth), m_locked(state.locked),
      m_track(state.start, state.length, state.colour, state.hasBackgroundColour, state.backgroundColour),
      m_toggle(nullptr), m_collapse(nullptr), m_annotation(state.annotation), m_italic(state.italic),
      m_inactive(state.inactive) {
    m_toggle.SetChecked(state.visible);
    SetHierarchyState(state.hasChildren, state.collapsed);
    TL_GenericVisualControl::SetSize(0, kLayerRowHeight);
    m_toggle.SetParent(this);
    m_collapse.SetParent(this);
    PlaceChildren();
    // Made without a parent widget because none is known yet; SetWindow attaches it to the
    // window's widget.
    m_renameField = new GUT_RenameLineEdit(nullptr, QString());
}

// The row deletes the field itself even when a widget has become its Qt parent; Qt then takes it
// off that parent's list of children. Deleting null does nothing, so a field that is already gone
// needs no test.
TL_Layer::~TL_Layer() { delete m_renameField.data(); }

GUT_RenameLineEdit* TL_Layer::GetRenameField() const { return m_renameField.data(); }

void TL_Layer::SetWindow(TL_Window* window) {
    m_toggle.SetWindow(window);
    m_collapse.SetWindow(window);
    // Stays null without a window or an implementation, and the field then keeps the parent it
    // has.
    QWidget* widget = nullptr;
    if (window != nullptr && window->GetImplementation() != nullptr) widget = window->GetImplementation()->GetWidget();
    if (m_renameField != nullptr && widget != nullptr && m_renameField->parentWidget() != widget) {
        m_renameField->setParent(widget);
        // An explicit hide keeps the field from appearing together with its new parent; StartEdit
        // is called on it only after a double click on the name.
        m_renameField->hide();
    }
    TL_GenericVisualControl::SetWindow(window);
}

// The children are centred in the row's height, so each size change has to place them again.
void TL_Layer::SetSize(std::int32_t width, std::int32_t height) {
    TL_GenericVisualControl::SetSize(width, height);
    PlaceChildren();
}

void TL_Layer::PlaceChildren() {
    const std::int32_t height = GetHeight();
    m_toggle.SetPosition(10, (height - m_toggle.GetHeight()) / 2);
    // The indent moves the collapse control alone, while the visibility box stays in one column
    // for all depths. At depth 2 the control sits 37 pixels (2 * 20 - 3) beyond the box's width.
    m_collapse.SetPosition(m_toggle.GetWidth() + kLayerIndentStep * m_depth - 3,
                           (height - m_collapse.GetHeight()) / 2);
}

void TL_Layer::SetHierarchyState(bool hasChildren, bool collapsed) {
    // State 0 is a row without children, whatever `collapsed` says; 1 is expanded and 2 collapsed.
    // HitCollapseControl relies on 0 meaning that there is nothing to hit.
    m_collapse.SetState(!hasChildren ? 0 : collapsed ? 2 : 1);
}

bool TL_Layer::HitCollapseControl(std::int32_t x, std::int32_t y) const noexcept {
    if (m_collapse.GetState() == 0) return false;
    const std::int32_t left = m_collapse.GetX();
    const std::int32_t top = m_collapse.GetY();
    // The right and bottom bounds are excluded, so the square takes exactly kSize pixels each way.
    return x >= left && x < left + TL_CollapseExpandControl::kSize && y >= top &&
           y < top + TL_CollapseExpandControl::kSize;
}

void TL_Layer::SetCurrent(bool current) {
    m_current = current;
    // The preference is read here and not while painting, so a change of it reaches the box at the
    // next SetCurrent. m_current is kept either way, as the header's background depends on it.
    m_toggle.SetSecondFlag(PR_Preferences::Instance().GetSelectionAlwaysVisible() && current);
}

std::int32_t TL_Layer::GetPreferredHeaderWidth() const {
    (void)GetIcon();
    // A fixed width: neither the length of the name nor the depth enters into it.
    return 10;
}

TL_Colour TL_Layer::GetHeaderBackground(const TL_PaintContext& context) const {
    // Selection comes first, so a selected row shows neither the descendant highlight nor the
    // lightening of an inactive one. Those two do combine: an inactive highlighted row gets the
    // highlight colour raised by 32.
    if (m_selected) return m_current ? context.ExposureColor() : context.ExposureColorAlt();
    const TL_Colour background = m_descendantHighlight ? kTL_DescendantHighlight : context.FillColor();
    return m_inactive ? RaiseChannels(background, 32) : background;
}

TL_Colour TL_Layer::GetHeaderTextColour(const TL_PaintContext& context) const {
    // Locked wins over selected, so a locked row's name keeps its colour on the selection
    // background as well.
    if (m_locked) return kTL_LockedNameColour;
    return m_selected ? context.TextColorOnSelection() : context.TextColor();
}

void TL_Layer::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t /*clipX*/,
                     std::int32_t /*clipY*/, std::int32_t clipWidth, std::int32_t /*clipHeight*/) {
    (void)GetIcon();
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    // An open rename field is a real widget and does not move with the painting, so each paint
    // puts it back on its row and fits its right edge to the visible header.
    if (m_renameField != nullptr && m_renameField->isVisible()) {
        const QRect current = m_renameField->geometry();
        QRect moved(current.left(), originY + y, 0, current.height());
        // The rectangle was built with width 0; setRight keeps the left edge and gives the real
        // width. With x and originX 0 and a clip width of 200, the right edge is 198.
        moved.setRight(x + originX + clipWidth - 2);
        m_renameField->setGeometry(moved);
    }
    const TL_Colour background = GetHeaderBackground(context);
    const TL_Colour text = GetHeaderTextColour(context);
    context.DrawBar(originX + x, originY + y, width - 2, height, background, background, background, true, true,
                    true, true, 0);
    // Drawn after the bar, which covers the full height and would otherwise hide this line.
    context.DrawLine(originX + x, originY + y + height - 1, originX + x + width - 1, originY + y + height - 1,
                     context.LineColor());
    // The text size follows the row height: 19 gives 11 pixels.
    const std::int32_t pixelSize = height - 8;
    const std::int32_t style = m_italic ? TL_PaintContext::kItalic : 0;
    std::int32_t textX = originX;
    // Mode 2 aligns the name to the right of the visible width. It is measured with the size and
    // style it is drawn in, so italics count: a clip width of 200 and a text 60 wide start it at
    // 136.
    if (m_headerMode == 2) {
        std::int32_t textWidth = 0;
        std::int32_t textHeight = 0;
        context.MeasureText(pixelSize, m_name, textWidth, textHeight, style);
        textX = originX + clipWidth - textWidth - 4;
    }
    context.DrawText(textX, originY + y + 2, pixelSize, m_name, text, style);
    if (!m_annotation.empty()) {
        const TL_Bitmap& picture = TL_GetLayerPicture(TL_PictureId::kCellAnnotation);
        context.DrawBitmap(originX + m_toggle.GetWidth() + 2, (height - picture.GetHeight()) / 2 + originY + y,
                           picture);
    }
    // Mode 0 paints the fill colour over the top edge; mode 2 paints it over the bottom line drawn
    // above, so that line disappears. Other values leave both edges as they are.
    if (m_separatorMode == 0) {
        context.DrawLine(originX + x, originY + y, originX + x + width, originY + y, context.FillColor());
    } else if (m_separatorMode == 2) {
        context.DrawLine(originX + x, originY + y + height - 1, originX + x + width, originY + y + height - 1,
                         context.FillColor());
    }
    // OnDoubleClick gets positions relative to the row and adds these to place the rename field in
    // the widget.
    m_paintOriginX = originX;
    m_paintOriginY = originY;
}

TL_VisualControl* TL_Layer::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    // The visibility box: one undoable show or hide of the row's element.
    const bool onToggle = x >= m_toggle.GetX() && x < m_toggle.GetX() + m_toggle.GetWidth() && y >= m_toggle.GetY() &&
                          y < m_toggle.GetY() + m_toggle.GetHeight();
    // Without a project, or with a negative entry index, there is no element to show or hide and
    // the press does nothing.
    if (!onToggle || m_project == nullptr || m_entryIndex < 0) return nullptr;
    UT_CommandHistory* history = m_project->GetCommandHistory();
    if (history == nullptr) return nullptr;
    const bool show = !IsVisible();
    DC_SetSceneVisibleCommand command(m_project, true, m_entryIndex, show, m_sceneNumber);
    UT_String label = UT_GetLocalizedString(show ? "IDS_COMMON_SHOWHIDE_SHOW" : "IDS_COMMON_SHOWHIDE_HIDE");
    // Only the first "%S" is replaced, by the row's name; a label without one is used unchanged.
    if (const auto at = label.find(u"%S"); at != UT_String::npos) label.replace(at, 2, m_name);
    // The box changes only when the history reports success, so a refused command leaves it
    // showing the old state.
    if (history->Execute(command, label)) {
        m_toggle.SetChecked(show);
        Invalidate();
    }
    return nullptr;
}

// Two areas react: the name opens the rename field, and the annotation picture, on a row that has
// an annotation, runs the annotation action. The name is tested first and returns, so one click
// cannot do both.
void TL_Layer::OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    const TL_Bitmap& note = TL_GetLayerPicture(TL_PictureId::kCellAnnotation);
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    // The name begins after the box, the collapse control, the icon and the indent; depth 2 adds
    // 40 pixels, plus the fixed 6.
    const std::int32_t nameStart =
        m_toggle.GetWidth() + m_collapse.GetWidth() + GetIcon().GetWidth() + kLayerIndentStep * m_depth + 6;
    if (x >= nameStart && x < width - note.GetWidth() - 10) {
        if (m_renameField == nullptr) return;
        UT_String name = m_name;
        if (const AS_CellIteratorObservable* current = AS_CellIteratorObservable::FindGlobal()) {
            const UT_String currentName = current->GetCurrentLevelName();
            // The current level's name is the text to edit when there is one; the row's own name
            // is the fallback.
            if (!currentName.empty()) name = currentName;
        }
        const std::int32_t left = GetX() + m_paintOriginX + nameStart;
        const std::int32_t top = GetY() + m_paintOriginY;
        // A QRect made from two corners includes both of them, so a row 19 high gives a field 18
        // high.
        m_renameField->setGeometry(QRect(QPoint(left, top), QPoint(width - 1, top + height - 2)));
        m_renameField->StartEdit(name);
        return;
    }
    if (m_annotation.empty()) return;
    const std::int32_t iconLeft = m_toggle.GetX() + m_toggle.GetWidth() - m_paintOriginX - 8;
    const std::int32_t iconRight = m_toggle.GetX() + m_toggle.GetWidth() - m_paintOriginX + note.GetWidth() - 10;
    const bool inX = x >= iconLeft && x < iconRight;
    // The band is the picture's height, centred: a picture 11 high in a row of 19 takes y from 4
    // to 14.
    const bool inY = y >= (height - note.GetHeight()) / 2 && y < (height + note.GetHeight()) / 2;
    if (!inX || !inY) return;
    const UI_ActionTable* table = RUX_ViewParser::GetActionTable();
    GUT_Action* action = table != nullptr ? table->FindAction(QStringLiteral("insertElementAnnotation")) : nullptr;
    if (action == nullptr) return;
    // Validated before IsEnabled is read, so the test below sees the state that validation leaves.
    action->validateAction();
    if (action->IsEnabled()) action->activateAction();
}

void TL_Layer::ShowMoveFeedback(std::int32_t offset, std::int32_t frame, TL_CellsSelection cells,
                                const PL_KeyModifiers& /*modifiers*/) {
    // Taking off the offset keeps the grabbed frame under the pointer: grabbed 3 frames in and now
    // at frame 12, the span starts at 9.
    m_feedbackStart = frame - offset;
    // With no cells selected the whole track is shown as moving.
    m_feedbackCount = cells.GetCount() != 0 ? cells.GetCount() : m_track.GetLength();
    m_feedbackColour = kTL_FeedbackOrange;
}

std::int32_t TL_Layer::HideMoveFeedback(std::int32_t /*offset*/, std::int32_t /*frame*/, TL_CellsSelection /*cells*/,
                                        const PL_KeyModifiers& /*modifiers*/) {
    return ResetFeedback();
}

void TL_Layer::ShowBeginFeedback(std::int32_t delta, const PL_KeyModifiers& /*modifiers*/) {
    const std::int32_t end = m_track.GetStart() + m_track.GetLength() - 1;
    // Anchored on the track's last frame, with `delta` counted back from it. For frames 5 to 14, a
    // delta of -3 gives start 11 and count 4, so the span still ends at 14.
    m_feedbackStart = end + delta;
    m_feedbackCount = 1 - delta;
    m_feedbackColour = kTL_FeedbackOrange;
}

void TL_Layer::ShowEndFeedback(std::int32_t lastOffset, const PL_KeyModifiers& /*modifiers*/) {
    m_feedbackStart = m_track.GetStart();
    // `lastOffset` counts from 0 at the track's start, so the count is one more: start 5 and
    // offset 4 cover frames 5 to 9.
    m_feedbackCount = lastOffset + 1;
    m_feedbackColour = kTL_FeedbackOrange;
}

void TL_Layer::ApplyBegin(std::int32_t /*delta*/, const PL_KeyModifiers& /*modifiers*/) { (void)ResetFeedback(); }

void TL_Layer::ApplyEnd(std::int32_t /*lastOffset*/, const PL_KeyModifiers& /*modifiers*/) { (void)ResetFeedback(); }

void TL_Layer::SetFeedback(std::int32_t start, std::int32_t count) {
    m_feedbackStart = start;
    m_feedbackCount = count;
    m_feedbackColour = kTL_FeedbackOrange;
}

std::int32_t TL_Layer::ResetFeedback() {
    // The start is cleared along with the count because GetLastFrame adds the two; an old start
    // beyond the track's end would still lengthen the row. The colour can stay, as whatever sets a
    // new span sets it too.
    m_feedbackStart = 0;
    m_feedbackCount = 0;
    return 0;
}

void TL_Layer::ShowLoopFeedback(std::int32_t lastOffset, const PL_KeyModifiers& /*modifiers*/) {
    m_feedbackStart = m_track.GetStart();
    m_feedbackCount = lastOffset + 1;
    // The span is worked out as in ShowEndFeedback; the colour alone tells a loop drag from an end
    // drag.
    m_feedbackColour = kTL_FeedbackNavy;
}

void TL_Layer::ApplyLoop(std::int32_t /*lastOffset*/, const PL_KeyModifiers& /*modifiers*/) { (void)ResetFeedback(); }

bool TL_Layer::GetToolTip(std::int32_t /*frame*/, UT_String& /*text*/) const { return false; }

std::int32_t TL_Layer::GetLastFrame(bool withFeedback) const {
    const std::int32_t end = m_track.GetStart() + m_track.GetLength();
    if (!withFeedback) return end - 1;
    // Feedback can only extend the result. A track of frames 5 to 14 ends at 14; with feedback of
    // 6 frames from 12 it ends at 17.
    return std::max(end, m_feedbackStart + m_feedbackCount) - 1;
}

std::int32_t TL_Layer::EndFeedback() { return ResetFeedback(); }

void TL_Layer::PaintTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                          std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                          std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    // Holds this call's parameters by reference, so it may run only before PaintTrack returns.
    const auto draw = [&](TL_PaintContext& drawing) {
        DrawTrack(drawing, parent, x, y, frameWidth, rowSelected, cells, feedbackOn, firstColumn, columnCount, mapper);
    };
    if (!context.CanKeepPictures()) {  // the kept picture waits for a painter that can use it
        draw(context);
        return;
    }
    // Made at the first paint that can keep pictures; other rows go without one.
    if (m_trackPicture == nullptr) m_trackPicture = std::make_unique<TL_RowPicture>();
    m_trackPicture->Paint(context, x, y, draw);
}

void TL_Layer::DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                         std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                         std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    // The order is the stacking: symbols go over the bars and the selection, and feedback covers
    // both.
    PaintBars(context, parent, x, y, frameWidth, rowSelected, cells, firstColumn, columnCount, mapper);
    PaintFrameSymbols(context, parent, x, y, frameWidth, rowSelected, cells, firstColumn, columnCount, mapper);
    if (feedbackOn) PaintFeedback(context, x, y, frameWidth, mapper);
}

void TL_Layer::PaintBars(TL_PaintContext& context, TL_VisualControl* /*parent*/, std::int32_t x, std::int32_t y,
                         std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, std::int32_t firstColumn,
                         std::int32_t columnCount, const TL_IndexMapper& mapper) {
    const std::int32_t start = m_track.GetStart();
    const std::int32_t length = m_track.GetLength();
    // A selected row goes on even with an empty track, since its selected cells still have to be
    // painted.
    if (length <= 0 && !rowSelected) return;
    const std::int32_t c = mapper.FrameToColumn(start);
    // Cuts off the visible columns before the track. With first column 2, count 10 and a track
    // starting at column 5, this leaves 7 columns from 5.
    if (c > firstColumn) {
        columnCount -= c - firstColumn;
        firstColumn = c;
    }
    // Cuts at the other end: if that track's last column is 8, n is 4. A track wholly outside the
    // visible columns gives 0 or less.
    const std::int32_t n = std::min(mapper.FrameToColumn(start + length - 1) - firstColumn + 1, columnCount);
    if (n > 0) {
        const TL_Colour colour = m_track.GetColour();
        // The two comparisons hold only where the drawn part reaches the track's real start or
        // end, so a bar cut by scrolling is not given an end there.
        context.DrawBar(x + frameWidth * firstColumn, y, frameWidth * n, kLayerRowHeight, Lighten(colour), colour,
                        Darken(colour), firstColumn == c, firstColumn + n == mapper.FrameToColumn(start + length),
                        true, true, frameWidth);
    }
    if (!rowSelected) return;
    // Selected cells take the place of the edge lines that mark a whole selected row.
    if (cells.GetCount() > 0) {
        PaintSelectedCells(context, x, y, frameWidth, cells, mapper);
        return;
    }
    // Also stops here when n is 0 or negative, that is, when no part of the track is in view.
    if (frameWidth * n - 2 < 0) return;
    const std::int32_t x0 = x + frameWidth * firstColumn;
    const std::int32_t x1 = x0 + frameWidth * n - 1;
    const TL_Colour selected = context.SelectedColor();
    if (DrawsTopSelectionEdge()) {
        for (std::int32_t k = 0; k < 3; ++k) context.DrawLine(x0, y + k, x1, y + k, selected);
    }
    if (DrawsBottomSelectionEdge()) {
        for (std::int32_t k = 16; k < 19; ++k) context.DrawLine(x0, y + k, x1, y + k, selected);
    }
}

void TL_Layer::PaintSelectedCells(TL_PaintContext& context, std::int32_t x, std::int32_t y, std::int32_t frameWidth,
                                  TL_CellsSelection cells, const TL_IndexMapper& mapper) {
    if (cells.GetCount() <= 0) return;
    const std::int32_t c1 = mapper.FrameToColumn(cells.GetFirst());
    const std::int32_t c2 = mapper.FrameToColumn(cells.GetFirst() + cells.GetCount() - 1);
    // The fill stays a pixel inside its columns. Columns 4 to 6 at 10 pixels each fill 28 pixels
    // from x + 41, and the loop below draws boundaries at x + 49 and x + 59. A single column gets
    // no boundary.
    context.FillRect(x + c1 * frameWidth + 1, y + 2, (c2 - c1 + 1) * frameWidth - 2, 14, context.SelectedColor());
    const TL_Colour boundary = context.SelectedColorAlt();
    for (std::int32_t k = 1; k <= c2 - c1; ++k) {
        const std::int32_t lineX = x + (c1 + k) * frameWidth - 1;
        context.DrawLine(lineX, y + 2, lineX, y + 15, boundary);
    }
}

void TL_Layer::PaintFrameSymbols(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                                 std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells,
                                 std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    const std::int32_t start = m_track.GetStart();
    const std::int32_t length = m_track.GetLength();
    if (length == 0) return;
    const std::int32_t startColumn = mapper.FrameToColumn(start);
    // The loop covers just the columns that are both in view and in the track; if there are none,
    // `from` is greater than `to` and it does not run.
    const std::int32_t from = std::max(firstColumn, startColumn);
    const std::int32_t to = std::min(mapper.FrameToColumn(start + length - 1), firstColumn + columnCount - 1);
    TL_Window* window = parent != nullptr ? parent->GetWindow() : nullptr;
    // Has to be a named variable: it lives until the function returns and so spans the whole loop,
    // where an unnamed one would end with this statement.
    const TL_LineBatch batch(context);  // the symbols' lines, mostly of one colour, go together
    for (std::int32_t column = from; column <= to; ++column) {
        const std::int32_t index = column - startColumn;
        if (index < 0 || index >= length) continue;
        TL_FrameSymbol* symbol = m_track.GetSymbol(index);
        if (symbol == nullptr) continue;
        // Symbols take window, parent, place and size afresh at each paint, so a change of zoom or
        // parent needs no separate update of them.
        symbol->SetWindow(window);
        symbol->SetParent(parent);
        symbol->SetPosition(frameWidth * column, 0);
        symbol->SetSize(frameWidth, kLayerRowHeight);
        // A column that stands for several frames is judged by its first one alone.
        symbol->SetHighlighted(rowSelected && cells.GetCount() > 0 &&
                               cells.Contains(mapper.ColumnToFirstFrame(column)));
        symbol->SetSecondFlag(rowSelected);
        symbol->Paint(context, x, y, 0, 0, frameWidth, kLayerRowHeight);
    }
}

void TL_Layer::PaintFeedback(TL_PaintContext& context, std::int32_t x, std::int32_t y, std::int32_t frameWidth,
                             const TL_IndexMapper& mapper) {
    if (m_feedbackCount == 0) return;
    const std::int32_t c1 = mapper.FrameToColumn(m_feedbackStart);
    const std::int32_t c2 = mapper.FrameToColumn(m_feedbackStart + m_feedbackCount - 1);
    // Starts at row 2 and reaches the row's last pixel, so the bar's top two pixel rows stay
    // visible.
    context.FillRect(x + frameWidth * c1, y + 2, (c2 - c1 + 1) * frameWidth, 17, m_feedbackColour);
}

// Clips a span to the visible columns in the same way as PaintBars, but draws it as a thin bar in
// pixel rows 6 to 11, in the track's colour and without any selection marks.
void TL_Layer::PaintSpanBar(TL_PaintContext& context, std::int32_t x, std::int32_t y, std::int32_t frameWidth,
                            std::int32_t spanStart, std::int32_t spanLength, std::int32_t firstColumn,
                            std::int32_t columnCount, const TL_IndexMapper& mapper) const {
    if (spanLength <= 0) return;
    const std::int32_t c = mapper.FrameToColumn(spanStart);
    if (c > firstColumn) {
        columnCount -= c - firstColumn;
        firstColumn = c;
    }
    const std::int32_t n = std::min(mapper.FrameToColumn(spanStart + spanLength - 1) - firstColumn + 1, columnCount);
    if (n <= 0) return;
    const TL_Colour colour = m_track.GetColour();
    context.DrawBar(x + frameWidth * firstColumn, y + 6, frameWidth * n, 6, Lighten(colour), colour, Darken(colour),
                    firstColumn == c, firstColumn + n == mapper.FrameToColumn(spanStart + spanLength), true, true, 0);
}
