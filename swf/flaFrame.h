#pragma once
#include "swf/flaPlacedObject.h"
#include "swf/flaSound.h"
#include "swf/flaSoundStart.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class flaDump;

// One frame of an SWF movie or sprite: its complete display list (not the changes), the sound
// starts of the frame and its background colour. Writing turns the display list into the
// change tags against the previous frame. Owned by its movie.
class flaFrame {
public:
    using DisplayList = std::map<std::int32_t, flaPlacedObject>;

    // A copy under its depth; an object already at that depth stays.
    void AddObject(const flaPlacedObject& object);
    [[nodiscard]] std::optional<flaMatrix> GetMatrix(std::int32_t depth) const;
    [[nodiscard]] std::optional<flaColorTransform> GetColorTransform(std::int32_t depth) const;
    [[nodiscard]] bool SetMatrix(std::int32_t depth, const flaMatrix& matrix);
    [[nodiscard]] bool SetColorTransform(std::int32_t depth, const flaColorTransform& transform);
    [[nodiscard]] int GetObjectCount() const noexcept { return static_cast<int>(m_displayList.size()); }
    [[nodiscard]] std::optional<std::int32_t> GetSmallestDepth() const;
    [[nodiscard]] DisplayList& GetDisplayList() noexcept { return m_displayList; }
    [[nodiscard]] const DisplayList& GetDisplayList() const noexcept { return m_displayList; }

    void SetBackground(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) noexcept;
    [[nodiscard]] const std::uint8_t* GetBackground() const noexcept { return m_background; }

    void AddSoundStart(const flaSoundStart& start) { m_soundStarts.push_back(start); }
    [[nodiscard]] const std::vector<flaSoundStart>& GetSoundStarts() const noexcept { return m_soundStarts; }
    // Appends this frame's sound starts and, for every placed sprite, those of the sprite frame
    // it shows (frames shown modulo the sprite's frame count; a sprite without frames adds none).
    void CollectSoundStarts(std::vector<const flaSoundStart*>& starts) const;

    // The frame's block of the movie's stream sound, or null.
    void SetStreamBlock(std::unique_ptr<flaSoundBuffer> block) { m_streamBlock = std::move(block); }
    [[nodiscard]] const flaSoundBuffer* GetStreamBlock() const noexcept { return m_streamBlock.get(); }

    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }

    // Definitions of the placed characters not written yet, PlaceObject2 and RemoveObject2
    // against the previous frame (none for the first), the background when asked and
    // changed, the frame's actions and ShowFrame.
    void Write(flaDump& dump, const flaFrame* previous, bool writeBackground) const;

private:
    void CollectSoundStarts(std::vector<const flaSoundStart*>& starts, int nesting) const;

    DisplayList m_displayList;
    std::vector<flaSoundStart> m_soundStarts;
    std::unique_ptr<flaSoundBuffer> m_streamBlock;
    std::uint8_t m_background[4] = {255, 255, 255, 255};
    std::int32_t m_sizeCategory = 0;
};
