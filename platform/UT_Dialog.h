#pragma once

// A dialog as code without any user-interface knowledge runs it: modally, with a result code
// (1 accepted, 0 rejected), or shown and hidden. Dialog controllers implement it by
// forwarding to their own operations; whoever makes the dialog owns it.
class UT_Dialog {
public:
    UT_Dialog() = default;
    UT_Dialog(const UT_Dialog&) = delete;
    UT_Dialog& operator=(const UT_Dialog&) = delete;
    virtual ~UT_Dialog() = default;

    // Runs the dialog modally and answers its result code.
    virtual int DoModal() = 0;
    [[nodiscard]] virtual int GetResult() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
};
