#pragma once
#include "commands/DD_DragObject.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The descriptors of dragged files: a library node of a given kind (image, movie, sound,
// template, catalogue), and files dragged in from outside the program. None of them writes
// fields of its own.

// A dragged library file of no particular kind. Persistent type 69, "DragFileDescriptor".
class DD_DragFileDescriptor : public DD_DragObjectDescriptor {
    PV_DRAG_DESCRIPTOR_TYPE(DD_DragFileDescriptor, DD_DragObjectDescriptor)
    static constexpr std::uint16_t kTypeId = 69;

    [[nodiscard]] std::string GetTag() const override { return "MML"; }
};

#define PV_DRAG_FILE_DESCRIPTOR(Name, id, tag)                                                  \
    class Name : public DD_DragFileDescriptor {                                                 \
        PV_DRAG_DESCRIPTOR_TYPE(Name, DD_DragFileDescriptor)                                    \
        static constexpr std::uint16_t kTypeId = id;                                            \
        [[nodiscard]] std::string GetTag() const override { return tag; }                       \
    };
PV_DRAG_FILE_DESCRIPTOR(DD_DragImageFileDescriptor, 59, "BMP")
PV_DRAG_FILE_DESCRIPTOR(DD_DragMovieFileDescriptor, 60, "MOV")
PV_DRAG_FILE_DESCRIPTOR(DD_DragSoundFileDescriptor, 58, "SND")
PV_DRAG_FILE_DESCRIPTOR(DD_DragTemplateFileDescriptor, 57, "KWY")
PV_DRAG_FILE_DESCRIPTOR(DD_DragCatalogFileDescriptor, 74, "CAT")
#undef PV_DRAG_FILE_DESCRIPTOR

// Files dragged in from outside the program: the local paths, in the order of the drag,
// of those the general importer can import. Built from the lines of a "text/uri-list"; it
// never travels in a payload (Load and Store read and write nothing). Persistent type 76,
// "DD_DragExternalFileDescriptor".
class DD_DragExternalFileDescriptor : public DD_DragObjectDescriptor {
    PV_DRAG_DESCRIPTOR_TYPE(DD_DragExternalFileDescriptor, DD_DragObjectDescriptor)
    static constexpr std::uint16_t kTypeId = 76;

    DD_DragExternalFileDescriptor() = default;
    // Each line decoded (DD_DecodeUriEntry); kept when it is a local file whose extension
    // the installed general importer takes as an image, sound, movie, Flash movie or vector file.
    explicit DD_DragExternalFileDescriptor(std::span<const UT_String> uriLines);
    // The paths the user chose in a file dialog, every one kept: a file of no kind the importer
    // reads reaches the import, which names it in its report.
    [[nodiscard]] static std::unique_ptr<DD_DragExternalFileDescriptor> FromChosenPaths(std::vector<UT_String> paths);

    [[nodiscard]] std::string GetTag() const override { return "EFL"; }
    [[nodiscard]] const std::vector<UT_String>& GetPaths() const noexcept { return m_paths; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(m_paths.size()); }

private:
    std::vector<UT_String> m_paths;
};

// The descriptor of a library file by its extension (without the dot): the template
// extension (configuration string 6, any case) gives a template, an importable image
// extension an image, a sound extension of the general importer a sound, "swf" (any case) a
// movie; anything else none.
[[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> DD_CreateFileDescriptorForExtension(const UT_String& extension);
// A new descriptor of the class of a template, movie, sound or image file descriptor; none
// for any other (the catalogue-file descriptor included).
[[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> DD_CopyFileDescriptor(const DD_DragObjectDescriptor& descriptor);

// One line of a "text/uri-list" as a local path: a "file:" URI with its percent escapes
// decoded as UTF-8 (a trailing carriage return is dropped first). None for an empty line, a
// comment, or a URI that names no absolute local path.
[[nodiscard]] std::optional<UT_String> DD_DecodeUriEntry(const UT_String& line);
// The data of a "text/uri-list" split at every line feed, without its empty lines, in
// order; each line is decoded as UTF-8 and keeps a carriage return that ends it.
[[nodiscard]] std::vector<UT_String> DD_SplitUriList(std::span<const char> data);
