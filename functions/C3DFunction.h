#pragma once
#include "functions/C3DFunctionPoint.h"
#include "functions/C3DPoint.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CDiscretized3DCurve.h"

#include "persistence/CPersistentObjBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A 3-D path of the frame (a peg's motion or pivot path): control points in frame order
// (frames never decrease along the list), a sampled form rebuilt lazily after every change,
// the resolution (most sample steps between two points) and a default position for a path
// without points. The kinds supply the curve between points and its timing.
// Indices: InsertPoint and DeletePoint keep them equal to list positions; InsertFrames,
// DeletePointsInRange, PasteRange and EnsureEndKeys leave them for the caller's Renumber.
// The path owns its points and its sampled curve; its owner (the peg) owns the path.
class C3DFunction : public CPersistentObjBase {
public:
    using PointList = std::vector<std::unique_ptr<C3DFunctionPoint>>;

    static constexpr std::int16_t kDefaultResolution = 40;
    // The first file-format version that stores the resolution, and the one that stores the
    // default position.
    static constexpr std::int32_t kResolutionVersion = 32;
    static constexpr std::int32_t kDefaultPositionVersion = 54;
    // Frames read from a file must lie within this many frames of 0: a path is sampled with
    // one table entry per frame, and no scene comes near this length.
    static constexpr double kMaxFrame = 1 << 20;
    // Point indices are int16.
    static constexpr std::size_t kMaxPoints = 32767;

    explicit C3DFunction(const C3DPoint& defaultPosition = {}, bool spare = false)
        : m_spare(spare), m_defaultPosition(defaultPosition) {}
    C3DFunction(const C3DFunction&) = delete;
    C3DFunction& operator=(const C3DFunction&) = delete;
    ~C3DFunction() override;

    // Points (count, records), spare flag, resolution (two dropped int32 before version 32),
    // default position (from version 54). A file whose point frames decrease, are not finite
    // or lie beyond kMaxFrame, or whose point numbers are not finite, is damaged data; the
    // path changes only once all is read.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] virtual std::size_t GetSize() const;
    [[nodiscard]] virtual bool HasPointAtFrame(double frame) const { return FindPointAtFrame(frame) != -1; }
    // The point with that index becomes (or stops being) a key frame, at floor(frame) when on.
    virtual void SetKeyFrame(std::int16_t index, double frame, bool on);
    virtual void SetFrameFixed(std::int16_t index, double frame, bool on);
    [[nodiscard]] virtual std::unique_ptr<C3DFunction> Clone(bool withPoints) const = 0;
    virtual void CopyFrom(const C3DFunction& other) = 0;
    // The position at a (fractional) frame; the neighbour outputs may be null.
    virtual C3DPoint Evaluate(double frame, C3DPoint* first = nullptr, C3DPoint* second = nullptr) = 0;
    virtual void Rebuild(bool force) = 0;
    virtual void SetResolution(std::int16_t resolution) { m_resolution = resolution; }
    [[nodiscard]] virtual std::int16_t GetResolution() const { return m_resolution; }
    virtual void InsertPoint(C3DPointInsertion& record) = 0;
    // List position of the point exactly at the frame, else -1.
    [[nodiscard]] virtual std::int16_t FindPointAtFrame(double frame) const;
    // Moves the point; its frame, or -1 when there is no such point.
    virtual double SetPointPosition(std::int16_t index, const C3DPoint& position) = 0;
    virtual void ChangeLength(int newLength, bool rescale, bool fromStart);
    // Inserts (or finds) a point at the record's frame, constant by the preference, and gives
    // it the record's position; the record's index receives its position in the list.
    virtual void SetKeyAtFrame(C3DPointInsertion& record);
    [[nodiscard]] virtual std::unique_ptr<C3DFunctionPoint> NewPoint() const = 0;

    [[nodiscard]] const PointList& GetPoints() const noexcept { return m_points; }
    // The point at that list position; null outside the list.
    [[nodiscard]] C3DFunctionPoint* GetPoint(int index) const;
    [[nodiscard]] const CDiscretized3DCurve& GetSampledCurve() const noexcept { return m_curve; }
    [[nodiscard]] const C3DPoint& GetDefaultPosition() const noexcept { return m_defaultPosition; }
    void SetDefaultPosition(const C3DPoint& position);
    [[nodiscard]] bool IsSpare() const noexcept { return m_spare; }
    void Invalidate() noexcept { m_dirty = true; }
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }
    // The last point's whole frame + 1; 0 without points.
    [[nodiscard]] int GetEndFrame() const;
    void Renumber();
    void Translate(const C3DPoint& offset);
    void OffsetFrames(int delta);
    // Index of the first point after the frame, -1 when none; and that index - 1.
    [[nodiscard]] int NextPointAfter(double frame) const;
    [[nodiscard]] int PointBeforeNextAfter(double frame) const;
    // The last key-frame point at or before the frame; null for a negative frame or none.
    [[nodiscard]] C3DFunctionPoint* LastKeyAtOrBefore(int frame) const;
    void DeletePoint(std::int16_t index);
    bool DeletePointAtFrame(double frame);
    // Inserts count frames at `at` (count < 0 removes frames, and the points on them).
    void InsertFrames(int at, int count);
    int DeletePointsInRange(int start, int count);
    // Stretches the timing to `length` frames; key frames land on whole frames.
    void RescaleTiming(int length);
    // Lengthens or shortens at the end (or at the start), holding the path still on added frames.
    void Resize(int length, bool fromStart);
    // Makes the first and last points key frames on whole frames; warns the user and returns
    // true when it changed one. lastFrame receives the last point's frame.
    bool LockEnds(int& lastFrame);
    // Makes sure the first and last points are key frames within `length` frames.
    void EnsureEndKeys(int length);
    void CopyKey(double sourceFrame, double targetFrame, bool createSourceKey);
    void PasteRange(const C3DFunction& source, int start, int count, int targetFrame, bool boundaryKeys, bool insert);
    // The table position at a whole frame and the samples around it (after a rebuild if needed).
    C3DPoint GetPositionAtFrame(int frame, C3DPoint* previous = nullptr, C3DPoint* next = nullptr);

protected:
    // Common part of the kinds' CopyFrom: points, spare flag, resolution, default position,
    // sampled curve.
    void CopyBaseFrom(const C3DFunction& other);
    // List position of the point with that index field (binary search), or -1.
    [[nodiscard]] int PositionOfIndex(std::int16_t index) const;
    // The frame held between the frames of the points before and after a list position.
    [[nodiscard]] double HeldBetweenNeighbours(int at, double frame) const;
    // Removes the point at a list position; later points' indices go down by one.
    void ErasePointAt(std::size_t position);
    // The constant flag for new points: the preference.
    [[nodiscard]] static bool NewPointConstant();
    // The index field for a point inserted at a list position: that of the point there, or one
    // past the last point's (0 for a path without points).
    [[nodiscard]] std::int16_t IndexForInsertAt(std::size_t position) const;
    // A sample of the sampled curve.
    [[nodiscard]] static C3DSample SampleAt(const C3DPoint& position, double frame, bool hold);

    PointList m_points;
    CDiscretized3DCurve m_curve;
    std::int16_t m_resolution = kDefaultResolution;
    bool m_dirty = true;
    bool m_spare = false;
    C3DPoint m_defaultPosition;

private:
    [[nodiscard]] PointList ReadPointList(DB_Archive& archive) const;
    // The kind's fields after the common ones.
    virtual void LoadOwnFields(DB_Archive&) {}
    virtual void StoreOwnFields(DB_Archive&) const {}
};
