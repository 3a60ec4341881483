#pragma once
#include "drawing/text/FUI_FontPropObserverInterface.h"
#include "drawing/text/GR_TextFormat.h"
#include "drawing/text/OB_FontPropUpdateData.h"
#include "platform/CM_ColorRGBA.h"
#include "platform/OB_Observable.h"

#include <cstdint>

// The current text properties and the observers told of their changes, so the font panel, the
// text tool and the tool manager agree. One for the process, made on first use, never freed
// before exit; its observer list starts empty and it owns none of them.
class FUI_FontPropObservable : public OB_Observable<FUI_FontPropObserverInterface, OB_FontPropUpdateData> {
public:
    // The character format and the layer settings new text gets. A fresh record is what the
    // panel shows before the user picks anything: black 12-point text in the first font, every
    // option off but kerning. Until a palette colour is chosen the format names none (colour
    // id 0) and `color` holds the text's colour.
    struct Properties {
        static constexpr std::int32_t kStartSize = 12;

        Properties() {
            format.size = kStartSize;
            format.colorId = 0;
        }

        GR_TextFormat format;
        CM_ColorRGBA color{0, 0, 0, 255};
        std::int32_t alignment = 0;
        bool fixedWidth = false;
        double width = 0.0;
        // The text layer's paragraph values, as the layer stores them.
        std::int32_t reservedA = 0;
        std::int32_t reservedB = 0;
        std::int32_t indent = 0;
        std::int32_t lineSpacing = 0;

        // 0 none, 1 variant A, 2 variant B: how the panel shows the two exclusive variants.
        [[nodiscard]] std::int32_t GetVariant() const noexcept { return format.variantA ? 1 : format.variantB ? 2 : 0; }
        void SetVariant(std::int32_t variant) noexcept {
            format.variantA = variant == 1;
            format.variantB = variant == 2;
        }
        bool operator==(const Properties&) const = default;
    };

    [[nodiscard]] static FUI_FontPropObservable& instance();

    [[nodiscard]] const Properties& GetProperties() const noexcept { return m_properties; }
    [[nodiscard]] Properties& GetProperties() noexcept { return m_properties; }
    // Takes the properties and tells every observer but the sender (null: all of them).
    void Change(const Properties& properties, FUI_FontPropObserverInterface* sender, const OB_FontPropUpdateData& data) {
        m_properties = properties;
        NotifyObservers(sender, data);
    }

private:
    Properties m_properties;
};

// The shared text properties, as the font panel, the text access and the select tool name them.
using FUI_FontProps = FUI_FontPropObservable::Properties;
