#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// One kind of drag-and-drop object: the class that carries it and a number (0 for every
// kind the program knows).
struct DD_DragObjectType {
    std::string_view className;
    std::int32_t value = 0;
};

// The kinds of drag-and-drop objects, in the program's fixed order.
inline constexpr std::array<DD_DragObjectType, 19> kDD_DragObjectTypes{{
    {"DD_DragBitmapLevelDescriptor", 0},
    {"DD_DragImageFileDescriptor", 0},
    {"DD_DragLevelDescriptorList", 0},
    {"DD_DragMediaLinkLevelDescriptor", 0},
    {"DD_DragMovieFileDescriptor", 0},
    {"DD_DragSoundFileDescriptor", 0},
    {"DD_DragSoundLevelDescriptor", 0},
    {"DD_DragTemplateFileDescriptor", 0},
    {"DD_DragVectorLevelDescriptor", 0},
    {"DD_DragObjectDescriptorList", 0},
    {"DD_DragObjectDescriptor", 0},
    {"DD_DragExternalFileDescriptor", 0},
    {"DD_DragCameraLevelDescriptor", 0},
    {"DD_DragEffectLevelDescriptor", 0},
    {"DD_DragFileDescriptor", 0},
    {"DD_DragParamGroupLevelDescriptor", 0},
    {"DD_DragPegLevelDescriptor", 0},
    {"DD_DragLevelDescriptor", 0},
    {"DD_DragCatalogFileDescriptor", 0},
}};

// The entry of the kind whose class is named className; null for a name that is none of them.
[[nodiscard]] constexpr const DD_DragObjectType* DD_FindDragObjectType(std::string_view className) noexcept {
    for (const DD_DragObjectType& type : kDD_DragObjectTypes)
        if (type.className == className) return &type;
    return nullptr;
}
