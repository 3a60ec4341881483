/*
 * Tries a plug-in's start-up function in a forked child, so that a crash, an exit or an endless
 * loop there ends the child and not the program. The child reports through a pipe in single
 * letters; the parent reads until the pipe closes or the time is up, reaps the child, and derives
 * the verdict from the report and the exit status together. IM_PluginVerdicts keeps verdicts in an
 * INI file along with the library's size and modification time, and Find answers only while both
 * still match.
 */
#include "import/plugins/IM_PluginProbe.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QByteArray>
#include <QtCore/QSettings>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kProbeStrings[] = "IM_Strings";

// What the child writes to the pipe: a verdict letter, then the loader's message if any.
constexpr char kStarted = 'S';  // before the start-up function is called
constexpr char kReturned = 'R';
constexpr char kNoLibrary = 'L';
constexpr char kNoEntry = 'E';
constexpr char kExited = 'X';  // followed by the status given to exit

// The on_exit callback is a plain function pointer and cannot capture the descriptor. Only the
// child sets this; the parent's copy stays -1.
int g_reportFd = -1;  // the child's end of the pipe

// A write may take only part of the data: if 4 of 10 bytes go out, the loop sends the other 6.
// Errors other than an interruption end it silently, and the parent still has the exit status to
// judge by.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

[[noreturn]] void runChild(int fd, const std::string& path, SDK_Framework& framework) {
    // A fault ends the child at once, as it would end the program, rather than through the
    // program's own handlers of faults.
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(fault, SIG_DFL);
    // RTLD_NOW resolves all functions here, so a missing symbol becomes a load failure with a
    // reason instead of ending the child at some later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        writeAll(fd, &kNoLibrary, 1);
        if (reason != nullptr) writeAll(fd, reason, std::strlen(reason));
        ::_exit(0);
    }
    auto init = reinterpret_cast<SDK_ImporterInitFunction>(::dlsym(handle, kSDKImporterInitName));
    if (init == nullptr) {
        writeAll(fd, &kNoEntry, 1);
        ::_exit(0);
    }
    // This letter takes index 0, so what follows sits at index 1, where the parent looks for it: a
    // normal return reports "SR", and exit(3) reports S, X and a byte of value 3.
    writeAll(fd, &kStarted, 1);
    // A start-up function that ends the program ends the child here, before any of the
    // program's own exit handlers (copies of the parent's, which would tidy the parent's
    // files away) runs: on_exit runs its functions in the reverse order of registration.
    g_reportFd = fd;
    (void)::on_exit(
        [](int status, void*) {
            // A parent sees only the low 8 bits of an exit status, so exit(259) is reported as 3.
            const char code = static_cast<char>(status & 0xff);
            writeAll(g_reportFd, &kExited, 1);
            writeAll(g_reportFd, &code, 1);
            ::_exit(status);
        },
        nullptr);
    try {
        init(&framework);
    } catch (...) {
        // as in the program: an exception stops at the plug-in's entry
    }
    // Also reached after a caught exception, so a start-up function that throws still counts as
    // having returned.
    writeAll(fd, &kReturned, 1);
    ::_exit(0);
}

struct FileStamp {
    long long size = -1;
    long long modified = -1;  // nanoseconds
};

FileStamp stampOf(const std::string& path) {
    struct stat status {};
    // A file that cannot be examined keeps the size of -1, which Find and Remember test for.
    if (::stat(path.c_str(), &status) != 0) return {};
    return {static_cast<long long>(status.st_size),
            static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

QString keyOf(const std::string& path) {
    // QSettings treats a slash as a separator of groups. Encoded, "/opt/a.so" becomes
    // "%2Fopt%2Fa.so" and stays a single group name.
    return QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding());
}

}  // namespace

UT_String IM_PluginVerdict::Describe() const {
    const auto localized = [](const char* key) { return UT_GetLocalizedString(key, kProbeStrings); };
    switch (kind) {
    case Kind::Loads:
        return {};
    case Kind::NotALibrary:
        return localized("IDS_IM_PLUGIN_NOT_A_LIBRARY") + UT_WStringFromCString(text);
    case Kind::NoEntry:
        return localized("IDS_IM_PLUGIN_NO_ENTRY");
    case Kind::Crashed: {
        // The detail is a signal number here and an exit status for Exited. strsignal may return
        // null, which becomes an empty name.
        const char* name = ::strsignal(detail);
        return UT_FormatWString(localized("IDS_IM_PLUGIN_CRASHED"), UT_WStringFromCString(name != nullptr ? name : ""),
                                static_cast<int>(detail));
    }
    case Kind::Exited:
        return UT_FormatWString(localized("IDS_IM_PLUGIN_EXITED"), static_cast<int>(detail));
    case Kind::Hung:
        return localized("IDS_IM_PLUGIN_HUNG");
    case Kind::NotTried:
        return localized("IDS_IM_PLUGIN_NOT_TRIED") + UT_WStringFromCString(text);
    }
    return {};
}

IM_PluginVerdict IM_ProbePlugin(const std::string& path, SDK_Framework& framework, std::chrono::milliseconds timeout) {
    IM_PluginVerdict verdict;
    int fds[2];
    // Close-on-exec keeps a program launched by the start-up function from inheriting the write
    // end, which would hold the pipe open after the child has gone.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        verdict.text = std::strerror(errno);
        return verdict;
    }
    // Output buffered so far would otherwise be written twice, once by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        verdict.text = std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return verdict;
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], path, framework);
    }
    ::close(fds[1]);
    // The parent has just closed its own copy of the write end. With it open, read would never see
    // the end of the pipe, and every probe would run until the deadline.
    std::string report;
    bool hung = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The time limit covers the whole probe, not each read: with 5000 ms allowed and a letter
        // after 1200, the next poll waits at most 3800. A remainder below one millisecond rounds
        // down to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            hung = true;
            break;
        }
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // Zero means the time ran out; a negative result is a failed poll, which is not taken
            // for a hang.
            hung = ready == 0;
            break;
        }
        char buffer[512];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the child has gone
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    // The kill has to precede the wait, which would otherwise block on a child that never ends.
    if (hung) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested first, because the parent's own SIGKILL would otherwise make a hung child look
    // crashed.
    if (hung) {
        verdict.kind = IM_PluginVerdict::Kind::Hung;
    } else if (!report.empty() && report.front() == kNoLibrary) {
        verdict.kind = IM_PluginVerdict::Kind::NotALibrary;
        verdict.text = report.substr(1);
    } else if (!report.empty() && report.front() == kNoEntry) {
        verdict.kind = IM_PluginVerdict::Kind::NoEntry;
    } else if (report.size() >= 3 && report[1] == kExited) {
        verdict.kind = IM_PluginVerdict::Kind::Exited;
        // Read as unsigned, so a status of 200 does not turn negative where char is signed.
        verdict.detail = static_cast<unsigned char>(report[2]);
    } else if (WIFSIGNALED(status)) {
        verdict.kind = IM_PluginVerdict::Kind::Crashed;
        verdict.detail = WTERMSIG(status);
    } else if (report == std::string{kStarted, kReturned} && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // The letters alone are not enough: the child must also have ended normally with status 0.
        verdict.kind = IM_PluginVerdict::Kind::Loads;
    } else {
        // Covers, among others, a start-up function that calls _exit(3) itself: on_exit functions
        // do not run, the report is only "S", and the 3 comes from the wait status.
        verdict.kind = IM_PluginVerdict::Kind::Exited;
        verdict.detail = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return verdict;
}

bool IM_PluginVerdicts::Find(const std::string& path, IM_PluginVerdict& verdict) const {
    if (m_file.empty()) return false;
    QSettings settings(UT_QStringFromWString(m_file), QSettings::IniFormat);
    settings.beginGroup(keyOf(path));
    const FileStamp stamp = stampOf(path);
    // A missing entry reads as -2, which matches neither a real size nor the -1 of a failed stat.
    if (stamp.size < 0 || settings.value("size", -2).toLongLong() != stamp.size ||
        settings.value("modified", -2).toLongLong() != stamp.modified || !settings.contains("verdict"))
        return false;
    const int kind = settings.value("verdict").toInt();
    // The file can be edited or damaged, so the number is checked before the cast; one out of
    // range counts as no verdict.
    if (kind < 0 || kind > static_cast<int>(IM_PluginVerdict::Kind::Hung)) return false;
    verdict.kind = static_cast<IM_PluginVerdict::Kind>(kind);
    verdict.detail = settings.value("detail").toInt();
    verdict.text = settings.value("text").toString().toStdString();
    return true;
}

void IM_PluginVerdicts::Remember(const std::string& path, const IM_PluginVerdict& verdict) const {
    // A child that could not be made says nothing of the library: try again next time.
    if (m_file.empty() || verdict.kind == IM_PluginVerdict::Kind::NotTried) return;
    const FileStamp stamp = stampOf(path);
    // Without a stamp the entry could never match in Find, so none is written.
    if (stamp.size < 0) return;
    QSettings settings(UT_QStringFromWString(m_file), QSettings::IniFormat);
    settings.beginGroup(keyOf(path));
    settings.setValue("size", stamp.size);
    settings.setValue("modified", stamp.modified);
    settings.setValue("verdict", static_cast<int>(verdict.kind));
    settings.setValue("detail", verdict.detail);
    settings.setValue("text", QString::fromStdString(verdict.text));
}
