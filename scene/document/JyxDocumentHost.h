#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_String.h"

#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class JyxProjectSettings;
class QImage;

// What the document asks of the application around it: the hooks of the save, the views,
// the file dialog, the wait cursor, the template library and the renderer. Every operation
// has a harmless default, so a document also works without an application (tools, tests);
// the application overrides what it provides. Not owned by the document.
class JyxDocumentHost {
public:
    JyxDocumentHost() = default;
    JyxDocumentHost(const JyxDocumentHost&) = delete;
    JyxDocumentHost& operator=(const JyxDocumentHost&) = delete;
    virtual ~JyxDocumentHost() = default;

    // Around every save (takes a pending background import out of the scene and puts it back).
    virtual void BeginDocumentSave() {}
    virtual void EndDocumentSave() {}
    // After Save As wrote the project under the name the user chose (its project file's path).
    virtual void DocumentSavedAs(const UT_String& /*path*/) {}
    // After new, open and reload; before the project goes.
    virtual void BuildDocumentViews() {}
    virtual void ReleaseDocumentViews() {}
    virtual void UpdateWindowTitle() {}
    virtual void ResetStyleSheet() {}

    // The save dialog: the chosen path, empty when cancelled. The last folder used is kept
    // under settingsKey; an existing file is confirmed before it is accepted.
    [[nodiscard]] virtual PL_FileSpec GetSaveFileName(const UT_String& startFolder, const UT_String& defaultName,
                                                      const UT_String& filter, const UT_String& extension,
                                                      const UT_String& settingsKey, const UT_String& title);
    virtual void SetWaitCursor(bool shown) { (void)shown; }
    // Whether to save the changes of the named project before it closes: 1 save, 2 discard,
    // 0 cancel. By default the current message handler asks, with no parent window; the
    // application asks over its main window.
    [[nodiscard]] virtual int AskSaveChanges(const UT_String& documentName);

    // The settings a view subsystem keeps for each project; none by default.
    [[nodiscard]] virtual std::unique_ptr<JyxProjectSettings> CreateProjectSettings(CAnimationSetObj& project);
    // The background auto-extension mode; 1 extends background images after opening.
    [[nodiscard]] virtual int GetBackgroundAutoExtensionMode() const { return 0; }
    virtual void ExtendBackgrounds(CAnimationSetObj& project, CDopeSheetObj& scene) {
        (void)project;
        (void)scene;
    }

    // The template library: rebuild or clear its catalogue list, save its catalogues after a
    // project write (when its panel exists) and then set the history's library mark, and write
    // a template of all cells of the current scene to path (false when there is no library to
    // do it). Without a library there is no catalogue left unwritten: the mark is set at once,
    // or a saved project would still count as modified.
    virtual void ReloadLibrary() {}
    virtual void ResetLibrary() {}
    virtual void SaveLibraryCatalogs(UT_CommandHistory& history) { history.SetLibraryMark(); }
    [[nodiscard]] virtual bool WriteTemplateFile(CAnimationSetObj& project, const UT_String& path) {
        (void)project;
        (void)path;
        return false;
    }

    // Renders the current frame of the current scene into the canvas (white, 32-bit);
    // false leaves the canvas blank.
    [[nodiscard]] virtual bool RenderThumbnail(CAnimationSetObj& project, QImage& canvas) {
        (void)project;
        (void)canvas;
        return false;
    }
    // Writes the colours of the main colour picker; false when there are none to write.
    [[nodiscard]] virtual bool ExportColors(const UT_String& path) {
        (void)path;
        return false;
    }
};
