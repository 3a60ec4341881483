#pragma once
// A general importer as far as drags and drops ask it: it knows files by their extension alone
// (png and jpg images, wav and mp3 sounds, swf movies, ai vector files) and imports nothing.
#include "commands/DC_FileImporter.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace test_support {

class ExtensionFileImporter : public DC_FileImporter {
public:
    // Whether a file of the extension belongs to one of the categories of the mask.
    [[nodiscard]] static bool Takes(const QString& extension, std::int32_t mask) {
        const QString lower = extension.toLower();
        if ((mask & kImageCategory) && (lower == u"png" || lower == u"jpg")) return true;
        if ((mask & kSoundCategory) && (lower == u"wav" || lower == u"mp3")) return true;
        if ((mask & kFlashCategory) && lower == u"swf") return true;
        return (mask & kVectorCategory) && lower == u"ai";
    }

    bool IsImportable(const UT_String& extension, std::int32_t mask) override {
        return Takes(QString::fromStdU16String(extension), mask);
    }
    bool CreateElement(std::int32_t, const UT_String&, std::int32_t, std::int32_t, bool, UT_ComplexCommand*) override {
        return false;
    }
    bool ImportImages(const std::vector<PL_FileSpec>&, const AS_CellIterator&, UT_ComplexCommand&, bool,
                      UT_Progress*) override {
        return false;
    }
    bool ImportSounds(const std::vector<PL_FileSpec>&, const AS_CellIterator&, UT_ComplexCommand&, bool,
                      UT_Progress*) override {
        return false;
    }
    bool ImportFlashMovies(const std::vector<PL_FileSpec>&, const AS_CellIterator&, UT_ComplexCommand&, std::int32_t,
                           UT_Progress*) override {
        return false;
    }
    void AddFailedFile(const UT_String&) override {}
    void ReportFailedFiles(const UT_String&) override {}
    void ClearFailedFiles() override {}
};

}  // namespace test_support
