#pragma once
#include "render/views/DD_DropReceiver.h"
#include "dopesheet/DS_StaticLightTableControl.h"

#include "color/CM_ColorEditorObserverInterface.h"
#include "gui/UI_DragListBox.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include <QtCore/QTimer>
#include <QtGui/QPixmap>

#include <cstdint>
#include <functional>

class CAnimationSetObj;
class DS_DopeSheetGrid;
class GUT_CmdUI;
class QMenu;

// The light-table strip at the bottom of the dope sheet: one item per drawing pinned in the
// drawing view's static light table, from left to right, each with a visibility check box, an
// under/over switch, its picture and its name. Its items only name their entries by key; the
// control owns the entries, and every removal removes item and entry together. It takes the
// dope sheet's own cell drags, follows scene changes and re-renders changed drawings.
class DS_SLTListBox : public UI_DragListBox,
                      public DD_DropReceiver,
                      public CM_ColorEditorObserverInterface,
                      public AS_DopeSheetObserverInterface {
    Q_OBJECT

public:
    static constexpr int kRefreshIntervalMs = 5000;
    static constexpr const char16_t* kMenuFile = u"dope_sheet_slt_menus.xml";

    explicit DS_SLTListBox(QWidget* parent);
    ~DS_SLTListBox() override;

    // The grid whose cell drags and selection the strip takes; not owned.
    void SetGrid(DS_DopeSheetGrid* grid) { m_grid = grid; }
    // Detaches from the control's entries (emptying the strip) and takes the new control.
    void SetControl(DS_StaticLightTableControl* control);
    [[nodiscard]] DS_StaticLightTableControl* GetControl() const noexcept { return m_control; }
    // Observes the project's scene changes; another project (or none) empties the light table.
    void SetProject(CAnimationSetObj* project);

    // Pins every drawing of the grid's selection, each run of one drawing once; true when any
    // cell exposed a drawing.
    bool AddSelection();
    void AddByKey(const DS_LightTableKey& key);
    // Takes the drawing's entry out and repaints; true when there was one.
    bool RemoveByKey(const DS_LightTableKey& key);
    [[nodiscard]] DS_LightTableKey KeyAt(int position) const;
    [[nodiscard]] QTimer& GetRefreshTimer() noexcept { return m_timer; }

    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override;
    void DragLeave() override {}
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override;

    void Update(const CM_ColorUpdateData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;

public slots:
    void OnUpdateRemove(GUT_CmdUI* command);
    void OnRemove();
    void OnUpdateRemoveAll(GUT_CmdUI* command);
    void OnRemoveAll();
    void OnUpdateUnderLayAll(GUT_CmdUI* command);
    void OnUnderLayAll();
    void OnUpdateOverLayAll(GUT_CmdUI* command);
    void OnOverLayAll();
    void OnUpdateShowAll(GUT_CmdUI* command);
    void OnShowAll();
    void OnUpdateHideAll(GUT_CmdUI* command);
    void OnHideAll();
    void OnUpdateShowHideElement(GUT_CmdUI* command);
    void OnShowHideElement();
    void OnUpdateHideAllOthers(GUT_CmdUI* command);
    void OnHideAllOthers();
    void OnTimer();
    void OnItemMoved(int from, int to);
    // A click at a viewport point on the item at the position.
    void OnClicked(int position, const QPoint& point);
    // On an item (viewport point) its entry becomes the control's current one and the menu
    // "sltElement" pops up there; elsewhere the current entry is none and "sltAll" pops up.
    void OnContextMenuRequested(const QPoint& point);

public:
    // The two context menus of "dope_sheet_slt_menus.xml"; null when the file gave none.
    [[nodiscard]] QMenu* GetAllMenu() const noexcept { return m_allMenu; }
    [[nodiscard]] QMenu* GetElementMenu() const noexcept { return m_elementMenu; }
    // The menu the last context-menu request popped up; null before any.
    [[nodiscard]] QMenu* GetShownMenu() const noexcept { return m_shownMenu; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Append(const DS_LightTableEntry& entry);
    void RemoveAt(int position);
    void RemoveWhere(const std::function<bool(const DS_LightTableKey&)>& match);
    void AfterRemoval();
    void EnableWithItems(GUT_CmdUI* command) const;
    void LoadMenus();

    DS_DopeSheetGrid* m_grid = nullptr;                   // not owned
    DS_StaticLightTableControl* m_control = nullptr;      // the drawing view's; not owned
    CAnimationSetObj* m_project = nullptr;                // observed; not owned
    DD_DragMessage m_lastMessage;
    QTimer m_timer;
    QPixmap m_overlayIcon;
    QPixmap m_underlayIcon;
    QMenu* m_allMenu = nullptr;      // children of the list
    QMenu* m_elementMenu = nullptr;
    QMenu* m_shownMenu = nullptr;
};
