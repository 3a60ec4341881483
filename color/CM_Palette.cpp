/*
 * Keeps an ordered set of owned colour and texture entries whose values are stored per flavour, a
 * flavour being known to the entries by its version id. Flavour methods and entry methods meet in
 * those versions: a flavour added or removed is carried into the entries, and an inserted entry is
 * fitted to the flavours. Beside the owning vector runs an index of raw pointers by id, so an
 * entry must enter and leave both. Such changes also advance a static counter, by which palette
 * lists learn that their own cached pointers are stale.
 */
#include "color/CM_Palette.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"
#include "color/detail/colorConstants.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_Assert.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <array>
#include <iterator>

// Stored form: name, id, current flavour index, an int32 flavour count and per flavour its
// ordinal, name and (version 55 on) version id, the palette flag (version 58 on), an int32
// entry count and the entries as objects (type id 121 or 124 and their own form). Files older
// than 55 number an entry's values 0, 1, ... in flavour order; loading moves them to the new
// flavour versions. Writing follows the archive's version as reading does.

namespace {

using color_detail::kStringTable;
// The least bytes a stored flavour and entry can take, for checking counts.
constexpr std::size_t kMinFlavourBytes = 4 + 4;
constexpr std::size_t kMinEntryBytes = 2 + 4 + 4 + 8;
using color_detail::kOpaque;

// The base colours, red, green and blue.
constexpr std::array<std::array<std::uint8_t, 3>, CM_Palette::kBaseColorCount> kBaseColors = {{
    {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {243, 212, 181}, {243, 194, 145}, {255, 255, 255},
    {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {230, 200, 170}, {217, 174, 130}, {33, 33, 33},
    {246, 150, 121}, {242, 108, 79}, {237, 28, 36}, {158, 11, 14}, {121, 0, 0}, {45, 45, 45}, {249, 173, 129},
    {246, 142, 86}, {242, 101, 34}, {160, 65, 13}, {123, 46, 0}, {57, 57, 57}, {253, 198, 137}, {251, 175, 93},
    {247, 148, 29}, {163, 98, 9}, {125, 73, 0}, {70, 70, 70}, {255, 247, 153}, {255, 245, 104}, {255, 242, 0},
    {171, 160, 0}, {130, 123, 0}, {82, 82, 82}, {196, 223, 155}, {172, 211, 115}, {141, 198, 63}, {89, 133, 39},
    {64, 102, 24}, {94, 94, 94}, {163, 211, 156}, {124, 197, 118}, {57, 181, 74}, {25, 123, 48}, {0, 94, 32},
    {106, 106, 106}, {130, 202, 156}, {60, 184, 120}, {0, 166, 81}, {0, 114, 54}, {0, 88, 38}, {118, 118, 118},
    {122, 204, 200}, {28, 187, 180}, {0, 169, 157}, {0, 116, 107}, {0, 89, 82}, {130, 130, 130}, {109, 207, 246},
    {0, 191, 243}, {0, 174, 239}, {0, 118, 163}, {0, 91, 127}, {143, 143, 143}, {125, 167, 217}, {68, 140, 203},
    {0, 114, 188}, {0, 74, 128}, {0, 54, 99}, {155, 155, 155}, {131, 147, 202}, {86, 116, 185}, {0, 84, 166},
    {0, 52, 113}, {0, 33, 87}, {167, 167, 167}, {135, 129, 189}, {96, 92, 168}, {46, 49, 146}, {27, 20, 100},
    {13, 0, 76}, {179, 179, 179}, {161, 134, 190}, {133, 96, 168}, {102, 45, 145}, {68, 14, 98}, {50, 0, 75},
    {191, 191, 191}, {189, 140, 191}, {168, 100, 168}, {146, 39, 143}, {99, 4, 96}, {75, 0, 73}, {203, 203, 203},
    {244, 154, 193}, {240, 110, 170}, {236, 0, 140}, {158, 0, 93}, {123, 0, 70}, {216, 216, 216}, {245, 152, 157},
    {242, 109, 125}, {237, 20, 91}, {158, 0, 57}, {122, 0, 38}, {228, 228, 228}, {199, 178, 154}, {153, 134, 117},
    {115, 99, 87}, {83, 71, 65}, {54, 47, 45}, {240, 240, 240}, {198, 156, 109}, {166, 124, 82}, {140, 98, 57},
    {117, 76, 36}, {96, 57, 19},
}};

// Runs f on the entry as the colour or texture it is.
template <class F>
void visitEntry(CM_BaseColorObj& entry, F&& f) {
    // The generic f is instantiated for both classes, so one lambda can use the version methods
    // they share. An entry of another class is passed over without a call, which the older form in
    // Store detects through its stored flag.
    if (auto* color = dynamic_cast<CM_Color*>(&entry)) f(*color);
    else if (auto* texture = dynamic_cast<CM_Texture*>(&entry)) f(*texture);
}

}  // namespace

// Load or CopyFrom must supply flavours before entries are inserted, since insertion keeps only
// the values held under a flavour's version.
CM_Palette::CM_Palette() : m_id(UT_UniqueId::New()) {}

CM_Palette::CM_Palette(const UT_String& name, const UT_String& flavourName)
    : m_name(name), m_id(UT_UniqueId::New()), m_flavours{{0, flavourName, UT_UniqueId::New()}} {}

CM_Palette::~CM_Palette() {
    // The raw pointers go before the entries they name. The counter then moves so that a palette
    // list, whose index also points at these entries, rebuilds it before the next lookup.
    m_index.clear();
    m_colors.clear();
    ++s_editGeneration;
}

// ---- Flavours

const UT_UniqueId& CM_Palette::GetCurrentFlavourVersion() const {
    // The result is a reference, so the fallback needs static storage. It is reached while the
    // palette has no flavours, or after SetCurrentFlavourIndex, which checks nothing, stored an
    // index outside them.
    static const UT_UniqueId kNone;
    if (!UT_ASSERT(m_currentFlavour >= 0 && static_cast<std::size_t>(m_currentFlavour) < m_flavours.size()))
        return kNone;
    return m_flavours[static_cast<std::size_t>(m_currentFlavour)].version;
}

void CM_Palette::SetCurrentFlavourName(const UT_String& name) {
    if (m_currentFlavour >= 0 && static_cast<std::size_t>(m_currentFlavour) < m_flavours.size())
        m_flavours[static_cast<std::size_t>(m_currentFlavour)].name = name;
}

std::int32_t CM_Palette::FlavourIndexOf(const UT_UniqueId& version) const {
    for (std::size_t i = 0; i < m_flavours.size(); ++i)
        if (m_flavours[i].version == version) return static_cast<std::int32_t>(i);
    return m_currentFlavour;
}

UT_String CM_Palette::GetFlavourName(const UT_UniqueId& version) const {
    // An unknown version falls back to the current flavour, so that flavour's name is returned.
    // The text is empty when the resulting index lies outside the list.
    const std::int32_t index = FlavourIndexOf(version);
    if (index < 0 || static_cast<std::size_t>(index) >= m_flavours.size()) return {};
    return m_flavours[static_cast<std::size_t>(index)].name;
}

bool CM_Palette::IsFlavourNameUsed(const UT_String& name) const {
    return std::any_of(m_flavours.begin(), m_flavours.end(), [&](const CM_Flavour& f) { return f.name == name; });
}

void CM_Palette::SelectFlavourByVersion(const UT_UniqueId& version) {
    for (std::size_t i = 0; i < m_flavours.size(); ++i)
        if (m_flavours[i].version == version) {
            m_currentFlavour = static_cast<std::int32_t>(i);
            return;
        }
}

void CM_Palette::DuplicateFlavour(const UT_String& name) {
    // A copy, because push_back below may reallocate the flavours and would leave a reference into
    // them dangling.
    const UT_UniqueId current = GetCurrentFlavourVersion();
    const CM_Flavour added{static_cast<std::int32_t>(m_flavours.size()), name, UT_UniqueId::New()};
    m_flavours.push_back(added);
    for (const auto& entry : m_colors)
        visitEntry(*entry, [&](auto& e) {
            // An entry that lacks the current value still gets one under the new version, which
            // keeps the rule that an entry has a value for every flavour.
            if (e.HasVersion(current)) e.CopyVersion(current, added.version);
            else e.GetOrCreateVersion(added.version);
        });
    m_currentFlavour = static_cast<std::int32_t>(m_flavours.size() - 1);
}

void CM_Palette::RemoveFlavour(const UT_UniqueId& version) {
    const std::int32_t k = FlavourIndexOf(version);
    // The last flavour is refused, as the entries would be left without a value.
    if (!UT_ASSERT(k >= 0 && static_cast<std::size_t>(k) < m_flavours.size() && m_flavours.size() > 1)) return;
    // Taken from the flavour found and not from the argument: for an unknown version
    // FlavourIndexOf gives the current flavour, and it is that flavour's values which must go.
    const UT_UniqueId removed = m_flavours[static_cast<std::size_t>(k)].version;
    for (const auto& entry : m_colors) visitEntry(*entry, [&](auto& e) { e.EraseVersion(removed); });
    m_flavours.erase(m_flavours.begin() + k);
    for (std::size_t i = 0; i < m_flavours.size(); ++i) m_flavours[i].ordinal = static_cast<std::int32_t>(i);
    // With three flavours and the last one current (index 2), a removal leaves two, so the index
    // drops to 1. An index still below the new count is left as it is.
    if (static_cast<std::size_t>(m_currentFlavour) >= m_flavours.size())
        m_currentFlavour = static_cast<std::int32_t>(m_flavours.size() - 1);
}

std::vector<UT_UniqueId> CM_Palette::GetFlavourVersions() const {
    std::vector<UT_UniqueId> versions;
    versions.reserve(m_flavours.size());
    for (const CM_Flavour& flavour : m_flavours) versions.push_back(flavour.version);
    return versions;
}

// ---- Entries

void CM_Palette::IndexColor(CM_BaseColorObj* entry) {
    m_index.try_emplace(entry->GetId(), entry);  // an id already indexed keeps its earlier entry
    // Counted even when the id was already indexed, because the set of entries has changed all the
    // same.
    ++s_editGeneration;
}

void CM_Palette::UnindexColor(const CM_BaseColorObj* entry) {
    // Only the entry the index points at gives up its place; taking out a duplicate that was never
    // indexed leaves the other entry's pointer alone. The entry must still be alive here, as its
    // id is read.
    const auto found = m_index.find(entry->GetId());
    if (found != m_index.end() && found->second == entry) {
        m_index.erase(found);
        // A later entry of the same id takes its place in the index.
        for (const auto& other : m_colors)
            if (other.get() != entry && other->GetId() == entry->GetId()) {
                m_index.emplace(other->GetId(), other.get());
                break;
            }
    }
    ++s_editGeneration;
}

std::size_t CM_Palette::FindColorPosition(const UT_UniqueId& id) const {
    // Scans by position, so among entries sharing an id it gives the first in order, whereas the
    // index keeps the one that was indexed first.
    const auto found = std::find_if(m_colors.begin(), m_colors.end(), [&](const auto& e) { return e->GetId() == id; });
    return static_cast<std::size_t>(found - m_colors.begin());
}

void CM_Palette::CompleteVersions(CM_BaseColorObj& entry) const {
    visitEntry(entry, [&](auto& e) {
        for (const CM_Flavour& flavour : m_flavours) {
            if (e.HasVersion(flavour.version)) continue;
            // Say the flavours are A and B and the entry has a value under A only: A is skipped
            // and B receives a copy of A's value. An entry with no value at all gets one created
            // for the first flavour, and the later flavours copy that.
            if (e.GetVersions().empty()) e.GetOrCreateVersion(flavour.version);
            else e.AddVersionIfAbsent(flavour.version, e.GetVersions().begin()->second);
        }
    });
}

void CM_Palette::InsertColor(std::unique_ptr<CM_BaseColorObj> entry, std::size_t position) {
    if (!UT_ASSERT(entry != nullptr)) return;
    // Must run before RetainVersions. A new colour may hold its only value under a version that is
    // no flavour of this palette; it is first copied to every flavour and then dropped. In the
    // other order nothing would be left to copy.
    CompleteVersions(*entry);
    const std::vector<UT_UniqueId> versions = GetFlavourVersions();
    visitEntry(*entry, [&](auto& e) { e.RetainVersions(versions); });
    // Kept because entry is empty after the move. The object itself stays at its address, so the
    // index can point at it.
    CM_BaseColorObj* raw = entry.get();
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_colors.size())), std::move(entry));
    IndexColor(raw);
}

void CM_Palette::EraseColor(std::size_t position) {
    if (!UT_ASSERT(position < m_colors.size())) return;
    // Holds the entry until the function ends, since UnindexColor reads its id after it has left
    // the vector.
    std::unique_ptr<CM_BaseColorObj> entry = std::move(m_colors[position]);
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(position));
    UnindexColor(entry.get());
}

// An absent id gives the entry count as position, which EraseColor asserts against and leaves
// without a change.
void CM_Palette::RemoveColor(const UT_UniqueId& id) { EraseColor(FindColorPosition(id)); }

// Only the owning pointers change places. Addresses and ids stay the same, so neither the index
// nor the edit counter is touched.
void CM_Palette::MoveColor(std::size_t from, std::size_t to) {
    if (!UT_ASSERT(from < m_colors.size() && to <= m_colors.size())) return;
    std::unique_ptr<CM_BaseColorObj> entry = std::move(m_colors[from]);
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(from));
    // The removal shifts later entries down by one. In A B C D, moving from 1 to 3 first leaves A
    // C D, then inserts B at 2 and gives A C B D; moving from 3 to 1 needs no correction and gives
    // A D B C.
    const std::size_t target = to > from ? to - 1 : to;
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(target), std::move(entry));
}

std::vector<UT_UniqueId> CM_Palette::CollectColorsByRGB(const UT_UniqueId& version, std::uint32_t rgb,
                                                       bool gradients) const {
    std::vector<UT_UniqueId> found;
    for (const auto& entry : m_colors) {
        const auto* color = dynamic_cast<const CM_Color*>(entry.get());
        // Skips textures, and colours whose kind is not the one asked for: a solid colour when
        // gradients is true, a gradient when it is false.
        if (color == nullptr || (color->GetGradientType() == CM_Color::kSolid) == gradients) continue;
        const CM_ColorRGBA value = color->GetColorValue(version);
        // Red goes in the low byte: (242, 108, 79) packs to 0x4F6CF2. Opacity takes no part in the
        // match.
        const std::uint32_t packed = value.r | static_cast<std::uint32_t>(value.g) << 8 | static_cast<std::uint32_t>(value.b) << 16;
        if (packed == rgb) found.push_back(color->GetId());
    }
    return found;
}

void CM_Palette::CopyFrom(const CM_Palette& source) {
    // The flavours come first, because AppendColor fits each copy to this palette's flavours and
    // would drop the copied values if there were none yet. The version ids are shared with the
    // source, while this palette's own name and id stay.
    m_currentFlavour = source.m_currentFlavour;
    m_flavours = source.m_flavours;
    for (const auto& entry : source.m_colors) {
        if (const auto* color = dynamic_cast<const CM_Color*>(entry.get())) {
            auto copy = std::make_unique<CM_Color>(source.GetCurrentFlavourVersion(), color->GetName(),
                                                   color->GetGradientType(), UT_UniqueId(), false);
            copy->CopyFrom(*color);
            AppendColor(std::move(copy));
        } else if (const auto* texture = dynamic_cast<const CM_Texture*>(entry.get())) {
            auto copy = std::make_unique<CM_Texture>();
            copy->SetName(texture->GetName());
            // Entries need ids of their own, since a lookup by id across palettes stops at the
            // first one that holds it.
            copy->SetId(UT_UniqueId::New());
            copy->CopyVersionsFrom(*texture);
            AppendColor(std::move(copy));
        }
    }
}

void CM_Palette::AddBaseColors() {
    const UT_String format = UT_GetLocalizedString("IDS_CM_BASE_COLOR_NAME", kStringTable);
    // Each colour is built with a value for this one version; AppendColor then copies it to any
    // other flavours. Names count from 1 and the table from 0, so n = 2 names the entry {255, 0,
    // 0}.
    const UT_UniqueId version = GetCurrentFlavourVersion();
    for (int n = 1; n <= kBaseColorCount; ++n) {
        const auto& rgb = kBaseColors[static_cast<std::size_t>(n - 1)];
        auto color = std::make_unique<CM_Color>(version, UT_FormatWString(format, n), CM_Color::kSolid, UT_UniqueId(),
                                                false);
        color->AddGradientStop(version, {0.0, {rgb[0], rgb[1], rgb[2], kOpaque}});
        AppendColor(std::move(color));
    }
}

// ---- Storage

void CM_Palette::Store(DB_Archive& archive) {
    const std::int32_t version = archive.GetVersion();
    archive.WriteString(m_name);
    archive.WriteUniqueId(m_id);
    archive.WriteInt32(m_currentFlavour);
    archive.WriteInt32(static_cast<std::int32_t>(m_flavours.size()));
    for (const CM_Flavour& flavour : m_flavours) {
        archive.WriteInt32(flavour.ordinal);
        archive.WriteString(flavour.name);
        // The ids and the flag depend on separate version limits: an archive of version 56 gets
        // the ids but no flag.
        if (version >= kVersionIdsVersion) archive.WriteUniqueId(flavour.version);
    }
    if (version >= kFlagVersion) archive.WriteChar(m_flag);
    archive.WriteInt32(static_cast<std::int32_t>(m_colors.size()));
    if (version >= kVersionIdsVersion) {
        for (const auto& entry : m_colors)
            if (!archive.WriteObject(*entry)) DB_Archive::ThrowError("IDS_DB_UNEXPECTED_DATA");
        return;
    }
    // Older files hold an entry's values in flavour order, which the reader maps back.
    const std::vector<UT_UniqueId> order = GetFlavourVersions();
    const UT_UniqueId current = GetCurrentFlavourVersion();
    for (const auto& entry : m_colors) {
        // Becomes true only once the entry is written. An entry that is neither colour nor
        // texture, or whose type id is not accepted, leaves it false, and the store then fails
        // instead of holding fewer entries than the count already written.
        bool stored = false;
        visitEntry(*entry, [&](auto& e) {
            if (!archive.WriteTypeId(e)) return;
            e.StoreInOrder(archive, order, current);
            stored = true;
        });
        if (!stored) DB_Archive::ThrowError("IDS_DB_UNEXPECTED_DATA");
    }
}

void CM_Palette::Load(DB_Archive& archive) {
    // Everything is read into locals, and members are assigned only after the last read, so an
    // exception on the way leaves the palette as it was.
    UT_String name = archive.ReadString();
    const UT_UniqueId id = archive.ReadUniqueId();
    std::int32_t current = archive.ReadInt32();
    const std::size_t flavourCount = archive.ReadCount(kMinFlavourBytes);
    std::vector<CM_Flavour> flavours(flavourCount);
    for (CM_Flavour& flavour : flavours) {
        flavour.ordinal = archive.ReadInt32();
        flavour.name = archive.ReadString();
        // In older files the flavour gets a new id here; its values, still numbered by position,
        // are moved to that id by MoveLegacyVersions.
        flavour.version = archive.GetVersion() >= kVersionIdsVersion ? archive.ReadUniqueId() : UT_UniqueId::New();
    }
    // Every palette keeps a flavour; a current index outside the flavours shows the first.
    if (flavours.empty()) archive.ThrowUnexpectedData();
    if (current < 0 || static_cast<std::size_t>(current) >= flavours.size()) current = 0;
    const std::uint8_t flag = archive.GetVersion() >= kFlagVersion ? archive.ReadUChar() : 0;
    const std::size_t entryCount = archive.ReadCount(kMinEntryBytes);
    std::vector<std::unique_ptr<CM_BaseColorObj>> entries;
    entries.reserve(entryCount);
    for (std::size_t i = 0; i < entryCount; ++i) entries.push_back(archive.ReadNewObjectOf<CM_BaseColorObj>());

    m_name = std::move(name);
    m_id = id;
    m_currentFlavour = current;
    m_flavours = std::move(flavours);
    m_flag = flag;
    // Loading appends, so the closing loop completes and indexes from the first entry read
    // onwards.
    const std::size_t first = m_colors.size();
    for (auto& entry : entries) m_colors.push_back(std::move(entry));
    // Must come before CompleteVersions, which would find nothing under the new ids and fill them
    // with copies of the lowest version, so the values that differ between flavours would be lost.
    if (archive.GetVersion() < kVersionIdsVersion) MoveLegacyVersions();
    for (std::size_t i = first; i < m_colors.size(); ++i) {
        CompleteVersions(*m_colors[i]);  // damaged files may lack a flavour's value
        IndexColor(m_colors[i].get());
    }
}

void CM_Palette::MoveLegacyVersions() {
    for (std::size_t i = 0; i < m_flavours.size(); ++i) {
        // With two flavours, a value under the id built from 0 and 0 moves to the first flavour's
        // version, and one under 0 and 1 to the second's. A value that is missing is skipped and
        // filled in later by CompleteVersions.
        const UT_UniqueId old(0, static_cast<std::uint32_t>(i));
        for (const auto& entry : m_colors)
            visitEntry(*entry, [&](auto& e) {
                if (e.HasVersion(old)) e.MoveVersion(old, m_flavours[i].version);
            });
    }
}
