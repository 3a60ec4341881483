#pragma once
#include "app/JyxCommandTarget.h"
#include <QtCore/QPointer>

class JyxApplication;
class QWidget;
class UT_CommandHistory;
struct GUT_CmdUI;

// The art library of the application: its panel, bound to the current document's project and placed
// by the panel wiring, and its organizer. Owned by the application; the command target
// "artLibraryCommands".
class JyxArtLibraryCommands : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "artLibraryCommands";

    explicit JyxArtLibraryCommands(JyxApplication& application) : JyxCommandTarget(kObjectName), m_application(application) {}
    JyxArtLibraryCommands(const JyxArtLibraryCommands&) = delete;
    JyxArtLibraryCommands& operator=(const JyxArtLibraryCommands&) = delete;

    // Replaces the art library panel by a new one bound to the current document's project;
    // the panel has no parent until the layout places it.
    void CreateArtLibraryPanel();
    [[nodiscard]] QWidget* GetArtLibraryPanel() const { return m_artLibrary; }
    // The document goes: its panel lets go of the project, then goes too (its list and preview
    // would otherwise still read the project while the main window deletes them).
    void ReleaseArtLibraryPanel();
    // Puts the panel's categories selector into the layout's frame "artLibCatSelector" and its
    // selection label into "selectionLabel"; a part without its frame stays hidden in the panel.
    void PlaceBrowserParts(QWidget* central);
    // Saves the open catalogues when a panel exists and a document closes while the
    // configuration asks for it.
    void SaveCatalogsOnClose();
    // After a project was written: saves the open catalogues when a panel exists; either way
    // the history's library mark is set, so the saved project no longer counts as modified.
    void SaveCatalogsAfterWrite(UT_CommandHistory& history);
    [[nodiscard]] bool IsArtLibraryVisible() const;

public slots:
    // Runs the art library's organizer modally over the main window; the organizer applies
    // its own changes, and the panel is refreshed when it was accepted. An organizer whose
    // layout cannot be built is not run.
    void OnOpenLibraryOrganizer();
    // Enabled from the third user level on.
    void OnUpdateOpenLibraryOrganizer(GUT_CmdUI* ui) const;

private:
    JyxApplication& m_application;
    QPointer<QWidget> m_artLibrary;  // in its frame, else a hidden child of the main window
};
