#pragma once
#include "dopesheet/DS_StrivelGridObservable.h"

#include "gui/UI_DragListBox.h"

#include <cstdint>
#include <utility>
#include <vector>

class DS_DopeSheetGrid;
class DS_ElementListItem;

// The element list beside the exposure grid: one item per element of the grid's scene, in
// composition order, with a check box for its shown state and its name. Clicks show, hide or
// select elements and drags reorder them; nothing changes here by itself: every action is
// reported to the observers (kinds ShowElement, HideElement, SelectElement, ElementMoved).
class CKwyListBox : public UI_DragListBox, public DS_StrivelGridObservable {
    Q_OBJECT

public:
    // The grid is not owned; its scene gives the composition order.
    CKwyListBox(bool flag, DS_DopeSheetGrid* grid, QWidget* parent);
    ~CKwyListBox() override;

    // Inserts the element as the first item: the caller adds from the last element to the first.
    void AddElement(std::int32_t index, const QString& name, bool shown);
    [[nodiscard]] int CountShown() const;
    [[nodiscard]] bool GetFlag() const noexcept { return m_flag; }
    [[nodiscard]] DS_ElementListItem* ElementAt(int position) const;
    // The reorder rule applied to list positions; the second index is -1 when refused.
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> MapListMove(int from, int to) const;

public slots:
    void OnItemMoved(int from, int to);
    // A click at a global point on the item; null does nothing.
    void OnClicked(QListWidgetItem* item, const QPoint& globalPoint);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Send(DS_GridEventKind kind, std::int32_t index);
    [[nodiscard]] std::vector<std::int32_t> CompositionIndexes() const;

    DS_DopeSheetGrid* m_grid = nullptr;  // not owned
    bool m_flag = false;
    int m_pressedRow = -1;  // the item under the last press: the one a drag carries
    QPoint m_pressPosition;
};
