/*
 * Creates a uniquely named folder under the system's temporary path, writes files into it on
 * request and deletes the whole tree on destruction.
 */
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

TestFolder::TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pv-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot create a test folder");
    m_path = std::filesystem::path(buffer.data());
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // Deleting entries needs owner write and search permission on the folder, which a test may
    // have removed; the error code keeps the destructor from throwing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TestFolder::WriteFile(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    return file;
}
