#pragma once
#include "platform/UT_String.h"

// Progress report of a long operation, implemented by the user interface (a modal progress
// window). Values run from first to last of SetRange; the displayed maximum is last - first.
class UT_Progress {
public:
    virtual ~UT_Progress() = default;

    virtual void SetRange(int first, int last, int step) = 0;
    // Advances by the step of SetRange.
    virtual void Step() = 0;
    // True once the user has asked to stop.
    [[nodiscard]] virtual bool WasCanceled() = 0;
    // Shows value - first.
    virtual void SetValue(int value) = 0;
    // Lets pending user-interface events run.
    virtual void ProcessEvents() = 0;
    // The line of text under the title.
    virtual void SetText(const UT_String& text) = 0;
    virtual void SetTitle(const UT_String& text) = 0;
    // Shows the report; a report that had no value yet starts at 0.
    virtual void Start() = 0;

protected:
    UT_Progress() = default;
    UT_Progress(const UT_Progress&) = default;
    UT_Progress& operator=(const UT_Progress&) = default;
};
