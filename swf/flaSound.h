#pragma once
#include <cstdint>

class flaDump;

// An event sound of an SWF movie (DefineSound), started by StartSound records. The id is -1
// until the movie assigns one; the definition goes out once. Owned by its movie.
class flaSound {
public:
    flaSound() = default;
    flaSound(const flaSound&) = delete;
    flaSound& operator=(const flaSound&) = delete;
    virtual ~flaSound() = default;

    // The DefineSound tag.
    virtual void Write(flaDump& dump) = 0;
    void WriteOnce(flaDump& dump);

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }

private:
    std::int32_t m_id = -1;
    std::int32_t m_sizeCategory = 0;
    bool m_written = false;
};
