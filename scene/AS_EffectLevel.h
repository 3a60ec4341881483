#pragma once
#include "scene/AS_ClonableLevel.h"

#include <cstdint>
#include <memory>

class AS_CommonEffect;
class DD_DragOffset;
class FX_Base;
struct DS_PasteOptions;

// The column that places an effect in a scene (kind 7, persistent type 18,
// "AS_EffectLevel"): in the time line from its start frame S and in the element hierarchy.
// The effect lives in the shared AS_CommonEffect with its frame count N, so clones share
// it; the level adds S and a length extension X beyond N, over which the effect's frames
// repeat from frame 0 (X = 0: the level lasts exactly N frames). An effect level draws
// nothing itself: the compositor applies its effect to the elements under it.
class AS_EffectLevel : public AS_ClonableLevel {
public:
    static constexpr std::uint16_t kTypeId = 18;

    AS_EffectLevel();  // no content, for the reader
    AS_EffectLevel(AS_CommonEffect* content, std::int32_t id);
    // On the other level's content, with its X and S = 0.
    AS_EffectLevel(const AS_EffectLevel& other, std::int32_t id);
    ~AS_EffectLevel() override;

    // A level of the id on a new shared effect of the name and id that owns the effect
    // (frame count 20).
    [[nodiscard]] static std::unique_ptr<AS_EffectLevel> Create(const UT_String& name, std::int32_t id,
                                                                std::unique_ptr<FX_Base> effect);

    // The clonable level's forms, then S and X (int32). A level whose shared effect holds no
    // effect is refused as damaged data.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    [[nodiscard]] FX_Base* GetEffect() const;
    [[nodiscard]] AS_CommonEffect* GetSharedEffect() const;
    [[nodiscard]] std::int32_t GetStartFrame() const noexcept { return m_startFrame; }
    void SetStartFrame(std::int32_t frame) noexcept { m_startFrame = frame; }
    [[nodiscard]] std::int32_t GetLengthExtension() const noexcept { return m_lengthExtension; }
    // X as held, also below N (a clone's override after another clone lengthened the shared
    // effect): for undo, which puts back what GetLengthExtension gave.
    void SetLengthExtension(std::int32_t frames) noexcept { m_lengthExtension = frames; }
    // N when the effect exists and has a duration, else 0 (X not counted).
    [[nodiscard]] std::int32_t GetFrameCount() const;
    // Sets N on the shared effect, so on every clone.
    void SetEffectFrameCount(std::int32_t count);
    // n > N: X = n; n = N: X = 0; n < N: nothing (a level is never shorter than its effect).
    void SetLength(std::int32_t frames);
    // The effect frame shown at the scene frame: clipped to the level's last frame, the
    // extension repeating the effect's frames; negative before S.
    [[nodiscard]] std::int32_t ToEffectFrame(std::int32_t sceneFrame) const;
    // The effect's answers, at the scene frame less S; false without an effect.
    [[nodiscard]] bool IsKeyFrame(std::int32_t sceneFrame) const;
    [[nodiscard]] bool HasDuration() const;
    [[nodiscard]] bool IsMask() const;
    [[nodiscard]] bool HasParameters() const;
    // The clonable level's drag header.
    virtual void WriteDragHeader(DD_DragDataStore& store) const;

    // ---- Level operations.
    // The shared effect's name.
    [[nodiscard]] UT_String GetBaseName() const { return GetName(); }
    // "IDS_AS_NAME_COMPOSITOR" with the effect's name and the clonable level's display name.
    [[nodiscard]] UT_String GetDisplayName() const override;
    void MarkSaved(int /*flag*/) override {}
    // The level's length L: 0 without an effect with a duration; else N when X is 0, else
    // the larger of X and N.
    [[nodiscard]] std::int32_t GetExposedLength() const override;
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override { return m_startFrame; }
    // S when L is 0, else S + L - 1.
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override;
    [[nodiscard]] std::int32_t GetLastFrame() const override { return GetLastExposedFrame(); }
    // The drag header, the shared effect's drag form, S and X.
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    // The header's note and lock are not applied; the effect, S and X always are. Drag data
    // whose object is no effect is refused as damaged data, changing nothing.
    void LoadFromDragData(DD_DragDataStore& store, bool apply) override;
    // The drag data with the offset of GetDragOffset.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    bool PasteCells(const AS_PasteCellsArgs& args) override;
    void DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) override {}

    // Null when the options' first selection flag is set, else S less the frame.
    [[nodiscard]] std::unique_ptr<DD_DragOffset> GetDragOffset(std::int32_t frame, const DS_PasteOptions& options) const;
    // S := delta + the dropped offset, or S += delta without one. True.
    bool ReceiveDrop(std::int32_t delta, const CPersistentObjBase* dropped);

    // ---- Clones and duplicates.
    // On this level's shared effect, S = 0 and X = 0.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    // The effect's CanClone; false without an effect.
    [[nodiscard]] bool CanClone() const override;
    // On a new shared effect of the name and id holding a copy of the effect and N, with
    // this level's S and X.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return GetEffect() != nullptr; }

private:
    void StoreLevelFields(DB_Archive& archive) const;
    void LoadLevelFields(DB_Archive& archive);
    void CopyLevelBaseTo(AS_EffectLevel& other) const;

    std::int32_t m_startFrame = 0;
    std::int32_t m_lengthExtension = 0;
};
