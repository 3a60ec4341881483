#include "swf/flaSprite.h"

#include "swf/flaDump.h"

namespace {
constexpr int kDefineSpriteCode = 39;
}  // namespace

flaSprite::flaSprite(std::int32_t id, flaMovie& parent)
    : flaCharacter(id), flaMovie(SpriteMovieTag{}), m_parent(parent) {}

void flaSprite::SetMatrix(const flaMatrix& matrix) {
    for (int i = 0; i < GetFrameCount(); ++i)
        for (auto& [depth, object] : GetFrame(i)->GetDisplayList())
            object.matrix = flaMatrix::Multiply(object.matrix, matrix);
}

void flaSprite::Write(flaDump& dump) {
    const std::int32_t category = dump.GetSizeCategory();
    for (int i = 0; i < GetFrameCount(); ++i) {
        const flaFrame& frame = *GetFrame(i);
        for (const flaSoundStart& start : frame.GetSoundStarts())
            if (flaSound* sound = FindSound(start.soundId)) sound->WriteOnce(dump);
        for (const auto& [depth, object] : frame.GetDisplayList())
            if (object.character) object.character->WriteOnce(dump);
    }
    dump.SetSizeCategory(GetSizeCategory());
    const std::int32_t start = dump.GetPosition();
    dump.WriteLongTagHeader(kDefineSpriteCode, 0);
    dump.WriteU16(static_cast<std::uint16_t>(GetId()));
    dump.WriteU16(static_cast<std::uint16_t>(GetFrameCount()));
    const flaFrame* previous = nullptr;
    for (int i = 0; i < GetFrameCount(); ++i) {
        const flaFrame& frame = *GetFrame(i);
        WriteSoundStarts(dump, frame);
        frame.Write(dump, previous, false);
        dump.SetSizeCategory(GetSizeCategory());
        previous = &frame;
    }
    dump.WriteU16(0);
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
    dump.SetSizeCategory(category);
}
