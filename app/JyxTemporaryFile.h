#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

// A file the application wrote for another program to read (the desktop opens it at its own
// pace): it stays until it is replaced or its keeper goes.
class JyxTemporaryFile {
public:
    JyxTemporaryFile() = default;
    JyxTemporaryFile(const JyxTemporaryFile&) = delete;
    JyxTemporaryFile& operator=(const JyxTemporaryFile&) = delete;
    ~JyxTemporaryFile() { Remove(); }

    // Deletes the kept file, if any, and keeps the new one.
    void Replace(const UT_String& path) {
        Remove();
        m_path = path;
    }
    void Remove() {
        if (!m_path.empty()) (void)PL_FileSpec(m_path).Delete();
        m_path.clear();
    }
    [[nodiscard]] const UT_String& GetPath() const noexcept { return m_path; }

private:
    UT_String m_path;
};
