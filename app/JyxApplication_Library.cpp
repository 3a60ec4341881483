/*
 * Rebuilds the art library panel for the open project's animation set and runs the library
 * organizer as a modal dialog.
 */
#include "app/JyxApplication.h"

#include "app/JyxMainWindow.h"

#include "library/TB_ArtLibrary.h"
#include "library/TB_ArtLibraryOrganizer.h"
#include "scene/document/JyxDocument.h"

void JyxApplication::CreateArtLibraryPanel() {
    // The old panel lets go of its project before it is deleted; on the first call there is none.
    if (auto* old = qobject_cast<TB_ArtLibrary*>(m_artLibrary.data())) old->SetProject(nullptr);
    delete m_artLibrary.data();
    auto* panel = new TB_ArtLibrary(GetDrawingToolManager(), nullptr);
    panel->SetProject(m_document ? m_document->GetAnimationSet() : nullptr);
    m_artLibrary = panel;
}

void JyxApplication::OnOpenLibraryOrganizer() {
    TB_ArtLibraryOrganizer organizer(m_mainWindow.get());
    organizer.Initialize();
    (void)organizer.exec();
}
