/*
 * Writes and reads the record of a colour used by a drawing, in the layout that the archive's
 * version calls for. Store and Load test the same version limits in the same order, so a change to
 * one needs its counterpart in the other. A version 57 record, for instance, has the version id
 * and flavour name but no palette flag.
 */
#include "color/CM_ColorReference.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"

#include "persistence/DB_Archive.h"

#include <memory>
#include <utility>

CM_ColorReference::CM_ColorReference(UT_String paletteName, CPersistentObjBase* color, const UT_UniqueId& version,
                                     UT_String flavourName, std::uint8_t paletteFlag)
    : m_color(color), m_version(version), m_paletteName(std::move(paletteName)), m_paletteFlag(paletteFlag),
      m_flavourName(std::move(flavourName)) {}

void CM_ColorReference::Store(DB_Archive& archive) const {
    const std::int32_t version = archive.GetVersion();
    archive.WriteString(m_paletteName);
    if (version >= kPaletteFlagVersion) archive.WriteChar(static_cast<unsigned char>(m_paletteFlag));
    // The palette name, and the flag where there is one, are already written when a missing colour
    // is refused.
    if (m_color == nullptr) archive.ThrowUnexpectedData();
    if (version >= kVersionIdVersion) {
        if (!archive.WriteObject(*m_color)) archive.ThrowUnexpectedData();
        archive.WriteUniqueId(m_version);
    } else {
        // Older files name no version: the reader takes the colour's current one, which is
        // therefore stored as the recorded version.
        if (!archive.WriteTypeId(*m_color)) archive.ThrowUnexpectedData();
        // The empty order stores all versions by ascending id, with the position of m_version as
        // current index. If m_version is the second of three, index 1 is written, and loading
        // makes the id (0, 1) current, which holds the same value.
        if (auto* color = dynamic_cast<CM_Color*>(m_color)) color->StoreInOrder(archive, {}, m_version);
        else if (auto* texture = dynamic_cast<CM_Texture*>(m_color)) texture->StoreInOrder(archive, {}, m_version);
        else m_color->Store(archive);
    }
    if (version >= kFlavourNameVersion) archive.WriteString(m_flavourName);
}

void CM_ColorReference::Load(DB_Archive& archive) {
    const std::int32_t version = archive.GetVersion();
    UT_String paletteName = archive.ReadString();
    const std::uint8_t flag = version >= kPaletteFlagVersion ? archive.ReadUChar() : 0;
    // The unique_ptr owns the new object until the record is complete, so a later read that throws
    // deletes it.
    std::unique_ptr<CPersistentObjBase> color = archive.ReadNewObject();
    // Stays default-constructed for an older record whose object is neither a colour nor a
    // texture.
    UT_UniqueId versionId;
    if (version >= kVersionIdVersion) {
        versionId = archive.ReadUniqueId();
    } else if (const auto* colorEntry = dynamic_cast<const CM_Color*>(color.get())) {
        // Older files name no version: the colour's own current version stands for it.
        versionId = colorEntry->GetLegacyCurrentVersion();
    } else if (const auto* texture = dynamic_cast<const CM_Texture*>(color.get())) {
        versionId = texture->GetLegacyCurrentVersion();
    }
    UT_String flavourName = version >= kFlavourNameVersion ? archive.ReadString() : UT_String();
    // All reads are done, so the members change together. A colour pointer held before is
    // overwritten without being deleted.
    m_paletteName = std::move(paletteName);
    m_paletteFlag = flag;
    m_color = color.release();
    m_version = versionId;
    m_flavourName = std::move(flavourName);
}
