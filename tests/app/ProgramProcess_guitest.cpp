// The built program as a user starts it: a process of its own on a 1280 x 1024 display of
// its own, with empty settings and cache folders. It must show its workspace, write its
// settings when the system asks it to stop, and come back where it was on the next start.
#include "tests/support/TestFolder.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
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
    PrivateDisplay() {
        // "-displayfd 1" picks a free display and writes its number to standard output.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), QStringLiteral("-nolisten"),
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
    // Starts the program and waits until its workspace shows; the box it takes.
    QRect StartAndWaitForTheWindow(QProcess& program, const std::string& shot) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.Name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString((folder.Path() / "home").string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(Config().string()));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString((folder.Path() / "cache").string()));
        // Mesa's driver and dbus leave blocks behind at exit that are not the program's.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
            if (box.width() > kScreenWidth / 2 && box == previous) break;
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
};

TEST_F(ProgramProcess, ShowsItsWorkspaceWritesItsSettingsWhenStoppedAndComesBackWhereItWas) {
    if (display.Name().isEmpty()) GTEST_SKIP() << "no virtual display server";

    QProcess first;
    const QRect box = StartAndWaitForTheWindow(first, "first.png");
    // The first start: 1015 wide, centred on the screen.
    EXPECT_EQ(box.width(), 1015);
    EXPECT_LE(std::abs(box.center().x() - kScreenWidth / 2), 1);
    EXPECT_FALSE(SettingsFileWith(Config(), "mainWindowPos").has_value());
    Stop(first);
    const std::optional<QString> settings = SettingsFileWith(Config(), "mainWindowPos");
    ASSERT_TRUE(settings.has_value()) << "no settings were written on the way out";

    QProcess second;
    EXPECT_EQ(StartAndWaitForTheWindow(second, "second.png"), box);
    Stop(second);
}

}  // namespace
