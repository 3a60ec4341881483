#pragma once
#include "platform/UT_UniqueId.h"

class DB_Archive;

#include <array>
#include <cstdint>

// Options of a cell paste, drop or removal, as the levels read them. A plain record; the
// default values are those of a plain paste.
struct DS_PasteOptions {
    enum PasteMode : std::int32_t { kInsert = 1, kOverwrite = 2, kDrawingsOnly = 3, kMerge = 4 };
    // Removed cells close up with sub-mode 0, stay as empty cells otherwise; sub-mode 2
    // leaves the cells of a removal alone.
    static constexpr std::int32_t kSubModeCloseUp = 0;
    static constexpr std::int32_t kSubModeCellsUnchanged = 2;

    std::array<bool, 3> selectionFlags{};
    std::int32_t pasteMode = kInsert;
    std::int32_t subMode = 1;
    std::int32_t drawingMode = 2;  // 1 replaces the content of a drawing of the dragged name, 2 leaves it
    std::int32_t rangeValue = 0;   // 2: pasted pegs push later keys back as an insert does
    std::int32_t idMode = 0;       // 0 none, 1 the two ids below, 2 the ids of the dragged frame
    UT_UniqueId firstId;
    UT_UniqueId secondId;
    bool velocity = true;
    bool motion = true;
    bool scaling = true;
    bool rotation = true;
    bool skew = true;
    bool pivotPath = true;
    bool createKeyframe = false;
    bool autoExtendExposure = false;
    bool drawingTiming = true;
    bool keyframeMode = false;  // only offered while autoExtendExposure is on
    bool updateColors = false;

    // Size of the stream form: three flag bytes, four int32, two 8-byte ids, eleven flag bytes.
    static constexpr std::int32_t kStreamSize = 46;

    DS_PasteOptions() = default;
    // The defaults with the paste mode given.
    explicit DS_PasteOptions(std::int32_t mode) : pasteMode(mode) {}

    bool operator==(const DS_PasteOptions&) const = default;

    // The defaults with the first selection flag set and paste mode 2: plain cell edits.
    [[nodiscard]] static DS_PasteOptions InitForCellEdit();
    // The defaults with paste mode 2, and the extension of the other elements and its
    // keyframe mode as configuration flag 4 says: the timeline's paste and drop options.
    [[nodiscard]] static DS_PasteOptions InitForTimeline();
    // Stores the library template node the content comes from (its first id and its unique
    // id) and marks the ids set (idMode 1).
    void SetTemplateSource(const UT_UniqueId& templateId, const UT_UniqueId& uniqueId);
    // Copy, move or link is meant; options without any do nothing.
    [[nodiscard]] bool IsTargetSet() const noexcept {
        return selectionFlags[0] || selectionFlags[1] || selectionFlags[2];
    }
    // A copy whose paste mode and sub-mode swap numbering: sub-modes 1, 2, 3 give paste modes
    // 2, 3, 4 (else 1) and paste modes 2, 3, 4 give sub-modes 1, 2, 3 (else 0). Twice gives
    // back the pair for paste modes 1 to 4 and sub-modes 0 to 3.
    void ConvertModes(DS_PasteOptions& out) const;
    [[nodiscard]] DS_PasteOptions ConvertedModes() const {
        DS_PasteOptions out;
        ConvertModes(out);
        return out;
    }
    // A copy with the modes of the command that replaces the dropped cells: paste mode 1
    // gives (3, 0), or (2, 0) with autoExtendExposure and keyframeMode both set; 2 gives
    // (2, 1), 3 gives (1, 2), 4 gives (4, 3); other modes are kept.
    void ConvertDropModes(DS_PasteOptions& out) const;
    // The 46-byte stream; rangeValue does not travel. Reading turns any non-zero byte into
    // true and replaces every field it reads only after the whole record was read; a short
    // stream raises the archive's exception and leaves the record as it was.
    void Write(DB_Archive& archive) const;
    void Read(DB_Archive& archive);
    // Reads a received record into this one, keeping the targets, modes and template ids:
    // takes the eleven option flags and drawingMode, or, keeping its own flags, only the
    // stream's drawingMode, and only while its own is 2.
    void ReadMerged(DB_Archive& archive, bool keepOwnFlags);

    // Motion, scaling, rotation and skew all on (pivot path and velocity are not looked at).
    [[nodiscard]] bool HasAllTransformFlags() const noexcept { return motion && scaling && rotation && skew; }
    // Any of motion, scaling, rotation, pivot path, velocity and skew on.
    [[nodiscard]] bool HasAnyMotionFlag() const noexcept {
        return motion || scaling || rotation || pivotPath || velocity || skew;
    }
};
