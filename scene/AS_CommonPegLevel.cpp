#include "scene/AS_CommonPegLevel.h"

#include "scene/DS_PasteOptions.h"

#include "functions/C3DFunction.h"
#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"
#include "functions/CDiscretized3DCurve.h"
#include "functions/CFunctionBase.h"
#include "functions/CScaleFunctionAdapter.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include "platform/PR_Preferences.h"

#include "render/canvas/VS_Matrix4.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Puts a new component into a live slot and hands the old one back to the caller.
template <typename T>
std::unique_ptr<T> ReplaceLiveComponent(AS_PegFunctionSet& set, std::unique_ptr<T>& slot, std::unique_ptr<T> component) {
    std::swap(slot, component);
    set.Relink();
    return component;
}

constexpr std::int32_t kDroppedWordVersion = 32;

// Point frames are int16: longer passes get their end keys at the last frame that fits.
std::int16_t FrameOf(std::int32_t frame) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(frame, 0, std::numeric_limits<std::int16_t>::max()));
}

// A spline over a pass of `length` frames holding `from` at its start and `to` at its end
// (one key for one frame, none for none); keys hold when hold is set.
std::unique_ptr<CFunctionBase> MakeSpline(float defaultValue, std::int32_t length, double from, double to, bool hold) {
    std::unique_ptr<CFunctionBase> spline;
    if (length <= 0)
        spline = std::make_unique<CSpline>(defaultValue);
    else if (length == 1)
        spline = std::make_unique<CSpline>(defaultValue, std::int16_t{0}, from);
    else
        spline = std::make_unique<CSpline>(defaultValue, 0, from, FrameOf(length - 1), to,
                                           PR_Preferences::Instance().GetUseLinearSpline());
    for (const CFunctionPoint* key : spline->GetKeys()) spline->SetHold(key->GetIndex(), hold);
    return spline;
}

void SetPointsConstant(C3DFunction& path, bool constant) {
    for (const auto& point : path.GetPoints()) point->SetConstant(constant);
}

// Reads one object; it replaces the slot when it is of the slot's class.
template <class T>
void ReadComponent(DB_Archive& archive, std::unique_ptr<T>& slot) {
    std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
    if (auto* typed = dynamic_cast<T*>(object.get())) {
        (void)object.release();
        slot.reset(typed);
    }
}

void WriteComponent(DB_Archive& archive, CPersistentObjBase* component) {
    if (component == nullptr || !archive.WriteObject(*component))
        throw DB_Exception("A peg component cannot be written");
}

int FirstKey(const CFunctionBase& function) {
    const auto& keys = function.GetKeys();
    return keys.empty() ? -1 : CFunctionBase::WholeFrame(keys.front()->GetFrame());
}

int LastKey(const CFunctionBase& function) {
    const auto& keys = function.GetKeys();
    return keys.empty() ? -1 : CFunctionBase::WholeFrame(keys.back()->GetFrame());
}

int FirstPoint(const C3DFunction& path) {
    const auto& points = path.GetPoints();
    return points.empty() ? -1 : CFunctionBase::WholeFrame(points.front()->GetFrame());
}

int LastPoint(const C3DFunction& path) {
    const auto& points = path.GetPoints();
    return points.empty() ? -1 : CFunctionBase::WholeFrame(points.back()->GetFrame());
}

// Smallest of the non-negative values (-1 when none).
void KeepSmallest(int& result, int value) {
    if (value >= 0 && (result < 0 || value < result)) result = value;
}

}  // namespace

// ---- AS_PegFunctionSet

AS_PegFunctionSet::AS_PegFunctionSet() = default;

AS_PegFunctionSet::~AS_PegFunctionSet() = default;

void AS_PegFunctionSet::Clear() {
    rotation.reset();
    scaleY.reset();
    scaleX.reset();
    skew.reset();
    velocity.reset();
    motionPath.reset();
    pivotPath.reset();
}

void AS_PegFunctionSet::Relink() {
    if (auto* curve = dynamic_cast<CCatmullCurve*>(motionPath.get())) curve->SetVelocityLink(&velocity);
    for (CFunctionBase* scale : {scaleY.get(), scaleX.get()})
        if (auto* based = dynamic_cast<CVelocityBased*>(scale)) based->SetReference(&velocity);
}

// ---- AS_CommonPegLevel

AS_CommonPegLevel::AS_CommonPegLevel() { Reset(0, true); }

AS_CommonPegLevel::AS_CommonPegLevel(const UT_String& name, std::int32_t contentId, std::int32_t length)
    : AS_CommonLevel(name, contentId) {
    Reset(length, true);
}

AS_CommonPegLevel::AS_CommonPegLevel(const UT_String& name, std::int32_t contentId, const AS_CommonPegLevel& source)
    : AS_CommonLevel(name, contentId) {
    Reset(source.m_live.length, false);
    const AS_PegFunctionSet& from = source.m_live;
    m_live.rotation = from.rotation->Clone(true);
    m_live.scaleY = from.scaleY->Clone(true);
    m_live.scaleX = from.scaleX->Clone(true);
    m_live.skew = from.skew->Clone(true);
    m_live.velocity = from.velocity->Clone(true);
    m_live.motionPath = from.motionPath->Clone(true);
    m_live.pivotPath = from.pivotPath->Clone(true);
    m_live.pathFlag = from.pathFlag;
    m_live.rotationOffset = from.rotationOffset;
    m_live.scaleFactor = from.scaleFactor;
    m_live.skewOffset = from.skewOffset;
    m_live.proportionalScaling = from.proportionalScaling;
    m_live.pivotAppliesToScaling = from.pivotAppliesToScaling;
    m_live.Relink();
}

AS_CommonPegLevel::~AS_CommonPegLevel() {
    m_staging.Clear();
    m_live.Clear();
}

void AS_CommonPegLevel::Load(DB_Archive& archive) {
    AS_CommonLevel::Load(archive);
    LoadSet(archive, false);
}

void AS_CommonPegLevel::Store(DB_Archive& archive) {
    AS_CommonLevel::Store(archive);
    StoreSet(archive, m_live);
}

void AS_CommonPegLevel::SetPivotPositionAll(const C3DPoint& position) {
    for (const auto& point : m_live.pivotPath->GetPoints()) point->SetPosition(position);
    m_live.pivotPath->Invalidate();
    m_live.pivotPath->Rebuild(true);
}

std::unique_ptr<CFunctionBase> AS_CommonPegLevel::SetRotationFunction(std::unique_ptr<CFunctionBase> function) {
    return ReplaceLiveComponent(m_live, m_live.rotation, std::move(function));
}

std::unique_ptr<CFunctionBase> AS_CommonPegLevel::SetScaleYFunction(std::unique_ptr<CFunctionBase> function) {
    return ReplaceLiveComponent(m_live, m_live.scaleY, std::move(function));
}

std::unique_ptr<CFunctionBase> AS_CommonPegLevel::SetScaleXFunction(std::unique_ptr<CFunctionBase> function) {
    return ReplaceLiveComponent(m_live, m_live.scaleX, std::move(function));
}

std::unique_ptr<CFunctionBase> AS_CommonPegLevel::SetSkewFunction(std::unique_ptr<CFunctionBase> function) {
    return ReplaceLiveComponent(m_live, m_live.skew, std::move(function));
}

std::unique_ptr<CFunctionBase> AS_CommonPegLevel::SetVelocityFunction(std::unique_ptr<CFunctionBase> function) {
    return ReplaceLiveComponent(m_live, m_live.velocity, std::move(function));
}

std::unique_ptr<C3DFunction> AS_CommonPegLevel::SetPivotPathObject(std::unique_ptr<C3DFunction> path) {
    return ReplaceLiveComponent(m_live, m_live.pivotPath, std::move(path));
}

std::unique_ptr<C3DFunction> AS_CommonPegLevel::SetMotionPathObject(std::unique_ptr<C3DFunction> path) {
    return ReplaceLiveComponent(m_live, m_live.motionPath, std::move(path));
}

void AS_CommonPegLevel::SetPivotAppliesToScaling(bool on) { m_live.pivotAppliesToScaling = on; }

void AS_CommonPegLevel::Reset(std::int32_t length, bool create) {
    AS_PegFunctionSet& set = m_live;
    set.noFrames = length < 1;
    set.length = std::max(length, 0);
    if (create) {
        const bool hold = PR_Preferences::Instance().GetCreateConstantKeyFrame();
        const std::int32_t n = set.length;
        set.rotation = MakeSpline(0.0F, n, 0.0, 0.0, hold);
        set.scaleY = MakeSpline(1.0F, n, 1.0, 1.0, hold);
        set.scaleX = MakeSpline(1.0F, n, 1.0, 1.0, hold);
        set.skew = MakeSpline(0.0F, n, 0.0, 0.0, hold);
        set.velocity = MakeSpline(0.0F, n, 0.0, 100.0, false);
        const C3DPoint origin;
        if (n == 0) {
            set.motionPath = std::make_unique<CCatmullCurve>(origin, &set.velocity);
            set.pivotPath = std::make_unique<C3DInterpolation>(origin);
        } else if (n == 1) {
            set.motionPath = std::make_unique<CCatmullCurve>(origin, std::int16_t{0}, origin, &set.velocity);
            set.pivotPath = std::make_unique<C3DInterpolation>(origin, std::int16_t{0}, origin);
        } else {
            set.motionPath = std::make_unique<CCatmullCurve>(origin, std::int16_t{0}, origin, FrameOf(n - 1), origin,
                                                             &set.velocity);
            set.pivotPath = std::make_unique<C3DInterpolation>(origin, std::int16_t{0}, origin, FrameOf(n - 1), origin);
        }
        SetPointsConstant(*set.motionPath, hold);
        SetPointsConstant(*set.pivotPath, hold);
        set.Relink();
    }
    set.rotationOffset = 0.0;
    set.pathFlag = false;
    set.scaleFactor = C2DPoint(1.0, 1.0);
    set.skewOffset = 0.0;
    set.proportionalScaling = false;
    set.pivotAppliesToScaling = false;
    m_boundsValid = false;
}

void AS_CommonPegLevel::SetLength(std::int32_t length, bool fitVelocity) {
    m_live.noFrames = length < 1;
    m_live.length = std::max(length, 0);
    for (CFunctionBase* function : {m_live.rotation.get(), m_live.scaleY.get(), m_live.scaleX.get(), m_live.skew.get()})
        function->NormaliseVelocity(length, false);
    m_live.velocity->NormaliseVelocity(length, fitVelocity);
    m_live.pivotPath->EnsureEndKeys(length);
    m_live.motionPath->EnsureEndKeys(length);
    for (CFunctionBase* function : {m_live.rotation.get(), m_live.scaleY.get(), m_live.scaleX.get(), m_live.skew.get(),
                                    m_live.velocity.get()})
        function->RenumberKeys();
    m_live.pivotPath->Renumber();
    m_live.motionPath->Renumber();
}

void AS_CommonPegLevel::InsertFrames(std::int32_t at, std::int32_t count) {
    if (count == 0) return;
    for (CFunctionBase* function : {m_live.rotation.get(), m_live.scaleY.get(), m_live.scaleX.get(), m_live.skew.get(),
                                    m_live.velocity.get()})
        function->ShiftKeys(at, count);
    m_live.pivotPath->InsertFrames(at, count);
    m_live.motionPath->InsertFrames(at, count);
}

void AS_CommonPegLevel::OffsetAllFrames(std::int32_t delta) {
    if (delta == 0) return;
    for (CFunctionBase* function : {m_live.rotation.get(), m_live.scaleY.get(), m_live.scaleX.get(), m_live.skew.get(),
                                    m_live.velocity.get()})
        function->OffsetFrames(delta);
    m_live.pivotPath->OffsetFrames(delta);
    m_live.motionPath->OffsetFrames(delta);
}

std::int32_t AS_CommonPegLevel::CutFrames(std::int32_t start, std::int32_t count, const DS_PasteOptions& options) {
    const std::int32_t length = m_live.length;
    if (start >= length) return length;
    int lastFrame = 0;
    if (options.subMode == DS_PasteOptions::kSubModeCloseUp || (start == 0 && options.HasAllTransformFlags())) {
        InsertFrames(start, -count);
        (void)m_live.motionPath->LockEnds(lastFrame);
        return start < length - count ? length - count : start;
    }
    const bool whole = options.motion && options.rotation && options.scaling;
    std::int32_t r = 0;
    r = options.rotation ? std::max(0, m_live.rotation->RemoveKeysInRange(start, count)) : length;
    if (options.scaling) {
        r = std::max(r, m_live.scaleY->RemoveKeysInRange(start, count));
        r = std::max(r, m_live.scaleX->RemoveKeysInRange(start, count));
    } else {
        r = length;
    }
    r = options.skew ? std::max(r, m_live.skew->RemoveKeysInRange(start, count)) : length;
    if (options.motion) {
        r = std::max(r, m_live.motionPath->DeletePointsInRange(start, count));
        if (m_live.motionPath->LockEnds(lastFrame)) r = std::max(r, lastFrame + 1);
    } else {
        r = length;
    }
    r = (options.velocity || whole) ? std::max(r, m_live.velocity->RemoveKeysInRange(start, count)) : length;
    return (options.pivotPath || whole) ? std::max(r, m_live.pivotPath->DeletePointsInRange(start, count)) : length;
}

std::int32_t AS_CommonPegLevel::GetFirstKeyFrame(bool includeVelocity) const {
    int result = -1;
    for (const CFunctionBase* function : {m_live.rotation.get(), m_live.scaleX.get(), m_live.scaleY.get(),
                                          m_live.skew.get()})
        KeepSmallest(result, FirstKey(*function));
    if (includeVelocity) KeepSmallest(result, FirstKey(*m_live.velocity));
    KeepSmallest(result, FirstPoint(*m_live.motionPath));
    KeepSmallest(result, FirstPoint(*m_live.pivotPath));
    return result;
}

std::int32_t AS_CommonPegLevel::GetLastKeyFrame(bool includeVelocity) const {
    int result = -1;
    for (const CFunctionBase* function : {m_live.rotation.get(), m_live.scaleX.get(), m_live.scaleY.get(),
                                          m_live.skew.get()})
        result = std::max(result, LastKey(*function));
    if (includeVelocity) result = std::max(result, LastKey(*m_live.velocity));
    result = std::max(result, LastPoint(*m_live.motionPath));
    return std::max(result, LastPoint(*m_live.pivotPath));
}

std::int32_t AS_CommonPegLevel::FirstKeyAtOrAfter(std::int32_t frame, bool includeVelocity) const {
    int result = -1;
    auto scanKeys = [&](const CFunctionBase& function) {
        for (const auto& key : function.GetKeys()) {
            const int at = CFunctionBase::WholeFrame(key->GetFrame());
            if (at >= frame) {
                KeepSmallest(result, at);
                break;
            }
        }
    };
    auto scanPoints = [&](const C3DFunction& path) {
        for (const auto& point : path.GetPoints()) {
            const int at = CFunctionBase::WholeFrame(point->GetFrame());
            if (at >= frame) {
                KeepSmallest(result, at);
                break;
            }
        }
    };
    for (const CFunctionBase* function : {m_live.rotation.get(), m_live.scaleX.get(), m_live.scaleY.get(),
                                          m_live.skew.get()})
        scanKeys(*function);
    if (includeVelocity) scanKeys(*m_live.velocity);
    scanPoints(*m_live.motionPath);
    scanPoints(*m_live.pivotPath);
    return result;
}

bool AS_CommonPegLevel::LockMotionEnds(int& lastFrame) { return m_live.motionPath->LockEnds(lastFrame); }

void AS_CommonPegLevel::UpdatePathBounds(const VS_Matrix4& matrix) {
    m_pathBounds.Reset();
    if (m_live.motionPath) {
        for (const C3DSample& sample : m_live.motionPath->GetSampledCurve().GetSamples())
            m_pathBounds.AddPoint(matrix.TransformPoint({sample.position.x, sample.position.y, sample.position.z}));
    }
    m_boundsValid = true;
}

void AS_CommonPegLevel::GetPathBoundsCopy(C3DBoundingBox& out, const VS_Matrix4& matrix) {
    UpdatePathBounds(matrix);
    out = m_pathBounds;
}

void AS_CommonPegLevel::MoveStagedToLive() {
    if (!m_staging.HasComponents()) return;
    m_live.Clear();
    m_live.length = m_staging.length;
    m_live.noFrames = m_staging.noFrames;
    m_live.rotation = std::move(m_staging.rotation);
    m_live.scaleY = std::move(m_staging.scaleY);
    m_live.scaleX = std::move(m_staging.scaleX);
    m_live.skew = std::move(m_staging.skew);
    m_live.velocity = std::move(m_staging.velocity);
    m_live.motionPath = std::move(m_staging.motionPath);
    m_live.pivotPath = std::move(m_staging.pivotPath);
    m_live.pathFlag = m_staging.pathFlag;
    m_live.scaleFactor = m_staging.scaleFactor;
    m_live.skewOffset = m_staging.skewOffset;
    m_live.rotationOffset = m_staging.rotationOffset;
    m_live.proportionalScaling = m_staging.proportionalScaling;
    m_live.pivotAppliesToScaling = m_staging.pivotAppliesToScaling;
    m_live.loaded = m_staging.loaded;
    m_staging.loaded = false;
    m_live.Relink();
}

bool AS_CommonPegLevel::UpdateVelocityRange(bool force) {
    int c = -1;
    int d = -1;
    auto take = [&](int first, int last) {
        if (first < 0) return;
        KeepSmallest(c, first);
        d = std::max(d, last);
    };
    for (const CFunctionBase* scale : {m_live.scaleY.get(), m_live.scaleX.get()})
        if (dynamic_cast<const CVelocityBased*>(scale) != nullptr) take(FirstKey(*scale), LastKey(*scale));
    take(FirstPoint(*m_live.motionPath), LastPoint(*m_live.motionPath));
    if (c < 0) return false;

    CFunctionBase& velocity = *m_live.velocity;
    bool changed = false;
    for (std::size_t i = velocity.GetKeys().size(); i-- > 0;) {
        const int at = CFunctionBase::WholeFrame(velocity.GetKeys()[i]->GetFrame());
        if (at < c || at > d) {
            velocity.RemoveKey(static_cast<std::int16_t>(i));
            changed = true;
        }
    }
    std::vector<double> touched;
    const auto& keys = velocity.GetKeys();
    if (keys.empty()) {
        velocity.AddKey(true, false, c, 0.0, true);
        touched.push_back(c);
        if (d != c) {
            velocity.AddKey(true, false, d, 100.0, true);
            touched.push_back(d);
        }
        changed = true;
    } else if (force || keys.size() < 2) {
        double s0 = 0.0;
        double s1 = 0.0;
        if (keys.size() >= 2) {
            const CFunctionPoint& k0 = *keys[0];
            const CFunctionPoint& k1 = *keys[1];
            const CFunctionPoint& kn = *keys[keys.size() - 1];
            const CFunctionPoint& km = *keys[keys.size() - 2];
            if (k1.GetFrame() != k0.GetFrame()) s0 = (k1.GetValue() - k0.GetValue()) / (k1.GetFrame() - k0.GetFrame());
            if (kn.GetFrame() != km.GetFrame()) s1 = (kn.GetValue() - km.GetValue()) / (kn.GetFrame() - km.GetFrame());
        }
        const double firstFrame = keys.front()->GetFrame();
        const double firstValue = keys.front()->GetValue();
        const double lastFrame = keys.back()->GetFrame();
        const double lastValue = keys.back()->GetValue();
        bool added = false;
        if (firstFrame > c) {
            velocity.AddKey(true, false, c, s0 == 0.0 ? 0.0 : firstValue - (firstFrame - c) * s0, true);
            touched.push_back(c);
            added = true;
        }
        if (lastFrame < d) {
            velocity.AddKey(true, false, d, s1 == 0.0 ? 100.0 : lastValue + (d - lastFrame) * s1, true);
            touched.push_back(d);
            added = true;
        }
        if (!added && !changed) return false;
        changed = true;
    } else {
        bool moved = false;
        if (keys.front()->GetFrame() > c) {
            const double shift = c - keys.front()->GetFrame();
            velocity.EditKey(keys.front()->GetIndex(), [shift](CFunctionPoint& key) { key.Offset(shift, 0.0, 1.0); });
            touched.push_back(c);
            moved = true;
        }
        if (keys.back()->GetFrame() < d) {
            const double shift = d - keys.back()->GetFrame();
            velocity.EditKey(keys.back()->GetIndex(), [shift](CFunctionPoint& key) { key.Offset(shift, 0.0, 1.0); });
            touched.push_back(d);
            moved = true;
        }
        if (!moved && !changed) return false;
        changed = true;
    }
    velocity.RemapValueRange(0.0, 100.0);
    if (!PR_Preferences::Instance().GetUseLinearSpline()) {
        for (const double frame : touched) {
            const std::int16_t index = velocity.GetKeyIndexAt(frame);
            if (index < 0) continue;
            velocity.SetSegmentShape(index == 0 ? std::int16_t{0} : static_cast<std::int16_t>(index - 1), 1);
        }
    }
    m_live.motionPath->Invalidate();
    return changed;
}

bool AS_CommonPegLevel::GetKeyRangeIn(const DS_PasteOptions& options, int from, int count, int& first, int& last,
                                      bool includeVelocity) const {
    const int low = std::max(from, 0);
    const int high = std::max(from + count - 1, 0);
    if (count <= 0 || high < low) return true;
    if (options.createKeyframe) {
        first = low;
        last = high;
        return false;
    }
    first = -1;
    last = -1;
    auto see = [&](double frame) {
        const int at = CFunctionBase::WholeFrame(frame);
        if (at < low || at > high) return;
        KeepSmallest(first, at);
        last = std::max(last, at);
    };
    auto keysOf = [&](const CFunctionBase* function) {
        if (function == nullptr) return;
        for (const auto& key : function->GetKeys()) see(key->GetFrame());
    };
    auto pointsOf = [&](const C3DFunction* path) {
        if (path == nullptr) return;
        for (const auto& point : path->GetPoints()) see(point->GetFrame());
    };
    if (options.rotation) keysOf(m_staging.rotation.get());
    if (options.scaling) {
        keysOf(m_staging.scaleX.get());
        keysOf(m_staging.scaleY.get());
    }
    if (options.skew) keysOf(m_staging.skew.get());
    if (options.velocity && includeVelocity) keysOf(m_staging.velocity.get());
    if (options.pivotPath) pointsOf(m_staging.pivotPath.get());
    if (options.motion) pointsOf(m_staging.motionPath.get());
    return first < 0;
}

void AS_CommonPegLevel::PasteFromStaged(int from, int count, int target, const DS_PasteOptions& options,
                                        const ValueAdjustments& adjustments) {
    const bool boundary = options.createKeyframe;
    const bool insert = options.pasteMode == DS_PasteOptions::kInsert || options.rangeValue == 2;
    const bool whole = options.motion && options.rotation && options.scaling;
    if (options.rotation)
        m_live.rotation->PasteRange(m_staging.rotation.get(), from, count, target, boundary, insert,
                                    static_cast<float>(adjustments[3]), 1.0F);
    for (auto [live, staged] : {std::pair{&m_live.scaleY, &m_staging.scaleY}, std::pair{&m_live.scaleX, &m_staging.scaleX}}) {
        CScaleFunctionAdapter liveAdapter(live, &m_live.velocity);
        CScaleFunctionAdapter stagedAdapter(staged, &m_staging.velocity);
        if (stagedAdapter.GetTargetKind() != liveAdapter.GetTargetKind())
            liveAdapter.ConvertTarget(stagedAdapter.GetTargetKind());
    }
    if (options.scaling) {
        m_live.scaleY->PasteRange(m_staging.scaleY.get(), from, count, target, boundary, insert, 0.0F,
                                  static_cast<float>(adjustments[6]));
        m_live.scaleX->PasteRange(m_staging.scaleX.get(), from, count, target, boundary, insert, 0.0F,
                                  static_cast<float>(adjustments[5]));
    }
    if (options.skew)
        m_live.skew->PasteRange(m_staging.skew.get(), from, count, target, boundary, insert,
                                static_cast<float>(adjustments[4]), 1.0F);
    if (m_live.velocity->GetKeys().empty() || options.velocity)
        m_live.velocity->PasteRange(m_staging.velocity.get(), from, count, target, false, insert, 0.0F, 1.0F);
    else if (whole)
        (void)m_live.velocity->RemoveKeysInRange(target, count);
    const bool stagedPivot = m_staging.pivotPath != nullptr;
    if ((!m_live.pivotPath->GetPoints().empty() && !options.pivotPath) || !stagedPivot) {
        if (whole) (void)m_live.pivotPath->DeletePointsInRange(target, count);
    } else if (!m_staging.pivotPath->GetPoints().empty()) {
        m_live.pivotPath->PasteRange(*m_staging.pivotPath, from, count, target, boundary, insert);
    } else if (whole) {
        (void)m_live.pivotPath->DeletePointsInRange(target, count);
    }
    if (options.motion) m_live.motionPath->PasteRange(*m_staging.motionPath, from, count, target, boundary, insert);
    m_live.Relink();
}

std::int32_t AS_CommonPegLevel::PasteStaged(std::int32_t targetFrame, std::int32_t count, std::int32_t startFrame,
                                            std::int32_t dragOffset, const DS_PasteOptions& options,
                                            ValueAdjustments& adjustments, std::int32_t /*unused*/) {
    if (!m_staging.loaded || !m_staging.HasComponents()) return startFrame;
    std::int32_t t = targetFrame;
    std::int32_t n = count;
    std::int32_t from = 0;
    if (dragOffset < 1)
        from = -dragOffset;
    else
        n -= dragOffset;
    if (!options.createKeyframe) n = std::min(n, m_staging.length - from);
    count = std::max(n, 0);

    int first = -1;
    int last = -1;
    const bool none = GetKeyRangeIn(options, from, count, first, last, false);
    if (!none && count > 0 && !options.createKeyframe) {
        if (from < first) {
            count -= first - from;
            t += first - from;
            from = first;
        }
        if (last < from + count - 1) count = last - from + 1;
    }
    if ((none || count <= 0) && !options.createKeyframe) {
        if (!m_live.noFrames) return startFrame;
        count = 0;
    }
    if (count < 0) return startFrame;

    std::int32_t length = m_live.length;
    const bool empty = m_live.noFrames;
    std::int32_t target = 0;
    std::int32_t result = 0;
    if (startFrame >= t || empty) {
        target = 0;
        result = count == 0 ? startFrame : t;
        if (dragOffset > 0) result += dragOffset;
        if (empty) {
            (void)CutFrames(0, length, DS_PasteOptions{});
            length = count;
        }
    } else {
        target = t - startFrame;
        result = (dragOffset != 0 || !options.selectionFlags[1]) ? startFrame : t;
    }
    if (!empty) {
        const std::int32_t h = startFrame - result;
        if (h > 0) {
            InsertFrames(0, h);
            length += h;
        } else if (h < 0) {
            InsertFrames(0, h);
            length = std::max(length + h, 0);
            target = std::max(target + h, 0);
        }
        const std::int32_t end = count + target;
        length = options.pasteMode == DS_PasteOptions::kInsert ? std::max(count + length, end) : std::max(length, end);
    }
    if (empty) {
        adjustments[3] = 0.0;
        adjustments[4] = 0.0;
        adjustments[5] = 1.0;
        adjustments[6] = 1.0;
    } else {
        adjustments[3] = m_staging.rotationOffset - m_live.rotationOffset;
        adjustments[4] = m_staging.skewOffset - m_live.skewOffset;
        adjustments[5] = m_live.scaleFactor.x == 0.0 ? 1.0 : m_staging.scaleFactor.x / m_live.scaleFactor.x;
        adjustments[6] = m_live.scaleFactor.y == 0.0 ? 1.0 : m_staging.scaleFactor.y / m_live.scaleFactor.y;
    }
    if (count > 0) PasteFromStaged(from, count, target, options, adjustments);
    m_live.length = length;
    m_live.noFrames = length < 1;
    (void)UpdateVelocityRange(false);
    SetLength(length, true);
    if (empty) {
        m_live.pathFlag = m_staging.pathFlag;
        m_live.scaleFactor = m_staging.scaleFactor;
        m_live.skewOffset = m_staging.skewOffset;
        m_live.rotationOffset = m_staging.rotationOffset;
        m_live.proportionalScaling = m_staging.proportionalScaling;
        m_live.pivotAppliesToScaling = m_staging.pivotAppliesToScaling;
        m_live.motionPath->SetResolution(m_staging.motionPath->GetResolution());
        if (from == 0 && count >= m_staging.length) return result;
    }
    m_live.velocity->RepairVelocityValues();
    return result;
}

void AS_CommonPegLevel::StoreSet(DB_Archive& archive, AS_PegFunctionSet& set) {
    const std::int32_t version = archive.GetVersion();
    archive.WriteInt32(set.length);
    WriteComponent(archive, set.rotation.get());
    WriteComponent(archive, set.scaleY.get());
    WriteComponent(archive, set.scaleX.get());
    if (version >= kSkewVersion) WriteComponent(archive, set.skew.get());
    WriteComponent(archive, set.velocity.get());
    WriteComponent(archive, set.motionPath.get());
    WriteComponent(archive, set.pivotPath.get());
    archive.WriteBool(set.pathFlag);
    set.scaleFactor.Store(archive);
    archive.WriteDouble(set.rotationOffset);
    if (version >= kSkewVersion) archive.WriteDouble(set.skewOffset);
    archive.WriteBool(set.proportionalScaling);
    archive.WriteBool(set.pivotAppliesToScaling);
    if (version >= kTrailingByteVersion) archive.WriteChar('\0');
}

void AS_CommonPegLevel::LoadSet(DB_Archive& archive, bool intoStaging) {
    AS_PegFunctionSet& set = intoStaging ? m_staging : m_live;
    const std::int32_t version = archive.GetVersion();
    const std::int32_t length = archive.ReadInt32();
    set.length = length;
    set.noFrames = length < 1;
    ReadComponent(archive, set.rotation);
    ReadComponent(archive, set.scaleY);
    ReadComponent(archive, set.scaleX);
    if (version >= kSkewVersion) ReadComponent(archive, set.skew);
    ReadComponent(archive, set.velocity);
    ReadComponent(archive, set.motionPath);
    ReadComponent(archive, set.pivotPath);
    // A set that had no components and read none of a slot's class gets an empty one, so
    // that every slot of a loaded set holds a component.
    if (!set.rotation) set.rotation = std::make_unique<CSpline>(0.0F);
    if (!set.scaleY) set.scaleY = std::make_unique<CSpline>(1.0F);
    if (!set.scaleX) set.scaleX = std::make_unique<CSpline>(1.0F);
    if (!set.velocity) set.velocity = std::make_unique<CSpline>(0.0F);
    if (!set.motionPath) set.motionPath = std::make_unique<CCatmullCurve>(C3DPoint{}, &set.velocity);
    if (!set.pivotPath) set.pivotPath = std::make_unique<C3DInterpolation>(C3DPoint{});
    if (version < kSkewLengthVersion &&
        (version < kSkewVersion || !set.skew || set.skew->GetLength() != length))
        set.skew = MakeSpline(0.0F, length, 0.0, 0.0, PR_Preferences::Instance().GetCreateConstantKeyFrame());
    if (!set.skew) set.skew = std::make_unique<CSpline>(0.0F);
    set.pathFlag = archive.ReadBool();
    set.scaleFactor.Load(archive);
    set.rotationOffset = archive.ReadDouble();
    set.skewOffset = version >= kSkewVersion ? archive.ReadDouble() : 0.0;
    set.proportionalScaling = archive.ReadBool();
    if (version < kDroppedWordVersion) (void)archive.ReadInt32();
    set.pivotAppliesToScaling = archive.ReadBool();
    if (version >= kTrailingByteVersion) (void)archive.ReadChar();
    set.Relink();
    set.loaded = true;
}

void AS_CommonPegLevel::StoreDragData(DB_Archive& archive) {
    StoreCommonFields(archive);
    StoreSet(archive, m_live);
}

void AS_CommonPegLevel::LoadDragData(DB_Archive& archive) {
    SkipCommonFields(archive);
    LoadSet(archive, true);
}
