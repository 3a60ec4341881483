#pragma once
#include "swf/flaCharacter.h"
#include "swf/flaMovie.h"

// A movie clip: a character of its parent movie that has frames of its own. Its characters
// and sounds are those of the parent, found through it. Owned by the parent's character list.
class flaSprite : public flaCharacter, public flaMovie {
public:

    // For export: no frames.
    flaSprite(std::int32_t id, flaMovie& parent);
    // For import: the rest of a DefineSprite tag after the sprite id (ReadBody).
    flaSprite(std::int32_t id, flaMovie& parent, flaRead& in);

    // The frame count and the sprite's control tags up to End or the tag's end; a DoAction
    // marks the parent with kUnsupportedAction; other tags are skipped. The sprite gets the frames of the
    // count, but no more than the tag has room for (two bytes of ShowFrame each).
    void ReadBody(flaRead& in);
    [[nodiscard]] std::int32_t GetSpriteFrameCount() const noexcept { return m_frameCount; }

    [[nodiscard]] bool IsSprite() const override { return true; }
    // Every placed object of every frame gets its matrix followed by the given one.
    void SetMatrix(const flaMatrix& matrix) override;
    // The definitions the frames use, then DefineSprite with the frames' changes.
    void Write(flaDump& dump) override;

    [[nodiscard]] flaCharacter* FindCharacter(std::int32_t id) const override { return m_parent.FindCharacter(id); }
    [[nodiscard]] flaSound* FindSound(std::int32_t id) const override { return m_parent.FindSound(id); }
    [[nodiscard]] std::vector<std::int32_t>& GetFeatureSet() override { return m_parent.GetFeatureSet(); }
    [[nodiscard]] flaMovie& GetParent() const noexcept { return m_parent; }

private:
    flaMovie& m_parent;
    std::int32_t m_frameCount = 0;
};
