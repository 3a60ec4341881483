/*
 * Draws the cells of the exposure grid and turns sound clips back into frame selections.
 * BeginPaint must run first, because paint takes the skin and the end column from the members it
 * fills. For each cell, paint works out the rectangles and highlight once in a Cell, hands that to
 * the painter for the element's kind, and then lays the label and the frame number on top.
 * Painting, labels and selection all find a row's element through ElementAt, so they agree on
 * which element a row shows. Rows without an element still get their background.
 */
#include "dopesheet/DS_DopeSheetGridItem.h"

#include "editing/DS_CellThumbnails.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "gui/GUT_ElidedText.h"
#include "gui/styled/ZUL_Style.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/MMX_SoundBuffer.h"

#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_ResourceImages.h"

#include <QtGui/QPainter>
#include <QtWidgets/qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kExposureView = 3;
constexpr int kThumbnailWidthNumber = 18;
constexpr int kThumbnailHeightNumber = 19;
constexpr int kNoEndColumnFlag = 46;       // set: no end column
constexpr int kThumbnailSideTrim = 8;      // thumbnails lose this much on the left and right
constexpr int kThumbnailOrigin = 2;        // thumbnails start this far into the cell
constexpr int kIconTop = 3;                // icons sit this far into the label strip
constexpr int kAnnotationRightGap = 4;
constexpr int kStereoLeftX = 16;
constexpr int kStereoRightX = 48;
constexpr int kMonoX = 32;
// Half-lengths of the wave-form bars per unit of sample value. A value of 128 gives 16 pixels in
// stereo and 32 in mono, so bars around x = 16 and 48 each fill half of the 64-pixel picture, and
// a mono bar around x = 32 fills all of it.
constexpr double kStereoScale = 64.0 / 512.0;
constexpr double kMonoScale = 64.0 / 256.0;
// The notes of the end column share its height equally. The key list in PaintEndColumn has this
// size, so raising the number without adding a key would leave a null entry there.
constexpr int kEmptyFrameNoteCount = 3;
constexpr std::size_t kLongestCellLabel = 200;  // a composed label this long or longer is replaced
constexpr const char* kStringTable = "DS_Strings";

// 0xBBGGRR, the off-screen renderers' colour form.
std::uint32_t GridItemRendererColor(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

QPixmap GridItemIcon(const char16_t* name) { return UT_LoadResourcePixmap(name); }

}  // namespace

// The grid is the Qt parent and so deletes this delegate. The icons are loaded once here, which
// leaves the painters only to draw them.
DS_DopeSheetGridItem::DS_DopeSheetGridItem(DS_DopeSheetGrid* grid)
    : QStyledItemDelegate(grid),
      m_grid(grid),
      m_lockIcon(GridItemIcon(u"icons/DopeSheetLib/cell_lock.png")),
      m_annotationIcon(GridItemIcon(u"icons/cell_annot.png")),
      m_keyFrame(GridItemIcon(u"icons/x_key_frame.png")),
      m_keyFrameExt(GridItemIcon(u"icons/x_key_frame_ext.png")) {}

// The end column is computed before the early return, so it is current even when the grid has no
// skin. Resetting m_skin first keeps pictures and colours of an earlier skin from surviving into
// one that lacks them.
void DS_DopeSheetGridItem::BeginPaint() {
    m_endColumn = m_grid->ComputeEndColumn();
    const ZUL_Style* style = m_grid->GetSkin();
    m_skin = Skin{};
    m_skin.style = style;
    if (style == nullptr) return;
    m_skin.fill = style->GetFillColor(false);
    const QString alternate = style->GetValue(QStringLiteral("fill_color_alt"), QString());
    // Without this value fillAlt stays an invalid colour, and paint then keeps the normal fill for
    // highlighted cells.
    if (!alternate.isEmpty()) m_skin.fillAlt = QColor(alternate);
    m_skin.cell = style->GetPixmap(QStringLiteral("cellBkgImg"));
    m_skin.cellSelected = style->GetPixmap(QStringLiteral("cellBkgImgSelected"));
    m_skin.last = style->GetPixmap(QStringLiteral("lastCellImg"));
    bool ok = false;
    // A missing or non-numeric margin counts as 0, so the content area equals the picture's
    // rectangle.
    const int margin = style->GetValue(QStringLiteral("backgroundMargin"), QString()).toInt(&ok);
    m_skin.margin = ok ? margin : 0;
}

// Null when there is no scene or no composition order, which callers treat as a row with nothing
// in it.
AS_DopeSheetLevelObj* DS_DopeSheetGridItem::ElementAt(int row) const {
    const CDopeSheetObj* scene = m_grid->GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    return order != nullptr ? order->GetViewLevel2(kExposureView, row) : nullptr;
}

// The kind is checked before the downcast. A row of another kind yields null, so the selection
// methods do nothing on it.
AS_SoundLevel* DS_DopeSheetGridItem::SoundElementAt(int element) const {
    AS_DopeSheetLevelObj* level = ElementAt(element);
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kSound ? static_cast<AS_SoundLevel*>(level)
                                                                               : nullptr;
}

// The height is the sum of the parts switched on, thumbnails and frame numbers. With both off it
// falls back to 5, so a row never gets a zero height hint.
QSize DS_DopeSheetGridItem::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const {
    constexpr int kHintWidth = 400;
    constexpr int kLeastHeight = 5;
    const int height = (m_grid->GetShowThumbnails() ? m_grid->GetThumbnailRowHeight() : 0) +
                       (m_grid->GetShowFrameNumbers() ? DS_DopeSheetGrid::kFrameNumberStrip : 0);
    return {kHintWidth, height > 0 ? height : kLeastHeight};
}

QWidget* DS_DopeSheetGridItem::createEditor(QWidget* /*parent*/, const QStyleOptionViewItem& /*option*/,
                                            const QModelIndex& /*index*/) const {
    return nullptr;
}

QString DS_DopeSheetGridItem::MouthPictureName(int shape) {
    // Shape 3 gives 'A' + 2, the letter C. Shapes 0 and 8 are out of range and give X.
    const QChar letter = shape >= 1 && shape <= 7 ? QChar(u'A' + (shape - 1)) : QChar(u'X');
    return QStringLiteral("icons/LipSyncLib/Mouth") + letter + QStringLiteral("_big.png");
}

// The weight is set both ways, so a bold base font is made normal for a cell that is not
// highlighted. QFont reports -1 for the size unit it was not set in; the growth therefore goes to
// whichever unit is in use, and a 9 point font becomes 14 point.
QFont DS_DopeSheetGridItem::FrameNumberFont(QFont font, bool highlighted) {
    font.setWeight(highlighted ? QFont::Bold : QFont::Normal);
    if (!highlighted) return font;
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + kHighlightPointGrowth);
    else if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() + kHighlightPointGrowth);
    return font;
}

// One smaller dimension is enough: a 100 x 20 picture is a pattern for a 90 x 50 cell although it
// is wider. A picture of exactly the cell's size is not a pattern, and neither is a null one.
bool DS_DopeSheetGridItem::IsSkinPattern(const QPixmap& picture, const QRect& cell) {
    return !picture.isNull() && (picture.width() < cell.width() || picture.height() < cell.height());
}

void DS_DopeSheetGridItem::DrawSkinPattern(QPainter& painter, const QRect& target, const QPixmap& picture,
                                           int margin) {
    if (picture.isNull() || target.isEmpty()) return;
    // The border is capped at half of the picture and half of the target, so opposite edges cannot
    // overlap. A margin of 12 on a 16 x 16 picture becomes 8.
    const int edge = std::min({std::max(margin, 1), picture.width() / 2, picture.height() / 2, target.width() / 2,
                               target.height() / 2});
    qDrawBorderPixmap(&painter, target, QMargins(edge, edge, edge, edge), picture);
}

// Time runs downwards, one bar per sample, with the bar's length showing the value. With no
// samples the result is the plain background, still at full size, so the caller can draw it
// without a special case.
QImage DS_DopeSheetGridItem::RenderWaveForm(std::span<const MMX_WaveFormEntry> samples, bool stereo,
                                            const QColor& background) {
    QImage picture(kWaveFormWidth, kWaveFormHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    if (samples.empty()) return picture;
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black));
    // The step stays fractional so that rounding does not add up over the picture, while the bar
    // height is cut to whole pixels but kept at 1 or more. Twenty samples give a step of 2.5 and
    // bars 2 high at rows 0, 2, 5 and 7; 200 samples give a step of 0.25, so four samples share a
    // row.
    const double step = static_cast<double>(kWaveFormHeight) / static_cast<double>(samples.size());
    const int height = std::max(1, static_cast<int>(step));
    const auto drawBar = [&painter, height](int x, double y, int value, double scale) {
        const int half = static_cast<int>(std::abs(value * scale));
        // The width is odd so the bar is centred on x, and a value of 0 still leaves a line one
        // pixel wide. QPainter's outline is one pixel larger than the rectangle it is given, hence
        // the adjustment by -1 below, which keeps the outline within the bar.
        const QRect bar(x - half, static_cast<int>(y), 2 * half + 1, height);
        if (bar.width() <= 2 || bar.height() <= 2)
            painter.fillRect(bar, Qt::black);  // too small to have an inside
        else
            painter.drawRect(bar.adjusted(0, 0, -1, -1));
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = step * static_cast<double>(i);
        if (stereo) {
            drawBar(kStereoLeftX, y, samples[i].left, kStereoScale);
            drawBar(kStereoRightX, y, samples[i].right, kStereoScale);
        } else {
            drawBar(kMonoX, y, samples[i].left, kMonoScale);
        }
    }
    return picture;
}

// The returned span points into the clip's own wave form and copies nothing, so it must not
// outlive that data. The stereo flag is cleared first and so has a defined value on the early
// exits too.
std::span<const MMX_WaveFormEntry> DS_DopeSheetGridItem::FrameSamples(const AS_SoundClip& clip, int frame,
                                                                     int frameRate, bool& stereo) {
    stereo = false;
    const MMX_SoundBuffer* buffer = clip.GetSound();
    if (buffer == nullptr || frameRate <= 0 || !buffer->HasWaveForm()) return {};
    const MMX_SoundBufferSettings settings = buffer->GetSettings();
    const double length = static_cast<double>(settings.stopTime) - settings.startTime;
    double offset = static_cast<double>(frame - settings.startFrame) / frameRate;
    // A clip exposed for longer than its sound range starts the range again. With a range from 1.0
    // s to 3.0 s at 24 frames per second, the 60th frame after the start lies at 2.5 s, which
    // wraps to 0.5 s and reads from 1.5 s. An empty range is not wrapped, as fmod by zero gives no
    // number.
    if (length > 0.0) offset = std::fmod(offset, length);
    const auto from = static_cast<float>(settings.startTime + offset);
    const auto to = static_cast<float>(from + 1.0 / frameRate);
    std::size_t first = 0;
    std::size_t last = 0;
    float seconds = 0.0f;
    if (!buffer->GetWaveFormRange(from, to, first, last, seconds, stereo)) return {};
    const MMX_SoundData::WaveForm& form = *buffer->GetSound()->GetWaveForm();
    // Clamping last to the size and then first to last keeps the unsigned difference below from
    // wrapping round; a range past the end becomes empty.
    last = std::min(last, form.size());
    first = std::min(first, last);
    return std::span<const MMX_WaveFormEntry>(form).subspan(first, last - first);
}

// QRect's bottom is inclusive, so the body ends one pixel above the top of FrameNumberStrip and
// the two meet without overlapping.
QRect DS_DopeSheetGridItem::BodyRect(const Cell& cell) const {
    QRect body = cell.rect;
    if (cell.lastRow && m_grid->GetShowFrameNumbers())
        body.setBottom(cell.rect.bottom() - DS_DopeSheetGrid::kFrameNumberStrip);
    return body;
}

QRect DS_DopeSheetGridItem::LabelStrip(const Cell& cell) const {
    const QRect body = BodyRect(cell);
    if (!m_grid->GetShowThumbnails()) return body;
    // In a body shorter than the strip, the top is held at the body's top, so the label does not
    // start above its own cell.
    const int top = std::max(body.top(), body.bottom() - DS_DopeSheetGrid::kFrameNumberStrip + 1);
    return QRect(QPoint(body.left(), top), body.bottomRight());
}

QRect DS_DopeSheetGridItem::FrameNumberStrip(const QRect& cell) {
    return QRect(QPoint(cell.left(), cell.bottom() - DS_DopeSheetGrid::kFrameNumberStrip + 1), cell.bottomRight());
}

QString DS_DopeSheetGridItem::CellLabel(int row, int frame) const {
    AS_DopeSheetLevelObj* element = ElementAt(row);
    // Rows without an element and negative frames have no label.
    if (element == nullptr || frame < 0) return {};
    switch (element->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing: {
            auto& level = static_cast<AS_DrawingLevelObj&>(*element);
            const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(frame);
            if (drawing == nullptr) return {};
            // Names are compared, not drawing objects, so two different drawings with the same
            // name also count as a hold. Frame 0 has no frame before it and shows its name. The
            // test precedes the composing of names, so a held cell shows "|" even when element
            // names are on.
            if (m_grid->GetShowHoldMarks() && frame > 0) {
                const AS_DopeSheetDrawingObj* previous = level.GetDrawingAtFrame(frame - 1);
                if (previous != nullptr && previous->GetName() == drawing->GetName()) return QStringLiteral("|");
            }
            if (!m_grid->GetShowElementNames()) return QString::fromStdU16String(drawing->GetName());
            const UT_String composed =
                UT_FormatWString(UT_GetLocalizedString("IDS_DRAWING_NAME_COMPOSITOR", kStringTable), level.GetName(),
                                 drawing->GetName());
            // The replacement covers the whole label: at 200 characters or more neither the
            // element's name nor the drawing's is shown.
            if (composed.size() >= kLongestCellLabel)
                return QString::fromStdU16String(UT_GetLocalizedString("IDS_NAME_TOO_LONG", kStringTable));
            return QString::fromStdU16String(composed);
        }
        case AS_DopeSheetLevelObj::kSound: {
            const AS_SoundClip* clip = static_cast<AS_SoundLevel&>(*element).FindClipAt(frame);
            if (clip == nullptr) return {};
            // A clip shown as lip sync is labelled by its mouth: shape 3 with the text "hello"
            // reads "hello ( C )", and without a text just "C". The cast result of GetLipSync is
            // ignored because shape and text start at 0 and empty.
            if (clip->IsLipSyncShown()) {
                std::uint8_t shape = 0;
                UT_String text;
                (void)clip->GetLipSync(frame, shape, text);
                const QString letter = shape >= 1 && shape <= 7 ? QString(QChar(u'A' + (shape - 1))) : QStringLiteral("X");
                if (text.empty()) return letter;
                return QString::fromStdU16String(text) + QStringLiteral(" ( ") + letter + QStringLiteral(" )");
            }
            const CAnimationSetObj* project = GetCurrentAnimationSet();
            // The frame rate comes from the current animation set, or from the default when there
            // is none. PaintSoundCell chooses it the same way, so text and wave form refer to the
            // same time.
            const int frameRate = project != nullptr ? project->GetFrameRate() : CAnimationSetObj::kDefaultFrameRate;
            return QString::fromStdU16String(clip->GetCellText(frame, frameRate));
        }
        case AS_DopeSheetLevelObj::kMediaLink: {
            UT_String text;
            if (!static_cast<AS_MediaLinkLevelObj&>(*element).GetCellText(frame, text)) return {};
            return QString::fromStdU16String(text);
        }
        default:
            return {};
    }
}

void DS_DopeSheetGridItem::PaintLabel(QPainter& painter, const Cell& cell, const QString& text) const {
    if (text.isEmpty()) return;
    const QRect strip = LabelStrip(cell);
    GUT_DrawElidedText(painter, strip.adjusted(kLabelInset, 0, -kLabelInset, 0), text);
}

// Layers go from bottom to top: background, pattern picture, content, full-size skin picture,
// label, frame number. Changing the order would hide one under another; a full-size picture drawn
// after the label, for example, could cover the text.
void DS_DopeSheetGridItem::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    Cell cell;
    cell.rect = option.rect;
    cell.row = index.row();
    cell.frame = index.column();
    // The current cell counts as highlighted even when it is not part of the selection.
    cell.highlighted = (option.state & QStyle::State_Selected) != 0 || m_grid->currentIndex() == index;
    cell.lastRow = cell.row == m_grid->GetElementCount() - 1;
    const bool labelStrip = m_grid->GetShowFrameNumbers();

    // Each later choice overrides the one before: the palette's button colour, the skin's fill,
    // then the alternate fill for a highlighted cell. Invalid skin colours are passed over. The
    // result is kept in the Cell because blank drawings, wave forms and media pictures are drawn
    // with it.
    QColor background = option.palette.color(QPalette::Button);
    if (m_skin.style != nullptr && m_skin.fill.isValid()) background = m_skin.fill;
    if (m_skin.style != nullptr && cell.highlighted && m_skin.fillAlt.isValid()) background = m_skin.fillAlt;
    painter->fillRect(cell.rect, background);
    cell.background = background;

    const QPixmap& skinPicture = cell.highlighted ? m_skin.cellSelected : m_skin.cell;
    AS_DopeSheetLevelObj* element = ElementAt(cell.row);
    // A skin picture smaller than the cell is the pattern of a cell of any size: the cell's
    // background, stretched over it with its edges kept, under what the cell shows. A picture as
    // large as the cell lies over the cell from its corner, after what the cell shows.
    const bool patternPicture = IsSkinPattern(skinPicture, cell.rect);
    cell.pattern = patternPicture;
    // Without a skin picture both rectangles stay empty, and the painters use that as the sign to
    // draw no skin content.
    if (!skinPicture.isNull()) {
        cell.picture = patternPicture ? cell.rect : QRect(cell.rect.topLeft(), skinPicture.size());
        // The shortened rectangle leaves room for the frame numbers. A full-size picture is later
        // scaled into it, not cut off.
        if (cell.lastRow && labelStrip) cell.picture.setBottom(cell.rect.bottom() - kLastRowSkinGap);
        cell.content = cell.picture.adjusted(m_skin.margin, m_skin.margin, -m_skin.margin, -m_skin.margin);
    }
    // Each way out after this save needs its own restore, including the early return for the end
    // column.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    const bool endColumnShown = !UT_Config::FlagOr(kNoEndColumnFlag, false);
    const bool isEndColumn = endColumnShown && cell.frame == m_endColumn;
    // For a row with an element the end column replaces content, label and frame number. The later
    // isEndColumn checks therefore matter just for rows without an element.
    if (element != nullptr && isEndColumn) {
        PaintEndColumn(*painter, cell);
        painter->restore();
        return;
    }
    if (patternPicture) DrawSkinPattern(*painter, cell.picture, skinPicture, m_skin.margin);
    if (element != nullptr) {
        // The kind decides the downcast, so each case must match the real class of the element.
        // Other kinds show their background and skin picture but no content.
        switch (element->GetKind()) {
            case AS_DopeSheetLevelObj::kVectorDrawing:
            case AS_DopeSheetLevelObj::kBitmapDrawing:
                PaintDrawingCell(*painter, cell, static_cast<AS_DrawingLevelObj&>(*element));
                break;
            case AS_DopeSheetLevelObj::kSound:
                PaintSoundCell(*painter, cell, static_cast<AS_SoundLevel&>(*element));
                break;
            case AS_DopeSheetLevelObj::kMediaLink:
                PaintMediaCell(*painter, cell, *element);
                break;
            default:
                break;
        }
    }
    if (!isEndColumn && m_skin.style != nullptr && !skinPicture.isNull() && !patternPicture)
        painter->drawPixmap(cell.picture, skinPicture);
    if (element != nullptr) PaintLabel(*painter, cell, CellLabel(cell.row, cell.frame));
    if (labelStrip && cell.lastRow && !isEndColumn) PaintFrameNumber(*painter, cell);
    painter->restore();
}

void DS_DopeSheetGridItem::PaintEndColumn(QPainter& painter, const Cell& cell) const {
    if (!m_skin.last.isNull()) {
        // A smaller picture is stretched over the area. Otherwise it is at least as large both
        // ways, so a piece of the area's size is cut from its top left corner and drawn unscaled.
        if (IsSkinPattern(m_skin.last, cell.picture))
            DrawSkinPattern(painter, cell.picture, m_skin.last, m_skin.margin);
        else if (!cell.picture.isEmpty())
            painter.drawPixmap(cell.picture.topLeft(), m_skin.last, QRect(QPoint(0, 0), cell.picture.size()));
        return;
    }
    // The notes are used when the skin has no picture for the end column. At a height of 50 a
    // third is 16.67, so the bands start at 0, 16 and 33 and are 16 high. An empty text leaves its
    // band free.
    const double third = cell.picture.height() / 3.0;
    for (int line = 0; line < kEmptyFrameNoteCount; ++line) {
        const char* const keys[kEmptyFrameNoteCount] = {"IDS_DS_EMPTY_FRAME_NOTE01", "IDS_DS_EMPTY_FRAME_NOTE02",
                                                        "IDS_DS_EMPTY_FRAME_NOTE03"};
        const QString text = QString::fromStdU16String(UT_GetLocalizedString(keys[line], "DS_Strings"));
        if (text.isEmpty()) continue;
        const QRect band(cell.picture.left() + kLabelInset, cell.picture.top() + static_cast<int>(line * third),
                         cell.picture.width() - 2 * kLabelInset, static_cast<int>(third));
        GUT_DrawElidedText(painter, band, text);
    }
}

void DS_DopeSheetGridItem::PaintDrawingCell(QPainter& painter, const Cell& cell, AS_DrawingLevelObj& level) const {
    AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(cell.frame);
    if (drawing == nullptr) {
        // Under a pattern the highlight of the current or a selected cell would be lost under
        // the white: there the white is tinted with it, half and half.
        QColor blank(Qt::white);
        // A background red of 55 becomes (255 + 55) / 2 = 155, and green and blue are treated
        // alike.
        if (cell.pattern && cell.highlighted)
            blank.setRgb((255 + cell.background.red()) / 2, (255 + cell.background.green()) / 2,
                         (255 + cell.background.blue()) / 2);
        painter.fillRect(cell.content, blank);
        return;
    }
    const CDopeSheetObj* scene = m_grid->GetScene();
    DS_ThumbnailCache* cache = m_grid->GetThumbnailCache();
    // The cache may return null, in which case the cell goes without its picture but still gets
    // its icons.
    if (m_grid->GetShowThumbnails() && cache != nullptr && scene != nullptr) {
        if (const QPixmap* thumbnail = cache->GetThumbnail(*scene, level, *drawing)) {
            const QRect source = thumbnail->rect().adjusted(kThumbnailSideTrim, 0, -kThumbnailSideTrim, 0);
            // Both corners of this QRect are inclusive. With the fallback sizes it runs from (2,
            // 2) to (91, 53), exactly 90 x 52 pixels.
            const QRect target(cell.rect.topLeft() + QPoint(kThumbnailOrigin, kThumbnailOrigin),
                               cell.rect.topLeft() + QPoint(UT_Config::IntOr(kThumbnailWidthNumber, 90) + 1,
                                                            UT_Config::IntOr(kThumbnailHeightNumber, 52) + 1));
            painter.drawPixmap(target, *thumbnail, source);
        }
    }
    // The lock and note icons depend on frame numbers being shown, in all rows and not just the
    // last. An empty frame has already returned above, so a note on it shows no icon.
    if (!m_grid->GetShowFrameNumbers()) return;
    const QRect strip = LabelStrip(cell);
    if (drawing->IsLocked()) painter.drawPixmap(strip.left() + kLabelInset, strip.top() + kIconTop, m_lockIcon);
    if (!level.GetCellNote(cell.frame).empty())
        painter.drawPixmap(strip.right() - m_annotationIcon.width() - kAnnotationRightGap, strip.top() + kIconTop,
                           m_annotationIcon);
}

void DS_DopeSheetGridItem::PaintSoundCell(QPainter& painter, const Cell& cell, AS_SoundLevel& level) const {
    // An empty content area means there is no skin picture to draw into, or that the margin uses
    // it up. The test looks at content although the drawing area below is computed from the cell.
    if (!m_grid->GetShowThumbnails() || cell.content.isEmpty()) return;
    // The wave form or the mouth fills the cell less the skin's margin, above the frame numbers
    // under the last row, whatever the size of the skin's cell picture.
    QRect area = cell.rect;
    if (cell.lastRow && m_grid->GetShowFrameNumbers()) area.setBottom(cell.rect.bottom() - kLastRowSkinGap);
    area.adjust(m_skin.margin, m_skin.margin, -m_skin.margin, -m_skin.margin);
    const AS_SoundClip* clip = level.FindClipAt(cell.frame);
    if (clip == nullptr) return;
    if (clip->IsLipSyncShown()) {
        std::uint8_t shape = 0;
        UT_String name;
        (void)clip->GetLipSync(cell.frame, shape, name);
        const QPixmap mouth = UT_LoadResourcePixmap(MouthPictureName(shape).toStdU16String());
        if (!mouth.isNull()) painter.drawPixmap(area, mouth);
        return;
    }
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    const int frameRate = project != nullptr ? project->GetFrameRate() : CAnimationSetObj::kDefaultFrameRate;
    bool stereo = false;
    const std::span<const MMX_WaveFormEntry> samples = FrameSamples(*clip, cell.frame, frameRate, stereo);
    // The fixed 64 x 50 picture is scaled to the area. It is filled with the cell's background, so
    // the highlight shows behind the bars.
    painter.drawImage(area, RenderWaveForm(samples, stereo, cell.background));
}

void DS_DopeSheetGridItem::PaintMediaCell(QPainter& painter, const Cell& cell, AS_DopeSheetLevelObj& level) const {
    if (!m_grid->GetShowThumbnails() || cell.content.isEmpty()) return;
    auto& media = static_cast<AS_MediaLinkLevelObj&>(level);
    // Under a full-size picture the image fills the content area and takes the palette's base
    // colour as background. It is rendered even where no segment lies at the frame, unlike on a
    // pattern.
    if (!cell.pattern) {
        const QImage picture = DS_RenderMediaCellImage(
            &media, cell.frame, GridItemRendererColor(m_grid->palette().color(QPalette::Base)));
        painter.drawImage(cell.content, picture);
        return;
    }
    // On a pattern the medium's square frame is drawn square in the middle of the content area,
    // on the cell's own background, so that the cell's highlight shows round and under it.
    if (media.FindSegmentAt(cell.frame) == nullptr) return;
    const QImage picture = DS_RenderMediaCellImage(&media, cell.frame, GridItemRendererColor(cell.background));
    // For a square picture in a 90 x 50 area the size becomes 50 x 50, and the left edge moves in
    // by (90 - 50) / 2 = 20.
    const QSize size = picture.size().scaled(cell.content.size(), Qt::KeepAspectRatio);
    const QRect square(cell.content.left() + (cell.content.width() - size.width()) / 2,
                       cell.content.top() + (cell.content.height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(square, picture);
}

void DS_DopeSheetGridItem::PaintFrameNumber(QPainter& painter, const Cell& cell) const {
    const QFont saved = painter.font();
    painter.setFont(FrameNumberFont(saved, cell.highlighted));
    const QRect strip = FrameNumberStrip(cell.rect);
    const QRect text(cell.rect.left() + kLabelInset, strip.top(), cell.rect.width() - 2 * kLabelInset,
                     strip.height());
    // Frames count from 0 in the model and from 1 on screen, so frame 0 reads "1".
    GUT_DrawElidedText(painter, text, QString::number(cell.frame + 1));
    painter.setFont(saved);
}

void DS_DopeSheetGridItem::SelectSoundClipAt(int frame, int element) const {
    const AS_SoundLevel* level = SoundElementAt(element);
    const AS_SoundClip* clip = level != nullptr ? level->FindClipAt(frame) : nullptr;
    // A clip shown as lip sync is left alone here, whereas SelectSoundRange makes no such
    // distinction.
    if (clip == nullptr || clip->IsLipSyncShown()) return;
    // The stop frame is one past the clip's last frame: a clip from 10 to 20 selects 10 to 19.
    m_grid->SelectFrames(element, clip->GetStartFrame(), clip->GetStopFrame() - 1);
}

void DS_DopeSheetGridItem::SelectSoundRange(int frameA, int frameB, int element) const {
    const AS_SoundLevel* level = SoundElementAt(element);
    if (level == nullptr) return;
    // frameA wins when both frames lie in clips. For a clip from 10 to 20, frameA 14 selects 10 to
    // 14; if frameA hits nothing, frameB 16 selects 16 to 19. A negative frame is not looked up.
    if (const AS_SoundClip* clip = frameA >= 0 ? level->FindClipAt(frameA) : nullptr) {
        m_grid->SelectFrames(element, clip->GetStartFrame(), frameA);
        return;
    }
    if (const AS_SoundClip* clip = frameB >= 0 ? level->FindClipAt(frameB) : nullptr)
        m_grid->SelectFrames(element, frameB, clip->GetStopFrame() - 1);
}
