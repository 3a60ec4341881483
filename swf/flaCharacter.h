#pragma once
#include <cstdint>

class flaDump;
class flaMatrix;

// Base of every character of an SWF movie's dictionary (shapes, texts, sprites, bitmaps
// placed as shapes). The id is -1 until the movie assigns one; the written flag makes a
// definition go out once however often the character is placed. Owned by its movie.
class flaCharacter {
public:
    flaCharacter() = default;
    explicit flaCharacter(std::int32_t id) : m_id(id) {}
    flaCharacter(const flaCharacter&) = delete;
    flaCharacter& operator=(const flaCharacter&) = delete;
    virtual ~flaCharacter() = default;

    [[nodiscard]] virtual bool IsSprite() const { return false; }
    virtual void SetMatrix(const flaMatrix& matrix) = 0;
    // The definition tag(s) of the character.
    virtual void Write(flaDump& dump) = 0;

    // Write under the character's size category, once.
    void WriteOnce(flaDump& dump);

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }
    [[nodiscard]] bool IsWritten() const noexcept { return m_written; }
    void SetWritten(bool written) noexcept { m_written = written; }

private:
    std::int32_t m_id = -1;
    std::int32_t m_sizeCategory = 0;
    bool m_written = false;
};

// The base of the shape-like characters (geometry and text geometry).
class flaCharacterBase : public flaCharacter {
public:
    using flaCharacter::flaCharacter;
};
