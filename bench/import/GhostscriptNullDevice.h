#pragma once
// The peer of the Illustrator benchmarks: Ghostscript rendering a PostScript text to its null
// device, one run of the program an iteration. Skipped when Ghostscript is not installed.
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

inline void RunGhostscriptNullDevice(benchmark::State& state, const std::string& postScript) {
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty()) {
        state.SkipWithError("Ghostscript (gs) is not installed");
        return;
    }
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("paths.ps")).toStdString();
    std::ofstream(file) << postScript;
    // The file name is our own temporary path: no outside text reaches the command.
    const std::string command =
        "'" + gs.toStdString() + "' -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("Ghostscript failed");
    }
}
