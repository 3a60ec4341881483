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

    bool operator==(const DS_PasteOptions&) const = default;

    // The defaults with the first selection flag set and paste mode 2: plain cell edits.
    [[nodiscard]] static DS_PasteOptions InitForCellEdit();
    // Stores the two ids of the range and marks them set (idMode 1).
    void SetCellRange(const UT_UniqueId& first, const UT_UniqueId& last);
    // A copy whose paste mode and sub-mode swap numbering: sub-modes 1, 2, 3 give paste modes
    // 2, 3, 4 (else 1) and paste modes 2, 3, 4 give sub-modes 1, 2, 3 (else 0). Twice gives
    // back the pair for paste modes 1 to 4 and sub-modes 0 to 3.
    void ConvertModes(DS_PasteOptions& out) const;
    [[nodiscard]] DS_PasteOptions ConvertedModes() const {
        DS_PasteOptions out;
        ConvertModes(out);
        return out;
    }
    // The 46-byte stream; rangeValue does not travel. Reading turns any non-zero byte into
    // true and replaces every field it reads only after the whole record was read.
    void Write(DB_Archive& archive) const;
    void Read(DB_Archive& archive);

    // Motion, scaling, rotation and skew all on.
    [[nodiscard]] bool AllTransforms() const noexcept { return motion && scaling && rotation && skew; }
    // Any of motion, scaling, rotation, pivot path, velocity and skew on.
    [[nodiscard]] bool AnyTransform() const noexcept {
        return motion || scaling || rotation || pivotPath || velocity || skew;
    }
};
