#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <optional>

// The catalogue's extra-info file "addinf.cti": an XML document of type "catalogExtraInfo"
// whose element "infos" holds one element "thumbnail" with the attribute "templateid", the
// cover template's node id as 16 lower-case hexadecimal digits.

// The cover template id of the file: the "templateid" of the last "thumbnail" element below
// the document element (empty when that element has none); none when the file is missing,
// unreadable, not well-formed or holds no such element.
[[nodiscard]] std::optional<UT_String> TB_ReadCatalogExtraInfo(const PL_FileSpec& path);
// Removes the file, then, unless id is empty, writes it anew; false when it cannot be written.
[[nodiscard]] bool TB_WriteCatalogExtraInfo(const UT_String& id, const PL_FileSpec& path);
