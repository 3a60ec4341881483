#pragma once
#include "scene/DS_PasteOptions.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class CDopeSheetObj;
class DD_DragLevelDescriptorList;
class DD_DragObject;
class QMimeData;
class UT_Command;

// The last drag-enter message of a drag over a receiver: the position in pixels of the
// receiving widget (-1 when not set), the modifier keys held and the bounding box of the
// dragged content.
struct DD_DragMessage {
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool control = false;
    bool alt = false;
    bool shift = false;
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
};

// What a drop receiver is handed: the dragged content, classified, and the adapter that builds
// the drop's command for a scene.
class DD_DropSource {
public:
    enum class Kind { None, TemplateFile, ExternalFiles, Levels };
    virtual ~DD_DropSource() = default;
    [[nodiscard]] virtual Kind GetKind() const = 0;
    [[nodiscard]] virtual bool HasLevelDescriptors() const { return GetKind() == Kind::Levels; }
    // Three letters per dragged level, in column order; empty without levels.
    [[nodiscard]] virtual std::string GetLevelKindTags() const { return {}; }
    // Three letters per dragged file; empty without a file.
    [[nodiscard]] virtual std::string GetFileKindTags() const { return {}; }
    // The descriptors of the dragged levels (kept by the source); null when it has none.
    [[nodiscard]] virtual DD_DragLevelDescriptorList* GetLevelDescriptorList() const { return nullptr; }
    // The dragged object itself, handed over to the receiver of a drop; null when it has none.
    [[nodiscard]] virtual std::unique_ptr<DD_DragObject> TakeDragObject();
    // The command of the drop into the scene with the options; null when it builds none.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* scene,
                                                                   const DS_PasteOptions& options) = 0;
};

// A widget that drags of the program's own objects can be dropped on.
class DD_QtComponent {
public:
    explicit DD_QtComponent(QWidget* widget) noexcept : m_widget(widget) {}
    [[nodiscard]] QWidget* GetWidget() const noexcept { return m_widget; }

private:
    QWidget* m_widget;
};

// The content of a toolkit drag that carries the drag-object stream: its levels, read and
// checked when the drag enters. The stream may come from any process: a damaged one gives
// no source at all.
class DD_StreamDropSource : public DD_DropSource {
public:
    // Null when the data holds no stream or a damaged one.
    [[nodiscard]] static std::unique_ptr<DD_StreamDropSource> FromMimeData(const QMimeData* data);
    ~DD_StreamDropSource() override;

    [[nodiscard]] Kind GetKind() const override { return Kind::Levels; }
    [[nodiscard]] std::string GetLevelKindTags() const override;
    [[nodiscard]] DD_DragLevelDescriptorList* GetLevelDescriptorList() const override;
    [[nodiscard]] std::unique_ptr<DD_DragObject> TakeDragObject() override;
    // Levels are dropped onto cells by the receiver that knows the target; none here.
    [[nodiscard]] std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* scene,
                                                           const DS_PasteOptions& options) override;
    [[nodiscard]] const DS_PasteOptions& GetStreamOptions() const noexcept { return m_options; }

private:
    DD_StreamDropSource() = default;
    std::unique_ptr<DD_DragObject> m_object;
    DS_PasteOptions m_options;
};

// A widget part that accepts drags of some kinds. The receiver answers a drag enter with the
// paste options of the drop, follows the drag and carries out the drop.
class DD_DropReceiver {
public:
    DD_DropReceiver();
    DD_DropReceiver(const DD_DropReceiver&) = delete;
    DD_DropReceiver& operator=(const DD_DropReceiver&) = delete;
    virtual ~DD_DropReceiver();

    void AddAcceptedKind(const QString& kind) { m_kinds.append(kind); }
    [[nodiscard]] bool Accepts(const QString& kind) const { return m_kinds.contains(kind); }
    void AttachTo(QWidget* widget) { m_widget = widget; }
    // Attaches to the component's widget and makes it take the toolkit's drags of the
    // drag-object stream: they reach DragEnter, DragMove, DragLeave and Drop with the position
    // in the widget and the modifier keys. The action asked for is link with Alt, copy with
    // Control, move otherwise; a drag or drop whose options set none of the three targets is
    // refused, and one taking another action than asked takes the first the options set.
    void AttachComponent(const DD_QtComponent& component);
    // The action a toolkit drop performs for the options and the modifiers; none when the
    // options set no target.
    [[nodiscard]] static Qt::DropAction ChooseAction(const DS_PasteOptions& options, bool control, bool alt);
    [[nodiscard]] QWidget* GetAttachedWidget() const { return m_widget.data(); }

    virtual DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) = 0;
    virtual DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source) {
        return DragEnter(message, source);
    }
    virtual void DragLeave() = 0;
    // True when the drop was accepted.
    virtual bool Drop(const DS_PasteOptions& options, DD_DropSource& source) = 0;
    // Called from Drop when it performed another action than the options asked (a copy where
    // a move was asked, or nothing at all): the drag's source is told this action instead, so
    // it removes what was dragged only after a move that took place.
    void ReportPerformedAction(Qt::DropAction action) noexcept { m_performed = action; }
    [[nodiscard]] Qt::DropAction GetPerformedAction() const noexcept { return m_performed; }

private:
    class EventBridge;

    QStringList m_kinds;
    QPointer<QWidget> m_widget;
    std::unique_ptr<EventBridge> m_bridge;
    Qt::DropAction m_performed = Qt::IgnoreAction;  // of the drop under way
};
