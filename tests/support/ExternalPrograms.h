#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Outside programs the media tests check their output with (ffprobe, ffmpeg, sox ...).

struct ProgramRun {
    bool ok = false;  // finished normally with exit code 0
    QByteArray out;
    QByteArray err;
};

// Runs a program found on the path with fixed arguments; nothing when it is not installed.
inline std::optional<ProgramRun> RunProgram(const QString& program, const QStringList& arguments,
                                            int timeoutMs = 180000) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(found, arguments);
    ProgramRun run;
    run.ok = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
             process.exitCode() == 0;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline QString PathArgument(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// ffprobe's "key=value" stream entries of a movie, per stream kind ("video", "audio"); empty
// when ffprobe is missing or fails. `entries` is the list after "stream=".
inline std::map<std::string, std::map<std::string, std::string>> ProbeStreams(const std::filesystem::path& movie,
                                                                               const QString& entries) {
    std::map<std::string, std::map<std::string, std::string>> streams;
    const std::optional<ProgramRun> run =
        RunProgram("ffprobe", {"-v", "error", "-count_frames", "-show_entries", "stream=" + entries, PathArgument(movie)});
    if (!run || !run->ok) return streams;
    std::map<std::string, std::string> current;
    for (const QByteArray& line : run->out.split('\n')) {
        const QString entry = QString::fromUtf8(line).trimmed();
        if (entry == "[/STREAM]") {
            streams[current["codec_type"]] = current;
            current.clear();
            continue;
        }
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0) current[entry.left(equals).toStdString()] = entry.mid(equals + 1).toStdString();
    }
    return streams;
}
