#pragma once
#include "render/views/DD_DropReceiver.h"

#include "scene/DS_PasteOptions.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;

// The toolkit side of a drop receiver: filters the drag enter, move, leave and drop events of
// one widget. At enter it reads the head of the drag data (the drag MIME type, or else
// "text/uri-list"), asks its owner for the acceptance of the descriptor and then for its
// answer; each move negotiates the action the keyboard asks for with the source's options
// and the answer; the drop hands the owner the agreed options and the drag. A drag whose data
// cannot be read is refused, and nothing thrown by a view leaves the filter: the drag is
// refused instead. A drop the view does not take reports no action to the source.
class DD_QtDropReceiver : public QObject, public DD_NativeDropReceiver {
public:
    // The keys held now; tests put a scripted keyboard in its place.
    using KeyboardReader = std::function<Qt::KeyboardModifiers()>;

    explicit DD_QtDropReceiver(DD_DropReceiver& owner);
    ~DD_QtDropReceiver() override;

    void AttachComponent(const DD_Component& component) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Null puts the toolkit's keyboard back.
    static void SetKeyboardReader(KeyboardReader reader);

    [[nodiscard]] int GetAcceptance() const noexcept { return m_acceptance; }
    [[nodiscard]] const DS_PasteOptions& GetSourceOptions() const noexcept { return m_sourceOptions; }
    [[nodiscard]] const DS_PasteOptions& GetTargetOptions() const noexcept { return m_targetOptions; }
    [[nodiscard]] bool IsEntered() const noexcept { return m_entered; }

private:
    bool OnDragEnter(QDragEnterEvent& event);
    bool OnDragMove(QDragMoveEvent& event);
    bool OnDragLeave();
    bool OnDrop(QDropEvent& event);
    [[nodiscard]] DD_DragMessage MessageAt(const QDropEvent& event) const;
    // Forgets the drag under way (after a failure inside a view).
    void Reset() noexcept;

    std::unique_ptr<DD_StreamDropSource> m_source;  // the drag read at enter; handed over at the drop
    bool m_installed = false;
    int m_acceptance = 0;
    DS_PasteOptions m_targetOptions;
    DS_PasteOptions m_sourceOptions;
    QPointer<QWidget> m_widget;
    bool m_entered = false;
};
