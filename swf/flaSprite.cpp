#include "swf/flaSprite.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"

#include <algorithm>

flaSprite::flaSprite(std::int32_t id, flaMovie& parent)
    : flaCharacter(id), flaMovie(SpriteMovieTag{}), m_parent(parent) {}

flaSprite::flaSprite(std::int32_t id, flaMovie& parent, flaRead& in) : flaSprite(id, parent) { ReadBody(in); }

void flaSprite::ReadBody(flaRead& in) {
    const std::int32_t end = in.GetTagEnd();
    m_frameCount = in.ReadU16();
    // Every frame of a sprite ends with a ShowFrame of two bytes, so the tag's bytes bound the
    // frames it can have: a lying count makes no more empty frames than that.
    AddFrames(std::min<std::int32_t>(m_frameCount, std::max(end - in.GetPosition(), 0) / 2));
    while (in.GetPosition() < end) {
        const int code = in.ReadTagHeader();
        const std::int32_t tagEnd = in.GetTagEnd();
        if (tagEnd > end) break;  // a tag that runs past the sprite is not the sprite's
        switch (code) {
            case 0: in.SetPosition(end); return;
            case 1: ReadShowFrame(); break;
            case 4: ReadPlaceObject(in); break;
            case 5: ReadRemoveObject(in); break;
            case 12: m_parent.ReportUnsupported(kActionsKind); break;
            case 15: ReadStartSound(in); break;
            case 18: case 45: ReadSoundStreamHead(in); break;
            case 19: ReadSoundStreamBlock(in); break;
            case 26: ReadPlaceObject2(in); break;
            case 28: ReadRemoveObject2(in); break;
            default: break;
        }
        in.SetPosition(tagEnd);
    }
    in.SetPosition(end);
}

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
    WriteStreamHead(dump);
    const flaFrame* previous = nullptr;
    for (int i = 0; i < GetFrameCount(); ++i) {
        const flaFrame& frame = *GetFrame(i);
        WriteFrameTags(dump, frame, previous, false);
        dump.SetSizeCategory(GetSizeCategory());
        previous = &frame;
    }
    dump.WriteU16(0);
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
    dump.SetSizeCategory(category);
}
