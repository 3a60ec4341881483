#pragma once
#include "platform/UT_String.h"

#include <string>
#include <vector>

// The folders beside the program and the lookup of resource files in them.
//
// A resource named by a relative path ("icons/add.png"; back slashes read as "/") is looked
// for in the current interface language's folder, then in the base folder itself, then in
// "English.lproj". Every folder is listed once per run, on first use, and answered from that
// listing afterwards: names match exactly, case included, and files added later are not seen.
// Paths are plain texts; an unknown program folder makes every folder and resolution empty.

// The program's folder. UT_SetApplicationFolder replaces it for the rest of the run (tests,
// and tools that run outside the install tree); an empty text gives back the program's own.
[[nodiscard]] UT_String UT_GetApplicationFolder();
void UT_SetApplicationFolder(const UT_String& folder);

[[nodiscard]] UT_String UT_GetResourcesFolder();            // <program>/Resources
[[nodiscard]] UT_String UT_GetOverwrittenResourcesFolder();  // <program>/Resources/OverwrittenResources
[[nodiscard]] UT_String UT_GetStylesFolder();               // <program>/Resources/Styles/
[[nodiscard]] UT_String UT_GetTutorialsFolder();            // <program>/Tutorials/

// The path of a resource under "Resources", or the empty text when it is in none of the
// three places. A relative path "." gives the folder itself.
[[nodiscard]] UT_String UT_GetResourcePath(const UT_String& relativePath);
// The same under "Resources/OverwrittenResources" (the string-table overrides).
[[nodiscard]] UT_String UT_GetOverwrittenResourcePath(const UT_String& relativePath);
// The resolution under <program> followed by base (such as "/Resources").
[[nodiscard]] UT_String UT_ResolveResourcePath(const UT_String& relativePath, const UT_String& base);

// The name of the current language's folder ("English.lproj"), fixed by the first call of
// the run; empty when no language is installed.
[[nodiscard]] std::string UT_GetLanguageFolderName(const UT_String& baseFolder);
// Whether folder (or its sub-folder, when that is not ".") holds an entry of that name,
// from the run's listing of that folder.
[[nodiscard]] bool UT_FolderHasEntry(const UT_String& folder, const UT_String& subFolder, const UT_String& name);

[[nodiscard]] UT_String UT_GetZuvezavIdFolder();  // the resource path of "ZuvezavId"

// The "*.kxc" catalogues in the sub-folders of the resource folders "Templates" and then
// "LocalizedTemplates", ordered by the name of the folder that holds each (stable).
[[nodiscard]] std::vector<UT_String> UT_GetTemplateCatalogFiles();
// The readable "*.xml" files of the resource folder "add-ons", in name order ignoring case.
[[nodiscard]] std::vector<UT_String> UT_GetAddOnFiles();

// The handle cursor (51 to 62) for a direction in degrees: 0 gives 51, every further
// 15 degrees the next of 51..57, 62..58; -11.25 to 11.25 all give 51.
[[nodiscard]] int UT_GetDirectionCursorId(double angleDegrees);

// Forgets the folder listings and the language folder name, as a new run would.
void UT_ResetResourceFolderCaches();
