#include "platform/PL_DirectoryIterator.h"

#include "platform/UT_StringUtils.h"

#include <cstring>
#include <utility>

#include <dirent.h>

namespace {

DIR* asDir(void* listing) {
    return static_cast<DIR*>(listing);
}

bool isDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

PL_DirectoryIterator::PL_DirectoryIterator(const PL_DirectoryIterator& other) {
    *this = other;
}

PL_DirectoryIterator::PL_DirectoryIterator(PL_DirectoryIterator&& other) noexcept
    : m_current(std::move(other.m_current)),
      m_folder(std::move(other.m_folder)),
      m_listing(std::exchange(other.m_listing, nullptr)) {
    other.m_current.Clear();
    other.m_folder.clear();
}

PL_DirectoryIterator& PL_DirectoryIterator::operator=(const PL_DirectoryIterator& other) {
    if (this == &other) return *this;
    Close();
    if (other.IsAtEnd()) return *this;
    Open(other.m_folder);
    while (!IsAtEnd() && !(m_current == other.m_current)) ReadNext();
    return *this;
}

PL_DirectoryIterator& PL_DirectoryIterator::operator=(PL_DirectoryIterator&& other) noexcept {
    if (this != &other) {
        Close();
        m_current = std::move(other.m_current);
        m_folder = std::move(other.m_folder);
        m_listing = std::exchange(other.m_listing, nullptr);
        other.m_current.Clear();
        other.m_folder.clear();
    }
    return *this;
}

PL_DirectoryIterator::~PL_DirectoryIterator() {
    Close();
}

PL_DirectoryIterator PL_DirectoryIterator::Begin(const PL_FileSpec& folder) {
    PL_DirectoryIterator it;
    UT_String text = folder.GetString();
    if (text.empty()) return it;
    if (text.back() != u'/') text += u'/';
    it.Open(text);
    return it;
}

PL_DirectoryIterator& PL_DirectoryIterator::operator++() {
    if (!IsAtEnd()) ReadNext();
    return *this;
}

bool PL_DirectoryIterator::operator==(const PL_DirectoryIterator& other) const noexcept {
    if (IsAtEnd() || other.IsAtEnd()) return IsAtEnd() == other.IsAtEnd();
    return m_current.IsSet() && m_current == other.m_current;
}

void PL_DirectoryIterator::Open(const UT_String& folder) {
    m_folder = folder;
    m_listing = ::opendir(UT_CStringFromWString(folder).c_str());
    if (!m_listing) {
        Close();
        return;
    }
    ReadNext();
}

void PL_DirectoryIterator::ReadNext() {
    while (const dirent* entry = ::readdir(asDir(m_listing))) {
        if (isDotOrDotDot(entry->d_name)) continue;
        if (m_current.SetPath(m_folder + UT_WStringFromCString(entry->d_name)) == 0) return;
    }
    Close();
}

void PL_DirectoryIterator::Close() noexcept {
    if (m_listing) ::closedir(asDir(m_listing));
    m_listing = nullptr;
    m_current.Clear();
    m_folder.clear();
}
