#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Settings store addressed like a registry: a root, a base key path such as
// "Software\Maker\Product 2.0\", a group and a value name.
//
// Each base key path is one plain INI file: the path without its leading "Software"
// component becomes folders and a file name below the root's folder, so the example lands
// in "<folder>/Maker/Product 2.0.ini". The root's folder is the user's configuration
// folder for CurrentUser and the system one for LocalMachine. Inside the file the group
// and the name make the key; "\" and "/" in either both open a sub-group. With an empty
// name the group itself is the value name directly under the base key.
//
// Integers are stored as decimal text, strings as text, binary data as hexadecimal text
// (two upper-case digits per byte), so that any INI reader can read the file.
enum class UT_RegRoot { CurrentUser, LocalMachine };

// Points a root at another folder (the tests use a private one); an empty path goes back
// to the standard folder. Process-wide, GUI thread only.
void UT_RegSetStoreFolder(UT_RegRoot root, const std::filesystem::path& folder);
// The INI file that holds the values of a base key path; empty when the path names none.
[[nodiscard]] std::filesystem::path UT_RegGetStoreFile(UT_RegRoot root, const UT_String& base);

// Two digits per byte, high nibble first, "0"-"9" and "A"-"F".
[[nodiscard]] UT_String UT_BytesToHex(const std::string& bytes);
// Each pair of characters from the start gives one byte; lower-case digits read as
// upper-case ones; a last unpaired character is ignored. Digits are not checked.
[[nodiscard]] std::string UT_HexToBytes(const UT_String& text);

// Writers: true when the value is stored; the group's keys are created as needed. Each
// write saves its file, unless a UT_RegWriteBatch is in force, which saves it once at its end.
[[nodiscard]] bool UT_RegWriteInt(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                  const UT_String& name, std::int32_t value);
[[nodiscard]] bool UT_RegWriteString(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                     const UT_String& name, const UT_String& text);
[[nodiscard]] bool UT_RegWriteHexBinary(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                        const UT_String& name, const std::string& bytes);
[[nodiscard]] bool UT_RegWriteBinary(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                     const UT_String& name, const void* bytes, std::size_t size);
// The path's text; a path that does not exist on disk is written as the empty string.
[[nodiscard]] bool UT_RegWritePath(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                   const UT_String& name, const PL_FileSpec& path);

// Readers. UT_RegReadInt gives the default for a missing or non-numeric value, and 0 when
// the store cannot be read at all.
[[nodiscard]] std::int32_t UT_RegReadInt(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                         const UT_String& name, std::int32_t defaultValue);
// The stored text with every NUL unit removed (a stored empty text reads as empty); the
// default when the value is missing or cannot be read.
[[nodiscard]] UT_String UT_RegReadString(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                         const UT_String& name, const UT_String& defaultValue);
// The bytes of a binary value; nothing when it is missing, empty or cannot be read.
[[nodiscard]] std::optional<std::string> UT_RegReadBinary(UT_RegRoot root, const UT_String& base,
                                                          const UT_String& group, const UT_String& name);
// The bytes of hexadecimal text; the default when the text is missing or empty.
[[nodiscard]] std::string UT_RegReadHexBinary(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                              const UT_String& name, const std::string& defaultValue);
// The stored text as a path; the default's text when missing; a text that is not an
// absolute path gives the empty path.
[[nodiscard]] PL_FileSpec UT_RegReadPath(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                         const UT_String& name, const PL_FileSpec& defaultPath);

// With an empty name, removes the group with everything below it; otherwise removes the
// sub-group or the value called name in the group. With both empty, nothing is removed.
void UT_RegDelete(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name);
