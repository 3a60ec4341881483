/*
 * Keeps a panel with a palette's colour list, the current pen's line colour and the colour picker
 * in step, and edits the palette's entries. The shared state is a current palette id and a current
 * colour id, which are looked up again whenever the objects are needed. User actions change the
 * palette directly and record the command that reverses them; when the history runs such a
 * command, the change comes back through OnPaletteListChanged, which refreshes the list, the
 * picker and the pen. Picker edits made in a row share one undo step, controlled by
 * m_recordNextEdit.
 */
#include "panels/palette/CUI_ColorDlg.h"

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ExportPaletteList.h"
#include "panels/palette/CUI_AddColorCommand.h"
#include "panels/palette/CUI_EditColorCommand.h"
#include "panels/palette/CUI_RemoveColorCommand.h"
#include "panels/palette/CUI_TexturePropertiesDlg.h"

#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_UncompressedBitmap.h"
#include "color/CM_Color.h"
#include "color/CM_ColorEditorObservable.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_SingleVersionColor.h"
#include "color/CM_Texture.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/GUT_MainWindow.h"
#include "gui/UI_DialogController.h"
#include "gui/UI_WidgetFactory.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "persistence/DB_Exception.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/PL_PixmapRef.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

namespace {

constexpr const char* kColorDlgStrings = "CUI_Strings";
// The grey a colour added beside a texture starts with.
constexpr CM_ColorRGBA kNewColorGrey{128, 128, 128, 255};

UT_String colorDlgText(const char* key) { return UT_GetLocalizedString(key, kColorDlgStrings); }

// The record every other pen-style observer gets when the panel recolours the current pen.
OB_PenStyleUpdateData penColorRecord(bool flag) { return {2, flag, true, 0, 1}; }

}  // namespace

CUI_ColorDlg::CUI_ColorDlg(QWidget* parent, const char* name) : GUT_PropertyPanel(parent, name) {
    GUT_ActionTargetList::Instance()->AddTarget(this);
    // The panel stays disabled until AttachProject is given a project.
    setEnabled(false);
}

CUI_ColorDlg::~CUI_ColorDlg() {
    // FindInstance can return null, so closing the panel copes with there being no picker. An
    // existing picker must let go of the panel, or it would call a destroyed listener.
    if (CUI_ColorPickerCtrl* picker = CUI_ColorPickerCtrl::FindInstance()) picker->DetachListener(this);
    // DetachObservers reads m_project to reach its broadcaster, so that pointer must still be
    // valid at this point.
    DetachObservers();
    if (m_paletteList != nullptr) m_paletteList->RemoveObserver(this);
}

void CUI_ColorDlg::RegisterWidgetClasses() {
    UI_WidgetFactory::RegisterCreator(QStringLiteral("CUI_ColorDlg"), [](QWidget* parent, const QString& name) {
        return new CUI_ColorDlg(parent, name.toUtf8().constData());
    });
    UI_WidgetFactory::RegisterCreator(QStringLiteral("CUI_ColorListBox"), [](QWidget* parent, const QString& name) {
        return new CUI_ColorListBox(parent, name);
    });
    UI_WidgetFactory::RegisterCreator(QStringLiteral("CUI_ExportPaletteList"),
                                      [](QWidget* parent, const QString& name) {
                                          auto* list = new CUI_ExportPaletteList(parent);
                                          list->setObjectName(name);
                                          return list;
                                      });
}

CUI_ColorDlg* CUI_ColorDlg::Create(QWidget* parent) {
    // The form names these widget classes, so their creators have to be registered before the form
    // is loaded.
    RegisterWidgetClasses();
    auto* panel = UI_WidgetFactory::LoadResourceFormAs<CUI_ColorDlg>(kFormPath, parent);
    // The child widgets exist only once the form has been built, so they are looked up here and
    // not in the constructor. A form that fails to load gives a null panel.
    if (panel != nullptr) panel->InitPanel();
    return panel;
}

void CUI_ColorDlg::InitPanel() {
    UI_DialogController::ApplyHelpTooltips(this);
    // A widget the form lacks leaves its pointer null, which is why the other methods test these
    // pointers before using them.
    m_showPickerButton = findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton"));
    m_addColorButton = findChild<QAbstractButton*>(QStringLiteral("addColorButton"));
    m_addTextureButton = findChild<QAbstractButton*>(QStringLiteral("addTextureButton"));
    m_removeColorButton = findChild<QAbstractButton*>(QStringLiteral("removeColorButton"));
    m_colorList = findChild<CUI_ColorListBox*>(QStringLiteral("colorListBox"));
    const QColor buttonColor = QApplication::palette().color(QPalette::Active, QPalette::Button);
    // Packs the button colour with red in the lowest byte, then green, then blue: red 0x20, green
    // 0x40 and blue 0x60 give 0x00604020.
    const std::uint32_t packed = static_cast<std::uint32_t>(buttonColor.red()) |
                                 (static_cast<std::uint32_t>(buttonColor.green()) << 8) |
                                 (static_cast<std::uint32_t>(buttonColor.blue()) << 16);
    const struct {
        QAbstractButton* button;
        const char16_t* icon;
        const char* fallback;
        void (CUI_ColorDlg::*slot)();
    } buttons[] = {{m_showPickerButton, u"icons/Show_Picker.png", "...", &CUI_ColorDlg::OnShowColorPicker},
                   {m_addColorButton, u"icons/add.png", "+", &CUI_ColorDlg::OnAddColor},
                   {m_addTextureButton, u"icons/add_texture.png", "T", &CUI_ColorDlg::OnAddTexture},
                   {m_removeColorButton, u"icons/delete.png", "-", &CUI_ColorDlg::OnRemoveColor}};
    for (const auto& entry : buttons) {
        if (entry.button == nullptr) continue;
        const QIcon icon = GUT_LoadIcon(UT_String(entry.icon), packed);
        // A button whose icon cannot be loaded shows its short text instead, so it does not appear
        // blank.
        if (icon.isNull()) entry.button->setText(QString::fromLatin1(entry.fallback));
        else entry.button->setIcon(icon);
        connect(entry.button, &QAbstractButton::clicked, this, entry.slot);
    }
    if (m_colorList != nullptr) {
        m_colorList->SetShowNames(false);
        // Clicking the row that is already selected changes no selection, so itemClicked is needed
        // to give the pen that colour again. A click on another row can run OnSelChange twice,
        // which must stay harmless.
        connect(m_colorList, &QListWidget::itemClicked, this, &CUI_ColorDlg::OnSelChange);
        connect(m_colorList, &QListWidget::itemSelectionChanged, this, &CUI_ColorDlg::OnSelChange);
        connect(m_colorList, &QListWidget::itemDoubleClicked, this, &CUI_ColorDlg::OnShowColorPicker);
    }
    UpdateButtons();
}

// Leaving the body empty keeps the event accepted, so Qt does not pass the context menu request on
// to the parent widget.
void CUI_ColorDlg::contextMenuEvent(QContextMenuEvent* /*event*/) {}

// ---- Attachment

void CUI_ColorDlg::OnDocumentChanged(JyxDocument* document) {
    AttachProject(document != nullptr ? document->GetAnimationSet() : nullptr);
}

void CUI_ColorDlg::AttachObservers(CAnimationSetObj* project) {
    // The pen observable is shared by the whole program and does not depend on the project, so a
    // flag keeps the panel registered once however often a project is attached.
    if (!m_registeredPen) {
        GR_PenStyleObservable::Instance().AddObserver(this);
        m_registeredPen = true;
    }
    if (AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy()) {
        // Removing first makes a repeated attach of the same project harmless; otherwise the panel
        // could be told twice about one scene change.
        broadcaster->RemoveObserver(this);
        broadcaster->AddObserver(this);
    }
}

void CUI_ColorDlg::DetachObservers() {
    if (m_registeredPen) {
        GR_PenStyleObservable::Instance().RemoveObserver(this);
        m_registeredPen = false;
    }
    // This uses the old project, so callers must detach before they replace or clear m_project.
    if (m_project != nullptr)
        if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) broadcaster->RemoveObserver(this);
}

void CUI_ColorDlg::ClearColorList() {
    if (m_colorList == nullptr) return;
    // Emptying the list can change its selection, and without the blocker OnSelChange would run
    // and recolour the pen.
    const QSignalBlocker blocker(m_colorList);
    m_colorList->Clear();
}

void CUI_ColorDlg::AttachProject(CAnimationSetObj* project) {
    if (project == nullptr) {
        ClearColorList();
        // The order matters: the observers are detached while m_project and m_paletteList still
        // name the old objects, and only then are the pointers cleared.
        DetachObservers();
        if (m_paletteList != nullptr) m_paletteList->RemoveObserver(this);
        m_paletteList = nullptr;
        m_history = nullptr;
        m_project = nullptr;
        if (m_colorList != nullptr) m_colorList->SetCommandHistory(nullptr);
        m_currentPaletteId = UT_UniqueId();
        m_shownPaletteId = UT_UniqueId(-1);
        m_currentColorId = UT_UniqueId();
        setEnabled(false);
        return;
    }
    // Attaching the same project again keeps the registrations; a different one is left before
    // m_project is overwritten.
    if (m_project != project) DetachObservers();
    m_project = project;
    AttachObservers(project);
    m_history = project->GetCommandHistory();
    if (m_colorList != nullptr) {
        m_colorList->SetCommandHistory(m_history);
        // GetSceneNumber reads m_project, which has therefore been set above.
        m_colorList->SetSceneNumber(GetSceneNumber());
    }
    setEnabled(true);
    SetPaletteList(project->GetPaletteList());
}

void CUI_ColorDlg::SetPaletteList(CM_PaletteList* paletteList) {
    // The same list again keeps the current palette and colour, so re-attaching a project does not
    // throw the user's choice back to the first entry.
    if (paletteList == m_paletteList) return;
    if (m_paletteList != nullptr) m_paletteList->RemoveObserver(this);
    m_paletteList = paletteList;
    if (m_paletteList == nullptr) return;
    m_paletteList->AddObserver(this);
    // An initial index outside the list falls back to the first palette: with three palettes, an
    // index of 5 or -1 selects palette 0. An empty list leaves no current palette.
    const std::int32_t index = m_paletteList->GetInitialPaletteIndex();
    const std::size_t count = m_paletteList->GetPaletteCount();
    const CM_Palette* palette = count == 0 ? nullptr
                                : m_paletteList->GetPalette(index >= 0 && static_cast<std::size_t>(index) < count
                                                                ? static_cast<std::size_t>(index)
                                                                : 0);
    m_currentPaletteId = palette != nullptr ? palette->GetId() : UT_UniqueId();
    // Forgetting which palette is shown makes RefreshColorList fill the list box, whose rows still
    // belong to the previous palette list.
    m_shownPaletteId = UT_UniqueId();
    RefreshColorList();
    SetCurrentToFirstEntry();
    // Passing false keeps the visible tab as it is; opening a document should not bring this panel
    // to the front.
    SelectCurrentColor(false);
    SetPenStyleColor(false);
    ShowCurrentColorInPicker();
    UpdateButtons();
}

std::int32_t CUI_ColorDlg::GetSceneNumber() const {
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    // Without a project or a current scene the number is 0, and the lookups by scene go on with
    // that.
    return scene != nullptr ? scene->GetNumber() : 0;
}

CM_Palette* CUI_ColorDlg::GetCurrentPalette() const {
    // The palette is found by id on each call because undoing a style removal swaps the palette
    // object for another with the same id, and a kept pointer would then dangle.
    return m_paletteList != nullptr ? m_paletteList->FindPalette(m_currentPaletteId) : nullptr;
}

bool CUI_ColorDlg::HasPalettes(std::size_t count) const {
    return m_paletteList != nullptr && m_paletteList->GetPaletteCount() >= count;
}

bool CUI_ColorDlg::HasCurrentPalette() const { return GetCurrentPalette() != nullptr; }

CM_FoundColor CUI_ColorDlg::FindCurrentColor() const {
    // The empty result has a null `color`, which callers must test before they use the version
    // beside it.
    if (m_paletteList == nullptr || m_currentColorId.IsZero()) return {};
    CM_FoundColor found = m_paletteList->FindPaletteColor(GetSceneNumber(), m_currentColorId);
    return found;
}

void CUI_ColorDlg::SetCurrentToFirstEntry() {
    const CM_Palette* palette = GetCurrentPalette();
    m_currentColorId =
        palette != nullptr && palette->GetColorCount() > 0 ? palette->GetColor(0)->GetId() : UT_UniqueId();
}

void CUI_ColorDlg::SetCurrentToEntryAt(std::size_t position) {
    const CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr || palette->GetColorCount() == 0) return;
    // A position past the end becomes the last entry. After row 4 of five entries is removed,
    // position 4 is out of range and entry 3 becomes current. In an empty palette the current id
    // is left as it was.
    if (position >= palette->GetColorCount()) position = palette->GetColorCount() - 1;
    m_currentColorId = palette->GetColor(position)->GetId();
}

void CUI_ColorDlg::NotifyColorEdit() const {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    // Observers are given the pen's colour when there is a pen, and the panel's own current colour
    // otherwise. The two can differ until SetPenStyleColor has run.
    CM_ColorEditorObservable::Instance().NotifyObservers(nullptr,
                                                         {pen != nullptr ? pen->GetLineColorId() : m_currentColorId});
}

void CUI_ColorDlg::Record(std::unique_ptr<UT_Command> undo, const char* labelKey) const {
    // Only stores the step; the caller makes the change itself. Without a history the step is
    // dropped and the change cannot be undone.
    if (m_history != nullptr) m_history->Record(std::move(undo), colorDlgText(labelKey));
}

// ---- Shared operations

void CUI_ColorDlg::SelectCurrentColor(bool raise) {
    // With `raise` the panel is brought to the front whether it sits directly in a tab widget or
    // in that widget's inner stack.
    if (raise)
        if (auto* tabs = qobject_cast<QTabWidget*>(parentWidget())) tabs->setCurrentWidget(this);
    // A tab page sits in the tab widget's stack: the tab widget is two levels up.
    if (raise && parentWidget() != nullptr)
        if (auto* tabs = qobject_cast<QTabWidget*>(parentWidget()->parentWidget())) tabs->setCurrentWidget(this);
    if (m_paletteList == nullptr || m_colorList == nullptr) return;
    CM_Palette* palette = nullptr;
    std::int32_t position = 0;
    // A colour that is in no palette leaves the current palette and the selected row untouched.
    if (!m_paletteList->FindColorPosition(m_currentColorId, palette, position) || palette == nullptr) return;
    m_currentPaletteId = palette->GetId();
    // Moving the current row would emit itemSelectionChanged, and OnSelChange calls this method
    // again. The earlier blocking state is put back afterwards, so a caller that had already
    // blocked the signals stays in control.
    const bool blocked = m_colorList->blockSignals(true);
    // The list box can hold fewer rows than the palette while it is behind, and then no row is
    // chosen.
    if (position < m_colorList->count()) {
        m_colorList->setCurrentRow(position);
        // Clearing first leaves the current entry as the only selected row, whatever was selected
        // before.
        m_colorList->clearSelection();
        if (QListWidgetItem* item = m_colorList->item(position)) item->setSelected(true);
    }
    m_colorList->blockSignals(blocked);
}

void CUI_ColorDlg::RefreshColorList() {
    if (m_colorList == nullptr) return;
    m_colorList->SetSceneNumber(GetSceneNumber());
    if (const CM_Palette* palette = GetCurrentPalette(); palette != nullptr) {
        // The rows are rebuilt only when another palette is current or the entries no longer
        // match. Resetting m_shownPaletteId is how other methods force a rebuild. Filling loses
        // the selection, so callers follow this with SelectCurrentColor.
        if (m_currentPaletteId != m_shownPaletteId || !m_colorList->ShowsEntriesOf(*palette)) {
            const bool blocked = m_colorList->blockSignals(true);
            m_colorList->Fill(m_paletteList, m_currentPaletteId);
            m_colorList->blockSignals(blocked);
        }
    } else {
        ClearColorList();
    }
    m_shownPaletteId = m_currentPaletteId;
}

void CUI_ColorDlg::ShowCurrentColorInPicker() {
    const CM_FoundColor found = FindCurrentColor();
    // The picker edits colours only, so for a texture or a missing entry it keeps what it showed
    // before.
    if (found.color == nullptr || found.color->IsTexture()) return;
    const auto* color = static_cast<const CM_Color*>(found.color);
    if (!color->HasVersion(found.version)) return;
    // The picker receives a colour holding just the version the scene uses, not the palette's
    // entry. Its edits reach the palette through OnColorPicked and OnGradientModeChanged, which
    // write them back to that version.
    CM_SingleVersionColor shown(color->GetName(), color->GetGradientType(), color->GetId(), true);
    shown.CopyVersionFrom(found.version, *color);
    CUI_ColorPickerCtrl::Instance().Attach(this, shown, true);
    // OnColorPicked reads this flag to decide whether to take a whole gradient or a single colour,
    // so it must match what the picker was just given.
    m_pickerGradient = color->GetGradientType() != CM_Color::kSolid;
}

void CUI_ColorDlg::SetPenStyleColor(bool flag) {
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr || m_currentColorId.IsZero()) return;
    pen->SetLineColorId(m_currentColorId);
    // The panel names itself as the sender so that it is not answered with its own change, which
    // would send it through OnPenStyleChanged.
    GR_PenStyleObservable::Instance().NotifyObservers(this, penColorRecord(flag));
}

void CUI_ColorDlg::UpdateButtons() {
    if (m_addColorButton != nullptr) m_addColorButton->setEnabled(HasPalettes(1));
    if (m_addTextureButton != nullptr)
        m_addTextureButton->setEnabled(HasCurrentPalette() && BM_IsQuickTimeImageSupportAvailable());
    if (m_showPickerButton != nullptr) m_showPickerButton->setEnabled(HasCurrentPalette());
    // Removal needs a current row and at least two entries, because OnRemoveColor refuses to empty
    // a palette.
    if (m_removeColorButton != nullptr)
        m_removeColorButton->setEnabled(m_colorList != nullptr && m_colorList->currentRow() >= 0 &&
                                        m_colorList->count() >= 2);
}

// ---- Observers

void CUI_ColorDlg::OnSceneChanged(const AS_DopeSheetUpdateData& data) {
    const bool sceneMadeCurrent = data.kind == AS_DopeSheetUpdateData::kSceneChanged &&
                                  data.code == AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    if (sceneMadeCurrent) {
        if (m_project == nullptr) return;
        // Another scene shows its own styles: the list is filled again for it.
        m_shownPaletteId = UT_UniqueId();
        RefreshColorList();
        // The new scene may come with a different palette list; SetPaletteList then starts again
        // from that list's initial palette.
        if (m_paletteList != m_project->GetPaletteList()) SetPaletteList(m_project->GetPaletteList());
    } else if (data.code != 2) {
        return;
    }
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    // Both accepted kinds of change end here, so the panel comes to the front and the picker shows
    // the version used by the scene that is now current.
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    NotifyColorEdit();
    UpdateButtons();
}

void CUI_ColorDlg::OnPenStyleChanged(const OB_PenStyleUpdateData& data) {
    if (data.code != 2 && data.code != 3) return;
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr || m_paletteList == nullptr) return;
    // Here the panel follows the pen, so it does not call SetPenStyleColor; setting the pen again
    // would only send the same change round once more.
    m_currentColorId = pen->GetLineColorId();
    CM_Palette* palette = nullptr;
    std::int32_t position = 0;
    // If the pen's colour is in no palette, the list goes on showing the present palette.
    if (m_paletteList->FindColorPosition(m_currentColorId, palette, position) && palette != nullptr)
        m_currentPaletteId = palette->GetId();
    RefreshColorList();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    // The next picker edit concerns a newly chosen colour and must have an undo step of its own.
    m_recordNextEdit = true;
    UpdateButtons();
}

void CUI_ColorDlg::RefreshAfterPaletteChange() {
    RefreshColorList();
    // The former colour may have vanished with the palette or style that changed, so the first
    // entry of the current palette takes its place.
    SetCurrentToFirstEntry();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    SetPenStyleColor(false);
    NotifyColorEdit();
    UpdateButtons();
}

void CUI_ColorDlg::OnPaletteListChanged(const CM_PaletteListData& data) {
    // A palette can change its contents and keep its id, so the list box is marked as out of date
    // before the code is examined.
    m_shownPaletteId = UT_UniqueId();
    switch (data.code) {
    case CM_PaletteListData::kColorMoved: {
        m_currentPaletteId = data.paletteId;
        RefreshColorList();
        // The drag command reports where the moved entry now stands, so selecting by position
        // picks the entry that was moved. A negative position counts as 0.
        SetCurrentToEntryAt(static_cast<std::size_t>(std::max(data.position, 0)));
        SelectCurrentColor(true);
        ShowCurrentColorInPicker();
        SetPenStyleColor(false);
        break;
    }
    case 1: {
        m_currentColorId = data.colorId;
        CM_Palette* palette = nullptr;
        std::int32_t position = 0;
        if (m_paletteList == nullptr || !m_paletteList->FindColorPosition(data.colorId, palette, position)) break;
        m_currentPaletteId = data.paletteId;
        MakeNamedColorCurrent();
        break;
    }
    case CM_PaletteListData::kColorEdited:
        m_currentPaletteId = data.paletteId;
        m_currentColorId = data.colorId;
        RefreshColorList();
        SelectCurrentColor(true);
        ShowCurrentColorInPicker();
        SetPenStyleColor(false);
        NotifyColorEdit();
        // After an undo or redo the next picker edit records its own step; without this it would
        // change the restored value with no way back.
        m_recordNextEdit = true;
        break;
    case CM_PaletteListData::kColorRemoved:
        RemoveEntryOnUndo(data);
        break;
    case CM_PaletteListData::kPaletteAboutToGo:
        // The rows are dropped while the palette still exists, since the list box must not draw
        // entries of a palette that is about to be destroyed.
        ClearColorList();
        break;
    case CM_PaletteListData::kPaletteRemoved:
        ClearColorList();
        // The second test also covers a current palette that disappeared without being the one
        // named. The first remaining palette takes over, or the zero id when none is left.
        if (data.paletteId == m_currentPaletteId || GetCurrentPalette() == nullptr)
            m_currentPaletteId = HasPalettes(1) ? m_paletteList->GetPalette(0)->GetId() : UT_UniqueId();
        RefreshAfterPaletteChange();
        break;
    case CM_PaletteListData::kColorsAdded:
        // One entry put back (an undone removal, a redone addition): the pen takes it again.
        if (IsInPalette(data.colorId, data.paletteId)) {
            m_currentPaletteId = data.paletteId;
            m_currentColorId = data.colorId;
            MakeNamedColorCurrent();
            NotifyColorEdit();
            UpdateButtons();
            break;
        }
        // A notification whose colour is not in the named palette gives no entry to select, so the
        // panel starts again at the first one.
        m_currentPaletteId = data.paletteId;
        RefreshAfterPaletteChange();
        break;
    case CM_PaletteListData::kPaletteRenamed:
    case CM_PaletteListData::kPaletteAdded:
    case CM_PaletteListData::kFlavourRenamed:
    case CM_PaletteListData::kFlavourRemoved:
    case CM_PaletteListData::kCurrentFlavourChanged:
    case CM_PaletteListData::kPaletteTinted:
        m_currentPaletteId = data.paletteId;
        RefreshAfterPaletteChange();
        break;
    default:
        RefreshAfterPaletteChange();
        break;
    }
}

bool CUI_ColorDlg::IsInPalette(const UT_UniqueId& colorId, const UT_UniqueId& paletteId) const {
    CM_Palette* palette = nullptr;
    std::int32_t position = 0;
    // The id has to be found in the named palette; a match in another palette does not count.
    return m_paletteList != nullptr && m_paletteList->FindColorPosition(colorId, palette, position) &&
           palette != nullptr && palette->GetId() == paletteId;
}

void CUI_ColorDlg::MakeNamedColorCurrent() {
    // Callers set the current palette and colour ids first, and the steps below bring the list,
    // picker and pen to them.
    RefreshColorList();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    SetPenStyleColor(false);
    if (m_colorList != nullptr) m_colorList->viewport()->update();
}

void CUI_ColorDlg::RemoveEntryOnUndo(const CM_PaletteListData& data) {
    m_currentPaletteId = data.paletteId;
    m_currentColorId = data.colorId;
    CM_Palette* palette = GetCurrentPalette();
    // The command took the entry out before telling: its row, where the list still shows
    // it, is the position it had.
    std::size_t removedRow = palette != nullptr ? palette->GetColorCount() : 0;
    // The old row can be found only if the list box still shows this very palette; otherwise
    // removedRow stays at the entry count, which later selects the last entry.
    if (m_colorList != nullptr && palette != nullptr && m_colorList->GetPalette() == palette) {
        for (int row = 0; row < m_colorList->count(); ++row) {
            UT_UniqueId version;
            // The first row whose colour can no longer be found is the removed one. With entries
            // A, B and C and B taken out, row 0 is found and row 1 is not, so removedRow is 1 and
            // C becomes current.
            if (m_colorList->FindRowColor(row, version) == nullptr) {
                removedRow = static_cast<std::size_t>(row);
                break;
            }
        }
    }
    if (m_colorList != nullptr) {
        const QSignalBlocker blocker(m_colorList);
        m_colorList->Clear();
    }
    if (palette != nullptr) {
        // Whatever still holds the id goes: the panel is the one to erase it.
        const std::size_t position = palette->FindColorPosition(data.colorId);
        // FindColorPosition answers with the entry count when the id is absent, so this is true
        // only if an entry with that id is still there.
        if (position < palette->GetColorCount()) {
            palette->EraseColor(position);
            removedRow = position;
        }
        // A palette left empty has no entry to choose, and the current id then keeps naming the
        // removed colour.
        if (palette->GetColorCount() > 0) SetCurrentToEntryAt(removedRow);
    }
    m_shownPaletteId = UT_UniqueId();
    RefreshColorList();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    NotifyColorEdit();
    SetPenStyleColor(false);
    UpdateButtons();
}

// ---- Colour slots

void CUI_ColorDlg::OnSelChange() {
    if (m_colorList == nullptr) return;
    // The row's own entry: a row is a palette position only while the list is in step.
    UT_UniqueId version;
    // With no current row, or a row without an entry, the previous colour stays current.
    if (const CM_BaseColorObj* entry = m_colorList->FindRowColor(m_colorList->currentRow(), version))
        m_currentColorId = entry->GetId();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    SetPenStyleColor(true);
    // Picking a row ends the running series of picker edits, so edits to the new colour become a
    // separate undo step.
    m_recordNextEdit = true;
    UpdateButtons();
}

void CUI_ColorDlg::OnAddColor() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr || m_colorList == nullptr) return;
    const CM_FoundColor found = FindCurrentColor();
    const UT_String name = UT_FormatWString(colorDlgText("IDS_CUI_NEW_COLOR"), m_newColorCounter++);
    std::unique_ptr<CM_Color> added;
    if (found.color != nullptr && !found.color->IsTexture()) {
        const auto& current = static_cast<const CM_Color&>(*found.color);
        added = std::make_unique<CM_Color>(palette->GetCurrentFlavourVersion(), name, current.GetGradientType(),
                                           UT_UniqueId::New(), true);
        // The copy takes over the current colour's versions under a new id and name, so later
        // edits to one do not affect the other.
        added->CopyFrom(current);
    } else {
        // Beside a texture (or in an empty palette) the new entry is a plain grey.
        const std::vector<CM_Flavour>& styles = palette->GetFlavours();
        const UT_UniqueId first = styles.empty() ? palette->GetCurrentFlavourVersion() : styles.front().version;
        added = std::make_unique<CM_Color>(first, name, CM_Color::kSolid, UT_UniqueId::New(), true);
        (void)added->AddGradientStop(first, CM_GradientData(0.0, kNewColorGrey));
        // An entry needs a value in every style, or a scene using another style would find no
        // version to show. With styles A, B and C the grey is set in A and then copied to B and C.
        for (const CM_Flavour& style : styles)
            if (style.version != first) added->CopyVersion(first, style.version);
    }
    AppendNewEntry(*palette, std::move(added), "IDS_CUI_ADD_COLOR");
}

void CUI_ColorDlg::AppendNewEntry(CM_Palette& palette, std::unique_ptr<CM_BaseColorObj> entry,
                                  const char* labelKey) {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    // The pen's colour is read before SetPenStyleColor changes it below, because undoing the
    // addition has to give the pen this colour back.
    const UT_UniqueId penColorId = pen != nullptr ? pen->GetLineColorId() : m_currentColorId;
    m_currentColorId = entry->GetId();
    // The reference is taken before the pointer is moved into the palette: moving hands over
    // ownership without moving the object, while `entry` itself is null afterwards.
    const CM_BaseColorObj& appended = *entry;
    palette.AppendColor(std::move(entry));
    m_colorList->AppendColor(appended);
    RefreshColorList();  // refills a list left behind by entries added without a notification
    SelectCurrentColor(true);
    // The addition has already been made, so the recorded step is its removal. It is built after
    // SelectCurrentColor, which may have corrected m_currentPaletteId to the palette that holds
    // the entry.
    Record(std::make_unique<CUI_RemoveColorCommand>(m_paletteList, m_currentPaletteId, m_currentColorId,
                                                    GetSceneNumber(), penColorId),
           labelKey);
    ShowCurrentColorInPicker();
    SetPenStyleColor(true);
    UpdateButtons();
}

void CUI_ColorDlg::OnAddTexture() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr || m_colorList == nullptr || !BM_IsQuickTimeImageSupportAvailable()) return;
    UT_String defaultExtension;
    UT_String filter;
    (void)BM_GetImageFileFilter(defaultExtension, filter);
    PL_FileSpec documents;
    (void)documents.GetDocumentsFolder();
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, true, documents.GetString(), filter, GUT_GetMainWindow(),
                         CUI_TexturePropertiesDlg::kFolderKey, UT_String());
    // Every usable picture becomes an entry with its own undo step. The pen takes each new texture
    // in turn, so undoing the second addition gives the pen the first texture back.
    for (const PL_FileSpec& file : files) {
        const std::vector<CM_Flavour>& styles = palette->GetFlavours();
        const UT_UniqueId first = styles.empty() ? palette->GetCurrentFlavourVersion() : styles.front().version;
        auto texture = std::make_unique<CM_Texture>(first, colorDlgText("IDS_CUI_TEXTURE"), file, true);
        if (texture->GetBitmap(first) == nullptr) continue;  // not a picture: nothing is added for it
        // The file is loaded once for the first style, and the others receive a copy, so the
        // texture shows the same picture in whichever style a scene uses.
        for (const CM_Flavour& style : styles)
            if (style.version != first) texture->CopyVersionFrom(style.version, first, *texture);
        AppendNewEntry(*palette, std::move(texture), "IDS_CUI_ADD_TEXTURE");
    }
}

void CUI_ColorDlg::OnRemoveColor() {
    CM_Palette* palette = GetCurrentPalette();
    const int row = m_colorList != nullptr ? m_colorList->currentRow() : -1;
    // The row is checked against the palette because the list box may be out of step with it, and
    // the last remaining entry is never removed.
    if (palette == nullptr || row < 0 || static_cast<std::size_t>(row) >= palette->GetColorCount() ||
        palette->GetColorCount() < 2) {
        UpdateButtons();
        return;
    }
    CM_BaseColorObj* entry = palette->GetColor(static_cast<std::size_t>(row));
    m_currentColorId = entry->GetId();
    // The snapshot must be taken while the entry is still in place, as it also records the
    // position. No pen colour is passed, so redoing this removal leaves the pen with the neighbour
    // that the panel selects.
    Record(std::make_unique<CUI_AddColorCommand>(m_paletteList, m_currentPaletteId, *entry, GetSceneNumber()),
           "IDS_CUI_DELETE_COLOR");
    // `entry` must not be used from here on, since the palette has given up the object.
    palette->EraseColor(static_cast<std::size_t>(row));
    {
        // Removing the current row makes Qt choose another one, and OnSelChange would then act
        // before the current id has been updated below.
        const QSignalBlocker blocker(m_colorList);
        m_colorList->RemoveRow(row);
    }
    // The entry that moved up into the row becomes current. With three entries, removing row 0
    // selects the former entry 1, and removing row 2 selects the new last one, entry 1.
    SetCurrentToEntryAt(static_cast<std::size_t>(row));
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    NotifyColorEdit();
    SetPenStyleColor(false);
    UpdateButtons();
}

void CUI_ColorDlg::OnShowColorPicker() {
    if (m_paletteList == nullptr) return;
    // Opening the picker starts a new series of edits with its own undo step.
    m_recordNextEdit = true;
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    // The pen's colour decides what is edited, and the panel's current colour is used only when
    // there is no pen.
    const UT_UniqueId id = pen != nullptr ? pen->GetLineColorId() : m_currentColorId;
    const CM_FoundColor found = m_paletteList->FindPaletteColor(GetSceneNumber(), id);
    if (found.color == nullptr) return;
    if (found.color->IsTexture()) {
        EditTexture();
        return;
    }
    const auto* color = static_cast<const CM_Color*>(found.color);
    if (!color->HasVersion(found.version)) return;
    CM_SingleVersionColor shown(color->GetName(), color->GetGradientType(), color->GetId(), true);
    shown.CopyVersionFrom(found.version, *color);
    CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
    // The picker is given its colour before it is shown, so it does not appear with the previous
    // one.
    picker.Attach(this, shown, true);
    m_pickerGradient = color->GetGradientType() != CM_Color::kSolid;
    picker.ShowPicker();
}

void CUI_ColorDlg::EditTexture() {
    const CM_FoundColor found = FindCurrentColor();
    if (found.color == nullptr || !found.color->IsTexture()) return;
    auto* texture = static_cast<CM_Texture*>(found.color);
    // A version without a picture is shown with size 0 by 0, and a missing swatch gives an empty
    // preview, so the dialog can still open.
    const BM_UncompressedBitmap* picture = texture->GetBitmap(found.version);
    const std::int32_t width = picture != nullptr ? picture->GetWidth() : 0;
    const std::int32_t height = picture != nullptr ? picture->GetHeight() : 0;
    QImage preview;
    if (const QPixmap* swatch = texture->GetSwatch64(found.version).GetPixmap()) preview = swatch->toImage();
    CUI_TexturePropertiesDlg dialog(this, texture->GetName(), width, height, texture->IsTiled(found.version), preview);
    // Until the dialog is accepted nothing has been changed or recorded, so cancelling needs no
    // undo.
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    std::unique_ptr<CUI_EditColorCommand> undo;
    try {
        // The snapshot writes the texture's picture; without it the edit could not be undone.
        undo = std::make_unique<CUI_EditColorCommand>(m_paletteList, m_currentPaletteId, found, GetSceneNumber());
    } catch (const DB_Exception& error) {
        (void)UT_ShowWarning(error.GetMessage());
        return;
    }
    Record(std::move(undo), "IDS_CUI_EDIT_TEXTURE");
    texture->SetName(dialog.GetName());
    const PL_FileSpec file(dialog.GetImagePath());
    // A path that names no existing file keeps the present picture, while the new name and tiling
    // still apply. Only the version used by the scene is changed; other styles keep their picture.
    if (file.IsSet() && file.IsFile()) texture->LoadVersionFile(found.version, file);
    texture->SetTiled(found.version, dialog.GetTile());
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    NotifyColorEdit();
}

void CUI_ColorDlg::OnShowHideColorName() {
    if (m_colorList != nullptr) m_colorList->SetShowNames(!m_colorList->GetShowNames());
    UpdateButtons();
}

// ---- Picker listener

void CUI_ColorDlg::OnGradientModeChanged(bool gradient) {
    m_pickerGradient = gradient;
    const CM_FoundColor found = FindCurrentColor();
    if (found.color == nullptr || found.color->IsTexture()) return;
    auto* color = static_cast<CM_Color*>(found.color);
    // The snapshot is taken only for the first edit of a series. Dragging through fifty values
    // records the colour as it was before the first, so one undo goes back over all of them.
    if (m_recordNextEdit) {
        Record(std::make_unique<CUI_EditColorCommand>(m_paletteList, m_currentPaletteId, found, GetSceneNumber()),
               "IDS_CUI_EDIT_COLOR");
        m_recordNextEdit = false;
    }
    CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
    color->SetGradientType(gradient ? picker.GetEditedKind() : CM_Color::kSolid);
    if (gradient) {
        const CM_SingleVersionColor& working = picker.GetGradientData();
        color->CopyVersionFrom(found.version, working.GetVersion(), working.GetColor());
        // Set again after the copy, so the kind chosen in the picker is the one that stands.
        color->SetGradientType(picker.GetEditedKind());
    } else {
        // Going back to solid builds a colour with a single stop, the one selected in the picker,
        // and copies it over the version in use; the gradient's other stops are dropped from that
        // version.
        CM_SingleVersionColor solid(color->GetName(), CM_Color::kSolid, color->GetId(), true);
        (void)solid.AddGradientStop(CM_GradientData(0.0, picker.GetSelectedStop().color));
        color->CopyVersionFrom(found.version, solid.GetVersion(), solid.GetColor());
    }
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    NotifyColorEdit();
}

void CUI_ColorDlg::OnColorPicked(const CM_SingleVersionColor& picked) {
    const CM_FoundColor found = FindCurrentColor();
    if (found.color == nullptr || found.color->IsTexture()) return;
    auto* color = static_cast<CM_Color*>(found.color);
    // The step is recorded before the value, kind or name is changed, because its snapshot is read
    // from the entry itself.
    if (m_recordNextEdit) {
        Record(std::make_unique<CUI_EditColorCommand>(m_paletteList, m_currentPaletteId, found, GetSceneNumber()),
               "IDS_CUI_EDIT_COLOR");
        m_recordNextEdit = false;
    }
    if (m_pickerGradient) {
        CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
        // For a gradient the value comes from the picker's working copy, which holds all its
        // stops; `picked` then supplies only the name below.
        const CM_SingleVersionColor& working = picker.GetGradientData();
        color->CopyVersionFrom(found.version, working.GetVersion(), working.GetColor());
        color->SetGradientType(picker.GetEditedKind());
    } else if (picked.GetColor().HasVersion(picked.GetVersion())) {
        color->CopyVersionFrom(found.version, picked.GetVersion(), picked.GetColor());
    }
    // The name is taken over on every path, even when `picked` lacks its version and no value was
    // copied.
    color->SetName(picked.GetColor().GetName());
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    NotifyColorEdit();
}

// ---- Enablers

void CUI_ColorDlg::OnUpdateRemoveColor(GUT_CmdUI* cmdUI) {
    // This is the same condition as for the remove button in UpdateButtons; the two need to change
    // together, or the menu and the button will disagree.
    cmdUI->Enable(m_colorList != nullptr && m_colorList->currentRow() >= 0 && m_colorList->count() >= 2);
}
void CUI_ColorDlg::OnUpdateShowHideColorName(GUT_CmdUI* cmdUI) {
    (void)cmdUI->SetCheck(m_colorList != nullptr && m_colorList->GetShowNames(), true);
}
void CUI_ColorDlg::OnUpdateRenameStyle(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(1)); }
void CUI_ColorDlg::OnUpdateRenamePalette(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(1)); }
void CUI_ColorDlg::OnUpdateTintOffsetDlg(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(1)); }
void CUI_ColorDlg::OnUpdateTintBlendDlg(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(1)); }
void CUI_ColorDlg::OnUpdateDuplicateStyle(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(1)); }
void CUI_ColorDlg::OnUpdateDuplicatePalette(GUT_CmdUI* cmdUI) { cmdUI->Enable(false); }
void CUI_ColorDlg::OnUpdateAddPalette(GUT_CmdUI* cmdUI) { cmdUI->Enable(false); }
void CUI_ColorDlg::OnUpdateDeleteStyle(GUT_CmdUI* cmdUI) {
    const CM_Palette* palette = GetCurrentPalette();
    // Deleting needs a second style, so that the palette keeps at least one.
    cmdUI->Enable(palette != nullptr && palette->GetFlavours().size() > 1);
}
// Deleting needs a second palette, so that the list keeps at least one; the commands above that
// work on a palette need only one.
void CUI_ColorDlg::OnUpdateDeletePalette(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(2)); }
void CUI_ColorDlg::OnUpdateExportPalette(GUT_CmdUI* cmdUI) { cmdUI->Enable(m_paletteList != nullptr); }
void CUI_ColorDlg::OnUpdateImportPalette(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasPalettes(1)); }
void CUI_ColorDlg::OnUpdateAddColor(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasCurrentPalette()); }
void CUI_ColorDlg::OnUpdateAddTexture(GUT_CmdUI* cmdUI) {
    // Besides a palette, adding a texture needs image support, which OnAddTexture checks again
    // before it opens the file dialog.
    cmdUI->Enable(HasCurrentPalette() && BM_IsQuickTimeImageSupportAvailable());
}
void CUI_ColorDlg::OnUpdateShowColorPicker(GUT_CmdUI* cmdUI) { cmdUI->Enable(HasCurrentPalette()); }

void CUI_ColorDlg::OnAddPalette() {}
void CUI_ColorDlg::OnDuplicatePalette() {}
void CUI_ColorDlg::OnShowContextMenu() {}
