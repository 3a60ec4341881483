#include "app/JyxArtLibraryCommands.h"

#include "app/JyxApplication.h"
#include "library/TB_ArtLibrary.h"
#include "library/browser/TB_ArtLibraryOrganizer.h"

#include "platform/GUT_CmdUI.h"

void JyxArtLibraryCommands::CreateArtLibraryPanel() {
    if (auto* old = qobject_cast<TB_ArtLibrary*>(m_artLibrary.data())) old->SetProject(nullptr);
    delete m_artLibrary.data();
    auto* panel = new TB_ArtLibrary(m_application.GetDrawingToolManager(), nullptr);
    panel->SetProject(m_application.GetProject());
    m_artLibrary = panel;
}

bool JyxArtLibraryCommands::IsArtLibraryVisible() const { return m_artLibrary != nullptr && m_artLibrary->isVisible(); }

void JyxArtLibraryCommands::OnOpenLibraryOrganizer() {
    TB_ArtLibraryOrganizer organizer(m_application.GetMainWindow());
    if (!organizer.Initialize()) return;  // the organizer has told the user why
    if (organizer.exec() != QDialog::Accepted) return;
    auto* panel = qobject_cast<TB_ArtLibrary*>(m_artLibrary.data());
    if (panel != nullptr && m_application.GetDocument() != nullptr) panel->UpdateAll();
}

void JyxArtLibraryCommands::OnUpdateOpenLibraryOrganizer(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(m_application.GetUserLevel() != 1 && m_application.GetUserLevel() != 2);
}
