/*
 * Keeps one font list for the process, built on first use and reached by all methods through
 * fontList. Entries are only appended, so an index stays valid until Reset.
 */
#include "scene/FontManagerWrap.h"

namespace {

std::vector<FontManagerWrap::Entry>& fontList() {
    static std::vector<FontManagerWrap::Entry> list;
    return list;
}

}  // namespace

bool FontManagerWrap::AddFont(const UT_String& name, std::int32_t style) {
    // A known name keeps the style it was first added with.
    if (FindFont(name) >= 0) return false;
    fontList().push_back({name, style});
    return true;
}

const std::vector<FontManagerWrap::Entry>& FontManagerWrap::GetFontList() { return fontList(); }

std::int32_t FontManagerWrap::FindFont(const UT_String& name) {
    const std::vector<Entry>& list = fontList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
}

void FontManagerWrap::Reset() { fontList().clear(); }
