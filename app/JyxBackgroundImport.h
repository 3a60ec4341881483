#pragma once
#include "app/JyxCommandTarget.h"
#include <memory>

class AS_CellIterator;
class JyxApplication;
class UT_Command;
struct GUT_CmdUI;

// The background picture of a scene: its import as one undo step, and its taking out around every
// save, so that no save writes it. Owned by the application; the command target "backgroundImport";
// the undo steps of an import hold its tool activation for as long as it lives.
class JyxBackgroundImport : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "backgroundImport";

    explicit JyxBackgroundImport(JyxApplication& application);
    ~JyxBackgroundImport() override;
    JyxBackgroundImport(const JyxBackgroundImport&) = delete;
    JyxBackgroundImport& operator=(const JyxBackgroundImport&) = delete;

    // Lets the user choose a picture and imports it as the current scene's background, in
    // place of the visible bitmap elements and the earlier background, as one undo step
    // "IDS_DC_INSERT_BKG_IMAGE"; then turns the onion skin on. True when a background was
    // imported; a cancelled dialog shows the importer's failed-file report and changes nothing.
    bool ImportBackgroundImage();
    // Around every save: the levels the background import made leave every scene, so that no
    // save writes them, and come back afterwards with the current cell and the tool state.
    void TakeOutBackground();
    void PutBackBackground();
    // The document goes: what was taken out or imported for it is forgotten.
    void ForgetBackground();

public slots:
    void OnBkgImageImport();
    void OnUpdateBkgImageImport(GUT_CmdUI* ui) const;

private:
    class BackgroundTools;
    // Turns the onion skin on after a background import.
    void TurnOnionSkinOn();

    JyxApplication& m_application;
    // The command that puts the background back after a save; null outside a save.
    std::unique_ptr<UT_Command> m_backgroundReAdd;
    // The current cell, and whether the drawing tools were current and active, at the take-out.
    std::shared_ptr<AS_CellIterator> m_cellBeforeSave;
    bool m_drawingToolsCurrentBeforeSave = false;
    bool m_drawingToolsActiveBeforeSave = false;
    // The import's hold on the drawing view's tool manager; lives as long as this object.
    std::shared_ptr<BackgroundTools> m_backgroundTools;
};
