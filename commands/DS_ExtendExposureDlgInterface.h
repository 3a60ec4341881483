#pragma once
#include <cstdint>

// The extend-exposure dialog as the timing commands use it: it asks for the frame to extend
// to (counted from 1), never below a minimum. The dope sheet supplies the dialog.
class DS_ExtendExposureDlgInterface {
public:
    virtual ~DS_ExtendExposureDlgInterface() = default;
    // Shows the dialog modally; true when the user accepted it.
    virtual bool Show() = 0;
    [[nodiscard]] virtual std::int32_t GetValue() const = 0;
    virtual void SetValue(std::int32_t value) = 0;
    // Values start after this frame.
    virtual void SetMinimum(std::int32_t frame) = 0;
};
