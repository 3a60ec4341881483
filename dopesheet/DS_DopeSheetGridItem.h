#pragma once
#include "scene/MMX_SoundData.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

#include <cstdint>
#include <span>

class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_SoundClip;
class AS_SoundLevel;
class DS_DopeSheetGrid;
class ZUL_Style;

// The one painter of every cell of the exposure grid. It keeps no per-cell state: what a
// cell shows is read from the scene model (the element of the row, the drawing, sound clip
// or media exposed at the frame) and from the grid's skin ("xsheet_grid") when the cell is
// painted. Skin content (the white of an empty drawing, mouths, wave forms, media pictures)
// is drawn into the skin picture's rectangle less the skin's margin, so without a skin
// picture it is not seen; every exposed cell shows its label (drawing name, hold mark, sound
// or media text) in its label strip. Owned by its grid (a child).
class DS_DopeSheetGridItem final : public QStyledItemDelegate {
public:
    static constexpr int kWaveFormWidth = 64;
    static constexpr int kWaveFormHeight = 50;
    static constexpr int kLabelInset = 5;          // texts keep clear of the cell's sides
    static constexpr int kLastRowSkinGap = 21;     // the last row's skin picture stops above the frame numbers
    static constexpr int kHighlightPointGrowth = 5;  // the current cell's frame number is larger by this

    explicit DS_DopeSheetGridItem(DS_DopeSheetGrid* grid);

    // Reads the skin and the end column; the grid calls it before each repaint.
    void BeginPaint();
    [[nodiscard]] int GetEndColumn() const noexcept { return m_endColumn; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The grid is read-only: no editor.
    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const override;

    // The text a regular cell shows in its label strip: for a drawing, "|" when hold marks are
    // shown and the frame before shows the same drawing name, else the drawing name (composed
    // with the element's name when element names are shown); for sound, the clip's text or its
    // mouth letter; for media, the media's text. Empty where nothing is exposed.
    [[nodiscard]] QString CellLabel(int row, int frame) const;

    // Selects the whole clip shown as sound at the frame of a sound element's row.
    void SelectSoundClipAt(int frame, int element) const;
    // From the clip's first frame to frameA, or else from frameB to the clip's last frame;
    // nothing when neither frame lies in a clip.
    void SelectSoundRange(int frameA, int frameB, int element) const;

    // Whether a skin picture is a pattern for the cell: smaller than it either way.
    [[nodiscard]] static bool IsSkinPattern(const QPixmap& picture, const QRect& cell);
    // A skin's pattern picture stretched over the target, its edges (margin pixels wide, at
    // least one) kept as they are: the cell pictures of a skin are drawn so at any cell size.
    static void DrawSkinPattern(QPainter& painter, const QRect& target, const QPixmap& picture, int margin);
    // "icons/LipSyncLib/Mouth" + letter + "_big.png": "A" to "G" for shapes 1 to 7, else "X".
    [[nodiscard]] static QString MouthPictureName(int shape);
    // The 64 x 50 wave-form picture of a frame's samples on the background colour.
    [[nodiscard]] static QImage RenderWaveForm(std::span<const MMX_WaveFormEntry> samples, bool stereo,
                                               const QColor& background);
    // The samples of a clip's frame; empty without a wave form.
    [[nodiscard]] static std::span<const MMX_WaveFormEntry> FrameSamples(const AS_SoundClip& clip, int frame,
                                                                         int frameRate, bool& stereo);
    // The frame number's font: bold and larger for the current or a selected cell.
    [[nodiscard]] static QFont FrameNumberFont(QFont font, bool highlighted);

private:
    struct Skin {
        const ZUL_Style* style = nullptr;
        QColor fill;
        QColor fillAlt;
        QPixmap cell;
        QPixmap cellSelected;
        QPixmap last;
        int margin = 0;
    };
    struct Cell {
        QRect rect;     // the cell
        QRect picture;  // the skin picture's rectangle (R)
        QRect content;  // R less the margin (C)
        QColor background;  // what the cell is filled with
        int row = 0;
        int frame = 0;
        bool highlighted = false;
        bool lastRow = false;
        bool pattern = false;  // the skin picture is a pattern, stretched under the content
    };

    [[nodiscard]] AS_DopeSheetLevelObj* ElementAt(int row) const;
    [[nodiscard]] AS_SoundLevel* SoundElementAt(int element) const;
    void PaintEndColumn(QPainter& painter, const Cell& cell) const;
    void PaintDrawingCell(QPainter& painter, const Cell& cell, AS_DrawingLevelObj& level) const;
    void PaintSoundCell(QPainter& painter, const Cell& cell, AS_SoundLevel& level) const;
    void PaintMediaCell(QPainter& painter, const Cell& cell, AS_DopeSheetLevelObj& level) const;
    void PaintFrameNumber(QPainter& painter, const Cell& cell) const;
    void PaintLabel(QPainter& painter, const Cell& cell, const QString& text) const;
    // The cell less the frame-number strip (in the last row, while frame numbers are shown).
    [[nodiscard]] QRect BodyRect(const Cell& cell) const;
    // Where texts and icons go: with thumbnails the body's bottom strip, else the whole body.
    [[nodiscard]] QRect LabelStrip(const Cell& cell) const;
    // The last row's bottom strip that carries the frame numbers.
    [[nodiscard]] static QRect FrameNumberStrip(const QRect& cell);

    DS_DopeSheetGrid* m_grid;
    QPixmap m_lockIcon;
    QPixmap m_annotationIcon;
    QPixmap m_keyFrame;     // loaded with the others; no cell of this grid shows a key frame
    QPixmap m_keyFrameExt;
    Skin m_skin;
    int m_endColumn = 0;
};
