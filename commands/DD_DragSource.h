#pragma once
#include <QtCore/Qt>

class DD_DragObject;
class DD_NativeDragSource;
struct DS_PasteOptions;

// The front of a drag that starts in an editor: writes the dragged object as the drag's data
// (the drag payload under the drag MIME type, with the native source's drag values and id),
// offers the actions of the options' target flags and reports the action the drop took. The
// flags: selectionFlags[0] copy, [1] move, [2] link. The native source is not owned.
class DD_DragSource {
public:
    DD_DragSource() = default;
    explicit DD_DragSource(DD_NativeDragSource* native) noexcept : m_native(native) {}

    void SetNativeSource(DD_NativeDragSource* native) noexcept { m_native = native; }
    [[nodiscard]] DD_NativeDragSource* GetNativeSource() const noexcept { return m_native; }

    // Runs the drag to its end. The result's three target flags are cleared, then the one of
    // the action performed is set; a cancelled or refused drop sets none. False, with no drag
    // run, when there is no native source, the options offer no action or the object cannot
    // be written.
    bool StartDrag(DS_PasteOptions& result, const DS_PasteOptions& offered, const DD_DragObject& object);

    // The actions of the options' target flags.
    [[nodiscard]] static Qt::DropActions OfferedActions(const DS_PasteOptions& options);
    // Move when offered, else copy, else link.
    [[nodiscard]] static Qt::DropAction PreferredAction(Qt::DropActions offered);

private:
    DD_NativeDragSource* m_native = nullptr;
};
