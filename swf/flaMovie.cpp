// The SWF movie writer: the header, the protection tag, the bitmap definitions, then per
// frame the sound starts and the frame's display-list changes, and the End tag; the file
// length in the header is patched last.
#include "swf/flaMovie.h"

#include "swf/flaDump.h"
#include "swf/flaGeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kEndCode = 0;
constexpr int kJpegTablesCode = 8;
constexpr int kProtectCode = 24;
constexpr std::uint32_t kLengthPlaceholder = 2500;
constexpr std::int32_t kLengthPosition = 4;

flaMovie* s_flaCurrentMovie = nullptr;
}  // namespace

flaMovie::flaMovie() { s_flaCurrentMovie = this; }

flaMovie::flaMovie(SpriteMovieTag) {}

flaMovie::~flaMovie() {
    if (s_flaCurrentMovie == this) s_flaCurrentMovie = nullptr;
}

flaMovie* flaMovie::GetCurrentMovie() noexcept { return s_flaCurrentMovie; }

flaCharacter* flaMovie::FindCharacter(std::int32_t id) const {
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
    if (rate >= kMinFrameRate && rate <= kMaxFrameRate) m_frameRate = rate;
}

void flaMovie::SetSize(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    m_aspect = static_cast<double>(width) / height;
}

void flaMovie::GetSize(std::int32_t& width, std::int32_t& height) const noexcept {
    width = m_width;
    height = m_height;
}

std::int32_t flaMovie::AddCharacter(std::unique_ptr<flaCharacter> character) {
    if (!character) return -1;
    const std::int32_t id = character->GetId();
    m_characters.push_back(std::move(character));
    return id;
}

std::int32_t flaMovie::AddJpeg(std::unique_ptr<flaBitsJpegBase> bitmap) {
    if (!bitmap) return -1;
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

std::int32_t flaMovie::AddLossless2(std::unique_ptr<flaLosslessBits> bitmap) {
    if (!bitmap) return -1;
    if (bitmap->GetId() == -1) bitmap->SetId(NextCharacterId());
    const std::int32_t id = bitmap->GetId();
    m_lossless2.push_back(std::move(bitmap));
    return id;
}

std::int32_t flaMovie::AddSound(flaSound* sound) {
    if (!sound) return -1;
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
    if (index < 1) return;
    flaFrame* frame = GetFrame(index);
    const flaFrame* first = GetFrame(0);
    if (!frame || !first) return;
    const std::uint8_t* color = frame->GetBackground();
    if (std::memcmp(color, first->GetBackground(), 4) == 0) return;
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
    for (int i = 0; i < 4; ++i) {
        object.colorTransform.mul[i] = flaColorTransform::kUnit;
        object.colorTransform.add[i] = color[i];
    }
    frame->AddObject(object);
}

void flaMovie::AddFrames(int count) {
    for (int i = 0; i < count; ++i) m_frames.push_back(std::make_unique<flaFrame>());
}

flaFrame* flaMovie::GetFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(m_frames.size())) return nullptr;
    return m_frames[static_cast<std::size_t>(index)].get();
}

void flaMovie::WriteBitmaps(flaDump& dump) const {
    if (!m_jpegTables.empty()) {
        dump.WriteLongTagHeader(kJpegTablesCode, static_cast<std::int32_t>(m_jpegTables.size()));
        dump.WriteBytes(m_jpegTables.data(), static_cast<std::int32_t>(m_jpegTables.size()));
    }
    for (const auto& jpeg : m_jpegs) {
        dump.SetSizeCategory(jpeg->GetSizeCategory());
        jpeg->Write(dump);
        dump.SetSizeCategory(0);
    }
    for (const auto& bits : m_lossless) bits->Write(dump);
    for (const auto& bits : m_lossless2) bits->Write(dump, flaLosslessBits::kHeaderLossless2);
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
    if (m_frames.size() > static_cast<std::size_t>(kMaxFrameCount)) {
        std::printf("Too many frames for SWF: %d\n", static_cast<int>(m_frames.size()));
        return false;
    }
    dump.WriteU8('F');
    dump.WriteU8('W');
    dump.WriteU8('S');
    dump.WriteU8(kVersion);
    dump.WriteU32(kLengthPlaceholder);
    dump.WriteRect(0, m_width * flaDump::kTwipsPerPixel, 0, m_height * flaDump::kTwipsPerPixel);
    dump.WriteU16(static_cast<std::uint16_t>(m_frameRate * 256));
    dump.WriteU16(static_cast<std::uint16_t>(m_frames.size()));
    if (m_protected) dump.WriteTagHeader(kProtectCode, 0);
    WriteBitmaps(dump);
    const flaFrame* previous = nullptr;
    for (const auto& frame : m_frames) {
        WriteSoundStarts(dump, *frame);
        frame->Write(dump, previous, true);
        previous = frame.get();
    }
    dump.WriteTagHeader(kEndCode, 0);
    const auto length = static_cast<std::uint32_t>(dump.GetPosition());
    dump.WriteAt(kLengthPosition, &length, 32, 32, false);
    return true;
}

bool flaMovie::Save(const PL_FileSpec& path, flaDump& dump, bool* compress) {
    if (!Write(dump)) return false;
    return dump.SaveFile(path, compress);
}
