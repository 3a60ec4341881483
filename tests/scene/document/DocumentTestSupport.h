#pragma once
#include "tests/platform/ResourceTestRoot.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/support/TestPaths.h"

#include "scene/document/JyxDocument.h"
#include "scene/document/JyxDocumentHost.h"

#include "platform/UT_UnzipMgr.h"
#include "platform/UT_ZipArchive.h"

#include <QtCore/QByteArray>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The application around a document, as far as a test needs it: counts the save hooks and
// answers the save dialog with a chosen path (empty: cancelled).
class FakeDocumentHost : public JyxDocumentHost {
public:
    void BeginDocumentSave() override { ++begins; }
    void EndDocumentSave() override { ++ends; }
    void DocumentSavedAs(const UT_String& path) override { savedAs.push_back(path); }
    void ReloadLibrary() override { ++libraryReloads; }
    void ResetLibrary() override { ++libraryResets; }
    PL_FileSpec GetSaveFileName(const UT_String&, const UT_String& defaultName, const UT_String&, const UT_String&,
                                const UT_String& settingsKey, const UT_String&) override {
        ++dialogs;
        proposedName = defaultName;
        lastSettingsKey = settingsKey;
        return answer;
    }

    PL_FileSpec answer;
    int begins = 0;
    int ends = 0;
    int dialogs = 0;
    int libraryReloads = 0;
    int libraryResets = 0;
    UT_String proposedName;
    UT_String lastSettingsKey;
    std::vector<UT_String> savedAs;
};

// A message handler answering the save question with a fixed choice.
class SaveQuestionAnswer : public MessageRecorder {
public:
    explicit SaveQuestionAnswer(int choice) : m_choice(choice) {}
    int AskSaveChanges(QWidget*, const UT_String&, const UT_String&) override {
        ++asked;
        return m_choice;
    }
    int asked = 0;

private:
    int m_choice;
};

inline std::string U8(const UT_String& text) { return UT_CStringFromWString(text); }

// A project test with its own program folder (string tables), its own packing service whose
// temporary folder lies in the test folder, and a fake application.
class DocumentTest : public ProjectTest {
protected:
    DocumentTest() {
        UT_Config::SetInstance(new ProjectTestConfig());
        resources.Write("English.lproj/Localizable.strings",
                        "\"Untitled\" = \"Untitled\";\n\"Undo\" = \"Undo\";\n\"Redo\" = \"Redo\";\n"
                        "\"IDS_KWY_UNDO_LABEL\" = \"Undo %S\";\n\"IDS_KWY_REDO_LABEL\" = \"Redo %S\";\n");
        resources.Write("English.lproj/DB_Strings.strings", "\"IDS_DB_CANT_ACCESS_FILE\" = \"Cannot access %S\";\n");
        StartRun();
    }
    ~DocumentTest() override { UT_UnzipMgr::InstallInstance(nullptr); }

    // A fresh packing service, as a new run of the program has.
    void StartRun() {
        UT_UnzipMgr::InstallInstance(
            std::make_unique<UT_UnzipMgr>(W(folder.Path() / "temp") + u"/", [] { return false; }));
    }
    [[nodiscard]] std::filesystem::path ProjectCache() const { return folder.Path() / "temp" / "ProjectCache"; }

    // A document holding a new project with one added level, saved as path.
    std::unique_ptr<JyxDocument> SavedProject(const std::filesystem::path& path, const UT_String& level = u"Walk") {
        auto document = std::make_unique<JyxDocument>(&host);
        document->NewProject();
        AddTestLevel(*document->GetAnimationSet()->GetCurrentScene(), level, 2, 4, 16);
        document->GetAnimationSet()->SetModified(true);
        host.answer = PL_FileSpec(W(path));
        EXPECT_TRUE(document->saveAs());
        return document;
    }

    // The entries of a zip archive, name -> bytes (folders have no bytes).
    static std::map<std::string, QByteArray> ZipEntries(const std::filesystem::path& archivePath) {
        std::map<std::string, QByteArray> entries;
        int error = 0;
        zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
        if (archive == nullptr) return entries;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
            QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
            if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) {
                (void)zip_fread(file, bytes.data(), stat.size);
                zip_fclose(file);
            }
            entries[stat.name] = bytes;
        }
        zip_close(archive);
        return entries;
    }

    // Writes a zip archive with the given entries (name -> content) as they stand.
    static void WriteZip(const std::filesystem::path& archivePath, const std::vector<std::pair<std::string, QByteArray>>& entries) {
        int error = 0;
        zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        std::vector<QByteArray> kept;  // the sources read the bytes at zip_close
        kept.reserve(entries.size());
        for (const auto& [name, content] : entries) {
            kept.push_back(content);
            zip_source_t* source = zip_source_buffer(archive, kept.back().constData(),
                                                     static_cast<zip_uint64_t>(kept.back().size()), 0);
            ASSERT_NE(source, nullptr);
            ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    static void SetTime(const std::filesystem::path& file, std::int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    ResourceTestRoot resources;
    FakeDocumentHost host;
};
