#pragma once
#include "platform/UT_String.h"

#include <QtCore/QObject>

class DS_DopeSheetViewImpl;
class QWidget;
struct GUT_CmdUI;

// The exposure sheet's import commands with their enablers: image files and the files of
// importer plug-ins into the current element, pages from the scanner, images and pages
// vectorised into new drawings through the installed image vectoriser, and the video-grabber
// commands this platform has no driver for (disabled, doing nothing). A command target of its
// own: the dope-sheet window names it among its delegates, and the actions that name
// "dopeSheetImport" reach it directly. It asks the sheet for the project and the scene and has
// the sheet's grid rebuilt after an import. The window owns it.
class DS_ImportCommands : public QObject {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "dopeSheetImport";

    DS_ImportCommands(DS_DopeSheetViewImpl& sheet, QWidget* dialogParent);
    ~DS_ImportCommands() override;
    DS_ImportCommands(const DS_ImportCommands&) = delete;
    DS_ImportCommands& operator=(const DS_ImportCommands&) = delete;

    // The open-file filter of the image kinds QImageReader reads, then "All files (*)".
    [[nodiscard]] static UT_String ImageFileFilter();
    // Whether the plug-in import can run: a single cell of a vector element is current and an
    // importer plug-in is loaded.
    [[nodiscard]] static bool CanImportFromPlugins();
    // Whether the vectorising imports can run: a single cell of a vector element is current and
    // an image vectoriser is installed.
    [[nodiscard]] static bool CanVectorize();

public slots:
    void OnUpdateDopeSheetImportImages(GUT_CmdUI* command);
    void OnDopeSheetImportImages();
    void OnUpdateTWAINSelectSource(GUT_CmdUI* command);
    void OnTWAINSelectSource();
    void OnUpdateTWAINAcquire(GUT_CmdUI* command);
    void OnTWAINAcquire();
    void DoTWAINAcquire();
    void OnUpdateTWAINAcquireAndVectorize(GUT_CmdUI* command);
    void OnTWAINAcquireAndVectorize();
    void DoTWAINAcquireAndVectorize();
    void OnUpdateImportAndVectorize(GUT_CmdUI* command);
    void OnImportAndVectorize();
    void OnUpdateGrabberSelectDevice(GUT_CmdUI* command);
    void OnGrabberSelectDevice();
    void OnUpdateGrabberWithoutUI(GUT_CmdUI* command);
    void OnGrabberWithoutUI();
    void OnUpdateGrabberWithUI(GUT_CmdUI* command);
    void OnGrabberWithUI();
    void OnUpdateTwainMode(GUT_CmdUI* command);
    void OnTwainMode();
    void OnUpdateVfwMode(GUT_CmdUI* command);
    void OnVfwMode();
    void OnUpdateImportFromPlugin(GUT_CmdUI* command);
    void OnImportFromPlugin();

private:
    // Open-file dialog ("ImageImport") for images of the kinds QImageReader reads, imported into
    // the current bitmap element as one undo step.
    void ImportImages();
    // Open-file dialog ("PluginImport") with the plug-ins' filter; the chosen files are imported
    // into the current cell, and the files that failed are reported.
    void ImportFromPlugins();
    // The scanner: choosing a source, and acquiring images into the current bitmap element.
    // Without a scanner both end silently.
    void ScannerSelectSource();
    void ScannerAcquire();
    // Open-file dialog ("ImageImport") for one image, vectorised into a new cell at the current
    // cell, the shapes filled with the image itself.
    void ImportAndVectorize();
    // Asks for the filter and threshold (the vectorise dialog), then vectorises every scanned page
    // into a new cell from the current cell on. Without a scanner it ends silently.
    void ScannerAcquireAndVectorize();

    DS_DopeSheetViewImpl& m_sheet;
    QWidget* m_dialogParent = nullptr;  // the window; not owned
};
