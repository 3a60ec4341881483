#pragma once
#include <memory>
#include <string>
#include <vector>

// Where the font manager learns which font files are installed: a list of paths (UTF-8), in
// the order the scan walks them (a later face with the same family and style wins).
class FM_FontFileSource {
public:
    virtual ~FM_FontFileSource() = default;
    [[nodiscard]] virtual std::vector<std::string> GetFontFiles() const = 0;
};

// A fixed list of files: tests, and runs that must not look at the machine's fonts.
class FM_FixedFontFileSource final : public FM_FontFileSource {
public:
    explicit FM_FixedFontFileSource(std::vector<std::string> files = {}) : m_files(std::move(files)) {}
    [[nodiscard]] std::vector<std::string> GetFontFiles() const override { return m_files; }

private:
    std::vector<std::string> m_files;
};

// The fonts installed on this machine: every regular file below the system and user font
// folders (/usr/share/fonts, /usr/local/share/fonts, ~/.local/share/fonts, ~/.fonts), sorted
// by path within each folder so the family list is the same from run to run.
class FM_FolderFontFileSource final : public FM_FontFileSource {
public:
    [[nodiscard]] std::vector<std::string> GetFontFiles() const override;
    [[nodiscard]] static std::vector<std::string> GetFontFolders();
};
