#pragma once
#include "color/CM_BaseColorObj.h"
#include "color/CM_Flavour.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// A named, ordered set of palette entries (colours and textures) with one or more flavours.
// Invariants: at least one flavour once built; every entry holds a value under every
// flavour's version (and, after insertion, no other); the colour index holds exactly the
// entries. Owns its entries. Persistent type 122, "CM_Palette"; the palette list stores its
// palettes inline (Store and Load without a type id).
class CM_Palette : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 122;
    static constexpr std::int32_t kVersionIdsVersion = 55;  // flavours carry version ids from here on
    static constexpr std::int32_t kFlagVersion = 58;        // the palette flag from here on
    static constexpr int kBaseColorCount = 120;

    // Empty name, a new id, no flavours (loading gives it some).
    CM_Palette();
    // The name, a new id and one flavour of the flavour name under a new version id.
    CM_Palette(const UT_String& name, const UT_String& flavourName);
    CM_Palette(const CM_Palette&) = delete;
    CM_Palette& operator=(const CM_Palette&) = delete;
    ~CM_Palette() override;

    // Name, id, current flavour index, flavours, the flag (version 58 on) and the entries as
    // objects. Loading appends the entries read to those held; a refused read changes nothing.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] const UT_UniqueId& GetId() const noexcept { return m_id; }
    void SetId(const UT_UniqueId& id) noexcept { m_id = id; }
    [[nodiscard]] std::uint8_t GetFlag() const noexcept { return m_flag; }

    // ---- Flavours.
    [[nodiscard]] const std::vector<CM_Flavour>& GetFlavours() const noexcept { return m_flavours; }
    [[nodiscard]] std::int32_t GetCurrentFlavourIndex() const noexcept { return m_currentFlavour; }
    [[nodiscard]] const UT_UniqueId& GetCurrentFlavourVersion() const;
    void SetCurrentFlavourIndex(std::int32_t index) noexcept { m_currentFlavour = index; }
    void SetCurrentFlavourName(const UT_String& name);
    // The first flavour with the version; the current index when none has it.
    [[nodiscard]] std::int32_t FlavourIndexOf(const UT_UniqueId& version) const;
    [[nodiscard]] UT_String GetFlavourName(const UT_UniqueId& version) const;
    [[nodiscard]] bool IsFlavourNameUsed(const UT_String& name) const;
    // Nothing changes when no flavour has the version.
    void SelectFlavourByVersion(const UT_UniqueId& version);
    // A new flavour under a new version, holding every entry's current value; it becomes current.
    void DuplicateFlavour(const UT_String& name);
    // Removes the flavour of the version (the current one when none has it) and its values;
    // the ordinals are renumbered. The caller keeps at least one flavour.
    void RemoveFlavour(const UT_UniqueId& version);

    // ---- Entries.
    [[nodiscard]] std::size_t GetColorCount() const noexcept { return m_colors.size(); }
    [[nodiscard]] CM_BaseColorObj* GetColor(std::size_t index) const noexcept { return m_colors[index].get(); }
    // Through the colour index; null when the palette holds no entry of the id.
    [[nodiscard]] CM_BaseColorObj* FindColor(const UT_UniqueId& id) const {
        const auto found = m_index.find(id);
        return found == m_index.end() ? nullptr : found->second;
    }
    // The index of the first entry with the id; GetColorCount() when there is none.
    [[nodiscard]] std::size_t FindColorPosition(const UT_UniqueId& id) const;
    // Gives the entry a value under every flavour (its lowest version's value where it has
    // none), keeps only the flavours' versions and inserts it at the position (clamped to the
    // end). The entry must hold at least one value.
    void InsertColor(std::unique_ptr<CM_BaseColorObj> entry, std::size_t position);
    void AppendColor(std::unique_ptr<CM_BaseColorObj> entry) { InsertColor(std::move(entry), m_colors.size()); }
    void EraseColor(std::size_t position);
    // The id must be present.
    void RemoveColor(const UT_UniqueId& id);
    // The entry at from lands at to, or at to - 1 when to lies beyond from.
    void MoveColor(std::size_t from, std::size_t to);
    // In entry order, the solid colours whose value under the version has the red, green and
    // blue of rgb (red in the low byte); with gradients set, the gradients whose first stop has.
    [[nodiscard]] std::vector<UT_UniqueId> CollectColorsByRGB(const UT_UniqueId& version, std::uint32_t rgb,
                                                              bool gradients = false) const;
    // The source's flavours (same versions) and current index, and a duplicate of every entry
    // under a new id.
    void CopyFrom(const CM_Palette& source);
    // Appends the 120 base colours, named by "IDS_CM_BASE_COLOR_NAME".
    void AddBaseColors();

    // Counts every change of any palette's set of entries or their ids, for caches keyed by
    // colour id (the palette list's index).
    [[nodiscard]] static std::uint64_t GetEditGeneration() noexcept { return s_editGeneration; }

private:
    void IndexColor(CM_BaseColorObj* entry);
    void UnindexColor(const CM_BaseColorObj* entry);
    void MoveLegacyVersions();
    void CompleteVersions(CM_BaseColorObj& entry) const;
    [[nodiscard]] std::vector<UT_UniqueId> GetFlavourVersions() const;

    UT_String m_name;
    UT_UniqueId m_id;
    std::uint8_t m_flag = 0;
    std::vector<std::unique_ptr<CM_BaseColorObj>> m_colors;
    std::vector<CM_Flavour> m_flavours;
    std::int32_t m_currentFlavour = 0;
    std::map<UT_UniqueId, CM_BaseColorObj*> m_index;  // points into m_colors

    static inline std::uint64_t s_editGeneration = 0;
};
