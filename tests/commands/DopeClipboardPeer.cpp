// A second running program for the clipboard tests. "read <format>" prints the clipboard's
// entry of the format as hex text (exit 3 without one); "offer <format> <file>" puts the
// file's bytes on the clipboard under the format, prints "ready" and keeps serving them
// until its standard input closes.
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QSocketNotifier>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) return 2;
    const QByteArray mode = argv[1];
    const QString format = QString::fromLatin1(argv[2]);
    if (mode == "read") {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data == nullptr || !data->hasFormat(format)) return 3;
        const QByteArray hex = data->data(format).toHex();
        std::fwrite(hex.constData(), 1, static_cast<std::size_t>(hex.size()), stdout);
        return 0;
    }
    if (mode == "offer" && argc > 3) {
        QFile file(QString::fromLocal8Bit(argv[3]));
        if (!file.open(QIODevice::ReadOnly)) return 2;
        auto* data = new QMimeData();
        data->setData(format, file.readAll());
        QGuiApplication::clipboard()->setMimeData(data);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
        });
        return app.exec();
    }
    return 2;
}
