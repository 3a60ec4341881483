#pragma once
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <vector>

// Everything that differs between the editions of the product (file extensions, product
// texts, feature switches, limits, default sizes), read by integer id from three tables:
// flags, numbers and strings. This base fills the family's defaults; the edition derives
// from it, overrides entries in FillTables and supplies its texts. One instance is global:
// main installs the edition's object with SetInstance before anything else runs.
// An id that is in no table reads as true (flag), 0 (number) or the empty string.
class UT_Config {
public:
    UT_Config() = default;
    virtual ~UT_Config() = default;
    UT_Config(const UT_Config&) = delete;
    UT_Config& operator=(const UT_Config&) = delete;

    // The global configuration; null before one is installed.
    [[nodiscard]] static UT_Config* Instance() noexcept;
    // Takes the configuration over: a different installed one is deleted, this one becomes
    // the global one and Initialize runs on it (also when it was installed already).
    // Null uninstalls. Returns what Initialize returns.
    static bool SetInstance(UT_Config* config);
    // The installed configuration's number or flag; fallback while none is installed.
    [[nodiscard]] static std::int32_t IntOr(std::int32_t id, std::int32_t fallback);
    [[nodiscard]] static bool FlagOr(std::int32_t id, bool fallback);

    // Fills the defaults (flags, numbers, strings) and then the edition's FillTables, whose
    // entries replace defaults of the same id; returns what FillTables returns.
    bool Initialize();

    // True when the path's extension equals string 2 exactly (case included).
    [[nodiscard]] virtual bool IsProjectFileName(const UT_String& path) const;
    // Index 0 the localised "Foreground", 1 "Background", any other n the localised drawing
    // base name, a blank and n + 1.
    [[nodiscard]] virtual UT_String GetDefaultLevelName(int index) const;
    // Appends the eight colours of a new palette.
    virtual void FillDefaultColors(std::vector<CM_ColorRGBA>& colors) const;
    // Replaces "%APPLICATION_NAME%" (string 13), "%APPLICATION_NAME_SAVE_CHARACTERS%"
    // (string 10) and "%APPLICATION_VERSION_NUMBER%" (string 14), case-sensitive, in that order.
    [[nodiscard]] virtual UT_String ExpandApplicationMacros(const UT_String& text) const;
    [[nodiscard]] virtual std::vector<UT_String> GetProjectFileFilters() const;  // string 3 alone
    [[nodiscard]] virtual UT_String GetString(std::int32_t id) const;
    [[nodiscard]] virtual std::int32_t GetInt(std::int32_t id) const;
    [[nodiscard]] virtual bool GetFlag(std::int32_t id) const;

    // The edition's texts that the defaults are made from.
    [[nodiscard]] virtual UT_String GetApplicationName() const = 0;  // strings 10 and 13
    [[nodiscard]] virtual UT_String GetVersionText() const = 0;      // string 14
    [[nodiscard]] virtual UT_String GetRegistryKey() const = 0;      // string 8: the preferences' key
    [[nodiscard]] virtual UT_String GetDragMimeType() const = 0;     // string 19
    [[nodiscard]] virtual UT_String GetTempFolderName() const = 0;   // the folder of string 1
    [[nodiscard]] virtual UT_String GetMessageBoxTitle() const = 0;  // string 9

protected:
    // The edition's overrides of the three tables, written with SetFlag, SetInt, SetString.
    virtual bool FillTables() = 0;

    void SetFlag(std::int32_t id, bool value) { m_flags[id] = value; }
    void SetInt(std::int32_t id, std::int32_t value) { m_numbers[id] = value; }
    void SetString(std::int32_t id, const UT_String& value) { m_strings[id] = value; }

private:
    void FillDefaults();

    std::map<std::int32_t, bool> m_flags;
    std::map<std::int32_t, std::int32_t> m_numbers;
    std::map<std::int32_t, UT_String> m_strings;
};
