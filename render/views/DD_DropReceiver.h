#pragma once
#include "commands/DD_DragPayload.h"
#include "scene/DD_DragObjectType.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_UniqueId.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDopeSheetObj;
class DD_DragLevelDescriptorList;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_NativeDragObject;
class QMimeData;
class UT_Command;

// What a receiver tells its view at drag enter and on every drag move: the position in pixels
// of the receiving widget (-1 when not set), the modifier keys as the keyboard reads at that
// moment, a receiver flag (1), and the six drag values and the drag id the source sent.
struct DD_DragMessage {
    bool control = false;
    bool alt = false;
    bool shift = false;
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t receiverFlag = 1;
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
    UT_UniqueId sourceId;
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
    // The descriptor of everything dragged (levels, library files, files from another
    // program); null when not known. Not owned.
    [[nodiscard]] virtual DD_DragObjectDescriptor* GetDraggedDescriptor() const;
    // The dragged object itself, handed over to the receiver of a drop; null when it has none.
    [[nodiscard]] virtual std::unique_ptr<DD_DragObject> TakeDragObject();
    // The command of the drop into the scene with the options; null when it builds none.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* scene,
                                                                   const DS_PasteOptions& options) = 0;
};

// A widget a receiver can watch.
class DD_Component {
public:
    virtual ~DD_Component() = default;
};

// A toolkit widget as a component; views build one on the stack around their widget.
class DD_QtComponent : public DD_Component {
public:
    explicit DD_QtComponent(QWidget* widget) noexcept : m_widget(widget) {}
    [[nodiscard]] QWidget* GetWidget() const noexcept { return m_widget; }

private:
    QWidget* m_widget;  // not owned
};

// A received drag as its head was read at drag enter: the source's options, the descriptor
// and data object, the drag values; at the drop, the drag object whose content is read from
// the drop's data on demand. The data may come from any process: damaged bytes give no
// source at all.
class DD_StreamDropSource : public DD_DropSource {
public:
    // Null when the data holds neither the drag MIME type nor "text/uri-list", or holds them
    // empty or damaged. The payload is read when both are there.
    [[nodiscard]] static std::unique_ptr<DD_StreamDropSource> FromMimeData(const QMimeData* data);
    ~DD_StreamDropSource() override;

    [[nodiscard]] Kind GetKind() const override;
    [[nodiscard]] std::string GetLevelKindTags() const override;
    [[nodiscard]] std::string GetFileKindTags() const override;
    [[nodiscard]] DD_DragLevelDescriptorList* GetLevelDescriptorList() const override;
    [[nodiscard]] DD_DragObjectDescriptor* GetDraggedDescriptor() const override { return GetDescriptor(); }
    // The descriptor and data object with a reader of the content; once only.
    [[nodiscard]] std::unique_ptr<DD_DragObject> TakeDragObject() override;
    // The drop into the scene of the current project at the application's current cell
    // (DD_DropAtCurrentCellCommand), to be executed; it takes the drag object over. Null when
    // the drag object was already taken, there is no scene or project, or nothing is dragged.
    [[nodiscard]] std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* scene,
                                                           const DS_PasteOptions& options) override;

    [[nodiscard]] const DD_DragEnterData& GetEnterData() const noexcept { return *m_head; }
    [[nodiscard]] const DS_PasteOptions& GetStreamOptions() const noexcept { return m_head->options; }
    [[nodiscard]] DD_DragObjectDescriptor* GetDescriptor() const noexcept { return m_head->descriptor.get(); }
    // The content is read from this data at the drop (a copy is kept).
    void AttachDropData(const QMimeData* data);

private:
    DD_StreamDropSource() = default;
    std::unique_ptr<DD_DragEnterData> m_head;
    std::unique_ptr<DD_NativeDragObject> m_native;
};

class DD_DropReceiver;

// The toolkit side of a receiver: watches one component's drag events for its owner.
class DD_NativeDropReceiver {
public:
    explicit DD_NativeDropReceiver(DD_DropReceiver& owner) noexcept : m_owner(owner) {}
    DD_NativeDropReceiver(const DD_NativeDropReceiver&) = delete;
    DD_NativeDropReceiver& operator=(const DD_NativeDropReceiver&) = delete;
    virtual ~DD_NativeDropReceiver() = default;

    virtual void AttachComponent(const DD_Component& component) = 0;

protected:
    DD_DropReceiver& m_owner;
};

// The part of a view that takes drops: the descriptor kinds it accepts and the answers to a
// drag's enter, moves, leave and drop. The native receiver turns the toolkit's drag events of
// the attached widget into these calls and negotiates the action (DD_QtDropReceiver).
class DD_DropReceiver {
public:
    DD_DropReceiver();
    explicit DD_DropReceiver(const DD_Component& component);
    DD_DropReceiver(const DD_DropReceiver&) = delete;
    DD_DropReceiver& operator=(const DD_DropReceiver&) = delete;
    virtual ~DD_DropReceiver();

    // Appends a descriptor kind; a kind added twice is listed twice.
    void AddAcceptedKind(const DD_DragObjectType& kind) { m_kinds.push_back(&kind); }
    // The kind of that class name; a name that is no descriptor class is ignored.
    void AddAcceptedKind(const QString& className);
    [[nodiscard]] const std::vector<const DD_DragObjectType*>& GetAcceptedKinds() const noexcept { return m_kinds; }
    void AttachTo(QWidget* widget) { m_widget = widget; }
    // Watches the component's widget for drags (the previous one is let go) and turns its
    // acceptance of drops on.
    void AttachComponent(const DD_Component& component);
    [[nodiscard]] QWidget* GetAttachedWidget() const { return m_widget.data(); }

    // The view's answer at enter: the actions and options it takes. Default: copy and move.
    virtual DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source);
    virtual DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source);
    virtual void DragLeave() {}
    // Whether the view dropped, with the agreed options. Default: false.
    virtual bool Drop(const DS_PasteOptions& options, DD_DropSource& source);
    // 0 when nothing of the descriptor tree is of an accepted kind, 1 when every counted
    // descriptor is exactly of one, 2 when some are only of a kind derived from one or none.
    // Plain descriptors and plain lists are not counted; a list's members are.
    [[nodiscard]] virtual int GetAcceptance(const DD_DragObjectDescriptor* descriptor) const;

    // Called from Drop when it performed another action than the options asked (a copy where
    // a move was asked, or nothing at all): the drag's source is told this action instead, so
    // it removes what was dragged only after a move that took place.
    void ReportPerformedAction(Qt::DropAction action) noexcept { m_performed = action; }
    [[nodiscard]] Qt::DropAction GetPerformedAction() const noexcept { return m_performed; }

private:
    std::vector<const DD_DragObjectType*> m_kinds;  // static records, in insertion order
    QPointer<QWidget> m_widget;
    std::unique_ptr<DD_NativeDropReceiver> m_native;
    Qt::DropAction m_performed = Qt::IgnoreAction;  // of the drop under way
};
