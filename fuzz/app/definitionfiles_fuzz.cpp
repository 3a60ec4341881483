// Arbitrary bytes as the action definition file, as a menu and a toolbar definition file and as
// the theme's style sheet, each read the way the program reads it, on the offscreen platform. A
// load may succeed or fail with its runtime error; a crash, a hang, a leak or any other exception
// is a finding.
#include "app/UI_ActionDefinition.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/UI_ToolBarDefinition.h"
#include "gui/command/GUT_Action.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include "tests/support/FuzzXmlNesting.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

struct FuzzWorld {
    FuzzWorld() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "definitionfiles_fuzz";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        folder = std::make_unique<QTemporaryDir>();
        if (!QDir(folder->path()).mkpath(QStringLiteral("Resources/Styles"))) std::abort();
        UT_SetApplicationFolder(UT_WStringFromQString(folder->path()));
        // The inputs are written before the first lookup lists the folder.
        write(QStringLiteral("Resources/actions.xml"), nullptr, 0);
        write(QStringLiteral("Resources/menus.xml"), nullptr, 0);
        write(QStringLiteral("Resources/toolbars.xml"), nullptr, 0);
        write(QStringLiteral("Resources/Styles/qstyle.qss"), nullptr, 0);
        known = std::make_unique<GUT_Action>(QStringLiteral("Known"), QKeySequence(), nullptr, QStringLiteral("known"));
    }
    void write(const QString& relative, const std::uint8_t* data, std::size_t size) const {
        QFile file(QDir(folder->path()).filePath(relative));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (size != 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // Kept to the end of the process: the icon theme's global state, made after this object,
    // is gone before this object's destructor would run.
    QApplication* app = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<GUT_Action> known;  // made once the application exists
};

FuzzWorld& world() {
    static FuzzWorld instance;
    return instance;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return FuzzMutateXml(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& w = world();
    w.write(QStringLiteral("Resources/actions.xml"), data, size);
    w.write(QStringLiteral("Resources/menus.xml"), data, size);
    w.write(QStringLiteral("Resources/toolbars.xml"), data, size);
    w.write(QStringLiteral("Resources/Styles/qstyle.qss"), data, size);
    QMenuBar owner;
    UI_ActionTable table;
    try {
        UI_LoadActionDefinition(u"actions.xml", table, &owner);
    } catch (const std::runtime_error&) {  // NOLINT(bugprone-empty-catch): a refused file is an answer
    }
    table.AddAction(QStringLiteral("known"), UI_ActionTable::kGlobalMode, QString(), QString(), w.known.get());
    UI_MenuMap map;
    try {
        UI_LoadMenuDefinition(u"menus.xml", table, &owner, &map);
    } catch (const std::runtime_error&) {  // NOLINT(bugprone-empty-catch): a refused file is an answer
    }
    QMainWindow window;
    try {
        UI_LoadToolBarDefinition(u"toolbars.xml", table, &window);
    } catch (const std::runtime_error&) {  // NOLINT(bugprone-empty-catch): a refused file is an answer
    }
    (void)GUT_LoadStyleSheet();
    return 0;
}
