#pragma once
#include "commands/DD_DragObject.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>
#include <string>

class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragExternalFileDescriptor;
class DD_DragFile;
class DD_DragFileDescriptor;
class TB_Node;
class UT_Command;
class UT_Progress;

// Whether a dropped file of the kind tag may go onto the target column: tags are three
// letters per column (DD_GetLevelKindTag), the target the column at targetIndex. A file onto
// a media-link column ("MML") is a link only; otherwise, unless a link is asked for, the
// options when the target is a bitmap column and the files come from outside ("EFL"), or
// when the tags from the target on begin with the file's tag; else default options that
// allow nothing.
[[nodiscard]] DS_PasteOptions DD_MatchFileKind(const DS_PasteOptions& options, const std::string& fileKind,
                                               const std::string& targetTags, std::int32_t targetIndex);

// The drag of files: one library file (the dragged file with its file descriptor and the
// drag's data object) or files from outside the program (their descriptor). It borrows the
// parts of the drag it was made for, which must outlive it; it owns nothing.
class DD_FileDragAdapter : public DD_DragObject {
public:
    // A library file (version 58).
    DD_FileDragAdapter(const DD_DragFile* file, const DD_DragFileDescriptor* descriptor,
                       const CPersistentObjBase* dataObject, UT_Progress* progress);
    // Files from outside (version 0); extra target data is the caller's and is not read.
    DD_FileDragAdapter(const DD_DragExternalFileDescriptor* files, void* extraTargetData, UT_Progress* progress);

    // The drop at (listKind, column) and frame, performed; its undo (owned by the caller), or
    // null when nothing was placed. Files from outside are imported through the installed file
    // importer as one undo step: images onto an existing bitmap column fill its cells from the
    // frame on; every other file (and every file dropped as new levels) becomes a new element
    // after the column at the frame, as the insert-file command makes them, vector files
    // through the history's open group. Their failures show once as one numbered list. A
    // library file becomes a new level (newLevels) or is placed into the target column; a
    // movie as new levels is imported at once (apply, with the Flash import's inverse) or
    // without a step; a template is merged as dropped cells unless it goes onto a media-link
    // column or is linked. A library file that cannot be placed shows "IDS_DD_CANNOT_IMPORT_KWY".
    [[nodiscard]] std::unique_ptr<UT_Command> CreateDropCommands(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                                 const DS_PasteOptions& options, bool newLevels,
                                                                 std::int32_t listKind, std::int32_t column,
                                                                 std::int32_t frame, bool asChildren,
                                                                 CAnimationSetObj* project, bool apply);

private:
    [[nodiscard]] std::unique_ptr<UT_Command> CreateExternalDropCommands(CDopeSheetObj& scene,
                                                                         AS_CompositionOrder& order, bool newLevels,
                                                                         std::int32_t listKind, std::int32_t column,
                                                                         std::int32_t frame, CAnimationSetObj& project,
                                                                         bool apply);

    const DD_DragFile* m_file = nullptr;
    const DD_DragFileDescriptor* m_fileDescriptor = nullptr;
    const CPersistentObjBase* m_dataObject = nullptr;
    const DD_DragExternalFileDescriptor* m_externalFiles = nullptr;
    void* m_extraTargetData = nullptr;  // the caller's; kept, never read
    UT_Progress* m_progress = nullptr;  // not owned; may be null
};

// A library template dropped at (listKind, column) and frame: its cells as a drag of dropped
// cells (DD_CellItrDragAdapter::BuildDropCommand), new levels or pasted into the columns. In
// paste mode 4 the artwork of the template's first frames is merged into the drawings at the
// frame of the columns from column on (never new levels), each level shifted by its merge
// offset and drop point. Null for a node that is no template, a template without its lists,
// or a refused drop.
[[nodiscard]] std::unique_ptr<UT_Command> DD_DropTemplate(TB_Node& node, CDopeSheetObj* scene,
                                                          AS_CompositionOrder* order, const DS_PasteOptions& options,
                                                          bool newLevels, std::int32_t listKind, std::int32_t column,
                                                          std::int32_t frame, bool asChildren,
                                                          CAnimationSetObj* project, bool apply);
// The same, the command put into holder; false when there is none.
bool DD_DropTemplateCommand(TB_Node& node, CDopeSheetObj* scene, AS_CompositionOrder* order,
                            const DS_PasteOptions& options, bool newLevels, std::int32_t listKind,
                            std::int32_t column, std::int32_t frame, bool asChildren, CAnimationSetObj* project,
                            bool apply, std::unique_ptr<UT_Command>& holder);
