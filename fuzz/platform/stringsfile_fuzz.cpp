// Arbitrary bytes as a ".strings" table: the encoding guess, the tokens, comments and
// escapes. The reader must end (by the end of the input or a reading error, which it keeps to
// itself) with the entries read so far; a crash, a hang, a leak or undefined behaviour is a
// finding.
#include "platform/UT_StringTable.h"
#include "platform/UT_StringsFileReader.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return 0;
    UT_StringTable table;
    UT_ReadStringsFile(buffer, table);
    return 0;
}
