#pragma once
#include "scene/AS_CommonLevel.h"

#include <cstdint>

// The shared content of sound and media-link levels: the level's name and the clone
// bookkeeping, nothing more; the clips and segments live in the levels. Persistent type 15,
// "AS_CommonSoundLevel".
class AS_CommonSoundLevel : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 15;

    AS_CommonSoundLevel() = default;
    AS_CommonSoundLevel(const UT_String& name, std::int32_t levelId) : AS_CommonLevel(name, levelId) {}

    // Nothing to mark: sound content has no files of its own.
    void MarkSaved(int flag) override;
};
