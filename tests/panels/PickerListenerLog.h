#pragma once
#include "gui/CUI_ColorPickerListener.h"

#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <memory>
#include <vector>

// A colour-picker listener that keeps what it is told.
class PickerListenerLog : public CUI_ColorPickerListener {
public:
    struct Pick {
        CM_ColorRGBA value;
        UT_String name;
        UT_UniqueId version;
        std::int32_t kind = 0;
    };

    void OnColorPicked(const CM_SingleVersionColor& color) override {
        picks.push_back({color.GetColor().GetColorValue(color.GetVersion()), color.GetColor().GetName(),
                         color.GetVersion(), color.GetGradientType()});
    }
    void OnGradientModeChanged(bool gradient) override { modes.push_back(gradient); }

    std::vector<Pick> picks;
    std::vector<bool> modes;
};

// A single-version colour of the kind with stops of the colours spread evenly from 0 to 1 (one
// colour for a solid).
inline std::unique_ptr<CM_SingleVersionColor> MakePickerColor(const UT_String& name, std::int32_t kind,
                                                              const std::vector<CM_ColorRGBA>& colors) {
    auto color = std::make_unique<CM_SingleVersionColor>(name, kind, UT_UniqueId::New(), false);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const double position = colors.size() > 1 ? static_cast<double>(i) / static_cast<double>(colors.size() - 1) : 0.0;
        color->AddGradientStop(CM_GradientData(position, colors[i]));
    }
    return color;
}
