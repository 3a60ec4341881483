#pragma once
#include "timeline/TL_Notifier.h"

#include <cstdint>

class TL_Layer;

// What the timeline's rows ask of the list that holds them: the rows (all of them, in
// composition order, and the shown ones), the show-wave-forms flag and the frame span of a
// row with its descendants. The list's edits, selection and menus are the implementation's.
class TL_LayerList : public TL_Notifier {
public:
    // The shown rows, by display position.
    [[nodiscard]] virtual std::int32_t GetRowCount() const = 0;
    [[nodiscard]] virtual TL_Layer* GetRow(std::int32_t position) const = 0;
    // Every row, shown or not, by row number.
    [[nodiscard]] virtual std::int32_t GetLayerCount() const = 0;
    [[nodiscard]] virtual TL_Layer* GetLayer(std::int32_t row) const = 0;
    // The check mark of "showsoundwaveforms".
    [[nodiscard]] virtual bool IsShowingWaveForms() const = 0;

    // From the earliest track start to the latest track end of the row and the rows below it
    // with a greater depth (up to the next row of equal or smaller depth); rows with an empty
    // track are left out. Start and length 0 when the row is not in the list or all are empty.
    virtual void GetSubtreeSpan(const TL_Layer& row, std::int32_t& start, std::int32_t& length) const;
};
