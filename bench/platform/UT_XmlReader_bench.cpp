// The bounded XML reader on the hostile shapes users can drop into a skin or add-on folder,
// beside Qt's document builder reading the same bytes unbounded. The builder's time grows
// about with the square of the nesting, so it is timed at depths it finishes in seconds.
#include "platform/UT_XmlReader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtXml/QDomDocument>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Deep(std::int64_t depth) {
    return "<?xml version=\"1.0\"?><def-skin>" + QByteArray("<a>").repeated(depth) +
           QByteArray("</a>").repeated(depth) + "</def-skin>";
}

// 300,000 entries, 22 MB.
QByteArray Wide() {
    return "<?xml version=\"1.0\"?><def-skin>" + QByteArray("<local lang=\"en\" name=\"x\"/>").repeated(300'000) +
           "</def-skin>";
}

QString Written(const QTemporaryDir& folder, const QByteArray& bytes) {
    const QString path = folder.filePath(QStringLiteral("info.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) std::abort();
    return path;
}

void BM_XmlReaderDeepFile(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = Written(folder, Deep(state.range(0)));
    for (auto _ : state) {
        QDomDocument document;
        QString error;
        if (UT_XmlReader::ReadFile(path, document, error)) state.SkipWithError("a hostile file was read");
    }
}
BENCHMARK(BM_XmlReaderDeepFile)->Arg(10'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_XmlReaderWideFile(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = Written(folder, Wide());
    for (auto _ : state) {
        QDomDocument document;
        QString error;
        if (UT_XmlReader::ReadFile(path, document, error)) state.SkipWithError("a hostile file was read");
    }
}
BENCHMARK(BM_XmlReaderWideFile)->Unit(benchmark::kMillisecond);

// The peer: the document builder alone, as every reader called it before.
void BM_DomBuilderDeep(benchmark::State& state) {
    const QByteArray bytes = Deep(state.range(0));
    for (auto _ : state) {
        QDomDocument document;
        benchmark::DoNotOptimize(static_cast<bool>(document.setContent(bytes)));
    }
}
BENCHMARK(BM_DomBuilderDeep)->Arg(1'000)->Arg(2'000)->Arg(4'000)->Unit(benchmark::kMillisecond);

void BM_DomBuilderWide(benchmark::State& state) {
    const QByteArray bytes = Wide();
    for (auto _ : state) {
        QDomDocument document;
        benchmark::DoNotOptimize(static_cast<bool>(document.setContent(bytes)));
    }
}
BENCHMARK(BM_DomBuilderWide)->Unit(benchmark::kMillisecond)->Iterations(1);

// A file of the program's own size (about 50 KB, 600 elements): the cost of the checking pass.
QByteArray Ordinary() {
    return "<?xml version=\"1.0\"?><action-def><mode id=\"global\">" +
           QByteArray("<action id=\"fileNew\" slot=\"OnFileNew()\" text=\"IDS_ACTION_fileNew\"/>").repeated(600) +
           "</mode></action-def>";
}

void BM_XmlReaderOrdinary(benchmark::State& state) {
    const QByteArray bytes = Ordinary();
    for (auto _ : state) {
        QDomDocument document;
        QString error;
        if (!UT_XmlReader::ReadBytes(bytes, QStringLiteral("actions.xml"), document, error))
            state.SkipWithError("an ordinary file was refused");
    }
}
BENCHMARK(BM_XmlReaderOrdinary)->Unit(benchmark::kMicrosecond);

void BM_DomBuilderOrdinary(benchmark::State& state) {
    const QByteArray bytes = Ordinary();
    for (auto _ : state) {
        QDomDocument document;
        benchmark::DoNotOptimize(static_cast<bool>(document.setContent(bytes)));
    }
}
BENCHMARK(BM_DomBuilderOrdinary)->Unit(benchmark::kMicrosecond);

}  // namespace
