// Path arithmetic on arbitrary UTF-16 text: normalising, names, extensions and relative
// paths must neither crash nor break the normal form. Nothing here touches the disk.
// Input: UTF-16 units, low byte first; a unit 0x000A splits the path from the base.

#include "platform/PL_FileSpec.h"

#include <cstddef>
#include <cstdint>

namespace {

void requireNormalForm(const UT_String& path) {
    if (path.empty()) return;
    if (path.front() != u'/' || path.find(u'\\') != UT_String::npos) __builtin_trap();
    if (path.size() > 1 && path.back() == u'/') __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UT_String units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::size_t split = units.find(u'\n');
    const UT_String text = units.substr(0, split);
    const UT_String other = split == UT_String::npos ? UT_String() : units.substr(split + 1);

    PL_FileSpec path;
    const int result = path.SetPath(text);
    if ((result == 0) != path.IsSet()) __builtin_trap();
    requireNormalForm(path.GetString());

    PL_FileSpec base;
    (void)base.SetPath(other);
    UT_String relative;
    (void)path.MakeRelative(relative, base);
    (void)base.MakeRelative(relative, path);

    const PL_FileSpec raw(text.data(), text.size());  // not normalised
    for (const PL_FileSpec* spec : {static_cast<const PL_FileSpec*>(&path), &raw}) {
        (void)spec->GetFileName(false);
        (void)spec->GetFileName(true);
        (void)spec->GetExtension();
        PL_FileSpec changed = *spec;
        changed.SetExtension(other);
        changed.SetExtension(UT_String());
        changed.AddExtension(other);
        (void)changed.RemoveLastComponent();
        (void)raw.MakeRelative(relative, changed);
    }
    PL_FileSpec shorter = path;
    while (shorter.RemoveLastComponent() == 0) requireNormalForm(shorter.GetString());
    (void)IsValidFileName(text);
    return 0;
}
