// Arbitrary bytes as a skin's description "info.xml", read the way the skin list reads it at
// start-up. A skin folder is something users download, so the reader must refuse oversized and
// deeply nested files at once. A read may succeed or fail; a crash, a hang, a leak, a reader
// that fails but fills the record, or lists of different lengths are findings.
#include "platform/UT_SkinManager.h"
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
        path = UT_WStringFromQString(folder->filePath(QStringLiteral("info.xml")));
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
    UT_SkinInfo skin;
    const bool read = UT_SkinManager::ReadSkinInfo(world().path, skin);
    if (skin.localizedNames.size() != skin.folders.size()) __builtin_trap();
    if (!read && !skin.localizedNames.empty()) __builtin_trap();
    return 0;
}
