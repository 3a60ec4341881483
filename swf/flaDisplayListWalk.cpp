/*
 * Traverses nested display lists depth first with an explicit stack of levels. Next gives a sprite
 * object first and enters it only on the following call, so until then the stack describes just
 * the sprites around it. Before the first object and after the last, both world getters return a
 * default value.
 */
#include "swf/flaDisplayListWalk.h"

#include "swf/flaCharacter.h"
#include "swf/flaSprite.h"

namespace {
// Sprites nest sprites; deeper nesting than this is not followed (a guard against cycles).
constexpr int kMaxWalkNesting = 64;
}  // namespace

flaDisplayListWalk::flaDisplayListWalk(const flaFrame& frame) {
    m_levels.push_back(Level{&frame.GetDisplayList(), frame.GetDisplayList().begin(), nullptr});
}

const flaPlacedObject* flaDisplayListWalk::Next() {
    // At most 65 levels are open, the top list and 64 nested ones; a sprite deeper down is
    // returned but not entered.
    if (m_current && m_current->character && m_current->character->IsSprite() &&
        static_cast<int>(m_levels.size()) <= kMaxWalkNesting) {
        const auto* sprite = static_cast<const flaSprite*>(m_current->character);
        const int count = sprite->GetFrameCount();
        if (count > 0) {
            // The second modulo brings a negative count into range: with 4 frames, -1 gives index
            // 3.
            const int index = ((m_current->framesShown % count) + count) % count;
            const flaFrame* shown = sprite->GetFrame(index);
            m_levels.push_back(Level{&shown->GetDisplayList(), shown->GetDisplayList().begin(), m_current});
        }
    }
    while (!m_levels.empty()) {
        Level& level = m_levels.back();
        if (level.next == level.list->end()) {
            m_levels.pop_back();
            continue;
        }
        m_current = &level.next->second;
        ++level.next;
        m_currentLevel = static_cast<int>(m_levels.size()) - 1;
        return m_current;
    }
    m_current = nullptr;
    return nullptr;
}

flaMatrix flaDisplayListWalk::GetWorldMatrix() const {
    if (!m_current) return flaMatrix();
    flaMatrix world = m_current->matrix;
    // Each level's owner lies one level further out; level 0 has none and is left out.
    for (int i = m_currentLevel; i > 0; --i) world = flaMatrix::Multiply(world, m_levels[static_cast<std::size_t>(i)].owner->matrix);
    return world;
}

flaColorTransform flaDisplayListWalk::GetWorldColorTransform() const {
    if (!m_current) return flaColorTransform();
    if (m_currentLevel == 0) return m_current->colorTransform;
    flaColorTransform world = m_levels[1].owner->colorTransform;
    for (int i = 2; i <= m_currentLevel; ++i) world.Concatenate(m_levels[static_cast<std::size_t>(i)].owner->colorTransform);
    world.Concatenate(m_current->colorTransform);
    return world;
}
