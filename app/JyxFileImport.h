#pragma once
#include "platform/UT_String.h"

#include <QtCore/QObject>

#include <cstdint>
#include <vector>

class CAnimationSetObj;
class JyxApplication;
struct GUT_CmdUI;

// The File menu's imports: files of every kind the general importer reads (images, sounds,
// movies, Flash movies, Illustrator files) or movies alone, chosen in the open-file dialog and
// brought into the current scene as new elements after the current one, from the current
// frame, as one undo step. The files that fail are named with their reason in one report.
// Owned by the application; the command target "fileImport" of the action table.
class JyxFileImport : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "fileImport";
    // The folder the import dialogs start in, remembered between runs.
    static constexpr const char* kFolderKey = "LastFileImport";

    explicit JyxFileImport(JyxApplication& application);
    ~JyxFileImport() override;
    JyxFileImport(const JyxFileImport&) = delete;
    JyxFileImport& operator=(const JyxFileImport&) = delete;

    // The files as new elements of the project's current scene at the application's current
    // cell, recorded as one step "IDS_DC_INSERT_FILE". False, recording nothing, when no file
    // could be brought in (the importer has shown why).
    [[nodiscard]] static bool InsertFiles(CAnimationSetObj& project, const std::vector<UT_String>& paths);

public slots:
    void OnImportFiles();
    void OnUpdateImportFiles(GUT_CmdUI* ui);
    void OnImportMovieClip();
    void OnUpdateImportMovieClip(GUT_CmdUI* ui);

private:
    // Lets the user choose files of the categories (DC_FileImporter's mask) under the caption
    // and inserts them.
    void ChooseAndInsert(std::int32_t categories, const UT_String& caption);

    JyxApplication& m_application;
};
