#pragma once
#include "platform/PL_FileSpec.h"

// A listing of one folder's entries as full paths, in the order the system gives them;
// "." and ".." are never listed, other names that start with a dot are. Owns its open
// listing; the end position has none and an empty current entry.
//   for (auto it = PL_DirectoryIterator::Begin(folder); it != PL_DirectoryIterator::End(); ++it)
class PL_DirectoryIterator {
public:
    PL_DirectoryIterator() = default;  // the end position
    // A copy opens a listing of its own, advanced to the copied entry (the end when the
    // entry is gone).
    PL_DirectoryIterator(const PL_DirectoryIterator& other);
    PL_DirectoryIterator(PL_DirectoryIterator&& other) noexcept;
    PL_DirectoryIterator& operator=(const PL_DirectoryIterator& other);
    PL_DirectoryIterator& operator=(PL_DirectoryIterator&& other) noexcept;
    ~PL_DirectoryIterator();

    // The first entry of folder; the end position when it is empty or cannot be listed.
    [[nodiscard]] static PL_DirectoryIterator Begin(const PL_FileSpec& folder);
    [[nodiscard]] static PL_DirectoryIterator End() { return PL_DirectoryIterator(); }

    PL_DirectoryIterator& operator++();  // nothing at the end
    [[nodiscard]] const PL_FileSpec& GetCurrent() const noexcept { return m_current; }
    const PL_FileSpec& operator*() const noexcept { return m_current; }
    const PL_FileSpec* operator->() const noexcept { return &m_current; }
    [[nodiscard]] bool IsAtEnd() const noexcept { return m_listing == nullptr; }

    // Two end positions are equal; two live ones when their current entries are.
    bool operator==(const PL_DirectoryIterator& other) const noexcept;

private:
    void Open(const UT_String& folder);
    void ReadNext();
    void Close() noexcept;

    PL_FileSpec m_current;  // empty at the end
    UT_String m_folder;     // the listed folder, with one trailing "/"
    void* m_listing = nullptr;  // the open DIR*, null at the end
};
