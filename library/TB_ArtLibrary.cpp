/*
 * Wires an item list, a categories selector and a preview around one shared item map, and carries
 * out the two template commands. Handles from the selector or the list are looked up in that map,
 * and the type of the node found decides whether a command goes ahead. Export passes a copy of the
 * tools' selection to a command that is run with the project's history. Import runs a merge inside
 * a history group, which is ended on success and discarded otherwise. Neither does anything until
 * SetProject has supplied a project with a command history.
 */
#include "library/TB_ArtLibrary.h"

#include "library/TB_CatalogList.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_TemplateNode.h"
#include "library/browser/TB_CategoriesSelector.h"
#include "library/browser/TB_PreviewCtrl.h"
#include "library/browser/TB_RightListCtrl.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "library/detail/libraryConstants.h"

#include "tools/framework/DT_DrawingToolManager.h"

#include "render/views/CCanvasView.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_TemplateExport.h"
#include "commands/DD_TemplateMerge.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <optional>

namespace {

// A copy of the drawing tools' selection, taken when the export starts.
class CopiedSelection : public DC_DrawingSelectionHolder {
public:
    // Later changes to the tools' selection don't reach this copy. GetDrawingSelection returns a
    // pointer into this object, so the holder must outlive whatever uses that pointer.
    explicit CopiedSelection(const DT_DrawingSelection& selection) : m_selection(selection) {}
    [[nodiscard]] const DT_DrawingSelection* GetDrawingSelection() const override { return &m_selection; }

private:
    DT_DrawingSelection m_selection;
};

// The drawing view of the drawing tools as the template commands see it: its widget's
// rectangle and its rendering context's conversions; the artwork's centre is given.
class DrawingViewWindow : public DC_TemplateMergeView {
public:
    DrawingViewWindow(QWidget& widget, GR_GraphicOps& context, GR_Point2d centre)
        : m_widget(widget), m_context(context), m_centre(centre) {}

    // The tools' drawing view with a widget and a rendering context; none otherwise.
    [[nodiscard]] static std::optional<DrawingViewWindow> Of(DT_DrawingToolManager* tools, GR_Point2d centre) {
        // Each step yields null when the one before it did, so the single test of context covers
        // missing tools, a view of another type, a missing widget and a missing context.
        auto* view = tools != nullptr ? dynamic_cast<CCanvasView*>(tools->GetCanvasView()) : nullptr;
        QWidget* widget = view != nullptr ? view->GetCanvasWidget() : nullptr;
        GR_GraphicOps* context = widget != nullptr ? view->GetGraphicOps() : nullptr;
        if (context == nullptr) return std::nullopt;
        // The result keeps references to the widget and the context, so it must not outlive
        // either; the callers hold it only for the length of one command.
        return std::optional<DrawingViewWindow>(std::in_place, *widget, *context, centre);
    }

    [[nodiscard]] UT_IntRect GetWindowRect() const override {
        const QRect r = m_widget.rect();
        // QRect's right and bottom are the last pixel inside: a widget of 800 x 600 gives the
        // corners (0, 0) and (799, 599).
        return {{r.left(), r.top()}, {r.right(), r.bottom()}};
    }
    [[nodiscard]] GR_Point2d ToWindow(GR_Point2d drawing) const override { return m_context.WorldToScreen(drawing); }
    [[nodiscard]] GR_Point2d ToDrawing(GR_Point2d window) const override { return m_context.ScreenToWorld(window); }
    [[nodiscard]] GR_Point2d GetArtworkCenter() const override { return m_centre; }

private:
    QWidget& m_widget;
    GR_GraphicOps& m_context;
    GR_Point2d m_centre;
};

UT_String panelString(const char* key) { return UT_GetLocalizedString(key, kTB_StringTable); }

}  // namespace

TB_ArtLibrary::TB_ArtLibrary(DT_DrawingToolManager* tools, QWidget* parent) : QWidget(parent), m_tools(tools) {
    setObjectName(QStringLiteral("TB_ArtLibrary"));
    auto* layout = new QVBoxLayout(this);  // owned by the panel
    // The preview is made before the list, whose constructor takes its pointer.
    m_preview = new TB_PreviewCtrl(&m_items, this);
    m_preview->hide();
    m_selector = new TB_CategoriesSelector(&m_items, this);  // not in the layout: the application places it
    m_list = new TB_RightListCtrl(&m_items, m_preview, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // The list and the selector each need the other, so they are linked only once both exist.
    m_list->SetSelector(m_selector);
    m_selector->SetItemList(m_list);
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

TB_ArtLibrary::~TB_ArtLibrary() {
    // Null when the selector's frame has already deleted it; deleting null does nothing.
    delete m_selector.data();
    GUT_ActionTargetList::Instance()->RemoveTarget(this);
    // The list tells the preview about the items it lets go: it goes before the preview.
    delete m_list;
    m_list = nullptr;
}

// All three children get the new project before the selector is rebuilt. With null they are only
// detached. The selector is tested each time because it may have gone with its frame, while the
// list and the preview stay with the panel.
void TB_ArtLibrary::SetProject(CAnimationSetObj* project) {
    m_project = project;
    m_list->SetProject(project);
    if (m_selector != nullptr) m_selector->SetProject(project);
    m_preview->SetProject(project);
    m_list->setMode(UI_MultipleListView::LargeIconMode);
    if (project != nullptr && m_selector != nullptr) m_selector->Rebuild();
}

// Null once the selector is gone, so callers must test the result.
QLabel* TB_ArtLibrary::GetSelectionLabel() const {
    return m_selector != nullptr ? m_selector->GetSelectionLabel() : nullptr;
}

QWidget* TB_ArtLibrary::GetSelector() const { return m_selector.data(); }

TB_CatalogRootNode* TB_ArtLibrary::WritableCollection() const {
    if (m_selector == nullptr) return nullptr;
    // A missing node and a node of another type both cast to null, so either one gives no
    // collection.
    auto* collection = dynamic_cast<TB_CatalogRootNode*>(m_items.Find(m_selector->GetCurrentHandle()).GetNode());
    return collection != nullptr && !collection->IsReadOnly() ? collection : nullptr;
}

bool TB_ArtLibrary::HasDrawingSelection() const {
    return m_tools != nullptr && !m_tools->GetSelection().IsEmpty();
}

void TB_ArtLibrary::ExportTemplate() {
    TB_CatalogRootNode* collection = WritableCollection();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (collection == nullptr || !HasDrawingSelection() || history == nullptr) return;
    // HasDrawingSelection has already ruled out null tools. The copy, the cell and the view are
    // declared before the command, so they are destroyed after it and its pointers to the copy and
    // the view stay valid.
    const CopiedSelection selection(m_tools->GetSelection().GetDrawingSelection());
    const AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    const CDopeSheetObj* scene = m_project->GetCurrentScene();
    // -1 stands for no current scene, here and in ImportTemplate.
    const std::int32_t sceneNumber = scene != nullptr ? scene->GetNumber() : -1;
    const std::optional<DrawingViewWindow> view = DrawingViewWindow::Of(m_tools, {0.0, 0.0});
    DC_NewTemplateFromSelectionCommand command(m_project, sceneNumber, true, collection, &selection,
                                               view ? &*view : nullptr, cell, cell.GetCurrentLevelName(), m_list,
                                               m_selector.data());
    if (!DC_RunTemplateExport(command, *history)) return;

    // Selects the item whose name column starts with the command's name; without a match the
    // selection stays as it is.
    if (auto* made = m_list->findItem(UT_QStringFromWString(command.GetName()), TB_RightListCtrl::NameColumn,
                                      Qt::MatchStartsWith)) {
        m_list->setCurrentItem(made);
        m_list->setSelected(made, true);
        m_list->activateWindow();
    }
    // Told after the export that fills the collection: when the list grows from 95 to 96 items the
    // message appears, and UpdateExportTemplate then disables the command, as 96 is not below the
    // limit.
    if (m_list->count() >= kMaxItemsPerCollection)
        (void)UT_ShowMessage(UT_MessageKind::Information,
                             UT_GetLocalizedString("IDS_REACH_MAX_ART_PER_COLLECTION_CAPTION"),
                             UT_GetLocalizedString("IDS_REACH_MAX_ART_PER_COLLECTION_MSG"));
}

void TB_ArtLibrary::UpdateExportTemplate(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    cmdUI->Enable(WritableCollection() != nullptr && HasDrawingSelection() && isVisible() &&
                  m_list->count() < kMaxItemsPerCollection);
}

void TB_ArtLibrary::ImportTemplate() {
    // Only a TB_PlumvaleTemplate can be merged; with any other current item the import ends before
    // the history is touched.
    auto* plumvale = dynamic_cast<TB_PlumvaleTemplate*>(m_items.Find(m_list->GetCurrentHandle()).GetNode());
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (plumvale == nullptr || history == nullptr) return;
    const AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    // The merge needs a drawing element at the current cell; elsewhere nothing starts.
    if (cell.GetCurrentDrawingLevel() == nullptr) return;
    const CDopeSheetObj* scene = m_project->GetCurrentScene();
    const std::int32_t sceneNumber = scene != nullptr ? scene->GetNumber() : -1;

    // Opened only after the tests above, so their early returns leave no group open. Below, a
    // missing undo discards the group and a successful merge ends it.
    history->BeginGroup();
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    try {
        // CreateDragParts fills the two pointers and the version. The object it returns is held in
        // a local so that it lives until PrepareTemplateSelection has returned.
        const std::unique_ptr<DD_DragObject> content = plumvale->CreateDragParts(levels, descriptors, version);
        m_list->PrepareTemplateSelection(levels, descriptors, version, true);
    } catch (const std::exception&) {
        m_list->PrepareTemplateSelection(nullptr, nullptr, 0, true);  // damaged content: no drawing
    }
    // The merge reads its own copy of the template's artwork and takes all of it; the
    // prepared drawing only tells where the artwork's centre is.
    GR_VectorDrawingObj* drawing = m_list->GetTemplateDrawing();
    // Without a prepared drawing the origin serves as the centre, and the merge is still tried.
    const GR_Point2d centre = drawing != nullptr ? drawing->GetBoundingBox().GetCenter() : GR_Point2d{0.0, 0.0};
    const std::optional<DrawingViewWindow> view = DrawingViewWindow::Of(m_tools, centre);
    DC_ImportAndMergeTemplateCommand command(plumvale, m_project, sceneNumber, cell, true, view ? &*view : nullptr);
    std::unique_ptr<UT_Command> undo;
    try {
        undo = command.Execute();
    } catch (const std::exception&) {
        // An exception is treated like a null result: both lead to DiscardGroup and nothing is
        // recorded.
        undo.reset();
    }
    if (undo == nullptr) {
        history->DiscardGroup();
        return;
    }
    const UT_String label = panelString("IDS_TEMPLATE_IMPORT");
    // Recorded before EndGroup so that the undo step falls inside the group; both carry the same
    // label.
    history->Record(std::move(undo), label);
    history->EndGroup(label);
}

void TB_ArtLibrary::UpdateImportTemplate(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    // Only the item's type and the panel's visibility count here. ImportTemplate tests the project
    // and the current cell itself.
    const bool item = dynamic_cast<TB_TemplateNode*>(m_items.Find(m_list->GetCurrentHandle()).GetNode()) != nullptr;
    cmdUI->Enable(item && isVisible());
}

void TB_SaveCatalogs() {
    // Saving comes first: if it throws, the catalogues keep their modified marks.
    TB_SaveCatalogList();
    TB_CatalogList::Instance().ClearModified();
}
