/*
 * Turns complete per-frame display lists into incremental SWF tags. Write walks this frame's map
 * by depth, compares each entry with the one at the same depth in the previous frame, and emits
 * definitions, placements, moves and removals, then the background, the sprite jumps and
 * ShowFrame. The result is right only if the frame passed as previous is the one written just
 * before into the same movie or sprite. CollectSoundStarts walks the same map but descends into
 * the sprites, and the lookups by depth report an empty depth instead of creating an entry.
 */
#include "swf/flaFrame.h"

#include "swf/flaActionList.h"
#include "swf/flaCharacter.h"
#include "swf/flaDump.h"
#include "swf/flaSprite.h"
#include "swf/flaTagCode.h"

#include <cstring>
#include <set>

namespace {
// Sprites nest sprites; deeper nesting than this is not followed (a guard against cycles).
constexpr int kMaxSpriteNesting = 64;

void flaFrameWriteRemove(flaDump& dump, std::int32_t depth) {
    dump.WriteTagHeader(flaTagCode::kRemoveObject2, 2);
    dump.WriteU16(static_cast<std::uint16_t>(depth));
}

// Objects without a character all give -1, so Write takes two of them at one depth for the same
// character.
std::int32_t flaFrameCharacterId(const flaPlacedObject& object) {
    return object.character ? object.character->GetId() : -1;
}

bool flaFrameIsSprite(const flaPlacedObject& object) { return object.character && object.character->IsSprite(); }
}  // namespace

void flaFrame::AddObject(const flaPlacedObject& object) { m_displayList.emplace(object.depth, object); }

std::optional<flaMatrix> flaFrame::GetMatrix(std::int32_t depth) const {
    const auto found = m_displayList.find(depth);
    if (found == m_displayList.end()) return std::nullopt;
    return found->second.matrix;
}

std::optional<flaColorTransform> flaFrame::GetColorTransform(std::int32_t depth) const {
    const auto found = m_displayList.find(depth);
    if (found == m_displayList.end()) return std::nullopt;
    return found->second.colorTransform;
}

bool flaFrame::SetMatrix(std::int32_t depth, const flaMatrix& matrix) {
    const auto found = m_displayList.find(depth);
    if (found == m_displayList.end()) return false;
    found->second.matrix = matrix;
    return true;
}

bool flaFrame::SetColorTransform(std::int32_t depth, const flaColorTransform& transform) {
    const auto found = m_displayList.find(depth);
    if (found == m_displayList.end()) return false;
    found->second.colorTransform = transform;
    return true;
}

std::optional<std::int32_t> flaFrame::GetSmallestDepth() const {
    if (m_displayList.empty()) return std::nullopt;
    return m_displayList.begin()->first;
}

void flaFrame::SetBackground(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) noexcept {
    m_background[0] = red;
    m_background[1] = green;
    m_background[2] = blue;
    m_background[3] = alpha;
}

void flaFrame::CollectSoundStarts(std::vector<const flaSoundStart*>& starts) const { CollectSoundStarts(starts, 0); }

// The collected pointers point into the frames' own vectors and hold only while those frames live
// and gain no further starts.
void flaFrame::CollectSoundStarts(std::vector<const flaSoundStart*>& starts, int nesting) const {
    for (const flaSoundStart& start : m_soundStarts) starts.push_back(&start);
    if (nesting >= kMaxSpriteNesting) return;
    for (const auto& [depth, object] : m_displayList) {
        if (!flaFrameIsSprite(object)) continue;
        const auto* sprite = static_cast<const flaSprite*>(object.character);
        const int count = sprite->GetFrameCount();
        if (count <= 0) continue;
        // The second modulo brings a negative count into range: with 4 frames, -1 gives 3 and 5
        // gives 1.
        const int index = ((object.framesShown % count) + count) % count;
        if (const flaFrame* frame = sprite->GetFrame(index)) frame->CollectSoundStarts(starts, nesting + 1);
    }
}

void flaFrame::Write(flaDump& dump, const flaFrame* previous, bool writeBackground) const {
    std::set<std::int32_t> handled;
    flaActionList actions;
    for (const auto& [depth, object] : m_displayList) {
        // The definition has to come before the tag that places the character by its id.
        if (object.character) object.character->WriteOnce(dump);
        dump.SetSizeCategory(m_sizeCategory);
        const flaPlacedObject* before = nullptr;
        if (previous) {
            const auto found = previous->m_displayList.find(depth);
            if (found != previous->m_displayList.end()) before = &found->second;
        }
        const bool sprite = flaFrameIsSprite(object);
        if (!before) {
            flaPlacedObject::WritePlaceObject2(dump, object, false, false);
            if (sprite && object.spriteFrame != flaPlacedObject::kNoSpriteFrame) actions.AddJump(depth, object.spriteFrame);
        } else if (flaFrameCharacterId(*before) == flaFrameCharacterId(object) && before->clipDepth == object.clipDepth &&
                   before->colorTransform == object.colorTransform) {
            if (!(before->matrix == object.matrix)) flaPlacedObject::WritePlaceObject2(dump, object, true, false);
            // A running sprite steps one frame by itself, so only a break in the sequence needs a
            // jump: after 4, frame 5 writes none and frame 7 does. The 64-bit sum cannot overflow.
            if (sprite && static_cast<std::int64_t>(object.spriteFrame) != static_cast<std::int64_t>(before->spriteFrame) + 1)
                actions.AddJump(depth, object.spriteFrame);
        } else {
            // A changed character, clip depth or colour transform is written as removal and fresh
            // placement; the removal comes first to free the depth.
            flaFrameWriteRemove(dump, depth);
            flaPlacedObject::WritePlaceObject2(dump, object, false, false);
            if (sprite && object.spriteFrame != flaPlacedObject::kNoSpriteFrame) actions.AddJump(depth, object.spriteFrame);
        }
        handled.insert(depth);
        dump.SetSizeCategory(0);
    }
    dump.SetSizeCategory(m_sizeCategory);
    const bool backgroundChanged =
        !previous || std::memcmp(m_background, previous->m_background, sizeof(m_background)) != 0;
    // Depths only the previous frame has are removed: from 1, 2, 5 to 1, 5 removes 2.
    if (previous)
        for (const auto& [depth, object] : previous->m_displayList)
            if (!handled.count(depth)) flaFrameWriteRemove(dump, depth);
    if (writeBackground && backgroundChanged) {
        dump.WriteTagHeader(flaTagCode::kSetBackgroundColor, 3);
        dump.WriteU8(m_background[0]);
        dump.WriteU8(m_background[1]);
        dump.WriteU8(m_background[2]);
    }
    // Jumps find their sprites by depth, so they follow the placements.
    actions.Write(dump);
    dump.WriteTagHeader(flaTagCode::kShowFrame, 0);
    dump.SetSizeCategory(0);
}
