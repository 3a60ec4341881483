#pragma once

struct GUT_CmdUI;

// The standard edit commands of the timeline's selection, as its dock window hands them to the
// command handler and the scene tools use them when no motion-path point is selected.
class TL_TimelineCommHandlerQTIntr {
public:
    virtual ~TL_TimelineCommHandlerQTIntr() = default;

    virtual void DeleteSelectedCells() = 0;
    [[nodiscard]] virtual bool CanDeleteSelectedCells() = 0;
    virtual void SelectAll() = 0;
    virtual void DeselectAll() = 0;
    virtual void UpdateDeselectAll(GUT_CmdUI* ui) = 0;

protected:
    TL_TimelineCommHandlerQTIntr() = default;
    TL_TimelineCommHandlerQTIntr(const TL_TimelineCommHandlerQTIntr&) = default;
    TL_TimelineCommHandlerQTIntr& operator=(const TL_TimelineCommHandlerQTIntr&) = default;
};
