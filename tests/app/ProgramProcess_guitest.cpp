// The built program as a user starts it: a process of its own on a display of its own
// (1280 x 1024, or 1920 x 1080), with empty settings and cache folders. It must show its
// workspace at the size of its layout, keep the console free of debug lines, write its
// settings when the system asks it to stop, and come back where it was on the next start.
#include "tests/support/TestFolder.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <optional>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A virtual display for one test; empty name when it cannot be started.
class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size = QSize(kScreenWidth, kScreenHeight)) {
        // "-displayfd 1" picks a free display and writes its number to standard output.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000)) return;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(20000)) number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty()) return;
        m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~PrivateDisplay() {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished(5000);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    [[nodiscard]] const QString& Name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// What the display shows, read by the grabber program.
QImage Grab(const QString& display, const std::filesystem::path& file) {
    QProcess grabber;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    grabber.setProcessEnvironment(environment);
    grabber.start(QStringLiteral(PV_SCREEN_GRABBER), {QString::fromStdString(file.string())});
    if (!grabber.waitForFinished(30000) || grabber.exitCode() != 0) return {};
    return QImage(QString::fromStdString(file.string()));
}

// The box of everything not in the empty display's black.
QRect ShownBox(const QImage& picture) {
    QRect box;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((row[x] & 0xFFFFFFU) != 0) box |= QRect(x, y, 1, 1);
    }
    return box;
}

// A settings file under folder that holds key, if any.
std::optional<QString> SettingsFileWith(const std::filesystem::path& folder, const QByteArray& key) {
    QDirIterator files(QString::fromStdString(folder.string()), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(key)) return file.fileName();
    }
    return std::nullopt;
}

class ProgramProcess : public ::testing::Test {
protected:
    explicit ProgramProcess(QSize screen = QSize(kScreenWidth, kScreenHeight)) : display(screen), m_screen(screen) {}

    // Starts the program and waits until its workspace shows; the box it takes. With
    // keepErrors, the program's standard error is kept for readAllStandardError.
    QRect StartAndWaitForTheWindow(QProcess& program, const std::string& shot, bool keepErrors = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.Name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString((folder.Path() / "home").string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(Config().string()));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString((folder.Path() / "cache").string()));
        // Mesa's driver and dbus leave blocks behind at exit that are not the program's.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // As most users start it: with no malloc settings of their own.
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(PV_PROGRAM), {});
        EXPECT_TRUE(program.waitForStarted(10000));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        QRect box;
        QRect previous;
        while (std::chrono::steady_clock::now() < deadline && program.state() == QProcess::Running) {
            program.waitForFinished(1000);
            const QImage picture = Grab(display.Name(), folder.Path() / shot);
            if (const char* keep = std::getenv("PV_SCREENSHOT_DIR")) picture.save(QDir(QString::fromLocal8Bit(keep)).filePath(QString::fromStdString(shot)));
            box = ShownBox(picture);
            // Shown, and the same twice in a row: the start-up has settled.
            if (box.width() > m_screen.width() / 2 && box == previous) break;
            previous = box;
        }
        return box;
    }

    // Asks the program to stop as the system does, and waits for it.
    static void Stop(QProcess& program) {
        ASSERT_EQ(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    [[nodiscard]] std::filesystem::path Config() const { return folder.Path() / "config"; }

    TestFolder folder;
    PrivateDisplay display;

private:
    QSize m_screen;
};

// The same on the common 1920 x 1080 screen.
class ProgramProcessFullHd : public ProgramProcess {
protected:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;
    ProgramProcessFullHd() : ProgramProcess(QSize(kWidth, kHeight)) {}
};

TEST_F(ProgramProcess, ShowsItsWorkspaceWritesItsSettingsWhenStoppedAndComesBackWhereItWas) {
    if (display.Name().isEmpty()) GTEST_SKIP() << "no virtual display server";

    QProcess first;
    const QRect box = StartAndWaitForTheWindow(first, "first.png");
    // The first start: 1015 wide, centred on the screen.
    EXPECT_EQ(box.width(), 1015);
    EXPECT_LE(std::abs(box.center().x() - kScreenWidth / 2), 1);
    EXPECT_FALSE(SettingsFileWith(Config(), "mainWindowPos").has_value());
    // Started with no malloc settings, it has started itself again with huge pages asked for.
    QFile environment(QStringLiteral("/proc/%1/environ").arg(first.processId()));
    ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
    EXPECT_TRUE(environment.readAll().split('\0').contains("GLIBC_TUNABLES=glibc.malloc.hugetlb=1"));
    Stop(first);
    const std::optional<QString> settings = SettingsFileWith(Config(), "mainWindowPos");
    ASSERT_TRUE(settings.has_value()) << "no settings were written on the way out";

    QProcess second;
    EXPECT_EQ(StartAndWaitForTheWindow(second, "second.png"), box);
    Stop(second);
}

TEST_F(ProgramProcessFullHd, TheFirstStartShowsTheWholeLayoutCentredAndNoDebugLines) {
    if (display.Name().isEmpty()) GTEST_SKIP() << "no virtual display server";

    QProcess program;
    const QRect box = StartAndWaitForTheWindow(program, "full-hd-first.png", true);
    // The layout's size (1015 by 670 and the menu bar), centred on the screen.
    EXPECT_EQ(box.width(), 1015);
    EXPECT_GE(box.height(), 670 + 15);
    EXPECT_LE(box.height(), 670 + 40);
    EXPECT_LE(std::abs(box.center().x() - kWidth / 2), 1);
    EXPECT_LE(std::abs(box.center().y() - kHeight / 2), 1);
    Stop(program);
    // Warnings and errors would show; debug lines only when asked for.
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    for (const char* line : {"BM_CacheableBitmapBuffer", "VS_Shader", "QCommonStyle", "not handled"})
        EXPECT_FALSE(errors.contains(QString::fromLatin1(line))) << line << "\n" << errors.toStdString();
}

}  // namespace
