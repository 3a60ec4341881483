/*
 * Reads a sprite's tag body into frames and writes them as a DefineSprite tag. The sprite is both
 * a character with an id and a movie with its own frames, so one switch hands the inner tags to
 * readers that fill those frames. Writing first sends out the sounds and characters the frames
 * use, then the sprite itself.
 */
#include "swf/flaSprite.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"
#include "swf/flaTagCode.h"

#include <algorithm>

flaSprite::flaSprite(std::int32_t id, flaMovie& parent)
    : flaCharacter(id), flaMovie(SpriteMovieTag{}), m_parent(parent) {}

// The delegated constructor has finished before ReadBody runs, so a readError thrown there still
// runs the destructor.
flaSprite::flaSprite(std::int32_t id, flaMovie& parent, flaRead& in) : flaSprite(id, parent) { ReadBody(in); }

void flaSprite::ReadBody(flaRead& in) {
    // Kept now, since ReadTagHeader below replaces the reader's tag end with that of the inner
    // tag.
    const std::int32_t end = in.GetTagEnd();
    m_frameCount = in.ReadU16();
    // Every frame of a sprite ends with a ShowFrame of two bytes, so the tag's bytes bound the
    // frames it can have: a lying count makes no more empty frames than that.
    AddFrames(std::min<std::int32_t>(m_frameCount, std::max(end - in.GetPosition(), 0) / 2));
    while (in.GetPosition() < end) {
        const int code = in.ReadTagHeader();
        const std::int32_t tagEnd = in.GetTagEnd();
        if (tagEnd > end) break;  // a tag that runs past the sprite is not the sprite's
        using Tag = flaTagCode;
        switch (static_cast<Tag>(code)) {
            case Tag::kEnd: in.SetPosition(end); return;
            case Tag::kShowFrame: ReadShowFrame(); break;
            case Tag::kPlaceObject: ReadPlaceObject(in); break;
            case Tag::kRemoveObject: ReadRemoveObject(in); break;
            case Tag::kDoAction: m_parent.ReportUnsupported(kUnsupportedAction); break;
            case Tag::kStartSound: ReadStartSound(in); break;
            case Tag::kSoundStreamHead: case Tag::kSoundStreamHead2: ReadSoundStreamHead(in); break;
            case Tag::kSoundStreamBlock: ReadSoundStreamBlock(in); break;
            case Tag::kPlaceObject2: ReadPlaceObject2(in); break;
            case Tag::kRemoveObject2: ReadRemoveObject2(in); break;
            default: break;
        }
        // Goes by the tag's stated end, however much its reader consumed; this also skips tags
        // without a case.
        in.SetPosition(tagEnd);
    }
    in.SetPosition(end);
}

// Changes the placed objects themselves and stores no matrix, so a second call compounds the
// first.
void flaSprite::SetMatrix(const flaMatrix& matrix) {
    for (int i = 0; i < GetFrameCount(); ++i)
        for (auto& [depth, object] : GetFrame(i)->GetDisplayList())
            object.matrix = flaMatrix::Multiply(object.matrix, matrix);
}

void flaSprite::Write(flaDump& dump) {
    const std::int32_t category = dump.GetSizeCategory();
    // SWF allows no definitions inside a DefineSprite tag, so they go out before its header.
    for (int i = 0; i < GetFrameCount(); ++i) {
        const flaFrame& frame = *GetFrame(i);
        for (const flaSoundStart& start : frame.GetSoundStarts())
            if (flaSound* sound = FindSound(start.soundId)) sound->WriteOnce(dump);
        for (const auto& [depth, object] : frame.GetDisplayList())
            if (object.character) object.character->WriteOnce(dump);
    }
    // Set only now, because a sound's WriteOnce leaves the category at 0.
    dump.SetSizeCategory(GetSizeCategory());
    const std::int32_t start = dump.GetPosition();
    dump.WriteLongTagHeader(flaTagCode::kDefineSprite, 0);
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
    // The long header takes 6 bytes, 2 of code and 4 of length: a tag from 100 to 120 has a body
    // of 14, stored at 102.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
    dump.SetSizeCategory(category);
}
