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

// The shell command that runs Ghostscript over the file to its null device; empty when
// Ghostscript is not installed. The file name must be our own temporary path: no outside text
// may reach the command.
inline std::string GhostscriptNullDeviceCommand(const std::string& file) {
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty()) return {};
    return "'" + gs.toStdString() + "' -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1";
}

inline void RunGhostscriptNullDevice(benchmark::State& state, const std::string& postScript) {
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("paths.ps")).toStdString();
    const std::string command = GhostscriptNullDeviceCommand(file);
    if (command.empty()) {
        state.SkipWithError("Ghostscript (gs) is not installed");
        return;
    }
    std::ofstream(file) << postScript;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("Ghostscript failed");
    }
}
