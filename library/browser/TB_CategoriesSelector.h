#pragma once
#include "library/TB_BrowserInterfaces.h"
#include "library/browser/TB_LeftTreeCtrlItemIntr.h"

#include "render/views/DD_DropReceiver.h"

#include "platform/UT_UniqueId.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <vector>

class CAnimationSetObj;
class QLabel;
class QMenu;
class TB_CatalogRootNode;
class TB_CategoriesSelector;
class TB_ItemMap;
class TB_ItemRef;
class TB_Node;
class TB_RightListCtrl;
struct GUT_CmdUI;

// One catalogue button of the strip: paints its picture at the scale and opacity the strip's
// layout gives it, and takes the templates of its own catalogue dragged over it as the
// catalogue's cover. Owned by the selector as a child widget.
class TB_CategoriesSelectorItem : public TB_LeftTreeCtrlItemIntr, public QAbstractButton, public DD_DropReceiver {
public:
    TB_CategoriesSelectorItem(std::uint32_t handle, TB_CategoriesSelector* selector);

    [[nodiscard]] std::uint32_t GetHandle() const noexcept { return m_handle; }
    [[nodiscard]] const QPixmap& GetPicture() const noexcept { return m_picture; }
    [[nodiscard]] bool HasPicture() const noexcept { return m_hasPicture; }
    // A non-null picture becomes the button's, and the button takes its size.
    void SetPicture(const QPixmap& picture);
    // Forgets the picture (with the book background, shows the empty catalogue again).
    void ResetPicture();
    // Computes the catalogue picture while the button has none.
    void UpdatePicture();

    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    [[nodiscard]] double GetOpacity() const noexcept { return m_opacity; }
    void SetScale(double scale) noexcept { m_scale = scale; }
    void SetOpacity(double opacity) noexcept { m_opacity = opacity; }
    // Scale and opacity as painted, after hovering and pressing.
    [[nodiscard]] double GetPaintScale() const noexcept;
    [[nodiscard]] double GetPaintOpacity() const noexcept;
    [[nodiscard]] bool IsHovered() const noexcept { return m_hovered; }
    [[nodiscard]] bool IsPressed() const noexcept { return m_pressed; }

    // A library item of the id is dragged over the button: whether the button takes it (a
    // template of its own, unlocked catalogue, whose thumbnail the button then shows).
    bool DragOver(const UT_UniqueId& dragId);
    // The drag left: the catalogue picture comes back.
    void DragLeave() override;
    // The dragged template becomes the catalogue's cover and is written to "addinf.cti";
    // false, keeping the old cover, when the catalogue is locked, does not hold the template
    // or the file cannot be written.
    bool DropCover();

    // The drop receiver's answers: copy when DragOver takes the drag's item, never move.
    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override;
    DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source) override;
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] TB_CatalogRootNode* GetCatalog() const;

    bool m_accepted = false;
    UT_UniqueId m_lastDragId;
    std::uint32_t m_handle;
    QPixmap m_picture;
    bool m_hasPicture = false;
    double m_scale = 1.0;
    double m_opacity = 1.0;
    bool m_pressed = false;
    bool m_hovered = false;
    TB_CategoriesSelector* m_selector;
};

// The left side of the art library: a strip of catalogue buttons laid out around the current
// one like a carousel, a label "current / count", and the commands on whole catalogues:
// new, open, lock, close and delete a library, delete a catalogue node, step through the
// catalogues. Registered as a command target under its object name. GUI thread only.
class TB_CategoriesSelector : public QWidget, public TB_LeftTreeCtrlIntr {
    Q_OBJECT

public:
    static constexpr char kObjectName[] = "Template Browser Left Tree Ctrl";
    // The strip's context menu: the library commands, popup "context".
    static constexpr char16_t kMenuFile[] = u"template_browser_left_menus.xml";
    static constexpr int kTop = 5;
    static constexpr int kLeftGap = 5;
    static constexpr int kItemWidth = 50;  // without the book picture
    static constexpr double kScaleStep = 0.85;
    static constexpr double kOpacityStep = 0.55;
    static constexpr double kHoverShrink = 0.04;

    TB_CategoriesSelector(TB_ItemMap* items, QWidget* parent);
    ~TB_CategoriesSelector() override;

    void SetItemList(TB_RightListCtrl* list) override { m_list = list; }
    void SetProject(CAnimationSetObj* project) override { m_project = project; }
    void Rebuild() override;
    bool RemoveNode(TB_Node* node, const UT_UniqueId& nodeId) override;
    bool AddNode(TB_Node* node, const UT_UniqueId& parentId) override;
    void NodeChanged(TB_Node* node, const UT_UniqueId& nodeId) override;
    [[nodiscard]] std::uint32_t GetCurrentHandle() const override;
    void CatalogItemRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) override;
    void CatalogItemAdded(const UT_UniqueId& catalogId, TB_Node* node) override;
    TB_CatalogRootNode* ReloadCurrentLibrary() override;
    void Refresh() override {}

    [[nodiscard]] QLabel* GetSelectionLabel() const noexcept { return m_label; }
    // The strip's context menu; null when its menu file could not be read.
    [[nodiscard]] QMenu* GetContextMenu() const noexcept { return m_contextMenu; }
    [[nodiscard]] const std::vector<TB_CategoriesSelectorItem*>& GetButtons() const noexcept { return m_buttons; }
    [[nodiscard]] TB_CategoriesSelectorItem* GetCurrentButton() const noexcept { return m_current; }
    // Position of the current button in the strip; -1 for none.
    [[nodiscard]] int GetCurrentIndex() const;
    [[nodiscard]] TB_ItemMap* GetItemMap() const noexcept { return m_items; }
    [[nodiscard]] TB_RightListCtrl* GetItemList() const noexcept { return m_list; }
    [[nodiscard]] const QPixmap& GetEmptyPicture() const noexcept { return m_emptyPicture; }
    // The node of the current button's entry; null without one.
    [[nodiscard]] TB_Node* GetCurrentNode() const;
    // The catalogue's picture: the cover (or thumbnail.png, or the first template) over the
    // book background; null when there is no thumbnail.
    [[nodiscard]] QPixmap MakeCatalogPicture(TB_CatalogRootNode* root) const;
    // The thumbnail as a button shows it: composed into the catalogue's book, or 50 high.
    [[nodiscard]] QPixmap MakeButtonPicture(TB_CatalogRootNode* root, const QPixmap& thumbnail) const;
    // The thumbnail cropped to the configured rectangle's proportions, drawn into it.
    [[nodiscard]] static QPixmap ComposeIntoBackground(const QPixmap& background, const QPixmap& thumbnail);

signals:
    void ChangeParentName(QString caption);

public slots:
    void setSelectedItemNdx(int index);
    void setSelected(TB_CategoriesSelectorItem* button);
    void OnUpdateTbLeftContextDelete(GUT_CmdUI* cmdUI);
    void OnTbLeftContextDelete();
    void OnUpdateTbLeftContextNewCatalog(GUT_CmdUI* cmdUI);
    void OnTbLeftContextNewCatalog();
    void OnUpdateLock(GUT_CmdUI* cmdUI);
    void OnLock();
    void OnNewLibrary();
    void OnUpdateNewLibrary(GUT_CmdUI* cmdUI);
    void OnOpenLibrary();
    void OnUpdateOpenLibrary(GUT_CmdUI* cmdUI);
    void OnDeleteLibrary();
    void OnUpdateDeleteLibrary(GUT_CmdUI* cmdUI);
    void OnUpdateCloseLibrary(GUT_CmdUI* cmdUI);
    void OnCloseLibrary();
    void OnCatalogClicked(bool checked);
    void OnSelectNext();
    void OnUpdateSelectNext(GUT_CmdUI* cmdUI);
    void OnSelectPrev();
    void OnUpdateSelectPrev(GUT_CmdUI* cmdUI);
    void UpdateSelectionLabel();
    void UpdateRight();
    void OnShowTemplatesFirstPanel() { setSelectedItemNdx(0); }
    void OnShowTemplatesSecondPanel() { setSelectedItemNdx(1); }
    void OnShowTemplatesThirdPanel() { setSelectedItemNdx(2); }
    void OnShowTemplatesFourthPanel() { setSelectedItemNdx(3); }
    void OnShowTemplatesFifthPanel() { setSelectedItemNdx(4); }
    void OnShowTemplatesSixthPanel() { setSelectedItemNdx(5); }

public:
    // Places the buttons around the current index (see the class comment).
    void LayoutStrip(int current);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LoadMenu();
    TB_CategoriesSelectorItem* AddButton(const TB_ItemRef& entry, TB_CategoriesSelectorItem* after);
    void RemoveButton(std::uint32_t handle);
    [[nodiscard]] TB_CategoriesSelectorItem* FindButton(const UT_UniqueId& nodeId) const;
    [[nodiscard]] TB_CatalogRootNode* GetCurrentGlobalRoot() const;
    void LeaveMediaScene();
    void ClearHistory();
    void RemoveCatalog(TB_CatalogRootNode* root);

    CAnimationSetObj* m_project = nullptr;
    TB_RightListCtrl* m_list = nullptr;
    TB_ItemMap* m_items;
    QPixmap m_emptyPicture;
    TB_CategoriesSelectorItem* m_current = nullptr;
    std::vector<TB_CategoriesSelectorItem*> m_buttons;
    QLabel* m_label = nullptr;
    QMenu* m_contextMenu = nullptr;  // child of the selector
};

// Deletes what a catalogue keeps in its folder: the catalogue file, its lock, "addinf.cti",
// the items' data files with their PNG thumbnails, "book.png" and "thumbnail.png"; then the
// folder when nothing else is left in it. Files the catalogue does not know stay.
void TB_DeleteCatalogFiles(const TB_CatalogRootNode& root);
