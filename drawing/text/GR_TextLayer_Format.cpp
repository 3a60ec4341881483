// Formatting and normalisation of a text layer's stream.
//
// A format set at the cursor (no selection) goes in as a pair: the record of the new value and
// the record restoring the old one, with the cursor between them, so characters typed next get
// the new format and the text after the cursor keeps its own. A format set on a selection
// restores the old value after its end, sets the new one at its start and removes the records
// of the same attribute inside. Normalisation drops empty runs, trailing format records and,
// in each group of records before a run, every record that does not decide the group's result.
#include "drawing/text/GR_TextLayer.h"

#include <algorithm>
#include <cstdlib>

using Tag = GR_TextStream::Tag;

// Gives each attribute the same signed 64-bit form, so one comparison serves flags (0 or 1),
// numbers and colour ids alike. RecordFor is the way back: a colour id with its top bit set turns
// negative here and is cast to unsigned again there.
std::int64_t GR_TextLayer::ValueOf(const GR_TextFormat& format, Attribute attribute) {
    switch (attribute) {
    case Attribute::kBold: return format.bold;
    case Attribute::kItalic: return format.italic;
    case Attribute::kVariantA: return format.variantA;
    case Attribute::kVariantB: return format.variantB;
    case Attribute::kKerning: return format.kerning;
    case Attribute::kSpacing: return format.spacing;
    case Attribute::kSize: return format.size;
    case Attribute::kColor: return static_cast<std::int64_t>(format.colorId);
    case Attribute::kFont: return format.font;
    }
    return 0;
}

std::vector<std::uint8_t> GR_TextLayer::RecordFor(Attribute attribute, std::int64_t value) {
    // Spacing, size and font reach this as 32-bit values from their setters, so the narrowing
    // loses nothing. The colour must use the full value instead.
    const auto v32 = static_cast<std::int32_t>(value);
    switch (attribute) {
    case Attribute::kBold: return GR_TextStream::Toggle(value != 0 ? Tag::kBoldOn : Tag::kBoldOff);
    case Attribute::kItalic: return GR_TextStream::Toggle(value != 0 ? Tag::kItalicOn : Tag::kItalicOff);
    case Attribute::kVariantA: return GR_TextStream::Toggle(value != 0 ? Tag::kVariantAOn : Tag::kVariantAOff);
    case Attribute::kVariantB: return GR_TextStream::Toggle(value != 0 ? Tag::kVariantBOn : Tag::kVariantBOff);
    case Attribute::kKerning: return GR_TextStream::Toggle(value != 0 ? Tag::kKerningOn : Tag::kKerningOff);
    case Attribute::kSpacing: return GR_TextStream::Value32(Tag::kSpacing, v32);
    case Attribute::kSize: return GR_TextStream::Value32(Tag::kSize, v32);
    case Attribute::kColor: return GR_TextStream::Value64(Tag::kColor, static_cast<std::uint64_t>(value));
    case Attribute::kFont: return GR_TextStream::Value32(Tag::kFont, v32);
    }
    return {};
}

// Matches the on and the off record of a toggle alike, since both decide the same attribute. A
// variant record is counted for its own variant only, although switching one on also clears the
// other.
bool GR_TextLayer::IsRecordOf(std::uint8_t tag, Attribute attribute) {
    switch (attribute) {
    case Attribute::kBold: return tag == Tag::kBoldOn || tag == Tag::kBoldOff;
    case Attribute::kItalic: return tag == Tag::kItalicOn || tag == Tag::kItalicOff;
    case Attribute::kVariantA: return tag == Tag::kVariantAOn || tag == Tag::kVariantAOff;
    case Attribute::kVariantB: return tag == Tag::kVariantBOn || tag == Tag::kVariantBOff;
    case Attribute::kKerning: return tag == Tag::kKerningOn || tag == Tag::kKerningOff;
    case Attribute::kSpacing: return tag == Tag::kSpacing;
    case Attribute::kSize: return tag == Tag::kSize;
    case Attribute::kColor: return tag == Tag::kColor;
    case Attribute::kFont: return tag == Tag::kFont;
    }
    return false;
}

// Brings the cursor to a record boundary, the only place where a record may be inserted. A run of
// 5 characters with the cursor at offset 2 becomes runs of 2 and 3, with the cursor at the header
// of the second. No character is passed, so the cursor's character position stays the same.
void GR_TextLayer::SplitRun() {
    const std::size_t run = m_cursor.m_record;
    if (!m_stream.IsRun(run) || m_cursor.m_offset == 0) return;
    const std::uint32_t length = m_stream.RunLength(run);
    const auto offset = static_cast<std::uint32_t>(m_cursor.m_offset);
    // Characters take two bytes each after the run's header, so this is the byte just before the
    // character at the cursor.
    const std::size_t split = run + GR_TextStream::kRunHeaderBytes + 2 * static_cast<std::size_t>(offset);
    m_cursor.m_offset = 0;
    m_cursor.m_record = split;
    if (offset >= length) return;  // at the run's end: the cursor passes it
    // The length follows the one-byte tag. The old header is shortened to the characters before
    // the cursor, and the new header takes over those behind it, whose bytes already follow the
    // split point.
    m_stream.WriteUInt32(run + 1, offset);
    m_stream.Insert(split, GR_TextStream::RunHeader(length - offset));
}

// `at` moves past each new record, so they end up in the order given. With rest 1 for the pair
// "new value, old value" the cursor stops between the two; with rest 0 it stays before them all
// and its format does not change.
void GR_TextLayer::InsertRecords(const std::vector<std::vector<std::uint8_t>>& records, std::size_t rest) {
    SplitRun();
    std::size_t at = m_cursor.m_record;
    for (std::size_t i = 0; i < records.size(); ++i) {
        m_stream.Insert(at, records[i]);
        if (i < rest) {
            // Record position and format have to advance together: the cursor's format must be the
            // result of all records before m_record. The record is read from the stream, so it has
            // to be inserted first.
            m_stream.ApplyRecord(at, m_cursor.m_format);
            m_cursor.m_record = at + records[i].size();
        }
        at += records[i].size();
    }
}

bool GR_TextLayer::SetToggle(Attribute attribute, bool on) {
    if (!m_cursor.Revalidate()) return false;
    if (m_extent != 0) return FormatSelection(attribute, on ? 1 : 0);
    const GR_TextFormat& format = m_cursor.m_format;
    // The format already in force needs no records, so repeated calls do not make the stream grow.
    if (ValueOf(format, attribute) == (on ? 1 : 0)) return true;
    using Records = std::vector<std::vector<std::uint8_t>>;
    const auto rec = [](Tag tag) { return GR_TextStream::Toggle(tag); };
    // Switching one variant on clears the other, so a plain on/off pair would lose the other
    // variant for the text after the cursor. With B in force, setting A inserts B off, A on, then
    // A off, B on, and the cursor stops after the first two.
    if (attribute == Attribute::kVariantA && on && format.variantB)
        InsertRecords(Records{rec(Tag::kVariantBOff), rec(Tag::kVariantAOn), rec(Tag::kVariantAOff), rec(Tag::kVariantBOn)}, 2);
    else if (attribute == Attribute::kVariantB && on && format.variantA)
        InsertRecords(Records{rec(Tag::kVariantAOff), rec(Tag::kVariantBOn), rec(Tag::kVariantBOff), rec(Tag::kVariantAOn)}, 2);
    else
        InsertRecords(Records{RecordFor(attribute, on ? 1 : 0), RecordFor(attribute, on ? 0 : 1)}, 1);
    return true;
}

bool GR_TextLayer::SetValue(Attribute attribute, std::int64_t value) {
    if (!m_cursor.Revalidate()) return false;
    if (m_extent != 0) return FormatSelection(attribute, value);
    // Read before the insertion, which changes the cursor's format. Going from size 12 to 20
    // inserts size 20, leaves the cursor there, and puts size 12 behind it for the text that
    // follows.
    const std::int64_t old = ValueOf(m_cursor.m_format, attribute);
    if (old == value) return true;
    InsertRecords({RecordFor(attribute, value), RecordFor(attribute, old)}, 1);
    return true;
}

bool GR_TextLayer::FormatSelection(Attribute attribute, std::int64_t value) {
    // A selection made leftwards has a negative extent: anchor 10 with extent -4 gives start 6 and
    // count 4. The sums are done in 64 bits so that extreme values cannot overflow before the
    // range check.
    const std::int64_t start = static_cast<std::int64_t>(m_anchor) + std::min(m_extent, 0);
    const std::int64_t count = std::llabs(static_cast<std::int64_t>(m_extent));
    // Checked before the first insertion, so a selection reaching outside the text changes nothing
    // in the stream.
    if (start < 0 || start + count > m_cursor.m_total) return false;
    const auto s = static_cast<std::int32_t>(start);
    const auto n = static_cast<std::int32_t>(count);
    // The end comes first because the value to restore has to be read while the old formatting is
    // still in place. Once the new value stands at the start, it could carry through to the end
    // and hide the old one. Character positions are not moved by format records, so s is still
    // right afterwards.
    if (!m_cursor.SetPosition(s + n)) return false;
    if (const std::int64_t there = ValueOf(m_cursor.m_format, attribute); there != value)
        InsertRecords({RecordFor(attribute, there)}, 0);
    if (!m_cursor.SetPosition(s)) return false;
    // With rest 1 the cursor ends up behind the new record, so the sweep below starts after it and
    // cannot erase it.
    if (ValueOf(m_cursor.m_format, attribute) != value) InsertRecords({RecordFor(attribute, value)}, 1);
    // Records of the same attribute inside the selection decide nothing any more.
    std::size_t pos = m_cursor.m_record;
    // When nothing was inserted at the start, the cursor may still be inside a run. Starting at
    // minus its offset counts only the characters from the cursor on: offset 2 in a run of 5 gives
    // -2 + 5 = 3.
    std::int64_t passed = m_stream.IsRun(pos) ? -m_cursor.m_offset : 0;
    // Stops as soon as n characters are passed. The restoring record stands directly behind the
    // last of them and so is left alone.
    while (passed < n && pos < m_stream.GetSize()) {
        const std::optional<std::size_t> size = m_stream.RecordSize(pos);
        if (!size) return false;
        if (m_stream.IsRun(pos)) {
            passed += m_stream.RunLength(pos);
            pos += *size;
        } else if (IsRecordOf(m_stream.GetBytes()[pos], attribute)) {
            // pos stays where it is, because the next record slides into the gap.
            m_stream.Erase(pos, *size);
        } else {
            pos += *size;
        }
    }
    return true;
}

bool GR_TextLayer::SetBold(bool on) { return SetToggle(Attribute::kBold, on); }
bool GR_TextLayer::SetItalic(bool on) { return SetToggle(Attribute::kItalic, on); }
bool GR_TextLayer::SetVariantA(bool on) { return SetToggle(Attribute::kVariantA, on); }
bool GR_TextLayer::SetVariantB(bool on) { return SetToggle(Attribute::kVariantB, on); }
bool GR_TextLayer::SetKerning(bool on) { return SetToggle(Attribute::kKerning, on); }
bool GR_TextLayer::SetSize(std::int32_t size) { return SetValue(Attribute::kSize, size); }
bool GR_TextLayer::SetSpacing(std::int32_t spacing) { return SetValue(Attribute::kSpacing, spacing); }
// The cast to signed only carries the bits through the common path; RecordFor turns them back into
// the unsigned id.
bool GR_TextLayer::SetColorId(std::uint64_t colorId) { return SetValue(Attribute::kColor, static_cast<std::int64_t>(colorId)); }
bool GR_TextLayer::SetFont(std::int32_t family) { return SetValue(Attribute::kFont, family); }

namespace {

// Byte position and full size of one record, a run's characters included. Good only for the stream
// it was read from, and only until that stream changes.
struct Record {
    std::size_t pos;
    std::size_t size;
};

// The records of a stream; empty when one is malformed.
std::optional<std::vector<Record>> parse(const GR_TextStream& stream) {
    // An empty stream gives an empty list, which is a valid result and differs from the nullopt of
    // a malformed one.
    std::vector<Record> records;
    for (std::size_t pos = 0; pos < stream.GetSize();) {
        const std::optional<std::size_t> size = stream.RecordSize(pos);
        if (!size) return std::nullopt;
        records.push_back({pos, *size});
        pos += *size;
    }
    return records;
}

// Copies the kept records, in order, into a new stream. keep runs parallel to records, and the
// positions must belong to the stream passed in.
GR_TextStream rebuild(const GR_TextStream& stream, const std::vector<Record>& records, const std::vector<bool>& keep) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(stream.GetSize());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (keep[i])
            bytes.insert(bytes.end(), stream.GetBytes().begin() + static_cast<std::ptrdiff_t>(records[i].pos),
                         stream.GetBytes().begin() + static_cast<std::ptrdiff_t>(records[i].pos + records[i].size));
    return GR_TextStream(std::move(bytes));
}

}  // namespace

// Works in two phases: first it only marks records in keep, then it rebuilds the stream once.
// Since nothing moves while marking, the byte positions from parse stay valid throughout.
void GR_TextLayer::Normalize() {
    if (!m_cursor.Revalidate()) return;
    const std::optional<std::vector<Record>> parsed = parse(m_stream);
    if (!parsed) {
        m_stream.Clear();
        m_cursor.Reset();
        return;
    }
    const std::vector<Record>& records = *parsed;
    const auto& bytes = m_stream.GetBytes();
    std::vector<bool> keep(records.size(), true);
    // The number of records serves as "no run with text", an index no record can have.
    std::size_t lastRun = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (bytes[records[i].pos] != Tag::kRun) continue;
        if (m_stream.RunLength(records[i].pos) == 0) keep[i] = false;
        else lastRun = i;
    }
    if (lastRun == records.size()) {
        // No text: format records only are kept as they are.
        for (std::size_t i = 0; i < records.size(); ++i)
            if (bytes[records[i].pos] != Tag::kRun) keep[i] = true;
    } else {
        for (std::size_t i = lastRun + 1; i < records.size(); ++i) keep[i] = false;
        // Each group of format records before a run keeps only what decides its result.
        GR_TextFormat before;
        // First record of the group being weighed; it moves on after each run that is kept.
        std::size_t groupStart = 0;
        for (std::size_t i = 0; i <= lastRun; ++i) {
            // An empty run does not end a group, so the records on both sides of it are weighed
            // together. Bold on, empty run, bold off before a text run therefore cancel out.
            if (bytes[records[i].pos] != Tag::kRun || !keep[i]) continue;
            GR_TextFormat after = before;
            for (std::size_t j = groupStart; j < i; ++j)
                if (keep[j] && bytes[records[j].pos] != Tag::kRun) m_stream.ApplyRecord(records[j].pos, after);
            for (const Attribute attribute : {Attribute::kBold, Attribute::kItalic, Attribute::kVariantA,
                                              Attribute::kVariantB, Attribute::kKerning, Attribute::kSpacing,
                                              Attribute::kSize, Attribute::kColor, Attribute::kFont}) {
                // An attribute that ends the group with the value it had before loses all its
                // records there: size 20 then size 12 after text of size 12 leaves neither.
                const bool changed = ValueOf(before, attribute) != ValueOf(after, attribute);
                bool kept = false;
                for (std::size_t j = groupStart; j < i; ++j) {
                    if (!keep[j] || bytes[records[j].pos] == Tag::kRun || !IsRecordOf(bytes[records[j].pos], attribute)) continue;
                    // Applies the record on top of the group's result; if that changes nothing,
                    // the record sets the final value. With size 10 before and records 20, 30, 30,
                    // the 20 fails this test, the first 30 is kept and the second is dropped as a
                    // repeat.
                    GR_TextFormat alone = after;
                    m_stream.ApplyRecord(records[j].pos, alone);
                    // A variant-on record also clears the other variant: it matches only
                    // when that one is off afterwards too.
                    const bool matches = alone == after;
                    if (changed && !kept && matches) kept = true;
                    else keep[j] = false;
                }
            }
            // The result of this group is what the next one starts from, and dropping records has
            // not altered it.
            before = after;
            groupStart = i + 1;
        }
    }
    if (std::all_of(keep.begin(), keep.end(), [](bool k) { return k; })) return;  // the cursor stays put
    // Dropped records hold no characters, so the character position still names the same place,
    // whereas the cursor's byte position does not fit the rebuilt stream. It is saved before the
    // reset.
    const std::int32_t position = m_cursor.m_position;
    // Assigned into the same member, so the cursor's pointer to the stream stays good. From here
    // on records and keep describe bytes that are gone and must not be used.
    m_stream = rebuild(m_stream, records, keep);
    m_cursor.Reset();
    // The total has to be counted anew before the next line, which clamps the saved position to
    // it. The cursor is marked valid only once it has been placed.
    m_cursor.m_total = m_cursor.CountCharacters();
    if (!m_cursor.SetPosition(std::clamp(position, 0, m_cursor.m_total))) return;
    m_cursor.m_valid = true;
}
