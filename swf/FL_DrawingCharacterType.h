#pragma once
#include <set>

class flaCharacter;
class flaMovie;

// The characters of a movie that an import turns into drawings: every character that some
// frame shows, directly or inside the sprite frame a placed sprite shows, and that is not a
// sprite. The reader's own background shape (frame colour changes) is none of them. Holds
// pointers into the movie, which must outlive it.
class FL_DrawingCharacterType {
public:
    // Objects walked in one frame at most, sprites' contents included: sprites that place
    // other sprites several times can otherwise make a frame show more objects than any
    // picture holds. Objects past the limit are left out of the frame.
    static constexpr int kMaxWalkedObjects = 16384;

    explicit FL_DrawingCharacterType(const flaMovie& movie);
    virtual ~FL_DrawingCharacterType() = default;

    [[nodiscard]] bool Contains(const flaCharacter* character) const { return m_characters.contains(character); }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_characters.size(); }

private:
    std::set<const flaCharacter*> m_characters;
};
