/*
 * Keeps one record per frame, a drawing id and a note, and edits, measures, stores and loads that
 * list. The drawings themselves sit in the bank, so showing a cell takes two steps: frame to id in
 * m_exposures, then id to drawing through GetBank. Readers treat a frame outside the list as an
 * empty cell, while cell writers grow the list first or ignore the call. Removal goes through
 * RemoveCellRange; RemoveCells also measures how far a held drawing must reach before emptying the
 * cells, and writes the hold back with SetCells afterwards. Naming functions work on the bank
 * alone until an id is written into a cell.
 */
#include "scene/AS_DrawingLevelObj.h"

#include "scene/AS_SceneConfig.h"
#include "scene/DS_PasteOptions.h"
#include "drawing/GR_DrawingObj.h"
#include "scene/detail/sortDrawingNames.h"

#include "persistence/DB_Archive.h"


#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Archives from this version store the element's peg fields before the exposures.
constexpr std::int32_t kElementBlockFirstVersion = 32;
// The fewest bytes of one stored exposure: drawing id and the note's count.
constexpr std::size_t kExposureBytes = 4 + 4;

// Decides for DeleteCells whether transformation keys follow the deleted cells: one motion option
// switched on is enough.
[[nodiscard]] bool anyMotion(const DS_PasteOptions& options) {
    return options.velocity || options.motion || options.scaling || options.rotation || options.skew ||
           options.pivotPath;
}


}  // namespace

AS_DrawingLevelObj::AS_DrawingLevelObj(AS_CommonDrawingLevel* bank, std::int32_t id, std::int32_t kind,
                                       const AS_CommonPegLevel* templatePeg)
    : AS_BaseLevelElement(bank, id, kind, templatePeg) {}

AS_DrawingLevelObj::~AS_DrawingLevelObj() = default;

// The cast is unchecked, so the content has to be a drawing bank or null. The constructor accepts
// only that type, and Load tests the content it read before the first call here. A null content
// gives a null bank, which callers test for.
AS_CommonDrawingLevel* AS_DrawingLevelObj::GetBank() const noexcept {
    return static_cast<AS_CommonDrawingLevel*>(GetContent());
}

// ---- Persistence.

void AS_DrawingLevelObj::StoreExposures(DB_Archive& archive) const {
    archive.WriteInt32(static_cast<std::int32_t>(m_exposures.size()));
    for (std::size_t frame = 0; frame < m_exposures.size(); ++frame) {
        const AS_ExposureRecord& record = m_exposures[frame];
        archive.WriteUInt32(static_cast<std::uint32_t>(record.drawingId));
        archive.WriteString(record.note.Text());
    }
}

// Reads what StoreExposures wrote: the count, then an id and a note per frame.
void AS_DrawingLevelObj::LoadExposures(DB_Archive& archive) {
    // The smallest record size lets the count be held against the bytes left, so a damaged count
    // is refused before the vector below is allocated.
    const std::size_t count = archive.ReadCount(kExposureBytes);
    if (static_cast<std::int64_t>(count) > AS_SceneConfig::GetFrameLimit()) archive.ThrowUnexpectedData();
    std::vector<AS_ExposureRecord> exposures(count);
    for (AS_ExposureRecord& record : exposures) {
        record.drawingId = static_cast<std::int32_t>(archive.ReadUInt32());
        record.note = archive.ReadString();
    }
    // The list is replaced only after the last record was read, so a read that throws leaves the
    // former exposures in place.
    m_exposures = AS_ExposureList(std::move(exposures));
}

// Reads the peg fields and the exposures in the order the archive's version used. Store and
// StoreWithoutContent write the newer order, so a change to either of them must be matched here.
void AS_DrawingLevelObj::LoadCellBlock(DB_Archive& archive) {
    if (archive.GetVersion() >= kElementBlockFirstVersion) {
        LoadElementPegFields(archive, false, true);
        LoadExposures(archive);
    } else {
        // Older archives hold the exposures first, then one integer that is read only to move past
        // it, then the peg fields. Leaving that read out would shift everything after it by four
        // bytes.
        LoadExposures(archive);
        (void)archive.ReadInt32();
        LoadElementPegFields(archive, false, true);
    }
}

void AS_DrawingLevelObj::Store(DB_Archive& archive) {
    AS_BaseLevelElement::Store(archive);
    StoreElementPegFields(archive);
    StoreExposures(archive);
}

void AS_DrawingLevelObj::Load(DB_Archive& archive) {
    // The palette list and the context value are not part of the stored level; they come from the
    // archive that is being read.
    m_paletteList = archive.GetPaletteList();
    m_contextValue = archive.GetContextValue();
    AS_BaseLevelElement::Load(archive);
    // A drawing level needs a drawing bank: the content of any other kind is damaged data.
    if (dynamic_cast<AS_CommonDrawingLevel*>(GetContent()) == nullptr) archive.ThrowUnexpectedData();
    LoadCellBlock(archive);
    // Comes last, and relies on the check above: GetBank is neither null nor of another type here.
    GetBank()->BindDrawings();
}

void AS_DrawingLevelObj::StoreWithoutContent(DB_Archive& archive) {
    AS_BaseLevelElement::StoreWithoutContent(archive);
    StoreElementPegFields(archive);
    StoreExposures(archive);
}

// Unlike Load, this leaves the palette context alone and does not bind the bank's drawings, since
// no content is read.
void AS_DrawingLevelObj::LoadWithoutContent(DB_Archive& archive) {
    AS_BaseLevelElement::LoadWithoutContent(archive);
    LoadCellBlock(archive);
}

// ---- Level operations.

void AS_DrawingLevelObj::MarkSaved(int flag) {
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->MarkSaved(flag);
}

std::int32_t AS_DrawingLevelObj::GetExposedLength() const {
    if (m_exposures.empty()) return 0;
    const std::int32_t first = GetFirstExposedFrame();
    // GetFirstExposedFrame answers 0 both for a drawing at frame 0 and for no drawing at all, so
    // the record itself has to tell the two apart. With the cells empty, A, A, empty the result is
    // 2 - 1 + 1 = 2.
    return m_exposures[first].IsEmpty() ? 0 : GetLastExposedFrame() - first + 1;
}

bool AS_DrawingLevelObj::IsWholeUnitRange(std::int32_t, std::int32_t) const { return true; }

bool AS_DrawingLevelObj::IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const {
    // Frames past the last record are empty by definition, so the range is cut to the list. A
    // range wholly outside it skips the loop and counts as empty, as does a cell whose id the bank
    // lacks.
    const std::int64_t last = std::min<std::int64_t>(lastFrame, GetExposureCount() - 1);
    for (std::int64_t frame = std::max(firstFrame, 0); frame <= last; ++frame)
        if (GetDrawingAtFrame(static_cast<std::int32_t>(frame)) != nullptr) return false;
    return true;
}

std::int32_t AS_DrawingLevelObj::GetFirstExposedFrame() const {
    if (m_exposures.size() < 2) return 0;
    return static_cast<std::int32_t>(m_exposures.FindFirstExposed().value_or(0));
}

std::int32_t AS_DrawingLevelObj::GetLastExposedFrame() const {
    if (m_exposures.size() < 2) return 0;
    return static_cast<std::int32_t>(m_exposures.FindLastExposed().value_or(0));
}

void AS_DrawingLevelObj::SetFolder(const PL_FileSpec& folder) {
    AS_BaseLevelElement::SetFolder(folder);
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->SetFolder(folder);
}

UT_String AS_DrawingLevelObj::GetFileExtension() const {
    return GetBank() != nullptr ? GetBank()->GetFileExtension() : UT_String();
}

UT_String AS_DrawingLevelObj::GetContentFolderName() const {
    return GetBank() != nullptr ? GetBank()->GetContentFolderName() : UT_String();
}

// Gives the number of frames a paste affects once held drawings are taken into account. Without
// auto-extend and key frame mode, or in another paste mode, that is the plain count.
std::int32_t AS_DrawingLevelObj::AdjustPasteLength(std::int32_t frame, std::int32_t count,
                                                   const DS_PasteOptions& options) const {
    const bool extends =
        (options.pasteMode == DS_PasteOptions::kInsert || options.pasteMode == DS_PasteOptions::kOverwrite) &&
        options.autoExtendExposure && options.keyframeMode;
    if (!extends) return count;
    // An insert moves everything from frame onwards, so the range runs to the last exposed frame
    // after the move. With the last drawing at 9, three cells inserted at 4 give 9 + 3 - 4 + 1 = 9
    // frames, 4 to 12.
    if (options.pasteMode == DS_PasteOptions::kInsert) return GetLastExposedFrame() + count - frame + 1;
    // An overwrite also takes the rest of the hold it ends in. If one drawing fills frames 2 to 6,
    // pasting two cells at frame 1 ends inside it at 2, and the count grows to 6, covering frames
    // 1 to 6.
    const AS_DopeSheetDrawingObj* held = GetDrawingAtFrame(frame + count - 1);
    if (held == nullptr) return count;
    while (frame + count < GetExposureCount() && GetDrawingAtFrame(frame + count) == held) ++count;
    return count;
}

void AS_DrawingLevelObj::DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) {
    if (const GR_DrawingObj* drawing = GetContentAtFrame(frame)) drawing->Render(context);
}

void AS_DrawingLevelObj::ReleaseContent() {
    if (AS_CommonDrawingLevel* bank = GetBank(); bank != nullptr && IsUnique()) bank->ReleaseLoadedDrawings();
}

void AS_DrawingLevelObj::DeleteContentFiles() {
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->DeleteDrawingFiles();
}

void AS_DrawingLevelObj::SetDrawingLocked(std::int32_t drawingId, bool locked) {
    if (AS_DopeSheetDrawingObj* drawing = GetDrawingById(drawingId)) drawing->SetLocked(locked);
}

void AS_DrawingLevelObj::DrawingReplaced(AS_DopeSheetDrawingObj& /*drawing*/) {}

// ---- Cells.

void AS_DrawingLevelObj::EnsureSize(std::int64_t size) {
    // Only ever grows the list. The size is 64-bit so that a caller's frame plus count cannot
    // overflow before it is compared.
    if (size > GetExposureCount()) m_exposures.Resize(static_cast<std::size_t>(size));
}

// Makes count empty cells at frame, either pushed in before the present ones or in their place. A
// frame past the end first grows the list; a negative frame or count is ignored.
void AS_DrawingLevelObj::ClearCells(std::int32_t frame, bool insert, std::int32_t count) {
    if (frame < 0 || count < 0) return;
    if (GetExposureCount() < frame) EnsureSize(static_cast<std::int64_t>(frame) + 1);
    const auto at = static_cast<std::size_t>(frame);
    if (insert) {
        m_exposures.Insert(at, static_cast<std::size_t>(count));
    } else if (GetExposureCount() < static_cast<std::int64_t>(frame) + count) {
        // The range runs past the end, so the tail from frame is cut off and grown again. Growing
        // alone would keep the old records between frame and the former end.
        m_exposures.Resize(at);
        m_exposures.Resize(at + static_cast<std::size_t>(count));
    } else {
        m_exposures.Clear(at, static_cast<std::size_t>(count));
    }
}

// Shared by the removing functions. The cells change only when the options time drawings and frame
// lies inside the list; the return value is always 0.
std::int32_t AS_DrawingLevelObj::RemoveCellRange(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options,
                                                 bool alsoKeys) {
    if (options.drawingTiming && frame >= 0 && count > 0 && frame < GetExposureCount()) {
        // Cuts the range at the end of the list. This shortened count is also what the key step
        // below receives.
        count = static_cast<std::int32_t>(std::min<std::int64_t>(count, GetExposureCount() - frame));
        const auto at = static_cast<std::size_t>(frame);
        // Outside close-up mode the cells are emptied where they are, later frames keep their
        // place, and the function ends before the key step. Close-up takes the records out, so
        // later cells move forward by count.
        if (options.subMode != DS_PasteOptions::kSubModeCloseUp) {
            m_exposures.Clear(at, static_cast<std::size_t>(count));
            return 0;
        }
        m_exposures.Erase(at, static_cast<std::size_t>(count));
    }
    if (alsoKeys) FollowCellRemoval(frame, count, options);
    return 0;
}

void AS_DrawingLevelObj::DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) {
    (void)RemoveCellRange(frame, count, options, anyMotion(options));
}

// Keys are never touched here, unlike in DeleteCells. With the cells A B B C, removing one cell at
// frame 1 with auto-extend gives A A B C, and in key frame mode A A A C, because the whole hold of
// B is replaced.
void AS_DrawingLevelObj::RemoveCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options,
                                     std::int32_t limit) {
    if (!options.drawingTiming && options.subMode != DS_PasteOptions::kSubModeCloseUp) return;
    std::int32_t heldId = AS_ExposureRecord::kEmpty;
    std::int32_t extension = 0;
    if (options.subMode != DS_PasteOptions::kSubModeCloseUp && frame > 0 && options.autoExtendExposure) {
        if (const AS_DopeSheetDrawingObj* held = GetDrawingAtFrame(frame - 1)) {
            heldId = held->GetId();
            // Must be measured before the removal below: the extent is found from the drawing
            // still shown at the end of the range, and that cell is about to be emptied.
            extension = options.keyframeMode ? GetKeyModeExtent(frame, count, limit) : count;
        }
    }
    (void)RemoveCellRange(frame, count, options, false);
    if (extension != 0) SetCells(heldId, frame, extension);
}

// Tells a caller beforehand how many frames RemoveCells will cover when it extends a hold; the
// conditions here and there have to stay in step.
std::int32_t AS_DrawingLevelObj::AdjustRemoveLength(std::int32_t frame, std::int32_t count,
                                                    const DS_PasteOptions& options, std::int32_t limit) const {
    if (options.subMode != DS_PasteOptions::kSubModeCloseUp && frame > 0 && options.autoExtendExposure &&
        options.keyframeMode)
        return GetKeyModeExtent(frame, count, limit);
    return count;
}

// Lengthens count to the end of the hold in which the range ends, without crossing the limit. With
// A A B B B C, frame 2 and count 1, the result is 3 without a limit and 2 with limit 4.
std::int32_t AS_DrawingLevelObj::GetKeyModeExtent(std::int32_t frame, std::int32_t count, std::int32_t limit) const {
    // Frames are 64-bit here: limit + count may pass the int32 range.
    const auto drawingAt = [this](std::int64_t f) -> const AS_DopeSheetDrawingObj* {
        return f < 0 || f >= GetExposureCount() ? nullptr : GetDrawingAtFrame(static_cast<std::int32_t>(f));
    };
    std::int64_t l = limit;
    std::int64_t e = 0;
    if (l < 0) {
        l = std::numeric_limits<std::int32_t>::max();
    } else {
        e = count;
        // Measures how far the drawing near the limit goes on. The walk ends by itself, because
        // frames past the list give null and atLimit is not null.
        if (const AS_DopeSheetDrawingObj* atLimit = drawingAt(count + l - 1))
            while (drawingAt(e + l) == atLimit) ++e;
    }
    // Without a drawing before the range there is nothing to hold over it, so the count stays as
    // it is.
    if (drawingAt(static_cast<std::int64_t>(frame) - 1) == nullptr) return count;
    std::int64_t i = static_cast<std::int64_t>(frame) + count;
    // Nothing is added when the limit lies before the end of the range and the stretch measured
    // from it reaches frame. With A A B B B B, frame 3, count 2 and limit 3, e becomes 3; 3 < 5
    // and 6 >= 3, so the result is 2.
    if (l < i && e + l >= frame) return count;
    const AS_DopeSheetDrawingObj* held = drawingAt(i - 1);
    if (held == nullptr) return count;
    std::int64_t n = count;
    while (drawingAt(i) == held) {
        // The limit stops the walk only when it is not before frame; one that lies earlier has no
        // say in how far the hold reaches.
        if (l >= frame && i >= l) break;
        ++n;
        ++i;
    }
    return static_cast<std::int32_t>(n);
}

// Writes only the ids, so notes already in the cells stay. The list grows when the range passes
// its end, and the id is not checked against the bank.
void AS_DrawingLevelObj::SetCells(std::int32_t drawingId, std::int32_t firstFrame, std::int32_t count) {
    if (firstFrame < 0 || count <= 0) return;
    EnsureSize(static_cast<std::int64_t>(firstFrame) + count);
    for (std::int32_t i = 0; i < count; ++i)
        m_exposures[static_cast<std::size_t>(firstFrame) + i].drawingId = drawingId;
}

void AS_DrawingLevelObj::ExposeDrawingByName(const UT_String& name, std::int32_t first, std::int32_t count) {
    if (first < 0 || count <= 0) return;
    EnsureSize(static_cast<std::int64_t>(first) + count);
    (void)RemoveCellRange(first, count, DS_PasteOptions{}, false);
    for (std::int32_t i = count - 1; i >= 0; --i)
        if (const AS_DopeSheetDrawingObj* drawing = FindDrawingByName(name))
            m_exposures[static_cast<std::size_t>(first) + i].drawingId = drawing->GetId();
}

// Neither grows the list nor empties the cell: with an unknown name or a frame outside, the cell
// keeps what it showed.
void AS_DrawingLevelObj::SetCellDrawingByName(std::int32_t frame, const UT_String& name) {
    if (frame < 0 || frame >= GetExposureCount()) return;
    if (const AS_DopeSheetDrawingObj* drawing = FindDrawingByName(name))
        m_exposures[frame].drawingId = drawing->GetId();
}

void AS_DrawingLevelObj::InsertCell(std::int32_t frame, AS_DopeSheetDrawingObj* drawing) {
    ClearCells(frame, true, 1);
    if (drawing != nullptr) SetCell(drawing->GetId(), frame);
}

void AS_DrawingLevelObj::ReplaceCellDrawing(std::int32_t frame, std::int32_t drawingId, const UT_String& name,
                                            std::unique_ptr<GR_DrawingObj> content) {
    AS_CommonDrawingLevel* bank = GetBank();
    if (bank == nullptr) return;
    ClearCells(frame, false, 1);
    SetCell(drawingId, frame);
    AS_DopeSheetDrawingObj& drawing = bank->AddDrawing(drawingId);
    drawing.SetDrawing(std::move(content));
    // The hook runs when the new content is in place but before the name is set, so an override
    // still sees the drawing's former name.
    DrawingReplaced(drawing);
    drawing.SetName(name);
}

// ---- Named cells.

void AS_DrawingLevelObj::ListDrawings(std::vector<AS_NamedCell>& cells) {
    AS_CommonDrawingLevel* bank = GetBank();
    if (bank == nullptr || bank->GetDrawingCount() == 0) return;
    AS_NamedCell cell;
    cell.sourceName = GetName();
    for (auto drawing = bank->Begin(); drawing != bank->End(); ++drawing)
        cell.itemNames.push_back(drawing->second.GetName());
    // The index later passed to ExposeNamedDrawing counts in this sorted order, not in the bank's
    // id order, which is why that function goes back to the name.
    sortDrawingNames(cell.itemNames);
    cell.source.Reset(bank);
    cells.push_back(std::move(cell));
}

void AS_DrawingLevelObj::ExposeNamedDrawing(const AS_NamedCell& cell, std::int32_t itemIndex, std::int32_t firstFrame,
                                            std::int32_t count) {
    if (itemIndex < 0 || itemIndex >= static_cast<std::int32_t>(cell.itemNames.size())) return;
    ExposeDrawingByName(cell.itemNames[itemIndex], firstFrame, count);
}

void AS_DrawingLevelObj::GetNamedCell(std::int32_t frame, AS_NamedCell& cell) {
    cell.Reset();
    cell.sourceName = GetName();
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAtFrame(frame);
    // There is always exactly one name; an empty one stands for a cell that shows nothing.
    cell.itemNames.push_back(drawing != nullptr ? drawing->GetName() : UT_String());
}

std::int32_t AS_DrawingLevelObj::CreateDrawingNamed(const UT_String& name) {
    // The drawing is only added to the bank. No cell shows it until the returned id is written
    // with SetCells or a similar call.
    AS_DopeSheetDrawingObj* drawing = NewDrawingNamed(name);
    return drawing != nullptr ? drawing->GetId() : AS_ExposureRecord::kEmpty;
}

std::int32_t AS_DrawingLevelObj::CreateDrawingAuto() {
    AS_DopeSheetDrawingObj* drawing = NewDrawingAuto();
    return drawing != nullptr ? drawing->GetId() : AS_ExposureRecord::kEmpty;
}

std::int32_t AS_DrawingLevelObj::FindDrawingId(const UT_String& name) const {
    const AS_DopeSheetDrawingObj* drawing = FindDrawingByName(name);
    return drawing != nullptr ? drawing->GetId() : AS_ExposureRecord::kEmpty;
}

// Gives each drawing run touched by the range the same length, and reports the frames covered as
// first to end, end excluded. With ids 5 5 7, frame 1, count 2 and length 3, the list becomes 5 5
// 5 7 7 7, first is 0 and end is 6. Both stay -1 when the input is refused.
void AS_DrawingLevelObj::SetExposureLength(std::int32_t frame, std::int32_t count, std::int32_t length,
                                           std::int32_t& first, std::int32_t& end) {
    first = -1;
    end = -1;
    std::size_t size = m_exposures.size();
    if (frame < 0 || static_cast<std::size_t>(frame) >= size || length < 0) return;
    std::size_t a = static_cast<std::size_t>(frame);
    std::int64_t n = count;
    const std::int32_t startId = m_exposures[a].drawingId;
    // Backs up to the start of the run under frame, so that it is re-timed as a whole. n grows
    // with each step, keeping the far end of the range where it was.
    if (startId != AS_ExposureRecord::kEmpty) {
        while (a > 0 && m_exposures[a - 1].drawingId == startId) {
            --a;
            ++n;
        }
    }
    first = static_cast<std::int32_t>(a);
    // Each run keeps its first min(length, run) records, notes included, and grows by records
    // of its drawing with empty notes. The runs are cut or grown where they lie: the list makes
    // its hole there, so the cells after them do not move and re-timing run after run stays
    // linear.
    while (n > 0 && a < size) {
        const std::int32_t id = m_exposures[a].drawingId;
        // Empty cells are stepped over one at a time and keep their number; only runs that name a
        // drawing get the new length.
        if (id == AS_ExposureRecord::kEmpty) {
            ++a;
            --n;
            continue;
        }
        std::size_t r = 1;
        while (a + r < size && m_exposures[a + r].drawingId == id) ++r;
        // The full run is counted, even the part beyond the requested range, so n may drop below
        // zero and the last run is still re-timed completely.
        n -= static_cast<std::int64_t>(r);
        const auto wanted = static_cast<std::size_t>(length);
        if (r > wanted)
            m_exposures.Erase(a + wanted, r - wanted);
        else if (r < wanted)
            m_exposures.Insert(a + r, wanted - r, AS_ExposureRecord{{}, id});
        a += wanted;
        // The erase or insert has changed the list, so the bound for the next run must be read
        // again. A length of 0 removes the run and leaves a at the cell that followed it.
        size = m_exposures.size();
    }
    end = static_cast<std::int32_t>(a);
}

// Moves frame back to the start of its run and returns the run's length. With ids 5 5 9, frame 1
// becomes 0 and the result is 2. Outside the list, frame is unchanged and the result is 1.
std::int32_t AS_DrawingLevelObj::GetRunAt(std::int32_t& frame) {
    const std::int32_t size = GetExposureCount();
    if (frame < 0 || frame >= size) return 1;
    const std::int32_t id = m_exposures[frame].drawingId;
    std::int32_t start = frame;
    // Only drawing runs are followed backwards. In a gap the count starts at the frame asked for,
    // so the same gap gives a shorter length from its middle than from its first cell.
    if (id != AS_ExposureRecord::kEmpty)
        while (start > 0 && m_exposures[start - 1].drawingId == id) --start;
    std::int32_t length = 0;
    while (start + length < size && m_exposures[start + length].drawingId == id) ++length;
    // Empty cells that reach the end of the list have no closing drawing and count one by one,
    // with frame unchanged.
    if (start + length == size && id == AS_ExposureRecord::kEmpty) return 1;
    frame = start;
    return length;
}

// Collects the lengths of the runs from first to last and leaves first on the frame after the last
// run taken, which may lie beyond last.
void AS_DrawingLevelObj::GetRunLengths(std::int32_t& first, std::int32_t last, std::vector<std::int32_t>& lengths) {
    if (first < 0 || first >= GetExposureCount()) return;
    while (first <= last) {
        std::int32_t start = first;
        const std::int32_t length = GetRunAt(start);
        lengths.push_back(length);
        // start may lie before first, but its run includes first, so this moves forward on every
        // pass. The first length listed can therefore include cells before the range.
        first = start + length;
        if (first >= GetExposureCount()) break;
    }
}

// ---- Exposures.

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawingAtFrame(std::int32_t frame) const {
    if (frame < 0 || frame >= GetExposureCount()) return nullptr;
    const std::int32_t id = m_exposures[frame].drawingId;
    return id == AS_ExposureRecord::kEmpty ? nullptr : GetDrawingById(id);
}

std::int32_t AS_DrawingLevelObj::GetDrawingIdAtFrame(std::int32_t frame) const {
    return frame < 0 || frame >= GetExposureCount() ? AS_ExposureRecord::kEmpty : m_exposures[frame].drawingId;
}

GR_DrawingObj* AS_DrawingLevelObj::GetContentAtFrame(std::int32_t frame) const {
    AS_DopeSheetDrawingObj* drawing = GetDrawingAtFrame(frame);
    return drawing != nullptr ? drawing->GetDrawing() : nullptr;
}

UT_String AS_DrawingLevelObj::GetCellNote(std::int32_t frame) const {
    return frame < 0 || frame >= GetExposureCount() ? UT_String() : m_exposures[frame].note.Text();
}

void AS_DrawingLevelObj::SetCellNote(std::int32_t frame, const UT_String& note) {
    if (frame >= 0 && frame < GetExposureCount()) m_exposures[frame].note = note;
}

UT_String AS_DrawingLevelObj::GetCellFileName(std::int32_t frame) const {
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAtFrame(frame);
    return drawing != nullptr ? drawing->GetFileStem() : UT_String();
}

std::int32_t AS_DrawingLevelObj::GetLastCellIndex() const noexcept {
    return m_exposures.empty() ? 0 : GetExposureCount() - 1;
}

// ---- Bank access.

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::FindDrawingByName(const UT_String& name) const {
    return GetBank() != nullptr ? GetBank()->FindByName(name) : nullptr;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawingById(std::int32_t drawingId) const {
    return GetBank() != nullptr ? GetBank()->FindById(drawingId) : nullptr;
}

UT_String AS_DrawingLevelObj::GetNextDrawingName() const {
    // Without a bank the name is still usable as a first name, although NewDrawingAuto then
    // creates nothing and returns null.
    return GetBank() != nullptr ? GetBank()->GetNextDrawingName() : UT_String(u"1");
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::NewDrawingNamed(const UT_String& name) {
    AS_CommonDrawingLevel* bank = GetBank();
    if (bank == nullptr) return nullptr;
    AS_DopeSheetDrawingObj& drawing = bank->NewDrawing();
    drawing.Bind(drawing.GetId(), bank);
    drawing.SetName(name);
    return &drawing;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::NewDrawingAuto() { return NewDrawingNamed(GetNextDrawingName()); }

// Needs a level with a bank, as does DrawingsEnd; unlike the lookups above, neither has an answer
// for a missing one.
AS_DrawingLevelObj::DrawingIterator AS_DrawingLevelObj::DrawingsBegin() const { return GetBank()->Begin(); }

AS_DrawingLevelObj::DrawingIterator AS_DrawingLevelObj::DrawingsEnd() const { return GetBank()->End(); }

// ---- Undo support.

void AS_DrawingLevelObj::StoreDrawingOfBank(DB_Archive& archive, std::int32_t drawingId) {
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->StoreOneDrawing(archive, drawingId);
}

void AS_DrawingLevelObj::LoadDrawingIntoBank(DB_Archive& archive) {
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->LoadOneDrawing(archive);
}

void AS_DrawingLevelObj::RemoveDrawingFromBank(std::int32_t drawingId) {
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->RemoveDrawing(drawingId);
}

void AS_DrawingLevelObj::StoreCellAt(DB_Archive& archive, std::int32_t frame) const {
    // Stands in for a frame outside the list, so the bytes written always have the layout
    // LoadCellAt reads.
    const AS_ExposureRecord empty;
    const AS_ExposureRecord& record = frame >= 0 && frame < GetExposureCount() ? m_exposures[frame] : empty;
    archive.WriteUInt32(static_cast<std::uint32_t>(record.drawingId));
    archive.WriteString(record.note.Text());
}

void AS_DrawingLevelObj::LoadCellAt(DB_Archive& archive, std::int32_t frame) {
    if (frame < 0 || frame >= AS_SceneConfig::GetFrameLimit()) archive.ThrowUnexpectedData();
    AS_ExposureRecord record;
    record.drawingId = static_cast<std::int32_t>(archive.ReadUInt32());
    record.note = archive.ReadString();
    // The list grows only after the record was read completely, so a failing read changes neither
    // its length nor its cells.
    EnsureSize(static_cast<std::int64_t>(frame) + 1);
    m_exposures[frame] = std::move(record);
}

void AS_DrawingLevelObj::SetPaletteContext(CM_PaletteList* paletteList, std::int32_t contextValue) {
    m_paletteList = paletteList;
    m_contextValue = contextValue;
    // The bank gets the same context as the level. It is shared, so the change reaches the
    // drawings of every clone that uses it.
    if (AS_CommonDrawingLevel* bank = GetBank()) bank->SetPaletteContext(paletteList, contextValue);
}

void AS_DrawingLevelObj::CopyLevelFieldsTo(AS_DrawingLevelObj& other) const {
    other.SetNote(GetNote());
    other.SetFolder(GetFolder());
}

void AS_DrawingLevelObj::CopyTo(AS_DrawingLevelObj& other, bool withCells) const {
    other.SetPaletteContext(m_paletteList, m_contextValue);
    CopyLevelFieldsTo(other);
    AssignElementSettings(other);
    // Everything before this line also goes to a copy without cells; pivots and exposures describe
    // the timeline and are left out.
    if (!withCells) return;
    CopyPivots(other);
    CopyCellsTo(other);
}

GR_BoundingBox AS_DrawingLevelObj::GetDrawingBox(std::int32_t frame) const {
    const GR_DrawingObj* drawing = GetContentAtFrame(frame);
    return drawing != nullptr ? drawing->GetBoundingBox() : GR_BoundingBox();
}

// Copies ids and notes but no drawings, so the ids mean the same artwork only if the other level's
// bank holds it under the same ids.
void AS_DrawingLevelObj::CopyCellsTo(AS_DrawingLevelObj& other) const { other.m_exposures = m_exposures; }

bool AS_DrawingLevelObj::HitTestDrawing(std::int32_t frame, const GR_BezierPath2d& path) const {
    static_cast<void>(frame);
    static_cast<void>(path);
    return false;
}
