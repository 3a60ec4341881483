// Reading TGA files whose header declares far more pixels than the file holds (a damaged cache
// file, a hostile import), beside Qt's TGA reader decoding the same kind of file by itself, and
// a large picture that holds its pixels.
#include "bitmap/BM_ImageFileData.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_PixelMap.h"
#include "tests/bitmap/TgaFileBytes.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// An uncompressed true-colour file of width x height at 32 bits, holding `pixelBytes` bytes.
QByteArray Tga(int width, int height, int pixelBytes) {
    return QByteArray::fromStdString(TgaFileBytes(2, width, height, 32, static_cast<std::size_t>(pixelBytes), '\x55'));
}

BM_ImageFileData FileData(const QByteArray& bytes) {
    BM_ImageFileData data("tga", 0);
    data.Resize(static_cast<std::int32_t>(bytes.size()));
    if (!data.CopyBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::int32_t>(bytes.size())))
        std::abort();
    return data;
}

// The 68-byte cache file: 65,280 x 125 pixels declared, 50 bytes held.
void BM_TgaShortFileRefused(benchmark::State& state) {
    const BM_ImageFileData data = FileData(Tga(65'280, 125, 50));
    for (auto _ : state)
        if (BM_ReadImageData(data, 0) != nullptr) state.SkipWithError("a short file was decoded");
}
BENCHMARK(BM_TgaShortFileRefused)->Unit(benchmark::kMicrosecond);

// The peer: Qt's TGA reader given such a file directly. Timed at a sixteenth of the declared
// width, which it decodes in a fraction of the time the whole would take.
void BM_QtTgaReaderShortFile(benchmark::State& state) {
    QByteArray bytes = Tga(4'080, 125, 50);
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "tga");
        benchmark::DoNotOptimize(reader.read());
    }
}
BENCHMARK(BM_QtTgaReaderShortFile)->Unit(benchmark::kMillisecond);

// A 3000 x 2000 picture that holds its 24 MB of pixels loads as before.
void BM_TgaLargePicture(benchmark::State& state) {
    const BM_ImageFileData data = FileData(Tga(3'000, 2'000, 3'000 * 2'000 * 4));
    for (auto _ : state)
        if (BM_ReadImageData(data, 0) == nullptr) state.SkipWithError("a whole file was refused");
}
BENCHMARK(BM_TgaLargePicture)->Unit(benchmark::kMillisecond);

}  // namespace
