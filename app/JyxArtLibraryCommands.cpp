/*
 * Creates, fills, places and deletes the application's single art library panel, and saves the
 * catalogues on its behalf. The panel is held by a QPointer, which turns null when Qt deletes the
 * panel together with its parent, so the methods check it before use. Creating a panel first
 * releases the old one, and a release detaches the project before the deletion.
 */
#include "app/JyxArtLibraryCommands.h"

#include "app/JyxApplication.h"
#include "library/TB_ArtLibrary.h"
#include "library/browser/TB_ArtLibraryOrganizer.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr std::int32_t kSaveCatalogsOnCloseFlag = 34;

// Puts the part into the named frame below central; false when there is no such frame.
bool placeInFrame(QWidget* central, const char* frameName, QWidget* part) {
    QWidget* frame = central != nullptr ? central->findChild<QWidget*>(QString::fromLatin1(frameName)) : nullptr;
    if (frame == nullptr || part == nullptr) return false;
    if (frame->layout() == nullptr) {
        auto* layout = new QVBoxLayout(frame);  // owned by the frame
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Adding the part moves it out of the panel: the frame becomes its parent.
    frame->layout()->addWidget(part);
    part->show();
    return true;
}

}  // namespace

void JyxArtLibraryCommands::CreateArtLibraryPanel() {
    ReleaseArtLibraryPanel();
    // The QPointer does not own the panel. Until a layout gives it a parent,
    // ReleaseArtLibraryPanel is what frees it.
    auto* panel = new TB_ArtLibrary(m_application.GetDrawingToolManager(), nullptr);
    panel->SetProject(m_application.GetProject());
    m_artLibrary = panel;
}

void JyxArtLibraryCommands::ReleaseArtLibraryPanel() {
    if (auto* panel = qobject_cast<TB_ArtLibrary*>(m_artLibrary.data())) panel->SetProject(nullptr);
    // Deleting clears the QPointer, and deleting null does nothing, so a repeated release has no
    // effect.
    delete m_artLibrary.data();
}

void JyxArtLibraryCommands::PlaceBrowserParts(QWidget* central) {
    auto* panel = qobject_cast<TB_ArtLibrary*>(m_artLibrary.data());
    if (panel == nullptr) return;
    (void)placeInFrame(central, "artLibCatSelector", panel->GetSelector());
    (void)placeInFrame(central, "selectionLabel", panel->GetSelectionLabel());
    panel->UpdateAll();
}

void JyxArtLibraryCommands::SaveCatalogsOnClose() {
    if (m_artLibrary != nullptr && UT_Config::FlagOr(kSaveCatalogsOnCloseFlag, false)) TB_SaveCatalogs();
}

void JyxArtLibraryCommands::SaveCatalogsAfterWrite(UT_CommandHistory& history) {
    if (m_artLibrary != nullptr) TB_SaveCatalogs();
    history.SetLibraryMark();
}

bool JyxArtLibraryCommands::IsArtLibraryVisible() const { return m_artLibrary != nullptr && m_artLibrary->isVisible(); }

void JyxArtLibraryCommands::OnOpenLibraryOrganizer() {
    TB_ArtLibraryOrganizer organizer(m_application.GetMainWindow());
    if (!organizer.Initialize()) return;  // the organizer has told the user why
    if (organizer.exec() != QDialog::Accepted) return;
    auto* panel = qobject_cast<TB_ArtLibrary*>(m_artLibrary.data());
    // The document is checked too, so an accepted organizer run without one leaves the panel as it
    // is.
    if (panel != nullptr && m_application.GetDocument() != nullptr) panel->UpdateAll();
}

void JyxArtLibraryCommands::OnUpdateOpenLibraryOrganizer(GUT_CmdUI* ui) const {
    // Levels 1 and 2 disable the command; other values enable it.
    if (ui != nullptr) ui->Enable(m_application.GetUserLevel() != 1 && m_application.GetUserLevel() != 2);
}
