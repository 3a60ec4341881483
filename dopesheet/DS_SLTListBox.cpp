/*
 * Keeps a horizontal strip of list items in step with the entries of a light-table control. An
 * item holds a key, and the delegate looks the entry up at paint time, so a changed name, picture
 * or switch needs just a repaint. Pins arrive by a drop of the grid's selection or by key, and
 * removing them ends in AfterRemoval, which stops the refresh timer once the strip is empty. Scene
 * and colour notifications come in through the two Update overloads. Commands for a single element
 * work on the control's current index, which the context-menu handler sets before the menu
 * appears.
 */
#include "dopesheet/DS_SLTListBox.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_SLTListBoxItem.h"

#include "color/CM_ColorEditorObservable.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_PopupMenu.h"
#include "render/views/JyxAppCommandInterface.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_ResourceImages.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>

namespace slt_list {

constexpr std::int32_t kCodeSceneGone = 1;  // every pin of the update's scene goes

// Packs the widget's Base colour with red in the lowest byte: red 0x12, green 0x34, blue 0x56 give
// 0x563412. Alpha is dropped.
std::uint32_t PackedBase(const QWidget* widget) {
    const QColor base = widget->palette().color(QPalette::Base);
    return static_cast<std::uint32_t>(base.red()) | (static_cast<std::uint32_t>(base.green()) << 8) |
           (static_cast<std::uint32_t>(base.blue()) << 16);
}

// Paints each item through the item itself.
class Delegate : public QStyledItemDelegate {
public:
    Delegate(DS_SLTListBox* list, const QPixmap* overlay, const QPixmap* underlay)
        : QStyledItemDelegate(list), m_list(list), m_overlay(overlay), m_underlay(underlay) {}

    // The fixed size suits setUniformItemSizes in the list's constructor, which lets the view
    // measure one item and use that for the rest.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {DS_SLTListBoxItem::kWidth, DS_SLTListBoxItem::kHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* item = dynamic_cast<const DS_SLTListBoxItem*>(m_list->item(index.row()));
        // The entry is looked up by key on each paint instead of being stored, so no pointer can
        // outlive an entry the control has removed. An item without an entry paints nothing.
        const DS_LightTableEntry* entry =
            item != nullptr && m_list->GetControl() != nullptr ? m_list->GetControl()->Find(item->GetKey()) : nullptr;
        if (entry != nullptr) item->Paint(*painter, option.rect, *entry, *m_overlay, *m_underlay);
    }

private:
    DS_SLTListBox* m_list;
    const QPixmap* m_overlay;
    const QPixmap* m_underlay;
};

}  // namespace slt_list

DS_SLTListBox::DS_SLTListBox(QWidget* parent) : UI_DragListBox(parent, QStringLiteral("SLTListBox")) {
    // With no selection in the list, the element commands rely on the control's current index
    // instead.
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Base takes the Button brush so that the strip blends with its surroundings; PackedBase(this)
    // therefore yields the button colour from here on.
    colours.setBrush(QPalette::Base, colours.brush(QPalette::Button));
    setPalette(colours);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    SetFixedRowCount(1);
    // Qt emits customContextMenuRequested only under this policy.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAccessibleName(tr("Light Table"));
    m_overlayIcon = UT_LoadResourcePixmap(u"icons/DopeSheetLib/slt_overlay.png");
    m_underlayIcon = UT_LoadResourcePixmap(u"icons/DopeSheetLib/slt_underlay.png");
    // The delegate keeps the addresses of the two pixmap members, not copies, so they must stay
    // members of the list.
    setItemDelegate(new slt_list::Delegate(this, &m_overlayIcon, &m_underlayIcon));  // a child
    AddAcceptedKind(QStringLiteral("DD_DragVectorLevelDescriptor"));
    AddAcceptedKind(QStringLiteral("DD_DragBitmapLevelDescriptor"));
    AttachTo(viewport());
    CM_ColorEditorObservable::Instance().AddObserver(this);
    GUT_ActionTargetList::Instance()->AddTarget(this);
    connect(this, &UI_DragListBox::ItemMoved, this, &DS_SLTListBox::OnItemMoved);
    connect(this, &QWidget::customContextMenuRequested, this, &DS_SLTListBox::OnContextMenuRequested);
    connect(&m_timer, &QTimer::timeout, this, &DS_SLTListBox::OnTimer);
    LoadMenus();
}

DS_SLTListBox::~DS_SLTListBox() {
    // The control may already be gone with its drawing view: only the observations end here.
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->RemoveObserver(this);
    CM_ColorEditorObservable::Instance().RemoveObserver(this);
}

// Clearing removes the items alone and leaves the former control's entries untouched. The strip is
// then rebuilt in the order of the new control's entries; null leaves it empty.
void DS_SLTListBox::SetControl(DS_StaticLightTableControl* control) {
    clear();
    m_control = control;
    if (m_control == nullptr) return;
    for (const auto& [key, entry] : m_control->GetEntries()) Append(entry);
}

void DS_SLTListBox::SetProject(CAnimationSetObj* project) {
    // Setting the same project again must not reach the clearing below, or its pins would be lost.
    if (project == m_project) return;
    // The observer has to leave the former project's proxy before m_project is overwritten, since
    // the pointer is the way to reach that proxy.
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->RemoveObserver(this);
    m_project = project;
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->AddObserver(this);
    clear();  // pins belong to the project they were made in
    if (m_control != nullptr) m_control->RemoveAll();
    AfterRemoval();
}

// A position outside the list, or an item of another type, gives a default-constructed key.
DS_LightTableKey DS_SLTListBox::KeyAt(int position) const {
    const auto* entry = dynamic_cast<const DS_SLTListBoxItem*>(item(position));
    return entry != nullptr ? entry->GetKey() : DS_LightTableKey{};
}

void DS_SLTListBox::Append(const DS_LightTableEntry& entry) {
    auto* added = new DS_SLTListBoxItem(this, entry.key);  // the list owns its items
    added->setText(entry.name);  // what assistive tools read; the item paints the name itself
}

void DS_SLTListBox::AddByKey(const DS_LightTableKey& key) {
    if (m_control == nullptr) return;
    // A null result from the control adds no item, so the strip gets one only for an entry it was
    // handed.
    if (const DS_LightTableEntry* entry = m_control->AddByKey(key, slt_list::PackedBase(this))) Append(*entry);
}

bool DS_SLTListBox::RemoveByKey(const DS_LightTableKey& key) {
    bool removed = false;
    RemoveWhere([&key, &removed](const DS_LightTableKey& entry) {
        const bool match = entry == key;
        // The result is accumulated because the predicate runs for each position; a plain
        // assignment would let a later mismatch erase an earlier match.
        removed = removed || match;
        return match;
    });
    if (removed) update();
    return removed;
}

bool DS_SLTListBox::AddSelection() {
    CDopeSheetObj* scene = m_grid != nullptr ? m_grid->GetScene() : nullptr;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr || m_control == nullptr) return false;
    int firstFrame = 0;
    int firstElement = 0;
    int lastFrame = 0;
    int lastElement = 0;
    m_grid->GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
    // The parent's Base colour is used where there is a parent, because this list's own Base was
    // replaced in the constructor.
    const std::uint32_t background = slt_list::PackedBase(parentWidget() != nullptr ? parentWidget() : this);
    bool any = false;
    // The selection bounds are inclusive at both ends; negative starts are raised to 0. Levels
    // that are not drawing levels are skipped.
    for (int element = std::max(firstElement, 0); element <= lastElement; ++element) {
        const auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetViewLevel2(3, element));
        if (level == nullptr) continue;
        const AS_DopeSheetDrawingObj* previous = nullptr;
        for (int frame = std::max(firstFrame, 0); frame <= lastFrame; ++frame) {
            AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
            // Only the last drawing seen is remembered, and an empty cell does not reset it. For
            // the cells A, A, empty, A, B, A the control is asked for A, B and A again.
            if (drawing == nullptr || drawing == previous) continue;
            previous = drawing;
            // Set before the control answers, so the method returns true even if AddDrawing gives
            // no entry for an item.
            any = true;
            const DS_LightTableKey key{scene->GetNumber(), level->GetId(), drawing->GetId()};
            const QString name = QString::fromStdU16String(drawing->GetFileStem());
            if (const DS_LightTableEntry* entry = m_control->AddDrawing(drawing, key, name, background, true))
                Append(*entry);
        }
    }
    // Starting a timer that already runs restarts its 5000 ms interval.
    if (any) m_timer.start(kRefreshIntervalMs);
    return any;
}

DS_PasteOptions DS_SLTListBox::DragEnter(const DD_DragMessage& message, const DD_DropSource& /*source*/) {
    m_lastMessage = message;
    DS_PasteOptions options;
    if (m_grid != nullptr && m_grid->IsOwnDrag()) options.selectionFlags[2] = true;
    return options;
}

// The dropped data is not read: what gets pinned is the grid's selection at this moment. A drag
// that is not the grid's own is turned down with false.
bool DS_SLTListBox::Drop(const DS_PasteOptions& /*options*/, DD_DropSource& /*source*/) {
    return m_grid != nullptr && m_grid->IsOwnDrag() && AddSelection();
}

void DS_SLTListBox::Update(const CM_ColorUpdateData& /*data*/) {
    if (m_control != nullptr && m_control->RerenderAll()) viewport()->update();
}

// Scene and level removals are tested by code first, before the drawing branch, which is chosen by
// kind. Removals go through RemoveWhere so that item and entry disappear together.
void DS_SLTListBox::Update(const AS_DopeSheetUpdateData& data) {
    using Data = AS_DopeSheetUpdateData;
    if (m_control == nullptr || data.code == Data::kCodeBeforeSceneMadeCurrent) return;
    if (data.code == slt_list::kCodeSceneGone && data.scene != nullptr) {
        const std::int32_t scene = data.scene->GetNumber();
        RemoveWhere([scene](const DS_LightTableKey& key) { return key.scene == scene; });
    } else if (data.code == Data::kCodeLevelsRemoved) {
        const std::vector<std::int32_t> levels = data.levelIds;
        RemoveWhere([&levels](const DS_LightTableKey& key) {
            return std::find(levels.begin(), levels.end(), key.level) != levels.end();
        });
    } else if (data.kind == Data::kDrawingChanged) {
        const DS_LightTableKey key{data.drawing.sceneNumber, data.drawing.levelId, data.drawing.drawingId};
        DS_LightTableEntry* entry = m_control->Find(key);
        // The drawing is not pinned, so the change does not concern the strip.
        if (entry == nullptr) return;
        if (data.code == Data::kCodeDrawingRenamed && data.secondObject != nullptr) {
            // Changing the entry is enough for the display, because the delegate reads it again at
            // the next paint.
            entry->name = QString::fromStdU16String(data.secondObject->GetFileStem());
            viewport()->update();
        } else if (data.code == Data::kCodeDrawingChanging || data.code == Data::kCodeDrawingRestored) {
            m_control->Rerender(*entry);
            viewport()->update();
        } else if (data.code == Data::kCodeDrawingRemoved) {
            // The predicate compares with the local key, not with the entry's, because the entry
            // is gone once its match has been removed.
            RemoveWhere([&key](const DS_LightTableKey& pinned) { return pinned == key; });
        }
    }
}

void DS_SLTListBox::RemoveAt(int position) {
    // The key is copied first, since it can no longer be read from the item after the delete and
    // the control still needs it.
    const DS_LightTableKey key = KeyAt(position);
    // takeItem hands ownership to the caller, hence the delete; for a bad position it returns
    // null, which delete ignores.
    delete takeItem(position);
    if (m_control != nullptr) (void)m_control->Remove(key);
}

void DS_SLTListBox::RemoveWhere(const std::function<bool(const DS_LightTableKey&)>& match) {
    bool removed = false;
    // Running backwards keeps the positions still to be visited valid: with four items, removing
    // position 2 moves the item at 3 down to 2, and that one has already been tested.
    for (int position = count() - 1; position >= 0; --position) {
        if (!match(KeyAt(position))) continue;
        RemoveAt(position);
        removed = true;
    }
    if (removed) AfterRemoval();
}

void DS_SLTListBox::AfterRemoval() {
    if (count() == 0) m_timer.stop();  // nothing left to refresh
}

// Enabling depends on the item count alone, also for commands on one element; their handlers check
// the current index themselves.
void DS_SLTListBox::EnableWithItems(GUT_CmdUI* command) const {
    if (command != nullptr) command->Enable(count() > 0);
}

void DS_SLTListBox::OnUpdateRemove(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateRemoveAll(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateUnderLayAll(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateOverLayAll(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateShowAll(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateHideAll(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateShowHideElement(GUT_CmdUI* command) { EnableWithItems(command); }
void DS_SLTListBox::OnUpdateHideAllOthers(GUT_CmdUI* command) { EnableWithItems(command); }

// Removes the item at the control's current index, after checking that index against the list's
// bounds.
void DS_SLTListBox::OnRemove() {
    if (m_control == nullptr || m_control->GetCurrentIndex() < 0 || m_control->GetCurrentIndex() >= count()) return;
    RemoveAt(m_control->GetCurrentIndex());
    // Without this reset the index would now point at the neighbour that moved into the gap, and a
    // second call would remove that one.
    m_control->SetCurrentIndex(-1);
    AfterRemoval();
}

void DS_SLTListBox::OnRemoveAll() {
    clear();
    if (m_control != nullptr) m_control->RemoveAll();
    AfterRemoval();
}

// The four commands on the whole strip change flags in the control and then repaint; false means
// underlay here, true overlay in OnOverLayAll.
void DS_SLTListBox::OnUnderLayAll() {
    if (m_control != nullptr) m_control->SetAllOverlay(false);
    viewport()->update();
}

void DS_SLTListBox::OnOverLayAll() {
    if (m_control != nullptr) m_control->SetAllOverlay(true);
    viewport()->update();
}

void DS_SLTListBox::OnShowAll() {
    if (m_control != nullptr) m_control->SetAllVisible(true);
    viewport()->update();
}

void DS_SLTListBox::OnHideAll() {
    if (m_control != nullptr) m_control->SetAllVisible(false);
    viewport()->update();
}

void DS_SLTListBox::OnShowHideElement() {
    if (m_control == nullptr || m_control->GetCurrentIndex() < 0) return;
    m_control->ToggleVisible(KeyAt(m_control->GetCurrentIndex()));
    viewport()->update();
}

void DS_SLTListBox::OnHideAllOthers() {
    if (m_control == nullptr || m_control->GetCurrentIndex() < 0) return;
    m_control->ShowOnly(KeyAt(m_control->GetCurrentIndex()));
    viewport()->update();
}

void DS_SLTListBox::OnTimer() {
    // The tests short-circuit, so the control is asked to refresh only when there are items, and a
    // repaint follows only if it reports a change.
    if (m_control != nullptr && count() > 0 && m_control->RefreshStale()) viewport()->update();
}

// Nothing is passed to the control here, so a later SetControl lays the strip out in entry order
// again.
void DS_SLTListBox::OnItemMoved(int from, int to) { MoveItem(from, to); }

void DS_SLTListBox::OnClicked(int position, const QPoint& point) {
    QListWidgetItem* clicked = item(position);
    if (clicked == nullptr || m_control == nullptr) return;
    // Both the point and visualItemRect are in viewport coordinates; the difference is relative to
    // the item, as the fixed click areas require. A point (205, 8) on an item starting at (200, 0)
    // becomes (5, 8).
    const QPoint local = point - visualItemRect(clicked).topLeft();
    const DS_LightTableKey key = KeyAt(position);
    if (DS_SLTListBoxItem::kCheckArea.contains(local)) {
        m_control->ToggleVisible(key);
    } else if (DS_SLTListBoxItem::kSwitchArea.contains(local)) {
        m_control->ToggleOverlay(key);
    } else {
        return;
    }
    // A single item changed, so only its rectangle is repainted; clicks outside both areas have
    // already returned.
    viewport()->update(visualItemRect(clicked));
}

void DS_SLTListBox::OnContextMenuRequested(const QPoint& point) {
    if (m_control == nullptr) return;
    const QListWidgetItem* at = itemAt(point);
    // Must be set before the popup: popup returns at once, and the command chosen later finds its
    // element through this index. Empty space sets -1, which the element handlers reject.
    m_control->SetCurrentIndex(at != nullptr ? row(at) : -1);
    m_shownMenu = at != nullptr ? m_elementMenu : m_allMenu;
    if (m_shownMenu != nullptr) m_shownMenu->popup(viewport()->mapToGlobal(point));
}

// Takes over the loaded menus: the first one for each of the two known titles is kept as a child
// of the list, the others are deleted. Without the application interface both pointers stay null
// and no menu pops up.
void DS_SLTListBox::LoadMenus() {
    if (g_AppCommandInterface == nullptr) return;
    UI_MenuMap menus;
    g_AppCommandInterface->LoadMenus(kMenuFile, nullptr, menus);
    for (auto& [title, entry] : menus) {
        QMenu** kept = title == u"sltAll" ? &m_allMenu : title == u"sltElement" ? &m_elementMenu : nullptr;
        // A kept menu is reparented with its own window flags, because setParent without flags
        // would clear them and turn the popup into a plain child widget.
        if (kept != nullptr && *kept == nullptr) {
            *kept = entry.second;
            (*kept)->setParent(this, (*kept)->windowFlags());
        } else {
            delete entry.second;
        }
    }
}

void DS_SLTListBox::mouseReleaseEvent(QMouseEvent* event) {
    // The base handles the release first, so the item is looked up after any change the base makes
    // to the list.
    UI_DragListBox::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (const QListWidgetItem* released = itemAt(at)) OnClicked(row(released), at);
}
