// Arbitrary bytes as a "text/uri-list" of files dragged in from outside, through the
// drag-enter read and the drop read, with a general importer that takes a few extensions.
// Every path kept must be a local path of an importable kind. A crash, an exception,
// undefined behaviour or a kept path without such an extension is a finding.
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"

#include "platform/UT_QtString.h"

#include "tests/support/ExtensionFileImporter.h"

#include <QtCore/QByteArray>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using test_support::ExtensionFileImporter;

constexpr std::int32_t kEveryCategory = ExtensionFileImporter::kImageCategory | ExtensionFileImporter::kSoundCategory |
                                        ExtensionFileImporter::kFlashCategory | ExtensionFileImporter::kVectorCategory;

bool importable(const QString& extension) { return ExtensionFileImporter::Takes(extension, kEveryCategory); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ExtensionFileImporter importer;
    DD_RegisterDragTypes();
    DC_InstallFileImporter(&importer);
    QMimeData mime;
    mime.setData(QString::fromLatin1(kDD_UriListMimeType),
                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnter(mime);
    if (size != 0) {
        if (head == nullptr) __builtin_trap();
        const auto* files = dynamic_cast<const DD_DragExternalFileDescriptor*>(head->descriptor.get());
        if (files == nullptr) __builtin_trap();
        if (head->options.IsTargetSet() != (files->GetCount() > 0)) __builtin_trap();
        for (const UT_String& path : files->GetPaths()) {
            const QString text = UT_QStringFromWString(path);
            if (!text.startsWith(u'/') || !importable(QFileInfo(text).suffix())) __builtin_trap();
        }
    }
    (void)DD_QtDragObject(&mime, 0).GetData();
    DC_InstallFileImporter(nullptr);
    return 0;
}
