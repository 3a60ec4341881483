#pragma once
#include "platform/UT_String.h"

#include <functional>

class TB_Node;

// The template library's services that the scene model calls. The library installs its
// lookup at start-up; until then nothing is found.
class TB_Library {
public:
    // Answers the node of a library path in the local (true) or global bank, or null.
    using PathFinder = std::function<TB_Node*(const UT_String& path, bool localBank)>;

    // The library node for "Local/" or "Global/" + path, loaded when needed; null when none.
    [[nodiscard]] static TB_Node* FindByPath(const UT_String& path, bool localBank);
    static void SetPathFinder(PathFinder finder);

    // Writes the image files a template file keeps into the project before the template's
    // levels are dropped into a scene.
    using AddedFilesExtractor = std::function<void(const UT_String& templatePath)>;
    static void SetAddedFilesExtractor(AddedFilesExtractor extractor);
    [[nodiscard]] static const AddedFilesExtractor& GetAddedFilesExtractor();
};

// The image files kept in the template file at path, written into the project's files by the
// library's extractor; nothing before the library installs it.
void TB_ExtractTemplateAddedFiles(const UT_String& path);
