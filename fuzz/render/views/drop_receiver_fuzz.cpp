// Arbitrary bytes as the data of a toolkit drag over a widget with a drop receiver, on the
// offscreen platform. The first byte picks where the bytes travel (bit 0: under
// "text/uri-list", bit 1: under the drag MIME type as well), the second the keys held (bit 0
// Control, bit 1 Alt, bit 2 Shift) and the view's answers (bit 3: its Drop refuses, bit 4: it
// throws at the move); the rest is the data. The widget gets a drag enter, a move, a drop and a
// leave, through the receiver's event filter. A crash, a leak, undefined behaviour, an
// exception leaving the filter, or a drop handed to the view with an action that neither side
// allowed is a finding.
#include "render/views/DD_DropAction.h"
#include "render/views/DD_DropReceiver.h"
#include "render/views/DD_QtDropReceiver.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::size_t kHeaderSize = 2;

class FuzzView : public QWidget, public DD_DropReceiver {
public:
    FuzzView() {
        for (const DD_DragObjectType& kind : kDD_DragObjectTypes) AddAcceptedKind(kind);
        AttachComponent(DD_QtComponent(this));
    }
    bool refuse = false;
    bool throwAtMove = false;

    DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source) override {
        if (throwAtMove) throw std::runtime_error("view failure");
        return DragEnter(message, source);
    }
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override {
        if (!options.IsTargetSet()) std::abort();  // a drop without an agreed action
        std::unique_ptr<DD_DragObject> object = source.TakeDragObject();
        if (object != nullptr) (void)object->GetLevelList();
        return !refuse;
    }
};

struct FuzzEnvironment {
    FuzzEnvironment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "drop_receiver_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        DD_RegisterDragTypes();
    }
    std::unique_ptr<QApplication> app;
};

FuzzEnvironment& environment() {
    static FuzzEnvironment env;
    return env;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)environment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)environment();
    if (size < kHeaderSize) return 0;
    const std::uint8_t form = data[0];
    const std::uint8_t keys = data[1];
    const QByteArray bytes(reinterpret_cast<const char*>(data + kHeaderSize), static_cast<qsizetype>(size - kHeaderSize));
    QMimeData mime;
    if ((form & 1) != 0) mime.setData(QString::fromLatin1(kDD_UriListMimeType), bytes);
    if ((form & 1) == 0 || (form & 2) != 0) mime.setData(DD_GetDragMimeType(), bytes);

    Qt::KeyboardModifiers held;
    if ((keys & 1) != 0) held |= Qt::ControlModifier;
    if ((keys & 2) != 0) held |= Qt::AltModifier;
    if ((keys & 4) != 0) held |= Qt::ShiftModifier;
    DD_QtDropReceiver::SetKeyboardReader([held] { return held; });

    FuzzView view;
    view.resize(100, 100);
    view.refuse = (keys & 8) != 0;
    view.throwAtMove = (keys & 16) != 0;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const QPointF at(10.0, 10.0);
    QDragEnterEvent enter(at.toPoint(), actions, &mime, Qt::LeftButton, held);
    QCoreApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(at.toPoint(), actions, &mime, Qt::LeftButton, held);
    QCoreApplication::sendEvent(&view, &move);
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, held);
    QCoreApplication::sendEvent(&view, &drop);
    if (drop.isAccepted() && drop.dropAction() == Qt::IgnoreAction) std::abort();
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);
    DD_QtDropReceiver::SetKeyboardReader(nullptr);
    return 0;
}
