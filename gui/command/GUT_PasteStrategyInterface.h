#pragma once
struct GUT_CmdUI;

// A view that can carry out the paste command (the dope sheet, each canvas view). Registered
// with GUT_PasteStrategyManager, which never deletes it.
class GUT_PasteStrategyInterface {
public:
    // Fills the record (enabled, usually the text) and returns true when this view takes the
    // paste now.
    virtual bool UpdatePaste(GUT_CmdUI* ui) = 0;
    virtual void Paste() = 0;

protected:
    GUT_PasteStrategyInterface() = default;
    GUT_PasteStrategyInterface(const GUT_PasteStrategyInterface&) = default;
    GUT_PasteStrategyInterface& operator=(const GUT_PasteStrategyInterface&) = default;
    ~GUT_PasteStrategyInterface() = default;
};
