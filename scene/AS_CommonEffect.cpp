#include "scene/AS_CommonEffect.h"

#include "scene/FX_Base.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <utility>

AS_CommonEffect::AS_CommonEffect() = default;

AS_CommonEffect::AS_CommonEffect(const UT_String& name, std::int32_t contentId, std::unique_ptr<FX_Base> effect)
    : AS_CommonLevel(name, contentId), m_effect(std::move(effect)) {}

AS_CommonEffect::~AS_CommonEffect() = default;

void AS_CommonEffect::Load(DB_Archive& archive) {
    AS_CommonLevel::Load(archive);
    LoadOwnFields(archive);
}

void AS_CommonEffect::Store(DB_Archive& archive) {
    if (!m_effect) {
        // Checked before anything is written, so that no half record reaches the archive.
        const UT_String text =
            UT_FormatWString(UT_GetLocalizedString("IDS_AS_CANT_SAVE_EFFECT", "AS_Strings"), GetName());
        DB_GetCurrentErrorCollector()->AddError(text);
        throw DB_Exception(text);
    }
    AS_CommonLevel::Store(archive);
    StoreOwnFields(archive);
}

void AS_CommonEffect::StoreDragData(DB_Archive& archive) {
    if (!m_effect) {
        const UT_String text =
            UT_FormatWString(UT_GetLocalizedString("IDS_AS_CANT_SAVE_EFFECT", "AS_Strings"), GetName());
        throw DB_Exception(text);
    }
    StoreCommonFields(archive);
    StoreOwnFields(archive);
}

void AS_CommonEffect::LoadDragData(DB_Archive& archive) {
    SkipCommonFields(archive);
    LoadOwnFields(archive);
}

void AS_CommonEffect::LoadOwnFields(DB_Archive& archive) {
    const std::int32_t frameCount = archive.ReadInt32();
    std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
    m_frameCount = frameCount;
    m_effect.reset(dynamic_cast<FX_Base*>(object.get()));
    if (m_effect) (void)object.release();
}

void AS_CommonEffect::StoreOwnFields(DB_Archive& archive) {
    archive.WriteInt32(m_frameCount);
    (void)archive.WriteObject(*m_effect);
}

bool AS_CommonEffect::HasDuration() const { return m_effect && m_effect->HasDuration(); }

bool AS_CommonEffect::IsKeyFrame(double frame) const { return m_effect && m_effect->IsKeyFrame(frame); }

void AS_CommonEffect::SetEffect(std::unique_ptr<FX_Base> effect) { m_effect = std::move(effect); }

std::unique_ptr<FX_Base> AS_CommonEffect::TakeEffect() noexcept { return std::move(m_effect); }
