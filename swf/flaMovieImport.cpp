// The tag handlers that fill a movie while an SWF file is read: fonts (kept pending until
// ResolveFonts), sounds and the stream sound, and the display-list tags that build the frames.
// Export fonts are kept here too, one per name, bold and italic.
#include "swf/flaMovie.h"

#include "swf/flaRead.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr std::uint8_t kFlaSyncStop = 0x02;  // in the 4 sync bits of a StartSound
// The bits of the first byte of PlaceObject2. Except for the move bit, each says that an optional
// field is present, and the fields follow in the order of the bits, lowest first.
constexpr std::uint8_t kFlaPlaceMove = 0x01;
constexpr std::uint8_t kFlaPlaceHasCharacter = 0x02;
constexpr std::uint8_t kFlaPlaceHasMatrix = 0x04;
constexpr std::uint8_t kFlaPlaceHasColorTransform = 0x08;
constexpr std::uint8_t kFlaPlaceHasRatio = 0x10;
constexpr std::uint8_t kFlaPlaceHasName = 0x20;
constexpr std::uint8_t kFlaPlaceHasClipDepth = 0x40;
constexpr std::uint8_t kFlaPlaceHasClipActions = 0x80;

template <class Reader, class List>
void flaKeepPendingFont(flaRead& in, List& list) {
    // The tag's data is parsed at once, while the reader stands on it; only the making of the font
    // is put off. The list keeps file order.
    auto reader = std::make_unique<Reader>();
    reader->Read(in);
    list.push_back(std::move(reader));
}
}  // namespace

// ---- fonts

void flaMovie::ReadDefineFont(flaRead& in) { flaKeepPendingFont<ImportDefineFont>(in, m_pendingFonts); }
void flaMovie::ReadDefineFont2(flaRead& in) { flaKeepPendingFont<ImportDefineFont2>(in, m_pendingFonts2); }
// An info can be applied only to a finished font, so it waits in its own list and may even come
// before its font in the file.
void flaMovie::ReadDefineFontInfo(flaRead& in) { flaKeepPendingFont<ImportDefineFontInfo>(in, m_pendingFontInfos); }
void flaMovie::ReadDefineFontInfo2(flaRead& in) { flaKeepPendingFont<ImportDefineFontInfo2>(in, m_pendingFontInfos2); }

void flaMovie::ResolveFonts() {
    for (const auto& reader : m_pendingFonts) {
        auto font = std::make_unique<flaFont>();
        font->ReadDefineFont(*reader);
        m_fonts.push_back(std::move(font));
    }
    // Clearing each list once it is used means a second call handles only the tags read since, and
    // no font is made twice.
    m_pendingFonts.clear();
    for (const auto& reader : m_pendingFonts2) {
        auto font = std::make_unique<flaFont>();
        font->ReadDefineFont2(*reader);
        m_fonts.push_back(std::move(font));
    }
    m_pendingFonts2.clear();
    // Searches all the movie's fonts, including those from earlier calls; with a repeated id the
    // first font gets the info.
    const auto applyInfos = [this](std::vector<std::unique_ptr<ImportDefineFontInfo>>& infos, const char* tagName) {
        for (const auto& reader : infos) {
            const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                            [&](const auto& font) { return font->GetId() == reader->GetFontId(); });
            if (found == m_fonts.end()) {
                std::fprintf(stderr, "Cannot match %s (font id %d) to any previously defined font\n", tagName,
                             reader->GetFontId());
                // One unmatched info does not stop the rest from being applied.
                continue;
            }
            (*found)->ApplyFontInfo(*reader);
        }
        infos.clear();
    };
    // Runs before DefineFontInfo2, so for a font named by both, the DefineFontInfo2 data is
    // applied last.
    applyInfos(m_pendingFontInfos, "DefineFontInfo");
    applyInfos(m_pendingFontInfos2, "DefineFontInfo2");
}

const flaFont* flaMovie::FindFont(std::int32_t id) const {
    for (const auto& font : m_fonts)
        if (font->GetId() == id) return font.get();
    return nullptr;
}

flaFont& flaMovie::GetExportFont(const flaFontKey& key) {
    // The lookup inserts an empty slot for a new key, which the block below fills. The same name,
    // bold and italic therefore give the same font and id each time, and the returned reference
    // stays valid as more fonts are added.
    auto& font = m_exportFonts[key];
    if (!font) {
        font = std::make_unique<flaFont>();
        font->SetId(NextCharacterId());
        font->SetName(key.name);
        font->SetBold(key.bold);
        font->SetItalic(key.italic);
    }
    return *font;
}

const flaFont* flaMovie::FindExportFont(std::int32_t id) const {
    for (const auto& [key, font] : m_exportFonts)
        if (font->GetId() == id) return font.get();
    return nullptr;
}

// ---- sounds

void flaMovie::ReadDefineSound(flaRead& in) {
    auto sound = std::make_unique<flaSound>();
    sound->ReadDefineSound(in);
    m_sounds.push_back(std::move(sound));
}

void flaMovie::ReadSoundStreamHead(flaRead& in) {
    auto sound = std::make_unique<flaSound>();
    sound->ReadStreamHead(in);
    // The stream sound is held outside m_sounds and nothing starts it by id, so it carries the
    // mark for no id.
    sound->SetId(-1);
    m_streamSound = std::move(sound);
}

void flaMovie::ReadSoundStreamBlock(flaRead& in) {
    // The sound made from the head reads the blocks, so a block that comes before any head is
    // skipped.
    if (!m_streamSound) return;
    flaFrame* frame = GrowImportFrame();
    if (!frame) return;
    frame->SetStreamBlock(m_streamSound->ReadBlock(in));
}

void flaMovie::ReadStartSound(flaRead& in) {
    flaSoundStart start;
    start.Read(in);
    // The record is read in full first, then dropped if it stops a sound; what is kept in a frame
    // are starts only.
    if (start.syncBits & kFlaSyncStop) return;
    if (!FindSound(start.soundId)) return;
    AddSoundStart(start);
}

void flaMovie::AddSoundStart(const flaSoundStart& start) {
    if (flaFrame* frame = GrowImportFrame()) frame->AddSoundStart(start);
}

flaFrame* flaMovie::GrowImportFrame() {
    // Caps the movie at 65535 frames, the most the header can count when it is written again.
    if (m_importFrameIndex < 0 || m_importFrameIndex >= kMaxFrameCount) return nullptr;
    // Fills any gap as well: with 2 frames and import index 4 it adds 3, making indexes 2 to 4.
    if (GetFrameCount() <= m_importFrameIndex) AddFrames(m_importFrameIndex + 1 - GetFrameCount());
    return GetFrame(m_importFrameIndex);
}

// ---- the display list

void flaMovie::ReportUnsupported(std::int32_t kind) {
    std::vector<std::int32_t>& features = GetFeatureSet();  // a sprite's go to its parent
    if (std::find(features.begin(), features.end(), kind) == features.end()) features.push_back(kind);
}

// Returns the first entry at the depth. The pointer is good only until the list next gains or
// loses an entry.
flaPlacedObject* flaMovie::FindImportObject(std::int32_t depth) {
    for (flaPlacedObject& object : m_importDisplayList)
        if (object.depth == depth) return &object;
    return nullptr;
}

void flaMovie::RemoveImportObject(std::int32_t depth) {
    const auto found = std::find_if(m_importDisplayList.begin(), m_importDisplayList.end(),
                                    [depth](const flaPlacedObject& object) { return object.depth == depth; });
    // Takes out one entry at most; an empty depth is no error.
    if (found != m_importDisplayList.end()) m_importDisplayList.erase(found);
}

void flaMovie::ReadShowFrame() {
    // Writers that count no frames in the header (ffmpeg's among them) still end each frame.
    if (flaFrame* frame = GrowImportFrame()) {
        // The list is not cleared afterwards: an object stays on show in the following frames
        // until a tag removes it.
        for (flaPlacedObject& object : m_importDisplayList) {
            // A depth the frame already holds is left alone, so of two entries at one depth the
            // earlier is shown.
            if (frame->GetDisplayList().count(object.depth)) continue;
            frame->AddObject(object);
            // Counted after the object is added, so the frame receives the count without itself.
            ++object.framesShown;
        }
    }
    // Advances even when no frame could be had, so tags beyond the limit do not pile up in the
    // last frame.
    ++m_importFrameIndex;
}

void flaMovie::ReadPlaceObject(flaRead& in) {
    const std::int32_t id = in.ReadU16();
    const std::int32_t depth = in.ReadU16();
    flaPlacedObject object;
    object.matrix.Read(in);
    object.character = FindCharacter(id);
    // An object without a known character is not placed. The rest of the tag may stay unread,
    // because ReadTags moves on to the tag's stated end.
    if (!object.character) return;
    object.depth = depth;
    object.spriteFrame = -1;
    // PlaceObject has no flag for the colour transform; bytes left in the tag are the only sign of
    // it. It has no alpha terms here, unlike in PlaceObject2.
    if (in.GetPosition() < in.GetTagEnd()) object.colorTransform.Read(in, false);
    m_importDisplayList.push_back(object);
}

void flaMovie::ReadPlaceObject2(flaRead& in) {
    const std::uint8_t flags = in.ReadU8();
    const std::int32_t depth = in.ReadU16();
    std::int32_t id = -1;
    if (flags & kFlaPlaceHasCharacter) id = in.ReadU16();
    flaMatrix matrix;
    if (flags & kFlaPlaceHasMatrix) matrix.Read(in);
    flaColorTransform transform;
    if (flags & kFlaPlaceHasColorTransform) transform.Read(in, true);
    // Ratio and name are not used but must still be read, or the clip depth after them would come
    // from the wrong bytes.
    if (flags & kFlaPlaceHasRatio) (void)in.ReadU16();
    if (flags & kFlaPlaceHasName) (void)in.ReadString();
    std::int32_t clipDepth = 0;
    if (flags & kFlaPlaceHasClipDepth) {
        clipDepth = in.ReadU16();
        ReportUnsupported(kUnsupportedMask);
    }
    if (flags & kFlaPlaceHasClipActions) ReportUnsupported(kUnsupportedClipActions);
    // Copies only the fields the tag carried, so a move with just a matrix keeps the object's
    // colour transform and clip depth.
    const auto update = [&](flaPlacedObject& object) {
        if (flags & kFlaPlaceHasMatrix) object.matrix = matrix;
        if (flags & kFlaPlaceHasColorTransform) object.colorTransform = transform;
        if (flags & kFlaPlaceHasClipDepth) object.clipDepth = clipDepth;
    };
    // With a character, the move bit chooses between adding and replacing: flags 0x06 place a new
    // object with a matrix, 0x07 swap the character at that depth and set its matrix. Flags 0x05
    // have no character and reach the last line, which changes the matrix alone.
    if (flags & kFlaPlaceHasCharacter) {
        flaCharacter* character = FindCharacter(id);
        if (!character) return;
        if (!(flags & kFlaPlaceMove)) {
            flaPlacedObject object;
            object.character = character;
            object.depth = depth;
            object.spriteFrame = -1;
            update(object);
            m_importDisplayList.push_back(object);
        } else if (flaPlacedObject* object = FindImportObject(depth)) {
            // The entry is changed in place, so what the tag leaves out carries over from the
            // former character.
            object->character = character;
            update(*object);
        }
        return;
    }
    // A change to a depth that holds nothing is ignored.
    if (flaPlacedObject* object = FindImportObject(depth)) update(*object);
}

void flaMovie::ReadRemoveObject(flaRead& in) {
    const std::int32_t id = in.ReadU16();
    const std::int32_t depth = in.ReadU16();
    // The id only has to be known to the movie; the depth alone decides which entry goes.
    if (FindCharacter(id)) RemoveImportObject(depth);
}

void flaMovie::ReadRemoveObject2(flaRead& in) { RemoveImportObject(in.ReadU16()); }
