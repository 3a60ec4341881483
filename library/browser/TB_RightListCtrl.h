#pragma once
#include "library/TB_BrowserInterfaces.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/DD_DropReceiver.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "drawing/render/DT_DrawingSelection.h"

#include "gui/UI_MultipleListView.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <cstdint>
#include <functional>
#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_NativeDragSource;
class GR_VectorDrawingObj;
class QDrag;
class QMenu;
class TB_ItemMap;
class TB_ItemRef;
class TB_Node;
class TB_PreviewCtrl;
class TB_PropertyDialog;
class TB_RightListCtrlItem;
class UI_MultipleListViewItem;
struct GUT_CmdUI;

// The item list of the library browser: the templates, images, movies and sounds of the
// catalogue the selector chose, as large thumbnails, a list with small icons or a table of
// seven columns. Every item names an entry of the browser's item map; the list inserts the
// entries of its items and erases them again. Renames and deletes through the undoable node
// commands, keeps a PNG thumbnail beside each template (in the run's cache folder when the
// catalogue cannot be written), and fills the property dialog. Registered as a command target
// under its object name. GUI thread only.
class TB_RightListCtrl : public UI_MultipleListView, public DD_DropReceiver, public TB_RightListCtrlIntr {
    Q_OBJECT

public:
    static constexpr char kObjectName[] = "Template Browser Right List Ctrl";
    static constexpr char16_t kMenuFile[] = u"template_browser_right_menus.xml";
    // Columns of the details view.
    enum Column : int { NameColumn, KindColumn, SizeColumn, TimeColumn, VersionColumn, AuthorColumn, CopyrightColumn };

    // items and preview belong to the art library panel and outlive the list (either may be
    // null). Throws the menu loader's std::runtime_error when the menu file cannot be read.
    explicit TB_RightListCtrl(TB_ItemMap* items = nullptr, TB_PreviewCtrl* preview = nullptr,
                              QWidget* parent = nullptr);
    ~TB_RightListCtrl() override;

    // Null is ignored.
    void SetSelector(TB_LeftTreeCtrlIntr* selector);
    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }

    // Shows the items of the catalogue of the handle (0: none); the first item becomes
    // current, unselected. A handle without a node leaves the details mode for the list mode.
    virtual void ShowCatalog(std::uint32_t handle);
    // Erases the entries of every item and empties both views.
    virtual void ClearItems();
    // Lists the source catalogue again; with keepPreview the preview shows the equal entry again.
    void Refill(bool keepPreview);
    void AddNodeItem(TB_Node* node);
    // Handle of the current item; 0 without one.
    [[nodiscard]] std::uint32_t GetCurrentHandle() const;
    [[nodiscard]] std::uint32_t GetShownHandle() const noexcept { return m_sourceHandle; }
    [[nodiscard]] TB_RightListCtrlItem* FindItemByHandle(std::uint32_t handle) const;

    // The template's PNG thumbnail, read from the file beside its data file, or rendered and
    // written there when missing (into the run's cache folder for a catalogue that cannot be
    // written); null when it can be neither read nor rendered.
    [[nodiscard]] virtual QPixmap GetTemplateThumbnail(TB_Node* node);
    // Where the thumbnail of a template lives: beside its data file, or in the run's cache
    // folder when its catalogue is read-only or its folder cannot be written.
    [[nodiscard]] PL_FileSpec GetThumbnailPath(TB_Node* node) const;
    // Renders frame 0 of the node into the thumbnail canvas; without force only in the
    // large-icon mode. False when nothing was rendered.
    bool RenderNodeFrame(TB_Node* node, bool force);
    [[nodiscard]] const QImage& GetCanvasImage() const noexcept { return m_canvas.GetImage(); }
    // An image item's thumbnail: its picture fitted into the thumbnail size; null when its
    // bytes are no picture the toolkit reads.
    [[nodiscard]] QPixmap GetImageThumbnail(TB_Node* node) const;
    // The canvas as an opaque picture, as thumbnails show it.
    [[nodiscard]] QImage GetCanvasPicture() const;

    // Negative, 0 or positive: first before, equal to or after second by the column.
    [[nodiscard]] int CompareItems(const TB_RightListCtrlItem* first, const TB_RightListCtrlItem* second,
                                   int column) const;
    void UpdateItemTexts(TB_RightListCtrlItem* item);
    void UpdateItemPixmaps(TB_RightListCtrlItem* item);
    void UpdateItemRenameEnabled(TB_RightListCtrlItem* item);
    [[nodiscard]] UT_String GetItemName(const TB_RightListCtrlItem* item) const;
    void DeleteCurrentItem();

    // What the node commands tell the list.
    void NodeRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) override;
    void NodeAdded(const UT_UniqueId& catalogId, TB_Node* node) override;
    void NodeChanged(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) override;
    void Repaint() override;

    // ---- Traffic with files and scenes.

    // The shared body of the four import commands: the chosen files become items of the
    // selected catalogue in one undo step under the label (a "TB_Strings" key). Protected or
    // unreadable Flash movies are skipped and reported once at the end.
    void LibraryImport(const UT_String& filter, const char* label);

    // The drop receiver: drops add the dragged content to the selected catalogue as a copy.
    [[nodiscard]] int GetAcceptance(const DD_DragObjectDescriptor* descriptor) const override;
    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override;
    DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source) override;
    void DragLeave() override {}
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override;

    // Drags the current item out of the list, in one undo step named after the action the
    // drop target took.
    void StartDrag();
    // Both views' drag hooks run StartDrag; the list view gets no toolkit drag of its own.
    [[nodiscard]] QDrag* dragObject() override;
    void startDrag(Qt::DropActions supportedActions) override;
    // Makes the native source a drag out of the list runs on; the toolkit's drag over the
    // widget when none is installed (tests script the drop target here).
    using DragSourceMaker = std::function<std::unique_ptr<DD_NativeDragSource>(QWidget* widget)>;
    void SetDragSourceMaker(DragSourceMaker maker) { m_makeDragSource = std::move(maker); }
    [[nodiscard]] bool IsDragging() const noexcept { return m_dragging; }
    [[nodiscard]] std::uint32_t GetDraggedHandle() const noexcept { return m_draggedHandle; }

    // Reads the template's vector drawing (the first frame of its first level) as the
    // template drawing, with every layer in the template selection; a content without one
    // leaves both empty. The lists are borrowed; either may be null.
    void PrepareTemplateSelection(const DD_DragLevelList* levels, const DD_DragLevelDescriptorList* descriptors,
                                  std::int32_t version, bool updateColors);
    // Whether a vector drawing was read into the template drawing; its layers are added to
    // the selection. Damaged content reads as none.
    bool LoadTemplateDrawing(const DD_DragLevelList* levels, const DD_DragLevelDescriptorList* descriptors,
                             std::int32_t version, bool updateColors, DT_DrawingSelection& selection);
    // The drawing read from a template for the drawing tool; null until one is prepared.
    [[nodiscard]] virtual GR_VectorDrawingObj* GetTemplateDrawing() const noexcept { return m_templateDrawing.get(); }
    [[nodiscard]] DT_DrawingSelection& GetTemplateSelection() noexcept { return m_templateSelection; }

    // Opens the template of the handle's entry as the project's current scene; the project
    // scene that was current becomes the one to return to. Templates without a scene are
    // left alone.
    void EditTemplate(std::uint32_t handle);
    // The project scene the return command goes back to; -1 before the first edit.
    [[nodiscard]] std::int32_t GetReturnScene() const noexcept { return m_returnScene; }
    [[nodiscard]] TB_PropertyDialog* GetPropertyDialog() const noexcept { return m_propertyDialog; }
    [[nodiscard]] QMenu* GetContextMenu() const noexcept { return m_contextMenu; }
    [[nodiscard]] TB_ItemMap* GetItemMap() const noexcept { return m_items; }

public slots:
    void OnSelectionChanged(UI_MultipleListViewItem* item);
    void OnDoubleClicked(UI_MultipleListViewItem* item);
    void OnContextMenuRequested(UI_MultipleListViewItem* item, const QPoint& point, int column);
    void OnItemRenamed(UI_MultipleListViewItem* item, int column, const QString& text);
    void OnModeChanged();

    void OnViewLargeIcon();
    void OnUpdateViewLargeIcon(GUT_CmdUI* cmdUI);
    void OnViewDetails();
    void OnUpdateViewDetails(GUT_CmdUI* cmdUI);
    void OnViewList();
    void OnUpdateViewList(GUT_CmdUI* cmdUI);
    void OnRefresh();
    void OnUpdateRefresh(GUT_CmdUI* cmdUI);
    void OnTbContextImportImage();
    void OnUpdateTbContextImportImage(GUT_CmdUI* cmdUI);
    void OnTbContextImportMovie();
    void OnUpdateTbContextImportMovie(GUT_CmdUI* cmdUI);
    void OnTbContextImportSound();
    void OnUpdateTbContextImportSound(GUT_CmdUI* cmdUI);
    void OnTbContextImportTemplate();
    void OnUpdateTbContextImportTemplate(GUT_CmdUI* cmdUI);
    void OnContextRename();
    void OnUpdateContextRename(GUT_CmdUI* cmdUI);
    void OnContextEdit();
    void OnUpdateContextEdit(GUT_CmdUI* cmdUI);
    void OnTbReturnToScene();
    void OnUpdateTbReturnToScene(GUT_CmdUI* cmdUI);
    void OnTbContextProperties();
    void OnUpdateTbContextProperties(GUT_CmdUI* cmdUI);
    void paste() {}
    void updatePaste(GUT_CmdUI* cmdUI);
    void copy() {}
    void updateCopy(GUT_CmdUI* cmdUI);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* cmdUI);

private:
    void LoadIcons();
    void AddColumns();
    void LoadMenu();
    // The entry of the handle's node, or null.
    [[nodiscard]] TB_Node* NodeOf(std::uint32_t handle) const;
    [[nodiscard]] TB_Node* CurrentNode() const;
    [[nodiscard]] bool SourceHasNode() const;
    // The handle the selector has selected; the source handle without a selector.
    [[nodiscard]] std::uint32_t SelectedHandle() const;
    // The handle of the catalogue's entry when the list acts for it; 0 when it does not.
    [[nodiscard]] std::uint32_t ActingCatalogHandle(const UT_UniqueId& catalogId) const;
    [[nodiscard]] std::int32_t CurrentSceneNumber() const;
    void RestartRename(TB_RightListCtrlItem* item);
    // Registers the descriptor kinds a drop may carry and watches the shown view.
    void RegisterDropKinds();
    // Whether a drop may go into the selected catalogue now.
    [[nodiscard]] bool AcceptsDrop(const DD_DragMessage& message, const DD_DropSource& source) const;
    // The project scene the return command goes back to; null outside template editing.
    [[nodiscard]] CDopeSheetObj* ReturnTarget() const;
    // Runs the drag of the object and closes or discards the open group by its outcome.
    void RunDrag(const DD_DragObject& object, const DS_PasteOptions& offered, const TB_Node& node,
                 const DD_DragLevelList* levels, const DD_DragLevelDescriptorList* descriptors, std::int32_t version);

    TB_LeftTreeCtrlIntr* m_selector = nullptr;  // not owned
    bool m_dragging = false;
    TB_PropertyDialog* m_propertyDialog = nullptr;  // child of the list
    std::uint32_t m_draggedHandle = 0;
    std::uint32_t m_sourceHandle = 0;
    CAnimationSetObj* m_project = nullptr;         // not owned
    std::unique_ptr<GR_VectorDrawingObj> m_templateDrawing;
    DT_DrawingSelection m_templateSelection;  // every layer of the template drawing
    DragSourceMaker m_makeDragSource;
    TB_ItemMap* m_items = nullptr;                 // the panel's
    std::int32_t m_returnScene = -1;
    TB_PreviewCtrl* m_preview = nullptr;  // the panel's
    SR_BitMapCanvasQImage m_canvas;
    SR_BitMapRenderer m_renderer;
    MMX_SceneFrameRenderer m_frameRenderer;
    QMenu* m_contextMenu = nullptr;  // popup "context", owned by the list
    QPixmap m_smallImage;
    QPixmap m_smallError;
    QPixmap m_smallMovie;
    QPixmap m_smallSound;
    QPixmap m_smallTemplate;
    QPixmap m_largeError;
    QPixmap m_largeMovie;
    QPixmap m_largeSound;
};
