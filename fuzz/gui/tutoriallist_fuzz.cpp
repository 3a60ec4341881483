// Arbitrary bytes as a tutorial list of the "add-ons" folder, read the way the tutorials menu
// reads it. Targets are only read and tested for existence here; nothing is opened. A list may
// be empty; a crash, a hang, a leak or an exception is a finding.
#include "gui/SU_Tutorials.h"

#include "tests/support/FuzzXmlNesting.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct FuzzWorld {
    FuzzWorld() {
        static int argc = 1;
        static char name[] = "tutoriallist_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        folder = std::make_unique<QTemporaryDir>();
    }
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = world().folder->filePath(QStringLiteral("list.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const SU_Tutorials list(path.toStdU16String());
    // Every entry is readable, and the index past the last gives none.
    for (int i = 0; i < list.Count(); ++i) {
        const SU_Tutorial* entry = list.At(i);
        if (entry == nullptr || (!entry->IsWebTarget() && entry->GetTarget().empty())) std::abort();
    }
    if (list.At(list.Count()) != nullptr) std::abort();
    return 0;
}
