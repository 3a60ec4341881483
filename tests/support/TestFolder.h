#pragma once
#include <filesystem>
#include <string>

// A fresh, empty folder for one test, removed with everything in it when the test ends.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return m_path; }
    // Creates (or replaces) a file below the folder; parent folders are created as needed.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& content = {}) const;

private:
    std::filesystem::path m_path;
};
