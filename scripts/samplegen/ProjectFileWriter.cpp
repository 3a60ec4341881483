/*
 * Builds and saves a project with no user present: a host object answers the save dialog with a
 * fixed path, and a message handler collects what the save reports. Main prepares the process,
 * then hands an absolute path to its callback, which may in turn call Write. Write creates the
 * project, lets build fill its animation set and saves it. Failure travels back as false with a
 * text, which Main prints and turns into the exit status.
 */
#include "scripts/samplegen/ProjectFileWriter.h"

#include "app/MMX_DocumentHost.h"
#include "app/WqConfig.h"
#include "app/WqStartup.h"

#include "scene/document/JyxDocument.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

// The program's document host (it draws the project's thumbnail) with the save dialog
// answered by the one path and no wait cursor.
class WriterHost : public MMX_DocumentHost {
public:
    explicit WriterHost(UT_String path) : m_path(std::move(path)) {}
    PL_FileSpec GetSaveFileName(const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                                const UT_String&, const UT_String&) override {
        return PL_FileSpec(m_path);
    }
    void SetWaitCursor(bool /*shown*/) override {}

private:
    UT_String m_path;
};

// Messages of the save are kept for the error text, not shown.
class MessageKeeper : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String& text, const UT_String&, const UT_String&,
                    const UT_String&) override {
        // Messages of one save are joined by newlines, so the error text holds them all in order.
        if (!messages.empty()) messages += u"\n";
        messages += text;
        return 1;  // the first button: go on
    }
    UT_String messages;
};

}  // namespace

namespace ProjectFileWriter {

bool Write(const UT_String& path, const std::function<void(CAnimationSetObj&)>& build, UT_String& error) {
    MessageKeeper messages;
    // Declared after the keeper and so ended before it: the scope never outlives the handler it
    // points to.
    const UT_MessageHandlerScope scope(&messages);
    (void)PL_FileSpec(path).Delete();
    WriterHost host(path);
    JyxDocument document(&host);
    try {
        document.NewProject();
        build(*document.GetAnimationSet());
    } catch (const std::exception& failure) {
        // The save has not begun here, so the exception's own text is the reason, not the
        // collected messages.
        error = UT_WStringFromCString(failure.what());
        return false;
    }
    if (!document.saveAs()) {
        error = messages.messages.empty() ? UT_String(u"the project was not saved") : messages.messages;
        return false;
    }
    return true;
}

int Main(int argc, char** argv, const std::function<bool(const UT_String& path, UT_String& error)>& write) {
    // Qt takes argc by reference and may remove options of its own, so the check below counts what
    // is left.
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <project file to write>\n", argv[0]);
        return 2;
    }
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings\n");
        return 1;
    }
    // The redirection comes before startup and the preference reset, so that they already work on
    // the temporary folder.
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settings.path().toStdString());
    WqStartup();
    UT_Config::SetInstance(new WqConfig());
    PR_Preferences::Instance().Reset();

    const QString target = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    UT_String error;
    const bool written = write(UT_WStringFromQString(target), error);
    if (!written) std::fprintf(stderr, "%s: %s\n", qPrintable(target), UT_CStringFromWString(error).c_str());
    // Both settings are undone while the folder still exists; QTemporaryDir removes it on return.
    UT_Config::SetInstance(nullptr);
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return written ? 0 : 1;
}

}  // namespace ProjectFileWriter
