// Arbitrary bytes as a language folder's "localeInfo.xml", read the way the language list
// reads it at start-up. A language folder may come with an add-on, so the reader must refuse
// oversized and deeply nested files at once. A read may succeed or fail; a crash, a hang, a
// leak or a reader that fails but fills the record is a finding.
#include "platform/UT_LanguageManager.h"
#include "platform/UT_QtString.h"

#include "tests/support/FuzzXmlNesting.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct FuzzWorld {
    FuzzWorld() {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});  // refusals are expected
        folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid()) std::abort();
        path = UT_WStringFromQString(folder->filePath(QStringLiteral("localeInfo.xml")));
    }
    void Write(const std::uint8_t* data, std::size_t size) const {
        QFile file(UT_QStringFromWString(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (size > 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    std::unique_ptr<QTemporaryDir> folder;
    UT_String path;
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
    world().Write(data, size);
    UT_LanguageInfo language;
    if (!UT_LanguageManager::ReadLocaleInfo(world().path, language) && !(language == UT_LanguageInfo()))
        __builtin_trap();
    return 0;
}
