// The SWF movie writer: the header, the protection tag, the bitmap definitions, the fonts,
// the stream head, then per frame the stream block, the sound starts and the frame's
// display-list changes, the program's own tag and the End tag; the file length in the header
// is patched last.
#include "swf/flaMovie.h"

#include "swf/flaDump.h"
#include "swf/flaGeometry.h"
#include "swf/flaTagCode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Fills the header's length field until Write knows the real size; the number itself has no
// effect, since a successful Write overwrites it.
constexpr std::uint32_t kLengthPlaceholder = 2500;
// The length field follows three signature bytes and one version byte, so it starts at byte 4.
constexpr std::int32_t kLengthPosition = 4;
// All 12 bytes, the closing zero included, are written and later compared, so changing one makes
// ReadOwnTag skip the tags already in saved files.
constexpr char kOwnTagMaker[12] = {'P', 'L', 'U', 'M', 'V', 'A', 'L', 'E', 'I', 'N', 'C', '\0'};

// A plain pointer that owns nothing; the destructor clears it so that it does not outlive its
// movie.
flaMovie* s_flaCurrentMovie = nullptr;
}  // namespace

flaMovie::flaMovie() { s_flaCurrentMovie = this; }

// Leaves s_flaCurrentMovie alone, so building a sprite while a movie is being filled does not
// displace that movie.
flaMovie::flaMovie(SpriteMovieTag) {}

flaMovie::~flaMovie() {
    // The test lets an older movie die without unregistering a newer one.
    if (s_flaCurrentMovie == this) s_flaCurrentMovie = nullptr;
}

flaMovie* flaMovie::GetCurrentMovie() noexcept { return s_flaCurrentMovie; }

flaCharacter* flaMovie::FindCharacter(std::int32_t id) const {
    // -1 marks an id not yet assigned, so a negative id must not match such an entry.
    if (id < 0) return nullptr;
    for (const auto& character : m_characters)
        if (character->GetId() == id) return character.get();
    return nullptr;
}

flaSound* flaMovie::FindSound(std::int32_t id) const {
    if (id < 0) return nullptr;
    for (const auto& sound : m_sounds)
        if (sound->GetId() == id) return sound.get();
    return nullptr;
}

void flaMovie::SetFrameRate(std::int32_t rate) {
    // The upper limit also keeps the header's rate field in range: 100 × 256 = 25600 fits in 16
    // bits.
    if (rate >= kMinFrameRate && rate <= kMaxFrameRate) m_frameRate = rate;
}

void flaMovie::SetSize(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    // The cast comes before the division to keep the fraction: 640 by 480 gives 1.333, not 1.
    // Until a size is accepted here the aspect stays 0.
    m_aspect = static_cast<double>(width) / height;
}

void flaMovie::GetSize(std::int32_t& width, std::int32_t& height) const noexcept {
    width = m_width;
    height = m_height;
}

std::int32_t flaMovie::AddCharacter(std::unique_ptr<flaCharacter> character) {
    if (!character) return -1;
    // The id has to be read before the move, which leaves the argument null.
    const std::int32_t id = character->GetId();
    m_characters.push_back(std::move(character));
    return id;
}

std::int32_t flaMovie::AddJpeg(std::unique_ptr<flaBitsJpegBase> bitmap) {
    if (!bitmap) return -1;
    // A bitmap that already has an id keeps it, and the counter does not advance.
    if (bitmap->GetId() == -1) bitmap->SetId(NextCharacterId());
    const std::int32_t id = bitmap->GetId();
    m_jpegs.push_back(std::move(bitmap));
    return id;
}

std::int32_t flaMovie::AddLossless(std::unique_ptr<flaLosslessBits> bitmap) {
    if (!bitmap) return -1;
    if (bitmap->GetId() == -1) bitmap->SetId(NextCharacterId());
    const std::int32_t id = bitmap->GetId();
    m_lossless.push_back(std::move(bitmap));
    return id;
}

// Kept in a list apart from AddLossless because WriteBitmaps writes these same objects with a
// different header kind.
std::int32_t flaMovie::AddLossless2(std::unique_ptr<flaLosslessBits> bitmap) {
    if (!bitmap) return -1;
    if (bitmap->GetId() == -1) bitmap->SetId(NextCharacterId());
    const std::int32_t id = bitmap->GetId();
    m_lossless2.push_back(std::move(bitmap));
    return id;
}

std::int32_t flaMovie::AddSound(flaSound* sound) {
    if (!sound) return -1;
    // This check must come before the list takes ownership: a second unique_ptr to the same sound
    // would delete it twice.
    for (const auto& known : m_sounds)
        if (known.get() == sound) return sound->GetId();
    if (sound->GetId() == -1) sound->SetId(NextCharacterId());
    m_sounds.emplace_back(sound);
    return sound->GetId();
}

flaBitsJpegBase* flaMovie::FindJpeg(std::int32_t id) const {
    for (const auto& jpeg : m_jpegs)
        if (jpeg->GetId() == id) return jpeg.get();
    return nullptr;
}

void flaMovie::SetFrameBackground(int index) {
    // Frame 0 is the reference the others are compared with, so it gets no placement of its own.
    if (index < 1) return;
    flaFrame* frame = GetFrame(index);
    const flaFrame* first = GetFrame(0);
    if (!frame || !first) return;
    const std::uint8_t* color = frame->GetBackground();
    if (std::memcmp(color, first->GetBackground(), 4) == 0) return;
    // The shape is made once, for the first frame that differs, and reused after that. The raw
    // pointer is taken before the move; the character list owns the shape.
    if (!m_backgroundShape) {
        auto shape = std::make_unique<flaGeometryBackground>(NextCharacterId());
        m_backgroundShape = shape.get();
        AddCharacter(std::move(shape));
    }
    flaPlacedObject object;
    object.character = m_backgroundShape;
    object.depth = 1;
    object.spriteFrame = -1;
    object.colorTransform.hasMultiply = true;
    object.colorTransform.hasAdd = true;
    // Multiplying by one unit and adding the frame's colour lets a single shape serve every
    // background; a colour of 255, 0, 0, 255 becomes exactly those four add terms.
    for (int i = 0; i < 4; ++i) {
        object.colorTransform.mul[i] = flaColorTransform::kUnit;
        object.colorTransform.add[i] = color[i];
    }
    frame->AddObject(object);
}

void flaMovie::TruncateFrames(int count) {
    // Only shrinks: a count equal to or above the present number, or a negative one, changes
    // nothing. Pointers from GetFrame to dropped frames become invalid.
    if (count >= 0 && static_cast<std::size_t>(count) < m_frames.size()) m_frames.resize(static_cast<std::size_t>(count));
}

void flaMovie::AddFrames(int count) {
    // Each frame is its own heap object, so pointers from GetFrame survive the vector's growth. A
    // count of zero or less adds nothing.
    for (int i = 0; i < count; ++i) m_frames.push_back(std::make_unique<flaFrame>());
}

flaFrame* flaMovie::GetFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(m_frames.size())) return nullptr;
    return m_frames[static_cast<std::size_t>(index)].get();
}

void flaMovie::WriteBitmaps(flaDump& dump) const {
    // The tables are shared by the DefineBits images, so they go out before the bitmaps.
    if (!m_jpegTables.empty()) {
        dump.WriteLongTagHeader(flaTagCode::kJpegTables, static_cast<std::int32_t>(m_jpegTables.size()));
        dump.WriteBytes(m_jpegTables.data(), static_cast<std::int32_t>(m_jpegTables.size()));
    }
    for (const auto& jpeg : m_jpegs) {
        dump.SetSizeCategory(jpeg->GetSizeCategory());
        jpeg->Write(dump);
        // Back to 0 after each bitmap, so that what is written next does not run under this
        // bitmap's category.
        dump.SetSizeCategory(0);
    }
    for (const auto& bits : m_lossless) bits->Write(dump);
    for (const auto& bits : m_lossless2) bits->Write(dump, flaLosslessBits::kHeaderLossless2);
}

void flaMovie::WriteStreamHead(flaDump& dump) const {
    if (m_streamSampleCount == 0) return;
    // The 4 bytes are one for playback, one made of 4 + 2 + 1 + 1 bits, and two for the sample
    // count; a changed field must keep this sum.
    dump.WriteTagHeader(flaTagCode::kSoundStreamHead2, 4);
    dump.WriteU8(0);  // playback: 5.5 kHz, 8-bit, mono
    dump.WriteUnsignedBits(flaSound::kAdpcm, 4);
    dump.WriteUnsignedBits(2, 2);  // 22 kHz
    dump.WriteUnsignedBits(1, 1);  // 16-bit
    dump.WriteUnsignedBits(1, 1);  // stereo
    dump.WriteU16(m_streamSampleCount);
}

void flaMovie::WriteStreamBlock(flaDump& dump, const flaFrame& frame) {
    const flaSoundBuffer* block = frame.GetStreamBlock();
    if (!block || block->bytes.empty()) return;
    dump.WriteLongTagHeader(flaTagCode::kSoundStreamBlock, block->GetLength());
    dump.WriteBytes(block->bytes.data(), block->GetLength());
}

void flaMovie::WriteFrameTags(flaDump& dump, const flaFrame& frame, const flaFrame* previous, bool background) const {
    if (m_streamSampleCount != 0) WriteStreamBlock(dump, frame);
    WriteSoundStarts(dump, frame);
    frame.Write(dump, previous, background);
}

flaPaletteMap* flaMovie::GetOrCreatePaletteMap() {
    if (!m_hasOwnTag) return nullptr;
    if (!m_paletteMap) m_paletteMap = std::make_unique<flaPaletteMap>();
    return m_paletteMap.get();
}

void flaMovie::WriteOwnTag(flaDump& dump) const {
    if (!m_paletteMap) return;
    const std::int32_t start = dump.GetPosition();
    dump.WriteLongTagHeader(flaTagCode::kOwnTag, 0);
    dump.WriteBytes(kOwnTagMaker, sizeof(kOwnTagMaker));
    m_paletteMap->WriteChunk(dump);
    // The length is known only once the chunk is written. The long header takes 6 bytes, a 2-byte
    // code and then the length: from 100 to 150 the body is 44 bytes, patched in at 102.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
}

void flaMovie::ReadOwnTag(flaRead& in) {
    if (in.GetRestOfTagLength() < static_cast<std::int32_t>(sizeof(kOwnTagMaker))) return;
    char maker[sizeof(kOwnTagMaker)];
    in.ReadBytes(maker, sizeof(maker));
    if (std::memcmp(maker, kOwnTagMaker, sizeof(maker)) != 0) return;
    // After the maker there must be a 4-byte chunk name and at least one byte of content.
    if (in.GetRestOfTagLength() <= 4) return;
    std::uint8_t name[4];
    in.ReadBytes(name, 4);
    // The first byte becomes the highest: the bytes 41 42 43 44 (hex) give 0x41424344.
    const std::uint32_t chunk = (static_cast<std::uint32_t>(name[0]) << 24) | (static_cast<std::uint32_t>(name[1]) << 16) |
                                (static_cast<std::uint32_t>(name[2]) << 8) | name[3];
    // An existing map makes later tags be ignored, so the first valid one wins.
    if ((chunk != flaPaletteMap::kPal1 && chunk != flaPaletteMap::kPalt) || m_paletteMap) return;
    m_paletteMap = std::make_unique<flaPaletteMap>(chunk == flaPaletteMap::kPalt);
    m_paletteMap->ReadChunk(in);
}

void flaMovie::WriteSoundStarts(flaDump& dump, const flaFrame& frame) const {
    for (const flaSoundStart& start : frame.GetSoundStarts()) {
        flaSound* sound = FindSound(start.soundId);
        if (!sound) continue;  // a start of an undefined sound would make the file invalid
        sound->WriteOnce(dump);
        start.Write(dump);
    }
}

bool flaMovie::Write(flaDump& dump) {
    // Checked before the first byte goes out, so a refusal leaves the dump as it was.
    if (m_frames.size() > static_cast<std::size_t>(kMaxFrameCount)) {
        std::printf("Too many frames for SWF: %d\n", static_cast<int>(m_frames.size()));
        return false;
    }
    dump.WriteU8('F');
    dump.WriteU8('W');
    dump.WriteU8('S');
    dump.WriteU8(kVersion);
    dump.WriteU32(kLengthPlaceholder);
    // The header counts in twips, 20 to a pixel: 640 pixels become 12800.
    dump.WriteRect(0, m_width * flaDump::kTwipsPerPixel, 0, m_height * flaDump::kTwipsPerPixel);
    // The rate is 8.8 fixed point: 24 frames per second are written as 6144, or 0x1800.
    dump.WriteU16(static_cast<std::uint16_t>(m_frameRate * 256));
    dump.WriteU16(static_cast<std::uint16_t>(m_frames.size()));
    if (m_protected) dump.WriteTagHeader(flaTagCode::kProtect, 0);
    // Bitmaps and fonts come before the frames because a character must be defined before a tag
    // places it.
    WriteBitmaps(dump);
    for (const auto& [key, font] : m_exportFonts) font->Write(dump);
    WriteStreamHead(dump);
    // Null for the first frame, which has nothing to be compared with; each later frame is written
    // against the one before it.
    const flaFrame* previous = nullptr;
    for (const auto& frame : m_frames) {
        WriteFrameTags(dump, *frame, previous, true);
        previous = frame.get();
    }
    if (m_hasOwnTag) WriteOwnTag(dump);
    dump.WriteTagHeader(flaTagCode::kEnd, 0);
    // Taken after the End tag, since the header's length covers the whole file.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition());
    dump.WriteAt(kLengthPosition, &length, 32, 32, false);
    return true;
}

bool flaMovie::Save(const PL_FileSpec& path, flaDump& dump, bool* compress) {
    // A refused movie never reaches SaveFile.
    if (!Write(dump)) return false;
    return dump.SaveFile(path, compress);
}
