// A second program for the drag tests: shows a small window at the given screen position and,
// when the left button goes down on it, drags the given files as a "text/uri-list" (offering
// a copy). Prints "ready" once the window shows, "copy" whenever the window under the pointer
// answers that it would take the files, and "dropped" or "refused" when the drag ends, then
// quits. The walks use it too (tests/walk/CMakeLists.txt).
//
//   app_uri_drag_peer x y file...
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

constexpr int kSide = 80;

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files) : m_files(std::move(files)) {
        setWindowFlag(Qt::FramelessWindowHint);
        setFixedSize(kSide, kSide);
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::darkCyan));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* data = new QMimeData;  // the drag owns it
        data->setUrls(m_files);
        QDrag drag(this);
        drag.setMimeData(data);
        QObject::connect(&drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            if (action == Qt::IgnoreAction) return;
            std::printf("copy\n");
            std::fflush(stdout);
        });
        const Qt::DropAction done = drag.exec(Qt::CopyAction, Qt::CopyAction);
        std::printf("%s\n", done == Qt::IgnoreAction ? "refused" : "dropped");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    QList<QUrl> m_files;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) return 2;
    QList<QUrl> files;
    for (qsizetype i = 3; i < arguments.size(); ++i) files.push_back(QUrl::fromLocalFile(arguments[i]));
    DragSource source(files);
    source.move(arguments[1].toInt(), arguments[2].toInt());
    source.show();
    QTimer::singleShot(200, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
