/*
 * Keeps the selected cells in memory files at construction and puts them back on Execute. The
 * first file holds the drag data that the paste reads; the second holds what drag data cannot give
 * back exactly, and RestoreLevels lays it over the pasted result. TakeLevelSnapshot and
 * RestoreLevels must handle the same fields in the same order, because the stream has no markers
 * to find a lost position by. Both files are rewound before they are read, so the command can run
 * more than once.
 */
#include "commands/DC_AddCellsCommand.h"

#include "commands/DD_CellSnapshot.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Fixed part of the command's memory estimate, beside its memory file.
constexpr std::uint32_t kSize = 160;

// Takes just two fields from the cell-edit preset; the caller's other options, the paste mode
// among them, pass through unchanged.
[[nodiscard]] DS_PasteOptions forCellEdit(DS_PasteOptions options) {
    const DS_PasteOptions edit = DS_PasteOptions::InitForCellEdit();
    options.drawingMode = edit.drawingMode;
    options.autoExtendExposure = edit.autoExtendExposure;
    return options;
}

// A level kept whole (its cells are not in the drag data), as a clonable level.
[[nodiscard]] AS_ClonableLevel* wholeLevel(AS_DopeSheetLevelObj* level) {
    return level != nullptr && isKeptWhole(*level) ? dynamic_cast<AS_ClonableLevel*>(level) : nullptr;
}

// The archive context of the scene's levels, put back when done (also when they throw).
class SceneContext {
public:
    // The old context value is read in the initialiser list, before SetContext in the body
    // replaces it. Create this object after its archive, so that it is destroyed first and its
    // destructor still has an archive to write to.
    SceneContext(DB_Archive& archive, const CDopeSheetObj& scene)
        : m_archive(archive), m_previousValue(archive.GetContextValue()) {
        m_previousList = archive.SetContext(scene.GetPaletteList(), scene.GetNumber());
    }
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;
    ~SceneContext() { (void)m_archive.SetContext(m_previousList, m_previousValue); }

private:
    DB_Archive& m_archive;
    std::int32_t m_previousValue;
    CM_PaletteList* m_previousList = nullptr;
};

}  // namespace

DC_AddCellsCommand::DC_AddCellsCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                       const DS_PasteOptions& options, const DS_CellCopyOptions& copyOptions,
                                       std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_options(forCellEdit(options)) {
    // Assigned in the body because m_file is declared before m_selection and m_options: an
    // initialiser for it would run before the two members it reads.
    m_file = DD_CopyCellsToMemFile(m_selection, copyOptions, m_options);
    TakeLevelSnapshot();
}

void DC_AddCellsCommand::TakeLevelSnapshot() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr) return;
    std::vector<AS_ClonableLevel*> levels;
    std::vector<SelectedColumn> drawingColumns;
    for (const SelectedColumn& column : selectedColumns(m_selection)) {
        // A level that turns up in several selected columns is stored once. Drawing columns are
        // all kept, since each has its own range of frames.
        if (AS_ClonableLevel* level = wholeLevel(column.level); level != nullptr && std::ranges::find(levels, level) == levels.end())
            levels.push_back(level);
        if (dynamic_cast<AS_DrawingLevelObj*>(column.level) != nullptr) drawingColumns.push_back(column);
    }
    if (levels.empty() && drawingColumns.empty()) return;
    try {
        auto file = std::make_unique<DB_MemFile>();
        DB_Archive archive(file.get(), true);
        const SceneContext context(archive, *scene);
        archive.WriteInt32(static_cast<std::int32_t>(levels.size()));
        std::vector<const AS_CommonLevel*> contents;
        for (AS_ClonableLevel* level : levels) {
            archive.WriteInt32(level->GetId());
            AS_CommonLevel* content = level->GetContent();
            // Clones share one content, which is written with the first of them. For a peg and its
            // clone, the peg gets true and the content, the clone gets false, and both get their
            // own form below.
            const bool withContent = content != nullptr && std::ranges::find(contents, content) == contents.end();
            archive.WriteBool(withContent);
            if (withContent) {
                contents.push_back(content);
                content->Store(archive);
            }
            level->StoreWithoutContent(archive);
            if (const auto* peg = dynamic_cast<const AS_PegLevelObj*>(level))
                m_pegSettings.emplace_back(level->GetId(), peg->GetLiveSettings());
        }
        // The drag data carries no note of an empty cell and names drawings, which need not
        // be unique: the drawing ids and notes of the drawing columns' cells, put back over
        // the pasted cells.
        archive.WriteInt32(static_cast<std::int32_t>(drawingColumns.size()));
        for (const SelectedColumn& column : drawingColumns) {
            const auto* level = static_cast<const AS_DrawingLevelObj*>(column.level);
            // Limits the range to cells that exist. With 10 exposures, a range of 5 from frame 8
            // gives clamp(2, 0, 5) = 2 cells, and one from frame 12 gives clamp(-2, 0, 5) = 0. A
            // count of 0 is still written, so the reader stays in step.
            const std::int32_t count = std::clamp(level->GetExposureCount() - column.range.start, 0, column.range.count);
            archive.WriteInt32(level->GetId()).WriteInt32(column.range.start).WriteInt32(count);
            for (std::int32_t frame = column.range.start; frame < column.range.start + count; ++frame)
                archive.WriteInt32(level->GetDrawingIdAtFrame(frame)).WriteString(level->GetCellNote(frame));
        }
        file->Rewind();
        // The member is set once everything is written, so RestoreLevels never meets a
        // half-written snapshot.
        m_levels = std::move(file);
    } catch (const DB_Exception&) {
        // Without a snapshot the command still works from its drag data; RestoreLevels then does
        // nothing.
        m_levels.reset();
        m_pegSettings.clear();
    } catch (const std::bad_alloc&) {
        m_levels.reset();
        m_pegSettings.clear();
    }
}

void DC_AddCellsCommand::RestoreLevels() {
    CDopeSheetObj* scene = FindScene();
    if (m_levels == nullptr || scene == nullptr) return;
    m_levels->Rewind();
    try {
        DB_Archive archive(m_levels.get(), true);
        const SceneContext context(archive, *scene);
        const std::int32_t count = archive.ReadInt32();
        for (std::int32_t i = 0; i < count; ++i) {
            auto* level = dynamic_cast<AS_ClonableLevel*>(scene->GetLevel(archive.ReadInt32()));
            // The snapshot is read in order: a level gone since leaves the rest unreadable.
            if (level == nullptr) return;
            // The content first: the level's own fields are read against it.
            if (archive.ReadBool()) {
                AS_CommonLevel* content = level->GetContent();
                if (content == nullptr) return;
                // The clone counter only moves forward: clones made since keep their numbers.
                const std::int32_t cloneCounter = content->GetCloneCounter();
                content->Load(archive);
                content->SetCloneCounter(std::max(cloneCounter, content->GetCloneCounter()));
            }
            level->LoadWithoutContent(archive);
            if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
                const auto kept = std::ranges::find(m_pegSettings, level->GetId(), &std::pair<std::int32_t, AS_PegSettings>::first);
                // Set after the load, so that the settings kept in memory win over those read from
                // the stored form.
                if (kept != m_pegSettings.end()) peg->SetLiveSettings(kept->second);
            }
        }
        const std::int32_t drawingCount = archive.ReadInt32();
        for (std::int32_t i = 0; i < drawingCount; ++i) {
            // Unlike above, a missing level does not end the read: the entry's cell count is
            // known, so its cells can be read past.
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevel(archive.ReadInt32()));
            const std::int32_t start = archive.ReadInt32();
            const std::int32_t count = archive.ReadInt32();
            for (std::int32_t frame = start; frame < start + count; ++frame) {
                const std::int32_t drawingId = archive.ReadInt32();
                const UT_String note = archive.ReadString();
                // Skips only after both fields are read, which keeps the next cell's data in
                // place.
                if (level == nullptr || frame >= level->GetExposureCount()) continue;
                // Drawings travel by name: of two drawings of one name the paste takes the first.
                if (level->GetDrawingIdAtFrame(frame) != drawingId &&
                    (drawingId < 0 || level->GetDrawingById(drawingId) != nullptr))
                    level->SetCell(drawingId, frame);
                level->SetCellNote(frame, note);
            }
        }
    } catch (const DB_Exception&) {
    }
    m_levels->Rewind();
}

DC_AddCellsCommand::~DC_AddCellsCommand() = default;

void DC_AddCellsCommand::RestoreContext() {
    // The base restores its context first, and the selection is bound after it. The result can be
    // ignored because Execute binds again and checks.
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::uint32_t DC_AddCellsCommand::GetSize() const {
    // The levels count as 0 when no snapshot was kept.
    const std::uint64_t levels = m_levels != nullptr ? m_levels->GetSize() : 0;
    return static_cast<std::uint32_t>(m_file->GetSize() + levels) + kSize;
}

std::unique_ptr<UT_Command> DC_AddCellsCommand::Execute() {
    // Gives up before anything is pasted, so a null result here means the scene is unchanged.
    if (!BindCellIterator(m_selection)) return nullptr;
    m_file->Rewind();
    DB_Archive archive(m_file.get(), true);
    std::int32_t length = 0;
    std::unique_ptr<UT_Command> inverse =
        DD_PasteDragDataAtCell(GetProject(), m_selection, archive, m_options, GetNotify(), GetSceneNumber(), length);
    // Must follow the paste, which would otherwise overwrite the restored cells, and is skipped
    // when nothing was pasted.
    if (inverse != nullptr) RestoreLevels();
    // Sent last, so that listeners read the restored cells and notes and not the intermediate
    // paste.
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget(); broadcaster != nullptr && inverse != nullptr)
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_selection);
    return inverse;
}
