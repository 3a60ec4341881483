/*
 * Writes one display-list entry as a PlaceObject2 tag. The two-byte tag header goes out first with
 * a zero length, followed by a flag byte that announces which optional fields come next, in the
 * order the format fixes. Once the body is aligned and its size known, the header is written again
 * in place.
 */
#include "swf/flaPlacedObject.h"

#include "swf/flaCharacter.h"
#include "swf/flaDump.h"
#include "swf/flaTagCode.h"

#include <string>

namespace {
constexpr std::uint8_t kPlaceHasClipDepth = 0x40;
constexpr std::uint8_t kPlaceHasName = 0x20;
constexpr std::uint8_t kPlaceHasColorTransform = 0x08;
constexpr std::uint8_t kPlaceHasMatrix = 0x04;
constexpr std::uint8_t kPlaceHasCharacter = 0x02;
constexpr std::uint8_t kPlaceMove = 0x01;
}  // namespace

void flaPlacedObject::WritePlaceObject2(flaDump& dump, const flaPlacedObject& object, bool move,
                                        bool forceColorTransform) {
    const std::int32_t start = dump.GetPosition();
    dump.WriteU16(static_cast<std::uint16_t>(ToInt(flaTagCode::kPlaceObject2) * 64));
    const bool sprite = object.character && object.character->IsSprite();
    const bool withTransform =
        forceColorTransform || object.colorTransform.hasMultiply || object.colorTransform.hasAdd;
    std::uint8_t flags = kPlaceHasMatrix;
    // A move changes what already stands at the depth and carries no character id, so this choice
    // must match the condition for writing the id below.
    flags |= move ? kPlaceMove : kPlaceHasCharacter;
    if (object.clipDepth != 0) flags |= kPlaceHasClipDepth;
    if (withTransform) flags |= kPlaceHasColorTransform;
    if (sprite) flags |= kPlaceHasName;
    dump.WriteU8(flags);
    dump.WriteU16(static_cast<std::uint16_t>(object.depth));
    if (!move) dump.WriteU16(static_cast<std::uint16_t>(object.character ? object.character->GetId() : 0));
    object.matrix.Write(dump);
    if (withTransform) object.colorTransform.Write(dump);
    // The format puts the name before the clip depth.
    if (sprite) dump.WriteString(std::to_string(object.depth).c_str());
    if (object.clipDepth != 0) dump.WriteU16(static_cast<std::uint16_t>(object.clipDepth));
    dump.Align();
    // The 2 takes off the header's own bytes. The length fills the low six bits under the tag
    // code: PlaceObject2 is 26, so a 20-byte body gives 26 * 64 + 20 = 1684.
    const std::int32_t bodyLength = dump.GetPosition() - start - 2;
    const auto header = static_cast<std::uint16_t>(ToInt(flaTagCode::kPlaceObject2) * 64 + bodyLength);
    dump.WriteAt(start, &header, 16, 16, false);
}
