#include "platform/PL_FileSpec.h"

#include "platform/PL_CString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>

// Normal form and the path arithmetic that works on the text alone.

namespace {

constexpr char16_t kSeparator = u'/';
constexpr char16_t kNull = u'\0';  // would cut the path short at every system call
constexpr std::size_t kMaxFileNameLength = 260;
const UT_String kRefusedInComponent = u"?*:/\\";
const UT_String kRefusedInFileName = u"\\/:*?\"<>|";

UT_String withForwardSlashes(UT_String text) {
    std::replace(text.begin(), text.end(), u'\\', kSeparator);
    return text;
}

bool hasNull(const UT_String& text) {
    return text.find(kNull) != UT_String::npos;
}

}  // namespace

PL_FileSpec::PL_FileSpec(const UT_String& path) {
    (void)SetPath(path);
}

PL_FileSpec::PL_FileSpec(const char16_t* units, std::size_t count) : m_path(units, count) {}

std::string PL_FileSpec::ToNarrowString() const {
    return UT_CStringFromWString(m_path);
}

std::string PL_FileSpec::ToAnsiString() const {
    return UT_AnsiFromWString(m_path);
}

int PL_FileSpec::SetPath(const UT_String& text) {
    m_path.clear();
    UT_String path = withForwardSlashes(text);
    if (path.empty() || path.front() != kSeparator || hasNull(path)) return -1;
    while (path.size() > 1 && path.back() == kSeparator) path.pop_back();
    m_path = std::move(path);
    return 0;
}

int PL_FileSpec::RemoveLastComponent() {
    const std::size_t slash = m_path.rfind(kSeparator);
    if (slash == UT_String::npos || m_path.size() == 1) return -1;
    m_path.resize(slash == 0 ? 1 : slash);  // the last component of "/a" leaves the root
    while (m_path.size() > 1 && m_path.back() == kSeparator) m_path.pop_back();  // "/a//b" gives "/a"
    return 0;
}

int PL_FileSpec::AppendComponent(const UT_String& name) {
    if (name.empty() || name.size() > kMaxComponentLength) return -1;
    if (name.find_first_of(kRefusedInComponent) != UT_String::npos || hasNull(name)) return -1;
    if (!IsDirectory()) return -1;
    if (m_path.back() != kSeparator) m_path += kSeparator;
    m_path += name;
    return 0;
}

int PL_FileSpec::ResolveRelative(const UT_String& relative, const PL_FileSpec& base) {
    m_path = base.m_path;
    const UT_String text = withForwardSlashes(relative);
    std::size_t start = 0;
    while (start < text.size()) {
        // A component runs up to the first "/" after its first character, so a leading "/"
        // stays in the component and is refused.
        const std::size_t slash = text.find(kSeparator, start + 1);
        const std::size_t end = slash == UT_String::npos ? text.size() : slash;
        const UT_String component = text.substr(start, end - start);
        start = slash == UT_String::npos ? text.size() : slash + 1;
        if (component.empty() || component == u".") continue;
        const int result = component == u".." ? RemoveLastComponent() : AppendComponent(component);
        if (result != 0) {
            m_path.clear();
            return result;
        }
    }
    return 0;
}

int PL_FileSpec::MakeRelative(UT_String& out, const PL_FileSpec& base) const {
    out.clear();
    const UT_String path = withForwardSlashes(m_path);
    UT_String from = withForwardSlashes(base.m_path);
    if (from == u"/" && !path.empty() && path.front() == kSeparator) {
        out = u"./" + path.substr(1);
        return 0;
    }
    while (from.size() > 1 && from.back() == kSeparator) from.pop_back();

    std::size_t diff = 0;
    while (diff < path.size() && diff < from.size() && path[diff] == from[diff]) ++diff;
    if (diff == 0) return -1;

    // Step back to a component boundary: the difference itself when both texts end a
    // component there, else the last "/" before it.
    const auto endsComponent = [](const UT_String& s, std::size_t at) {
        return at == s.size() || s[at] == kSeparator;
    };
    std::size_t at = diff;
    if (!endsComponent(path, at) || !endsComponent(from, at)) {
        const std::size_t slash = path.rfind(kSeparator, diff - 1);
        at = slash == UT_String::npos ? 0 : slash;
    }
    const auto ups = std::count(from.begin() + static_cast<std::ptrdiff_t>(at), from.end(), kSeparator);
    if (ups == 0) out = u"./";
    for (std::ptrdiff_t i = 0; i < ups; ++i) out += u"../";
    const std::size_t restStart = at < path.size() && path[at] == kSeparator ? at + 1 : at;
    out += path.substr(std::min(restStart, path.size()));
    return 0;
}

int PL_FileSpec::StoreTo(PL_CString& out, const PL_FileSpec& base) const {
    if (CheckAccess() != 0) return -1;
    UT_String text = m_path;
    if (base.IsSet() && base.CheckAccess() == 0) {
        const int result = MakeRelative(text, base);
        if (result != 0) return result;
    }
    out.Resize(2 * text.size());
    char* bytes = out.GetBuffer();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return 0;
}

int PL_FileSpec::LoadFrom(const PL_CString& in, const PL_FileSpec& base) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.GetBuffer());
    UT_String text(in.GetLength() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (base.IsSet() && base.CheckAccess() == 0) return ResolveRelative(text, base);
    return SetPath(text);
}

UT_String PL_FileSpec::GetLongPath(const UT_String& path) {
    return path;  // there are no short aliases of names to expand here
}

UT_String PL_FileSpec::GetFileName(bool keepExtension) const {
    if (m_path.empty()) return {};
    std::size_t slash = m_path.rfind(kSeparator);
    if (m_path.size() > 1 && m_path.back() == kSeparator)
        slash = m_path.rfind(kSeparator, m_path.size() - 2);
    const std::size_t start = slash == UT_String::npos ? 0 : slash + 1;
    std::size_t end = m_path.size();
    if (!keepExtension) {
        const std::size_t mark = m_path.find_last_of(u"./");
        if (mark != UT_String::npos && m_path[mark] == u'.' && mark > start) end = mark;
    }
    UT_String name = m_path.substr(std::min(start, end), end - std::min(start, end));
    if (name.size() > 1 && name.back() == kSeparator) name.pop_back();
    return name;
}

UT_String PL_FileSpec::GetExtension() const {
    const UT_String name = GetFileName(true);
    const std::size_t dot = name.rfind(u'.');
    if (dot == UT_String::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

bool PL_FileSpec::HasExtension(const UT_String& ext) const {
    return GetExtension() == ext;
}

void PL_FileSpec::SetExtension(const UT_String& ext) {
    if (m_path.empty()) return;
    const std::size_t mark = m_path.find_last_of(u"./");
    const bool hasExtension = mark != UT_String::npos && m_path[mark] == u'.' &&
                              !(mark >= 1 && m_path[mark - 1] == kSeparator);  // ".name" is no extension
    if (!hasExtension) {
        if (!ext.empty()) m_path += u'.' + ext;
        return;
    }
    if (ext.empty()) m_path.resize(mark);
    else m_path.replace(mark + 1, UT_String::npos, ext);
}

void PL_FileSpec::AddExtension(const UT_String& ext) {
    if (!m_path.empty() && !ext.empty()) m_path += u'.' + ext;
}

bool IsValidFileName(const UT_String& name) {
    return name.size() <= kMaxFileNameLength && name.find_first_of(kRefusedInFileName) == UT_String::npos &&
           !hasNull(name);
}

bool PL_IsExistingDirectory(const UT_String& text) {
    PL_FileSpec path;
    return path.SetPath(text) == 0 && path.IsDirectory();
}
