// Arbitrary bytes as a layout file and as the style sheet "styles.xml": each is written to a
// file and read the way the program reads it, on the offscreen platform. A load may succeed or
// fail; a crash, a hang, a leak or an exception is a finding. Pictures named by the input
// resolve inside the input's folder, where only the seed pictures lie.
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_View.h"
#include "gui/styled/ZUL_WidgetBuilder.h"

#include "tests/support/FuzzXmlNesting.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct FuzzWorld {
    FuzzWorld() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "layoutfile_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        folder = std::make_unique<QTemporaryDir>();
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(folder->filePath(QStringLiteral("pic.png")));
        action = std::make_unique<QAction>();
        action->setText(QStringLiteral("&Act"));
        checkable = std::make_unique<QAction>();
        checkable->setCheckable(true);
        ZUL_SetNamedActions({{QStringLiteral("act"), action.get()}, {QStringLiteral("check"), checkable.get()}});
        ZUL_WidgetBuilder::RegisterBuilders();
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QAction> action;  // made once the application exists
    std::unique_ptr<QAction> checkable;
};

FuzzWorld& world() {
    static FuzzWorld instance;
    return instance;
}

QString writeInput(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString path = world().folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

}  // namespace

// The font library keeps memory of its font matching to the end of the process, which the leak
// checker reports once fonts have been looked up. The suppression names that library only:
// a leak of our own code is still a finding.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return FuzzMutateXml(data, size, maxSize, seed);
}

// Called by the seed replay when every input has run (see tests/support/fuzz_replay_main.cpp).
extern "C" void PvFuzzReplayFinished() { world().app.reset(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& w = world();
    {
        QWidget owner;
        auto* container = new QWidget(&owner);
        ZUL_ClearActionWidgets();
        (void)ZUL_View(&owner, container).Load(writeInput(QStringLiteral("layout.xml"), data, size));
        ZUL_ActionWidgetRecords records;
        ZUL_TakeActionWidgets(records);
    }
    ZUL_Style::ClearStyles();
    if (ZUL_Style::LoadStyles(writeInput(QStringLiteral("styles.xml"), data, size))) {
        for (const char* name : {"button", "frame", "xsheet_grid", ""}) {
            const auto style = ZUL_Style::GetStyle(QString::fromLatin1(name));
            if (style != nullptr) (void)style->GetFrameMargin();
        }
    }
    ZUL_Style::ClearStyles();
    (void)w;
    return 0;
}
