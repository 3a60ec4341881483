/*
 * Stores and restores pens, compares them by the size in use, turns a pen into a line style and
 * keeps the ordered list that owns its pens through raw pointers. New and loaded pens stay in a
 * unique_ptr until the vector has room for them, so a failure on the way frees them. The stored
 * form has no field names, so Load must read in exactly the order Store writes.
 */
#include "drawing/CPenStyle.h"

#include "persistence/DB_Archive.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <memory>

CPenStyle::CPenStyle() : m_name(u"Pen") {}

// The minimum size counts only while pressure applies: with it off on both sides, pens of 3 to 12
// and 5 to 12 match, as both use 12. The line colour id is not compared.
bool CPenStyle::MatchesInUse(const CPenStyle& other) const {
    return GetSizeInUse() == other.GetSizeInUse() && m_maximumSize == other.m_maximumSize && m_name == other.m_name &&
           m_modeValue == other.m_modeValue && m_smoothing == other.m_smoothing;
}

GR_LineStyle CPenStyle::ToLineStyle() const {
    if (m_maximumSize != 0)
        return GR_LineStyle(GR_LineStyle::kThickLine, m_lineColorId, static_cast<float>(m_maximumSize));
    return GR_LineStyle(GR_LineStyle::kThinLine, m_lineColorId, 1.0f);
}

void CPenStyle::Load(DB_Archive& archive) {
    m_minimumSize = archive.ReadInt32();
    m_maximumSize = archive.ReadInt32();
    m_modeValue = archive.ReadInt32();
    const std::uint32_t low = archive.ReadUInt32();
    const std::uint32_t high = archive.ReadUInt32();
    // The low word comes first in the stream, but the constructor takes the high word first.
    m_lineColorId = UT_UniqueId(high, low);
    UT_String text = archive.ReadString();
    const std::size_t nul = text.find(u'\0');
    if (nul != UT_String::npos) {
        // Must run before the resize, which cuts this character off. For "Pen", NUL and a
        // character of code 5, the NUL is at 3, text[4] gives smoothing 5 and the name becomes
        // "Pen". With nothing after the NUL the smoothing keeps its earlier value.
        if (nul + 1 < text.size()) m_smoothing = static_cast<std::int32_t>(text[nul + 1]);
        text.resize(nul);
    }
    m_name = std::move(text);
    // Read last, so from this version on the int32 replaces a smoothing taken from the text.
    if (archive.GetVersion() >= kSmoothingVersion) m_smoothing = archive.ReadInt32();
}

void CPenStyle::Store(DB_Archive& archive) {
    archive.WriteInt32(m_minimumSize);
    archive.WriteInt32(m_maximumSize);
    archive.WriteInt32(m_modeValue);
    archive.WriteUInt32(m_lineColorId.GetLowWord());
    archive.WriteUInt32(m_lineColorId.GetHighWord());
    archive.WriteString(m_name);
    archive.WriteInt32(m_smoothing);
}

CPenStyleList::~CPenStyleList() {
    for (CPenStyle* pen : m_pens) delete pen;
}

bool CPenStyleList::HasPenNamed(const UT_String& name) const {
    for (const CPenStyle* pen : m_pens)
        if (pen->GetName() == name) return true;
    return false;
}

std::vector<CPenStyle*>::const_iterator CPenStyleList::Find(const CPenStyle& pen) const {
    for (auto it = m_pens.begin(); it != m_pens.end(); ++it)
        if ((*it)->MatchesInUse(pen)) return it;
    return m_pens.end();
}

CPenStyle* CPenStyleList::InsertNew(std::int32_t minimumSize, std::int32_t maximumSize, std::int32_t smoothing,
                                    const UT_String& name, int index) {
    auto pen = std::make_unique<CPenStyle>();
    pen->SetSizes(minimumSize, maximumSize);
    pen->SetSmoothing(smoothing);
    pen->SetName(name);
    if (index < 0 || index > GetCount()) index = GetCount();
    CPenStyle* raw = pen.get();
    m_pens.insert(m_pens.begin() + index, raw);
    // Released only after the insert, so the pen is still freed if the vector fails to grow.
    static_cast<void>(pen.release());
    return raw;
}

// A pen of 3 to 12 with pressure off is stored as 12 to 12. The new pen has pressure on by
// default, so its size in use is 12 as well. Mode value and line colour id are not copied.
CPenStyle* CPenStyleList::InsertCopy(const CPenStyle& pen, int index) {
    return InsertNew(pen.GetSizeInUse(), pen.GetMaximumSize(), pen.GetSmoothing(), pen.GetName(), index);
}

// Deletes the pen, so pointers to it from GetAt or an insert must not be used afterwards.
void CPenStyleList::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    delete m_pens[static_cast<std::size_t>(index)];
    m_pens.erase(m_pens.begin() + index);
}

void CPenStyleList::SetNameAt(int index, const UT_String& name) {
    if (index < 0 || index >= GetCount()) return;
    m_pens[static_cast<std::size_t>(index)]->SetName(name);
}

void CPenStyleList::AddDefaultPens() {
    struct Default {
        std::int32_t minimum;
        std::int32_t maximum;
        std::int32_t smoothing;
    };
    // Minimum, maximum, smoothing. The number in the name is the row's place here, 1 to 5,
    // whatever the list already holds.
    static constexpr Default kDefaults[] = {{5, 20, 2}, {1, 5, 2}, {3, 12, 2}, {10, 10, 2}, {10, 25, 2}};
    const UT_String format = UT_GetLocalizedString("IDS_GR_PEN_NAME_FORMAT", "GR_Strings");
    std::int32_t number = 0;
    for (const Default& d : kDefaults) {
        ++number;
        InsertNew(d.minimum, d.maximum, d.smoothing, UT_FormatWString(format, number), GetCount());
    }
}

void CPenStyleList::Load(DB_Archive& archive) {
    // A stored pen takes at least 24 bytes: a count the stream cannot hold is refused
    // before anything is read, and pens join the list only once all of them were read.
    constexpr std::size_t kMinimumPenBytes = 3 * 4 + 2 * 4 + 4;
    const std::size_t count = archive.ReadCount(kMinimumPenBytes);
    std::vector<std::unique_ptr<CPenStyle>> loaded;
    loaded.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        loaded.push_back(std::make_unique<CPenStyle>());
        loaded.back()->Load(archive);
    }
    // Reserving first means no push_back below has to allocate, so a released pen cannot be lost
    // between its two owners.
    m_pens.reserve(m_pens.size() + count);
    for (auto& pen : loaded) m_pens.push_back(pen.release());
}

void CPenStyleList::Store(DB_Archive& archive) {
    archive.WriteInt32(static_cast<std::int32_t>(m_pens.size()));
    for (CPenStyle* pen : m_pens) pen->Store(archive);
}
