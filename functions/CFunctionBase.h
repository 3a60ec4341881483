#pragma once
#include "functions/C2DPoint.h"
#include "functions/CFunctionPoint.h"
#include "functions/CHandleMoveRequest.h"

#include "persistence/CPersistentObjBase.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CDiscretizedCurve;
class CUIControlPoint;

// An animated scalar of the frame: keys (frame, value) in strictly increasing frame order,
// evaluated at any fractional frame, and a default value used while there is no key.
// Invariant: after every edit made through the kind's own add and remove operations key k
// has index k (spline keys: handle ids 2k and 2k + 1). The operations documented as leaving
// indices alone are followed by RenumberKeys at the caller. The function owns its keys and
// hands them out read-only: every change of a key goes through a member of the function
// (EditKey for a plain field), so that what a kind keeps between evaluations stays current.
// Edits notify nobody: whoever changes a function tells the rest of the program.
class CFunctionBase : public CPersistentObjBase {
public:
    using KeyList = std::vector<std::unique_ptr<CFunctionPoint>>;

    // The keys in order, read-only.
    class KeyView {
    public:
        class Iterator {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using value_type = const CFunctionPoint*;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = const CFunctionPoint*;

            Iterator() = default;
            explicit Iterator(KeyList::const_iterator it) : m_it(it) {}
            const CFunctionPoint* operator*() const { return m_it->get(); }
            Iterator& operator++() {
                ++m_it;
                return *this;
            }
            Iterator operator++(int) { return Iterator(m_it++); }
            difference_type operator-(const Iterator& other) const { return m_it - other.m_it; }
            bool operator==(const Iterator& other) const = default;

        private:
            KeyList::const_iterator m_it;
        };

        explicit KeyView(const KeyList& keys) : m_keys(&keys) {}
        [[nodiscard]] std::size_t size() const noexcept { return m_keys->size(); }
        [[nodiscard]] bool empty() const noexcept { return m_keys->empty(); }
        [[nodiscard]] const CFunctionPoint* operator[](std::size_t i) const { return (*m_keys)[i].get(); }
        [[nodiscard]] const CFunctionPoint* front() const { return m_keys->front().get(); }
        [[nodiscard]] const CFunctionPoint* back() const { return m_keys->back().get(); }
        [[nodiscard]] Iterator begin() const { return Iterator(m_keys->begin()); }
        [[nodiscard]] Iterator end() const { return Iterator(m_keys->end()); }

    private:
        const KeyList* m_keys;
    };

    // The first file-format version that stores the default value after the keys.
    static constexpr std::int32_t kDefaultValueVersion = 54;
    // Key indices are int16: no function holds more keys.
    static constexpr std::size_t kMaxKeys = 32767;
    // Samples per segment of the curve that FindFrameOfValue fills when it is empty.
    static constexpr int kSearchSamplesPerSegment = 35;

    explicit CFunctionBase(float defaultValue = 0.0f) : m_defaultValue(defaultValue) {}
    CFunctionBase(const CFunctionBase&) = delete;
    CFunctionBase& operator=(const CFunctionBase&) = delete;
    ~CFunctionBase() override;

    // int32 key count, each key's record, the default value as float32. Loading refuses keys
    // whose frames do not strictly increase (and non-finite frames) as damaged data and
    // renumbers the keys; the function changes only when the whole object has been read.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] float GetDefaultValue() const noexcept { return m_defaultValue; }
    void SetDefaultValue(float value) noexcept { m_defaultValue = value; }
    // With no-hold set, edits never make hold keys whatever the preference says.
    void SetNoHold(bool noHold) noexcept { m_noHold = noHold; }
    [[nodiscard]] bool AllowsHold() const noexcept { return !m_noHold; }

    [[nodiscard]] virtual std::size_t GetSizeEstimate() const;
    // 0 without keys, else the last key's frame truncated, plus 1.
    [[nodiscard]] virtual std::int32_t GetLength() const;
    // Spreads the keys over newLength frames (rescaleTiming), or inserts or removes frames
    // before the last key (or after the first, atStart) holding the end values or scaling
    // the inner values toward the fixed end (scaleValues).
    virtual void Resize(std::int16_t newLength, bool scaleValues, bool rescaleTiming, bool atStart);
    [[nodiscard]] virtual bool HasHandles() const { return false; }
    virtual void SetAllSegmentShapes(int) {}
    virtual void SetSegmentShape(std::int16_t, int) {}
    virtual void SetAllValues(double) {}
    virtual void SetSegmentValue(std::int16_t, double) {}
    [[nodiscard]] virtual const CUIControlPoint* GetHandle(std::int16_t) const { return nullptr; }
    // The key whose index field equals `index` (binary search: indices must be current).
    [[nodiscard]] virtual const CFunctionPoint* GetKey(std::int16_t index) const;
    // Calls edit on the key that GetKey finds, and answers whether there was one. The edit must
    // keep the frames strictly increasing and must not keep the key.
    virtual bool EditKey(std::int16_t index, const std::function<void(CFunctionPoint&)>& edit);
    // The moved handle's position (splines; the other kinds answer (0, 0)).
    virtual C2DPoint MoveHandle(const CHandleMoveRequest&) { return {}; }
    // The id of the handle within 0.1 of the position in both coordinates; 0 when none.
    [[nodiscard]] virtual std::int16_t FindHandleAt(double, double) const { return 0; }
    // Adds a key unless one lies at the frame. keepShape: the neighbouring handles change so
    // that the curve keeps its shape (splines); linear: the new key's handles lie on it.
    virtual void AddKey(bool linear, bool hold, double frame, double value, bool keepShape) = 0;
    // Removes the key whose index field equals `index`; later keys' indices go down by one.
    virtual void RemoveKey(std::int16_t index) = 0;
    [[nodiscard]] virtual const CFunctionPoint* FindKey(std::int16_t) const { return nullptr; }
    [[nodiscard]] virtual std::unique_ptr<CFunctionBase> Clone(bool copyKeys) const = 0;
    virtual void CopyFrom(const CFunctionBase& source, bool copyKeys) = 0;
    // The unit direction of the curve at the frame inside segment (a, b); zero elsewhere.
    [[nodiscard]] virtual C2DPoint GetTangent(int, int, double) const { return {}; }
    // The value at a (fractional) frame; allocates nothing.
    [[nodiscard]] virtual double Evaluate(double frame) const;
    // The frame at which the function takes `value`, searched from startFrame on over the
    // caller's sampled curve (filled with 35 samples per segment when empty); -1 when none.
    [[nodiscard]] virtual double FindFrameOfValue(CDiscretizedCurve& curve, double value, double startFrame) const;
    virtual void Sample(CDiscretizedCurve& curve, int samplesPerSegment) const = 0;
    virtual void AddSample(CDiscretizedCurve& curve, double frame, double value, bool hold) const;
    // The value inside the segment from key position a to b; see the kinds for what they do
    // with positions that do not form a segment.
    [[nodiscard]] virtual double InterpolateSegment(int a, int b, double frame) const = 0;
    // Gives the key with that index field the value; its frame, or nothing without such a key.
    virtual std::optional<double> SetKeyValue(std::int16_t index, double value);
    virtual const CFunctionPoint* SetHold(std::int16_t index, bool hold);
    // Inside the key range the key at the frame or the last key before it; null for a
    // negative frame, before the first key and after the last.
    [[nodiscard]] virtual const CFunctionPoint* FindSegmentStartKey(double frame) const;
    // Position of the key exactly at the frame, else -1.
    [[nodiscard]] virtual std::int16_t GetKeyIndexAt(double frame) const;
    [[nodiscard]] virtual bool IsKeyFrame(double frame) const;
    [[nodiscard]] virtual KeyView GetKeys() const { return KeyView(m_keyList); }
    virtual void LoadKeys(DB_Archive& archive);
    // A new key of this function's kind at (0, 0).
    [[nodiscard]] virtual std::unique_ptr<CFunctionPoint> CreateKey() const = 0;
    virtual void OffsetValues(double delta);
    // Copies the value at `from` to a key at `to` (created when missing, and a key at `from`
    // too when createSourceKey); returns the target key's position.
    virtual std::int16_t CopyValueToFrame(double from, double to, bool createSourceKey);
    // Sets the value of the key at the frame, adding one there when missing; -1 (and no
    // change) when onlyIfDifferent and the value is within tolerance of the current one.
    virtual std::int16_t SetValueAt(double frame, double value, bool onlyIfDifferent, double tolerance, bool keepShape);
    // One key per value on consecutive frames from `start` (kinds that support it).
    virtual void BuildFromValues(std::span<const double>, int, bool) {}

    // The frame truncated to a whole frame, held inside the int32 range (one below its top,
    // so that a length of frame + 1 still fits).
    [[nodiscard]] static std::int32_t WholeFrame(double frame) noexcept;
    // Moves every key (and its handles) by a whole number of frames.
    void OffsetFrames(int delta);
    void DeleteAllKeys();
    // Removes the keys with from <= frame < from + count; indices are left alone. Returns
    // the new length.
    std::int32_t RemoveKeysInRange(int from, int count);
    // Keeps a velocity function (percent of the path travelled) rising with handles inside
    // their segments; rebuilds it as a straight rise from 0 to 100 when it is not.
    void RepairVelocityValues();
    // Gives a velocity function keys at 0 (value 0) and at length - 1 (value 100), with
    // handles inside their segments' value ranges; nothing unless apply.
    void NormaliseVelocity(int length, bool apply);
    void RenumberKeys();
    // Spreads the keys proportionally so that the function lasts n frames.
    void RescaleTiming(int n);
    // Moves the keys at or after `from` by delta frames; keys overrun by a backward shift are
    // removed. Indices are left alone.
    void ShiftKeys(int from, int delta);
    [[nodiscard]] bool ResizeHoldingEnds(int n, bool atStart);
    [[nodiscard]] bool ResizeScalingValues(int n, bool atStart);
    // Maps the key values (and handle values) into [low, high].
    void RemapValueRange(double low, double high);
    // Inserts a key by frame; a key already at its frame is taken out and handed back.
    // Indices are left alone.
    std::unique_ptr<CFunctionPoint> InsertKeyReplacing(std::unique_ptr<CFunctionPoint> key);
    // Copies the keys of [sourceStart, sourceStart + count) of `source` to
    // [targetStart, targetStart + count), replacing what is there or (insert) pushing later
    // keys back by count frames. Indices and handle ids are left alone.
    void PasteRange(const CFunctionBase* source, int sourceStart, int count, int targetStart, bool addBoundaryKeys,
                    bool insert, float valueOffset, float valueScale);
    // RemoveKey of the key exactly at the frame; false when there is none.
    bool RemoveKeyAt(double frame);
    // Keeps previous's out-handle and key's in-handle frames inside [previous, key].
    static void ClampSegmentHandles(CFunctionPoint& key, CFunctionPoint& previous);

protected:
    // What a kind keeps between evaluations, built from the keys by a const evaluation and
    // dropped by every edit of the keys.
    struct EvaluationCache {
        virtual ~EvaluationCache() = default;
    };

    // Held by the edits that evaluate the function itself half way (the value at a frame
    // before a key is put there): no cache is built or used while one is held, and the cache
    // is dropped when it is let go.
    class EvaluationCacheBlock {
    public:
        explicit EvaluationCacheBlock(CFunctionBase& function) : m_function(function) {
            ++m_function.m_cacheBlocks;
            m_function.DropEvaluationCache();
        }
        ~EvaluationCacheBlock() {
            --m_function.m_cacheBlocks;
            m_function.DropEvaluationCache();
        }
        EvaluationCacheBlock(const EvaluationCacheBlock&) = delete;
        EvaluationCacheBlock& operator=(const EvaluationCacheBlock&) = delete;

    private:
        CFunctionBase& m_function;
    };

    // The keys for reading.
    [[nodiscard]] const KeyList& Keys() const noexcept { return m_keyList; }
    // The keys for changing: drops the evaluation cache first. Whatever the caller changes
    // through it must be changed before the function is evaluated again.
    [[nodiscard]] KeyList& EditKeys() noexcept {
        DropEvaluationCache();
        return m_keyList;
    }
    // The key that GetKey finds, for changing (drops the evaluation cache); null when none.
    [[nodiscard]] CFunctionPoint* EditKeyAt(std::int16_t index);
    // The cache in place, or null (also while an EvaluationCacheBlock is held).
    [[nodiscard]] const EvaluationCache* GetEvaluationCache() const noexcept {
        if (m_cacheBlocks != 0) return nullptr;
        return m_evaluationCache.load(std::memory_order_acquire);
    }
    [[nodiscard]] bool EvaluationCacheAllowed() const noexcept { return m_cacheBlocks == 0; }
    // Puts a cache in place unless another evaluation did first; the one in place.
    const EvaluationCache* PublishEvaluationCache(std::unique_ptr<EvaluationCache> cache) const;
    void DropEvaluationCache() noexcept {
        if (m_evaluationCache.load(std::memory_order_relaxed) != nullptr) DeleteEvaluationCache();
    }

    // The hold flag for keys that edits create: the preference, unless no-hold is set.
    [[nodiscard]] bool NewKeyHold() const;
    // Position of the first key whose frame is not below `frame` (the count when none).
    [[nodiscard]] std::size_t LowerBound(double frame) const;
    // Position of the first key whose frame is above `frame` (the count when none).
    [[nodiscard]] std::size_t UpperBound(double frame) const;
    // Copies the common fields of every key of `source` into new keys of this kind.
    void CopyCommonKeys(const CFunctionBase& source);
    // The start of the kinds' CopyFrom: empties this function and takes the source's no-hold
    // flag. False when no keys are to be copied (copyKeys off, or a copy onto itself, which
    // keeps its keys when copyKeys is on).
    bool BeginCopyFrom(const CFunctionBase& source, bool copyKeys);
    // Replaces the keys with copies of the common fields of `source`'s; nothing for itself.
    void ReplaceWithCommonKeys(const CFunctionBase& source);
    // Puts the key at a position (the kinds' add operations), and renumbers nothing.
    void InsertAt(std::size_t position, std::unique_ptr<CFunctionPoint> key);
    void EraseAt(std::size_t position);
    // The keys without handles: the first key whose index field equals `index`, from the front.
    [[nodiscard]] const CFunctionPoint* FindKeyByIndexField(std::int16_t index) const;
    // The keys without handles: removes the key with that index field when it lies within the
    // first and last keys' indices; later keys' indices go down by one.
    void RemoveKeyByIndexField(std::int16_t index);
    // The start of the kinds' Sample: clears the curve; without keys one held sample of the
    // default value at frame 0 and false; otherwise a held sample at frame 0 when the first
    // key lies later, then the first key's own sample, and true.
    bool BeginSample(CDiscretizedCurve& curve) const;
    // Appends a key of this kind at (frame, value) whose index is its position.
    void AppendNewKey(double frame, double value);

private:
    void DeleteEvaluationCache() noexcept;

    KeyList m_keyList;

    // Steps 1 to 4 shared by the two resizes: the length difference, or nothing when the
    // resize ends there (with its result).
    struct ResizeStart {
        bool done = false;
        bool result = false;
        int delta = 0;
    };
    [[nodiscard]] ResizeStart ResizeShift(int n, bool atStart);
    // Reads a stored key list; refuses damaged data before anything of this function changes.
    [[nodiscard]] KeyList ReadKeyList(DB_Archive& archive) const;

    bool m_noHold = false;
    float m_defaultValue = 0.0f;
    // Start position of the segment the last evaluation used; only a guess, checked at every
    // use, so edits need not keep it current.
    mutable std::atomic<std::uint32_t> m_segmentHint{0};
    mutable std::atomic<EvaluationCache*> m_evaluationCache{nullptr};
    int m_cacheBlocks = 0;
};
