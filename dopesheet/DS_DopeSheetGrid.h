#pragma once
#include "dopesheet/DS_StrivelGridObservable.h"

#include "render/views/DD_DropReceiver.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtWidgets/QTableView>

#include <cstdint>
#include <string>
#include <utility>

class CDopeSheetObj;
class DS_DopeSheetGridItem;
class DS_DopeSheetGridModel;
class DS_TableHeaderHack;
class DS_ThumbnailCache;
class QMenu;
class ZUL_Style;

// The exposure grid of the dope sheet: one row per element of the scene's exposure view
// (view kind 3 of its composition order) and one column per frame. The grid stores no cell
// data: its model only has a shape, and one cell painter (DS_DopeSheetGridItem) paints every
// cell from the scene model. What the user does is reported to the observers as
// DS_StrivelGridUpdateData records. The grid is read-only: no cell editor ever opens.
// Cells are addressed (frame, element) in this class's own operations; Qt's keep (row, column).
class DS_DopeSheetGrid : public QTableView, public DS_StrivelGridObservable, public DD_DropReceiver {
    Q_OBJECT

public:
    static constexpr int kAutoScrollMargin = 10;      // pixels from an edge that scroll while dragging
    static constexpr int kAutoScrollIntervalMs = 100;  // one row or column per tick
    static constexpr int kFrameNumberStrip = 20;       // the strip below the last row that shows frame numbers
    static constexpr int kPlainRowHeight = 20;         // rows without thumbnails
    static constexpr int kMinimumColumnWidth = 40;     // narrower columns spring back
    static constexpr int kExposureHandleWidth = 4;     // the strip at a run's end that drags its exposure
    static constexpr int kElementNameWidth = 90;       // the row header that names the elements

    // A grid of elementCount rows and frameCount columns; the cache is not owned.
    DS_DopeSheetGrid(int frameCount, int elementCount, DS_ThumbnailCache* thumbnailCache, QWidget* parent,
                     const QString& name);
    ~DS_DopeSheetGrid() override;

    // The scene whose cells are shown; null shows the current project's current scene.
    void SetScene(CDopeSheetObj* scene) { m_scene = scene; }
    [[nodiscard]] CDopeSheetObj* GetScene() const;

    void SetFrameCount(int frames);
    void SetElementCount(int elements);
    [[nodiscard]] int GetFrameCount() const;
    // The number of element lines: the table's columns when the grid is transposed, else its rows.
    [[nodiscard]] int GetElementCount() const;
    // True when elements are the table's columns and frames its rows. Cleared when the grid is
    // built; nothing sets it.
    [[nodiscard]] bool IsTransposed() const noexcept { return m_transposed; }

    [[nodiscard]] DS_ThumbnailCache* GetThumbnailCache() const noexcept { return m_thumbnailCache; }
    [[nodiscard]] DS_DopeSheetGridItem& GetItem() const noexcept { return *m_item; }

    // The skin the cells are painted with, made the grid's style (not owned). It stays the skin
    // while an application style sheet is in force, which wraps the grid's style in one of its
    // own.
    void SetSkin(ZUL_Style* skin);
    // The grid's style when it is a skin, else the skin given to SetSkin; null when neither.
    [[nodiscard]] const ZUL_Style* GetSkin() const;

    // Display options; setting one does not repaint (the caller repaints).
    void SetShowElementNames(bool show) noexcept { m_showElementNames = show; }
    [[nodiscard]] bool GetShowElementNames() const noexcept { return m_showElementNames; }
    void SetShowHoldMarks(bool show) noexcept { m_showHoldMarks = show; }
    [[nodiscard]] bool GetShowHoldMarks() const noexcept { return m_showHoldMarks; }
    void SetShowAnnotations(bool show) noexcept { m_showAnnotations = show; }
    void SetShowThumbnails(bool show) noexcept { m_showThumbnails = show; }
    [[nodiscard]] bool GetShowThumbnails() const noexcept { return m_showThumbnails; }
    void SetAllowLinkDrops(bool allow) noexcept { m_allowLinkDrops = allow; }
    [[nodiscard]] bool GetShowFrameNumbers() const noexcept { return m_showFrameNumbers; }

    // The menu "element" of the grid's menu file; null when the file lacks it.
    [[nodiscard]] QMenu* GetElementMenu() const noexcept { return m_elementMenu; }

    // The name of the element of the row (empty past the last one), as the row header shows it.
    [[nodiscard]] QString ElementName(int element) const;
    // The row header reads the elements' names again (after a rename, an add or a removal).
    void RefreshElementNames();

    // Applies the row-height rule to every row.
    void UpdateRowHeights();
    // Every column back to the default width (each change reported).
    void ResetColumnWidths();
    // The height the rule gives the row; rows cannot be resized otherwise. The last row is
    // taller by the frame-number strip when frame numbers are shown.
    [[nodiscard]] int GetRuleRowHeight(int row) const;
    [[nodiscard]] int GetDefaultColumnWidth() const;
    // H: the height of rows with thumbnails, the last one excepted.
    [[nodiscard]] int GetThumbnailRowHeight() const noexcept { return m_rowHeight; }

    // The bounding box of the current cell and the selection, as frames and elements.
    void GetSelectionBounds(int& firstFrame, int& firstElement, int& lastFrame, int& lastElement) const;
    // The frames and elements under the visible area's corners; past the last row or column,
    // the last one.
    void GetVisibleRange(int& firstFrame, int& firstElement, int& lastFrame, int& lastElement) const;
    // The cell's rectangle in viewport coordinates.
    [[nodiscard]] QRect CellGeometryAt(int frame, int element) const;
    void SetCurrentCell(int frame, int element);
    // The frame playback shows: made the current cell of the element's row without a word to the
    // grid's observers, repainting only the cell left and the cell reached. A frame past the
    // visible columns turns the page, so that it becomes the first one shown.
    void ShowPlaybackFrame(int frame, int element);
    // Selects the frames of the element's row from firstFrame to lastFrame (inclusive).
    void SelectFrames(int element, int firstFrame, int lastFrame);
    void SelectSoundClipAt(int frame, int element);
    void SelectSoundRange(int frameA, int frameB, int element);

    // The end column: the last exposed frame without the backgrounds plus the spare frames.
    [[nodiscard]] int ComputeEndColumn() const;

    // The exposure drag: active from a press on a run's handle until the release.
    [[nodiscard]] bool IsExposureDragActive() const noexcept { return m_exposureDrag.active; }
    [[nodiscard]] QRect GetExposureRect() const noexcept { return m_exposureDrag.rect; }
    // Whether the viewport point lies on the handle at the end of an exposure run.
    [[nodiscard]] bool IsOnExposureHandle(const QPoint& point) const;
    // One auto-scroll step for the pointer at that viewport position.
    void AutoScrollAt(const QPoint& position);
    void SetAutoScrollDirections(bool vertical, bool horizontal) noexcept {
        m_scrollVertically = vertical;
        m_scrollHorizontally = horizontal;
    }
    [[nodiscard]] bool IsAutoScrolling() const { return m_autoScrollTimer.isActive(); }

    // Drops: the grid takes a move of its own cells onto elements of the same kinds, a link
    // of one file onto a media-link element and a copy of files from outside onto any other
    // element; everything else is refused with options that have no target flag. A drop the
    // dope sheet answers as changing nothing is reported as taking no action. Positions are
    // viewport pixels.
    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override;
    DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source) override;
    void DragLeave() override;
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override;
    // True while a drag of the grid's own cells runs (the dope sheet runs it on StartCellDrag).
    [[nodiscard]] bool IsOwnDrag() const noexcept { return m_ownDrag; }
    void SetOwnDrag(bool own) noexcept { m_ownDrag = own; }
    // The bar that shows where a drop lands; empty while none shows.
    [[nodiscard]] QRect GetDropIndicator() const;
    // The reorder rule on view-3 positions of the grid's scene (see DS_MapElementMove).
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> MapElementMove(std::int32_t from, std::int32_t to) const;

signals:
    void EditAnnotationRequested();

public slots:
    void columnWidthChanged(int column, int oldWidth, int newWidth);
    void rowHeightChanged(int row, int oldHeight, int newHeight);
    void OnSelectionChanged();
    void OnDoubleClicked(const QModelIndex& index);
    void OnContentsMoving();
    void OnContextMenuRequested(const QPoint& position);
    void StartAutoScroll();
    void StopAutoScroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The new current cell is brought into view, as the keys move it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ExposureDrag {
        bool active = false;
        AS_ViewPosition level;
        int start = 0;       // first frame of the dragged run
        int pressX = 0;
        int pressFrame = 0;  // the run's last frame, where the press was
        int currentFrame = 0;
        QRect rect{-1, -1, -1, -1};
        QRect previousRect{-1, -1, -1, -1};
    };

    struct DropState {
        bool acceptsLevelDrags = false;
        bool acceptsFileDrags = false;
        int targetElement = 0;
        int targetFrame = 0;
        int elementOffset = 0;  // how far the current element lies below the first selected one
        int draggedElementCount = 0;
        bool appendAsNewElement = false;  // the pointer is below the last row
        bool columnDrop = true;
        std::string allTags;    // three letters per element of the exposure view
        std::string levelTags;  // of the dragged levels
        std::string fileTags;   // of the dragged file
        QRect indicator{-1, -1, -1, -1};
        QRect previousIndicator{-1, -1, -1, -1};
        bool indicatorVisible = false;
    };

    [[nodiscard]] std::string ElementKindTags() const;
    void PlaceDropIndicator();
    void HideDropIndicator();
    [[nodiscard]] bool IsOnOwnSelection() const;
    [[nodiscard]] DS_PasteOptions MatchDrop(const DS_PasteOptions& defaults, const DD_DragMessage& message) const;
    void UseOwnHorizontalScrollBar();  // one that repaints only the slider's move
    void ConfigureBehaviour();  // selection, dragging, scrolling, the menu
    void ConnectSignals();
    void ConfigureLook();       // no headers, no grid lines, the scroll bars
    void Notify(DS_GridEventKind kind);
    void LoadElementMenu();
    [[nodiscard]] int EndOfRunBefore(int element, int frame) const;
    [[nodiscard]] int StartOfRun(int element, int frame) const;
    [[nodiscard]] QRect ExposureRectTo(int frame) const;
    void BeginExposureDrag(int element, int frame, int x);
    void MoveExposureDrag(const QPoint& position);
    void EndExposureDrag();
    void PaintEmptyArea(QPainter& painter, const QRect& exposed) const;
    void PaintFocus(QPainter& painter) const;

    DS_DopeSheetGridModel* m_model = nullptr;         // a child
    DS_DopeSheetGridItem* m_item = nullptr;          // a child, the one cell painter
    DS_ThumbnailCache* m_thumbnailCache = nullptr;  // not owned
    QPointer<ZUL_Style> m_skin;                      // not owned
    CDopeSheetObj* m_scene = nullptr;                // not owned; null: the current scene
    DS_TableHeaderHack* m_headerHack = nullptr;      // the column header, a child
    bool m_transposed = false;
    bool m_showElementNames = true;
    bool m_showHoldMarks = true;
    bool m_showAnnotations = true;
    bool m_showThumbnails = true;
    bool m_allowLinkDrops = true;
    bool m_showFrameNumbers = true;
    bool m_ownDrag = false;
    bool m_pressing = false;  // a press chooses the current cell: it stays under the pointer
    ExposureDrag m_exposureDrag;
    DropState m_drop;
    QTimer m_autoScrollTimer;
    bool m_scrollVertically = true;
    bool m_scrollHorizontally = true;
    QPoint m_pointer;  // the pointer's last viewport position seen in a press, move or drag
    QPoint m_pressPosition;  // the viewport position of the last press: where a cell drag starts from
    QMenu* m_elementMenu = nullptr;  // a child
    int m_rowHeight = 58;
};
