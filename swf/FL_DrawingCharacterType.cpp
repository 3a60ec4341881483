/*
 * Walks the display list of each frame, up to the object limit, and gathers the distinct
 * characters it meets into one set, passing over sprites, the background shape and objects without
 * a character.
 */
#include "swf/FL_DrawingCharacterType.h"

#include "swf/flaDisplayListWalk.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

FL_DrawingCharacterType::FL_DrawingCharacterType(const flaMovie& movie) {
    const flaCharacter* background = movie.GetBackgroundShape();
    for (int i = 0; i < movie.GetFrameCount(); ++i) {
        flaDisplayListWalk walk(*movie.GetFrame(i));
        int walked = 0;
        while (const flaPlacedObject* object = walk.Next()) {
            if (++walked > kMaxWalkedObjects) break;
            const flaCharacter* character = object->character;
            if (character == nullptr || character == background || character->IsSprite()) continue;
            m_characters.insert(character);
        }
    }
}
