#include "panels/palette/CUI_PaletteFileWriter.h"

#include "panels/palette/CUI_PaletteFileFormat.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "persistence/DB_Exception.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_Exception.h"
#include "platform/UT_QtString.h"

#include <memory>
#include <utility>

// The file goes through a safe-replace transaction of its own: the bytes go to a temporary
// file beside the destination; when every byte is on disk (the C library's buffer may fail
// only when the file is closed, so the size on disk is checked against the bytes written) the
// commit sets an earlier file aside and gives the temporary file its name. Any failure
// deletes the temporary file and leaves the destination untouched.

CUI_PaletteFileWriter::CUI_PaletteFileWriter(CM_PaletteList* paletteList, std::vector<UT_UniqueId> ids,
                                             const PL_FileSpec& path)
    : m_paletteList(paletteList),
      m_ids(std::move(ids)),
      m_copyright(PR_Preferences::Instance().GetTemplateCopyright()),
      m_authorName(PR_Preferences::Instance().GetTemplateName()),
      m_path(path) {
    m_path.SetExtension(CUI_PaletteFileFormat::kExtension);
}

CUI_PaletteFileWriter::~CUI_PaletteFileWriter() { Discard(); }

void CUI_PaletteFileWriter::WriteContent(DB_Archive& archive, const std::vector<CM_Palette*>& palettes,
                                         const UT_String& copyright, const UT_String& name) {
    archive.WriteCString(CUI_PaletteFileFormat::kHeaderText);
    archive.WriteInt32(archive.GetVersion());
    archive.WriteString(copyright);
    archive.WriteString(name);
    archive.WriteInt32(static_cast<std::int32_t>(palettes.size()));
    for (CM_Palette* palette : palettes)
        if (!archive.WriteObject(*palette)) DB_Archive::ThrowError("IDS_DB_UNEXPECTED_DATA");
}

std::vector<CM_Palette*> CUI_PaletteFileWriter::CollectPalettes() const {
    std::vector<CM_Palette*> palettes;
    if (m_paletteList == nullptr) return palettes;
    for (const UT_UniqueId& id : m_ids)
        if (CM_Palette* palette = m_paletteList->FindPalette(id)) palettes.push_back(palette);
    return palettes;
}

bool CUI_PaletteFileWriter::Write() {
    m_errorText.clear();
    if (m_ids.empty()) return true;
    Discard();
    const std::vector<CM_Palette*> palettes = CollectPalettes();
    m_transaction = std::make_unique<DB_FileTransaction>();
    m_temporary = m_transaction->AddNewFile(m_path);
    if (!m_temporary.IsSet() || !m_file.OpenForWriting(m_temporary)) {
        m_errorText = u"Unable to write to file";
        Discard();
        return false;
    }
    try {
        m_archive.Init(&m_file, true);
        m_archive.SetVersion(CUI_PaletteFileFormat::kPaletteFileVersion);
        WriteContent(m_archive, palettes, m_copyright, m_authorName);
        const std::int32_t written = m_file.Tell();
        m_file.Close();
        if (written <= 0 || m_temporary.GetFileSize() != static_cast<std::uint64_t>(written))
            throw DB_Exception("Unable to write to file");
    } catch (const DB_Exception& exception) {
        m_errorText = exception.GetMessage();
    } catch (const QT_Exception& exception) {
        m_errorText = UT_WStringFromQString(QString::fromUtf8(exception.what()));
    }
    if (!m_errorText.empty()) {
        Discard();
        return false;
    }
    const std::unique_ptr<DB_FileTransaction> transaction = std::move(m_transaction);
    if (!transaction->Commit()) {
        m_errorText = transaction->GetErrorText();
        return false;
    }
    return true;
}

void CUI_PaletteFileWriter::Discard() {
    m_archive.Init(nullptr, true);
    m_file.Close();
    if (!m_transaction) return;
    // A failed transaction's commit only deletes the temporary file.
    const std::unique_ptr<DB_FileTransaction> transaction = std::move(m_transaction);
    transaction->MarkFailed();
    (void)transaction->Commit();
}
