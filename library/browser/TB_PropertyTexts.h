#pragma once
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <cstdint>

class CAnimationSetObj;
class DD_DragLevelDescriptor;
class TB_Node;
class TB_PropertyDialog;

// What the library's property dialog shows of a node, as the item list fills it.

// The modification time (seconds since the epoch, local time) as "dd/MM/yyyy"; empty when
// the time is unknown.
[[nodiscard]] QString TB_GetPropertyModifiedText(std::int64_t time);
// Empty when the node was copied from none; otherwise the library path of the node it was
// copied from, as the project's media manager knows it, or "unknown link" when it knows none
// (or there is no project).
[[nodiscard]] QString TB_GetPropertySourceText(const TB_Node& node, const CAnimationSetObj* project);
// The kind text after two blanks for each nesting level beyond the first (depth 1 and 0:
// none).
[[nodiscard]] QString TB_GetPropertyDetailText(const QString& kindText, std::int32_t depth);
// The frames the dragged level is exposed: the lengths of its runs added.
[[nodiscard]] std::int32_t TB_GetPropertyDetailFrames(const DD_DragLevelDescriptor& descriptor);
// Fills every field of the dialog from the node (all empty, size 0, no rows and no picture
// without one); a template gets one details row per element. The picture is given: a rendered
// frame, a sound file's icon or an empty pixmap.
void TB_FillPropertyDialog(TB_PropertyDialog& dialog, TB_Node* node, const CAnimationSetObj* project,
                           const QPixmap& picture);
