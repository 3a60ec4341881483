#pragma once
#include "drawing/GR_LineStyle.h"

#include "persistence/CPersistentObjBase.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <vector>

class DB_Archive;

// The pen the drawing tools draw with: a name, a minimum and a maximum size, a smoothing
// value, a mode value handed to the tools, a line colour id and whether tablet pressure
// applies (not stored). Persistent type 200, "CPenStyle". A value.
class CPenStyle : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 200;
    // From this file version the smoothing follows the name as an int32.
    static constexpr std::int32_t kSmoothingVersion = 52;

    CPenStyle();
    CPenStyle(const CPenStyle& other) = default;
    CPenStyle& operator=(const CPenStyle& other) = default;
    ~CPenStyle() override = default;

    [[nodiscard]] std::int32_t GetMinimumSize() const noexcept { return m_minimumSize; }
    [[nodiscard]] std::int32_t GetMaximumSize() const noexcept { return m_maximumSize; }
    void SetSizes(std::int32_t minimum, std::int32_t maximum) noexcept {
        m_minimumSize = minimum;
        m_maximumSize = maximum;
    }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] std::int32_t GetModeValue() const noexcept { return m_modeValue; }
    void SetModeValue(std::int32_t value) noexcept { m_modeValue = value; }
    [[nodiscard]] const UT_UniqueId& GetLineColorId() const noexcept { return m_lineColorId; }
    void SetLineColorId(const UT_UniqueId& id) noexcept { m_lineColorId = id; }
    [[nodiscard]] bool GetPressureApplies() const noexcept { return m_pressure; }
    void SetPressureApplies(bool on) noexcept { m_pressure = on; }
    [[nodiscard]] std::int32_t GetSmoothing() const noexcept { return m_smoothing; }
    void SetSmoothing(std::int32_t smoothing) noexcept { m_smoothing = smoothing; }

    // The minimum size with tablet pressure, the maximum size without.
    [[nodiscard]] std::int32_t GetSizeInUse() const noexcept { return m_pressure ? m_minimumSize : m_maximumSize; }
    // Equal sizes in use, maximum sizes, names, mode values and smoothings.
    [[nodiscard]] bool MatchesInUse(const CPenStyle& other) const;
    // Kind 4 with the maximum size as thickness, or kind 3 (thickness 1) for maximum size 0;
    // the pen's line colour id.
    [[nodiscard]] GR_LineStyle ToLineStyle() const;

    // int32 minimum, int32 maximum, int32 mode, colour id (low word, high word), the name,
    // int32 smoothing (version 52 on). Before 52 the name's text holds NUL and the smoothing
    // as the character after it.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    std::int32_t m_minimumSize = 3;
    std::int32_t m_maximumSize = 12;
    UT_String m_name;
    std::int32_t m_modeValue = 0;
    UT_UniqueId m_lineColorId{-1};
    bool m_pressure = true;
    std::int32_t m_smoothing = 2;
};

// The pen styles of a project, in list order; the pens are owned. Persistent type 201,
// "CPenStyleList". Owned by the project.
class CPenStyleList : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 201;

    CPenStyleList() = default;
    CPenStyleList(const CPenStyleList&) = delete;
    CPenStyleList& operator=(const CPenStyleList&) = delete;
    ~CPenStyleList() override;

    [[nodiscard]] int GetCount() const noexcept { return static_cast<int>(m_pens.size()); }
    [[nodiscard]] CPenStyle* GetAt(int index) const { return m_pens.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] std::vector<CPenStyle*>::const_iterator begin() const noexcept { return m_pens.begin(); }
    [[nodiscard]] std::vector<CPenStyle*>::const_iterator end() const noexcept { return m_pens.end(); }

    [[nodiscard]] bool HasPenNamed(const UT_String& name) const;
    // The first pen matching the pen in use; end() when none does.
    [[nodiscard]] std::vector<CPenStyle*>::const_iterator Find(const CPenStyle& pen) const;
    // A new default pen with these values before the pen at the index (at the end for the
    // count). An index outside 0..count is taken as the count.
    CPenStyle* InsertNew(std::int32_t minimumSize, std::int32_t maximumSize, std::int32_t smoothing,
                         const UT_String& name, int index);
    // InsertNew with the pen's size in use, maximum size, smoothing and name.
    CPenStyle* InsertCopy(const CPenStyle& pen, int index);
    // Nothing for an index outside the list.
    void RemoveAt(int index);
    void SetNameAt(int index, const UT_String& name);
    // Appends the five default pens, named by "IDS_GR_PEN_NAME_FORMAT" with their number.
    void AddDefaultPens();

    // int32 count, then each pen's stored form; reading appends to the pens already held.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    std::vector<CPenStyle*> m_pens;
};
