#pragma once
#include "scene/DS_PasteOptions.h"

#include "platform/UT_Dialog.h"

// The paste-special dialog as the cut, paste and drop code runs it: set the options shown,
// run the dialog, read the options chosen.
class TL_PasteSpecialDlgIntr : public UT_Dialog {
public:
    // Checks the boxes from the option flags (drawings when drawingMode is 1).
    virtual void SetOptions(const DS_PasteOptions& options) = 0;
    // The default options with the eleven option flags and drawingMode of the boxes; targets,
    // modes and template ids keep their defaults.
    [[nodiscard]] virtual DS_PasteOptions GetOptions() const = 0;
};
