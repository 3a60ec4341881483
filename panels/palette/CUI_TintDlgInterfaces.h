#pragma once
#include "panels/palette/CUI_TintParameters.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class CM_Palette;

// The listener of the tint offset dialog: called with the dialog's untouched copy of the
// palette at every change of a control (final false), once with final true when the user
// confirms, and once more with neutral values when the user cancels.
class CUI_TintOffsetDlgInterface {
public:
    virtual ~CUI_TintOffsetDlgInterface() = default;
    virtual void OnTintOffset(CM_Palette& copy, const CUI_TintParameters& parameters, bool final) = 0;
};

// The listener of the tint blend dialog, called as the offset listener is; percentage is parts
// of 100 of the blend colour.
class CUI_TintBlendDlgInterface {
public:
    virtual ~CUI_TintBlendDlgInterface() = default;
    virtual void OnTintBlend(CM_Palette& copy, CM_ColorRGBA color, std::int32_t percentage, bool final) = 0;
};
