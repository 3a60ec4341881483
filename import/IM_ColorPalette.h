#pragma once
#include "import/IM_CMYK.h"

#include "drawing/GR_Color.h"

#include "color/CM_GradientData.h"

#include "geometry/GR_Matrix2d.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

template <class Pixel>
class BM_PixelMap;
struct BM_PixelRgba32;
class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class UT_CommandHistory;

// A gradient of a file as a built-in reader found it: kind 1 linear or 2 radial, and its stops
// in the file's order.
struct IM_GradientDefinition {
    std::int32_t kind = 1;
    std::vector<CM_GradientData> stops;
};

// One colour an import palette made from a value: the value as given (CMYK when it came as
// CMYK, RGBA always, converted when only CMYK was given), the reference to the palette colour
// and its name.
struct IM_ColorContainer {
    std::optional<IM_CMYK> cmyk;
    CM_ColorRGBA rgba;
    UT_SharePtr<GR_Color> color;
    UT_String name;
};

// The palette that one run of a built-in reader puts its colours in: made under a unique name
// in the list at construction, it keeps the colours it made to match values met again (exact
// equality, in creation order; palettes that existed before are never searched), the file's
// named gradients, and tells the list's observers about the palette once it holds a colour.
// Destroying it removes the palette when it stayed empty. The list and history are not owned
// and must outlive it. GUI thread only.
class IM_ColorPalette {
public:
    static constexpr std::int32_t kCodePaletteImported = 7;
    static constexpr std::int32_t kCodePaletteRemoving = 8;
    static constexpr std::int32_t kCodePaletteRemoved = 9;
    // Stops a gradient definition keeps.
    static constexpr std::size_t kMaxGradientStops = 8;

    IM_ColorPalette(const UT_String& name, CM_PaletteList* paletteList, UT_CommandHistory* history);
    IM_ColorPalette(const IM_ColorPalette&) = delete;
    IM_ColorPalette& operator=(const IM_ColorPalette&) = delete;
    virtual ~IM_ColorPalette();

    // "1", "2", ...: one number a call.
    [[nodiscard]] UT_String NextColorName();
    // A new solid colour of the value (CMYK converted when only it is given); an empty name
    // takes NextColorName. False, with nothing made, without either value.
    bool AddColor(const UT_String& name, const IM_CMYK* cmyk, const CM_ColorRGBA* rgba);
    [[nodiscard]] bool HasCmykColor(const IM_CMYK& cmyk) const;
    [[nodiscard]] bool HasRgbaColor(const CM_ColorRGBA& rgba) const;
    // A new reference to the first colour made from an equal value; null without one.
    [[nodiscard]] UT_SharePtr<GR_Color> FindCmykColor(const IM_CMYK* cmyk) const;
    [[nodiscard]] UT_SharePtr<GR_Color> FindRgbaColor(const CM_ColorRGBA* rgba) const;

    // Keeps the first eight stops; replaces a definition of the same name.
    void AddGradientDefinition(const UT_String& name, IM_GradientDefinition definition);
    [[nodiscard]] bool HasGradient(const UT_String& name) const { return m_gradients.contains(name); }
    [[nodiscard]] const IM_GradientDefinition* FindGradientDefinition(const UT_String& name) const;
    // A new gradient colour of the named definition, the slot set to a reference mapped by
    // the matrix. False, with the slot unchanged, without a definition or when it has no stop.
    bool AddGradientColor(const GR_Matrix2d& matrix, const UT_String& name, UT_SharePtr<GR_Color>& slot);

    // New colours that are never matched (each takes two numbers and the second names it);
    // null when there is no palette.
    CM_BaseColorObj* AddSolidColor(const CM_ColorRGBA& rgba, UT_UniqueId& id);
    CM_BaseColorObj* AddTextureColor(std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> pixelMap, UT_UniqueId& id);

    // Tells the observers (code 7) the first time the palette holds a colour; true then.
    bool AnnouncePalette();
    // Records the undo step that removes the palette.
    void RecordPaletteUndo();
    // Takes the palette out of the list (codes 8 and 9 around it when it was announced).
    void RemovePalette();

    [[nodiscard]] CM_Palette* GetPalette() const noexcept { return m_palette; }
    [[nodiscard]] const UT_UniqueId& GetLastColorId() const noexcept { return m_lastColorId; }
    [[nodiscard]] const std::vector<IM_ColorContainer>& GetEntries() const noexcept { return m_entries; }
    [[nodiscard]] bool IsAnnounced() const noexcept { return m_announced; }

private:
    CM_BaseColorObj* AppendSolid(const UT_String& name, const CM_ColorRGBA& rgba);

    UT_UniqueId m_lastColorId;
    UT_String m_name;
    std::vector<IM_ColorContainer> m_entries;
    std::map<UT_String, IM_GradientDefinition> m_gradients;
    bool m_created = false;
    CM_Palette* m_palette = nullptr;
    std::int32_t m_nextColorNumber = 1;
    CM_PaletteList* m_paletteList = nullptr;
    UT_CommandHistory* m_history = nullptr;
    bool m_announced = false;
};
