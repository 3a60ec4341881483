#include "lipsync/analysis/LipsyncBuiltInDataProvider.h"
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <cstring>
#include <string>

namespace lipsync_built_in_data_provider {

constexpr char kModelNames[] = "ABCDEFGX";  // the order of the models in the file
constexpr char kModelFile[] = ":/lipsync/mouth-shapes.bin";

// The index of a model name in the file, or -1 when the name is not exactly one of them.
int ModelIndex(const char* name) {
    if (name[0] == '\0' || name[1] != '\0') return -1;
    const char* found = std::strchr(kModelNames, name[0]);
    return found == nullptr ? -1 : static_cast<int>(found - kModelNames);
}

}  // namespace lipsync_built_in_data_provider

void LipsyncBuiltInDataProvider::Open(const char* name, std::istringstream& stream) const {
    using namespace lipsync_built_in_data_provider;
    const int index = ModelIndex(name);
    if (index < 0) {
        LipsyncDataProvider::Open(name, stream);
        return;
    }
    QFile file(QString::fromLatin1(kModelFile));
    if (!file.open(QIODevice::ReadOnly)) return;  // the reader reports the missing model
    const qint64 offset = qint64{index} * kModelBytes;
    if (!file.seek(offset)) return;
    const QByteArray bytes = file.read(kModelBytes);
    if (bytes.size() != kModelBytes) return;
    stream.str(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
