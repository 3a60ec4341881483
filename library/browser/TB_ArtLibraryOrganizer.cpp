/*
 * Loads the dialog from a layout file, puts a folder view and a favourites view into its frames
 * and adds projects from the one to the other. Initialize has to succeed first: until then the
 * list pointers are null, and the slots that use them check for that. Selection changes and edits
 * of the favourites lead to Update, which sets the buttons from both lists. The favourites view
 * itself holds the edited list; accept writes it to the preferences, so leaving the dialog another
 * way keeps the stored favourites as they were.
 */
#include "library/browser/TB_ArtLibraryOrganizer.h"

#include "library/browser/RUX_MyFavouritesListView.h"
#include "library/browser/RUX_ProjectsListView.h"

#include "gui/styled/ZUL_View.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

constexpr char16_t kOrganizerLayout[] = u"Styles/ArtLibraryOrganizerLayout.xml";
constexpr char16_t kFolderGroup[] = u"UserFilePath";
constexpr char16_t kFolderKey[] = u"OpenLoadMyFavorites";
constexpr int kOrganizerIconConfigString = 11;

UT_String organizerDocumentsFolder() {
    PL_FileSpec documents;
    (void)documents.SetSpecialFolder(PL_FileSpec::kFirstDocumentsKind + 1);
    return documents.GetString();
}

// The remembered folder when it still names a folder, else the documents folder.
UT_String organizerStartFolder() {
    const UT_String documents = organizerDocumentsFolder();
    const UT_String stored = PR_Preferences::ReadString(kFolderGroup, kFolderKey, documents);
    // A remembered folder can have been deleted or renamed since, or its drive be absent.
    if (!stored.empty() && PL_FileSpec(stored).IsDirectory()) return stored;
    return documents;
}

void organizerShowLayoutError(const UT_String& layoutPath, const QString& missing) {
    const QString file = layoutPath.empty() ? UT_QStringFromWString(kOrganizerLayout) : UT_QStringFromWString(layoutPath);
    const QString text = missing.isEmpty()
                             ? QStringLiteral("The art library organizer cannot load its layout file \"%1\".").arg(file)
                             : QStringLiteral("The art library organizer's layout file \"%1\" has no \"%2\".").arg(file, missing);
    (void)UT_ShowError(UT_WStringFromQString(text));
}

// Puts the list into the frame's layout (a frame built without one gets a grid).
void organizerPlaceList(QFrame* frame, QWidget* list) {
    QLayout* layout = frame->layout();
    if (layout == nullptr) layout = new QGridLayout(frame);  // owned by the frame
    layout->addWidget(list);
}

}  // namespace

TB_ArtLibraryOrganizer::TB_ArtLibraryOrganizer(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setObjectName(QStringLiteral("TB_ArtLibraryOrganizer"));
}

TB_ArtLibraryOrganizer::~TB_ArtLibraryOrganizer() = default;

bool TB_ArtLibraryOrganizer::Initialize() {
    // m_projectList is set only after the layout checks have passed, so a repeated call does
    // nothing, while a call after a failure loads the layout again.
    if (m_projectList != nullptr) return true;
    const UT_String layoutPath = UT_GetResourcePath(kOrganizerLayout);
    {
        // The view is gone before the widgets are looked up, so they have to be children of the
        // dialog by then.
        ZUL_View view(this, this);
        if (layoutPath.empty() || !view.Load(UT_QStringFromWString(layoutPath))) {
            organizerShowLayoutError(layoutPath, QString());
            return false;
        }
    }
    auto* projectFrame = findChild<QFrame*>(QStringLiteral("myProjectListView"));
    auto* favouritesFrame = findChild<QFrame*>(QStringLiteral("myLibraryListView"));
    auto* addButton = findChild<QToolButton*>(QStringLiteral("btnAdd"));
    auto* removeButton = findChild<QToolButton*>(QStringLiteral("btnRemove"));
    auto* browseButton = findChild<QToolButton*>(QStringLiteral("btnBrowse"));
    auto* pathLabel = findChild<QLabel*>(QStringLiteral("currentPathLbl"));
    // findChild gives null for a name that is absent and for a widget of another type. The first
    // null in this order is reported: with btnAdd and btnBrowse both lacking, the message names
    // btnAdd.
    const std::pair<const QObject*, const char*> required[] = {
        {projectFrame, "myProjectListView"}, {favouritesFrame, "myLibraryListView"}, {addButton, "btnAdd"},
        {removeButton, "btnRemove"},         {browseButton, "btnBrowse"},           {pathLabel, "currentPathLbl"}};
    for (const auto& [widget, name] : required) {
        if (widget != nullptr) continue;
        organizerShowLayoutError(layoutPath, QString::fromLatin1(name));
        return false;
    }

    const UT_Config* config = UT_Config::Instance();
    // Both lists take the same filters, so a project shown in the folder passes the filters of the
    // favourites too.
    const std::vector<UT_String> filters = config != nullptr ? config->GetProjectFileFilters() : std::vector<UT_String>();
    m_projectList = new RUX_ProjectsListView(this, true);  // owned by the dialog
    m_projectList->setAccessibleName(QStringLiteral("Projects in the folder"));
    organizerPlaceList(projectFrame, m_projectList);
    m_projectList->SetNameFilters(filters);
    m_projectList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_favouritesList = new RUX_MyFavouritesListView(this, true);  // owned by the dialog
    m_favouritesList->setAccessibleName(QStringLiteral("Favourite projects"));
    organizerPlaceList(favouritesFrame, m_favouritesList);
    m_favouritesList->SetNameFilters(filters);
    m_favouritesList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Update uses these pointers after checking only m_projectList, so they are set before any
    // signal is connected to it.
    m_addButton = addButton;
    m_removeButton = removeButton;
    m_browseButton = browseButton;
    m_pathLabel = pathLabel;
    // Left to its size hint, the label would ask for the width of a long path; ignoring the hint
    // lets the layout decide and UpdatePathText shorten the text to fit.
    m_pathLabel->setMinimumWidth(0);
    m_pathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    connect(m_projectList, &QListWidget::itemSelectionChanged, this, &TB_ArtLibraryOrganizer::Update);
    // The item the signal carries is dropped: the slots act on the whole selection, not on the row
    // clicked.
    connect(m_projectList, &RUX_ProjectsListView::returnPressed, this, &TB_ArtLibraryOrganizer::OnAddProject);
    connect(m_projectList, &RUX_ProjectsListView::mouseDoubleClicked, this, &TB_ArtLibraryOrganizer::OnAddProject);
    connect(m_favouritesList, &QListWidget::itemSelectionChanged, this, &TB_ArtLibraryOrganizer::Update);
    connect(m_favouritesList, &RUX_ProjectsListView::returnPressed, this, &TB_ArtLibraryOrganizer::OnRemoveProject);
    connect(m_favouritesList, &RUX_ProjectsListView::mouseDoubleClicked, this, &TB_ArtLibraryOrganizer::OnRemoveProject);
    connect(m_favouritesList, &RUX_ProjectsListView::deletePressed, this, &TB_ArtLibraryOrganizer::OnRemoveProject);
    for (RUX_ProjectsListView* list : {m_projectList, static_cast<RUX_ProjectsListView*>(m_favouritesList)}) {
        connect(list, &RUX_ProjectsListView::ItemAdd, this, &TB_ArtLibraryOrganizer::Update);
        connect(list, &RUX_ProjectsListView::ItemRemoved, this, &TB_ArtLibraryOrganizer::Update);
    }

    const std::vector<UT_String> favourites = PR_PrefsGUI::Instance().GetFavoriteProjects();
    ShowFolder(organizerStartFolder());
    m_favouritesList->clear();
    for (const UT_String& path : favourites) {
        const RUX_PreviewPrjFile project(path, false);
        // A stored project that is no longer valid is left out here, so accepting the dialog also
        // drops it from the preferences.
        if (!m_favouritesList->HoldsProject(project) && project.IsValid()) m_favouritesList->AddProject(project);
    }
    // ShowFolder measured the path against a label not laid out yet; once the event loop runs,
    // this shortens it again for the real width.
    QTimer::singleShot(0, this, &TB_ArtLibraryOrganizer::Update);

    setWindowTitle(QStringLiteral("Art Library Organizer"));
    if (config != nullptr) {
        const UT_String icon = config->GetString(kOrganizerIconConfigString);
        if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
    }
    setFixedSize(kWidth, kHeight);
    return true;
}

void TB_ArtLibraryOrganizer::ShowFolder(const UT_String& folder) {
    m_projectList->SetFolder(folder);
    m_folder = folder;
    UpdatePathText();
}

void TB_ArtLibraryOrganizer::Update() {
    if (m_projectList == nullptr) return;
    m_removeButton->setEnabled(!m_favouritesList->selectedItems().isEmpty());
    const std::vector<RUX_PreviewPrjFile> selected = m_projectList->GetSelectedProjects();
    // One new project is enough: with two selected and one already a favourite, the button is on
    // and AddProject skips the held one.
    m_addButton->setEnabled(std::any_of(selected.begin(), selected.end(), [this](const RUX_PreviewPrjFile& project) {
        return !m_favouritesList->HoldsProject(project);
    }));
    UpdatePathText();
}

void TB_ArtLibraryOrganizer::UpdatePathText() {
    // A resize can come before Initialize has found the label.
    if (m_pathLabel == nullptr) return;
    const QString folder = UT_QStringFromWString(m_folder);
    // Cut from the full m_folder each time, not from the label's text, so a wider label shows more
    // again. Cutting the middle keeps both ends of the path.
    m_pathLabel->setText(m_pathLabel->fontMetrics().elidedText(folder, Qt::ElideMiddle, m_pathLabel->width()));
    m_pathLabel->setToolTip(folder);
}

QString TB_ArtLibraryOrganizer::AskForFolder(const QString& start) {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("Project Folder"), start, QFileDialog::ShowDirsOnly);
}

void TB_ArtLibraryOrganizer::OnBtnBrowse() {
    if (m_projectList == nullptr) return;
    const UT_String start = PR_Preferences::ReadString(kFolderGroup, kFolderKey, organizerDocumentsFolder());
    const QString chosen = AskForFolder(UT_QStringFromWString(start));
    // Cancelling gives an empty string and leaves the shown and the remembered folder alone.
    if (!chosen.isEmpty()) {
        const UT_String folder = UT_WStringFromQString(chosen);
        ShowFolder(folder);
        (void)PR_Preferences::WriteString(kFolderGroup, kFolderKey, PL_FileSpec(folder).GetString());
    }
    Update();
}

void TB_ArtLibraryOrganizer::OnAddProject() {
    if (m_projectList == nullptr) return;
    for (const RUX_PreviewPrjFile& project : m_projectList->GetSelectedProjects()) m_favouritesList->AddProject(project);
    Update();
}

void TB_ArtLibraryOrganizer::OnRemoveProject() {
    if (m_favouritesList == nullptr) return;
    // The selection is copied once, before the first removal. With A, B and C listed and A and B
    // selected, removing A rebuilds the items and loses that selection, yet B still follows from
    // the copy.
    for (const RUX_PreviewPrjFile& project : m_favouritesList->GetSelectedProjects()) m_favouritesList->RemoveProject(project);
    Update();
}

void TB_ArtLibraryOrganizer::accept() {
    // After a failed set-up there is no list, and the stored favourites must not be overwritten
    // with nothing.
    if (m_favouritesList != nullptr) {
        std::vector<UT_String> paths;
        for (const RUX_PreviewPrjFile& project : m_favouritesList->GetShownProjects())
            if (std::find(paths.begin(), paths.end(), project.GetPath()) == paths.end()) paths.push_back(project.GetPath());
        // Stored before the base call ends exec, so the caller finds the new favourites on return.
        PR_PrefsGUI::Instance().SetFavoriteProjects(paths);
    }
    QDialog::accept();
}

void TB_ArtLibraryOrganizer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    UpdatePathText();
}
