// Arbitrary bytes as a dialog form, loaded by a dialog controller the way the program loads
// its forms (the program's own widget classes, help texts of tooltips) on the offscreen
// platform, then wired to its button pair. A load may succeed or fail (a failure is reported
// to no one: no message handler is current); a crash, a hang, a leak or an exception is a
// finding. The input lies in a program folder of its own, "Resources/forms/input.ui".
#include "gui/UI_DialogController.h"

#include "platform/UT_ResourceFolders.h"
#include "platform/UT_QtString.h"

#include "tests/support/FuzzXmlNesting.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct FuzzWorld {
    FuzzWorld() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "dialogform_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        folder = std::make_unique<QTemporaryDir>();
        if (!QDir(folder->path()).mkpath(QStringLiteral("Resources/forms"))) std::abort();
        formPath = folder->filePath(QStringLiteral("Resources/forms/input.ui"));
        Write(nullptr, 0);  // listed once per run: the file must be there before the first lookup
        UT_SetApplicationFolder(UT_WStringFromQString(folder->path()));
    }
    void Write(const std::uint8_t* data, std::size_t size) const {
        QFile file(formPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (size > 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    QString formPath;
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

// Called by the seed replay when every input has run (see tests/support/fuzz_replay_main.cpp).
extern "C" void PvFuzzReplayFinished() { world().app.reset(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    world().Write(data, size);
    UI_DialogController controller(nullptr, "Fuzz");
    if (controller.LoadForm("forms/input.ui", nullptr, true)) {
        (void)controller.ConnectOKCancel(u"m_OKCancelButtons");
        controller.Accept();
        controller.Reject();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
