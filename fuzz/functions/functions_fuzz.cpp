// Arbitrary bytes through the readers of the animation functions and paths. The first byte
// picks the kind (spline, interpolation, velocity-based, any registered kind read as a new
// object, motion path, pivot path) and the file-format version; the rest is the stream. A
// read either throws DB_Exception and leaves the object as it was, or gives keys in strictly
// increasing (points in non-decreasing) frame order numbered by position, which evaluate,
// sample and edit without fault, and which store and read back to the same bytes.
#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"
#include "functions/CDiscretizedCurve.h"
#include "functions/CFunctionBase.h"
#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"
#include "functions/FN_RegisterFunctionTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::int32_t kVersions[] = {58, 54, 53, 52, 51, 31, 30, 57};
constexpr int kKinds = 6;
// Paths longer than this are read and stored but not sampled: a table entry per frame.
constexpr int kMaxSampledFrames = 4096;

std::unique_ptr<CFunctionBase> makeKind(int kind) {
    switch (kind) {
        case 0: return std::make_unique<CSpline>(1.0f);
        case 1: return std::make_unique<CInterpolation>(1.0f);
        default: return std::make_unique<CVelocityBased>(1.0f);
    }
}

void checkInvariants(const CFunctionBase& function) {
    const CFunctionBase::KeyView keys = function.GetKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k]->GetIndex() != static_cast<std::int16_t>(k)) std::abort();
        if (!std::isfinite(keys[k]->GetFrame())) std::abort();
        if (k > 0 && !(keys[k]->GetFrame() > keys[k - 1]->GetFrame())) std::abort();
    }
}

std::unique_ptr<DB_MemFile> storeOf(CPersistentObjBase& object) {
    auto file = std::make_unique<DB_MemFile>();
    DB_Archive archive(file.get(), true);
    object.Store(archive);
    return file;
}

bool sameBytes(const DB_MemFile& a, const DB_MemFile& b) {
    return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), static_cast<std::size_t>(a.GetSize())) == 0;
}

void checkPath(const C3DFunction& path) {
    const C3DFunction::PointList& points = path.GetPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i]->GetIndex() != static_cast<std::int16_t>(i) || !std::isfinite(points[i]->GetFrame())) std::abort();
        if (i > 0 && points[i]->GetFrame() < points[i - 1]->GetFrame()) std::abort();
    }
}

// What loaded stores, reads back into a copy without keys and stores the same bytes.
template <class Function>
void checkStoresAgain(Function& function) {
    const std::unique_ptr<DB_MemFile> stored = storeOf(function);
    std::unique_ptr<Function> reread = function.Clone(false);
    try {
        DB_Archive again(stored.get(), true);
        reread->Load(again);
    } catch (const DB_Exception&) {
        std::abort();
    }
    if (!sameBytes(*storeOf(*reread), *stored)) std::abort();
}

// A path that loaded stores and reads back the same bytes, then evaluates and edits.
void exercisePath(std::unique_ptr<C3DFunction> path) {
    checkPath(*path);
    checkStoresAgain(*path);
    const C3DFunction::PointList& points = path->GetPoints();
    if (!points.empty() && (points.back()->GetFrame() > kMaxSampledFrames || points.front()->GetFrame() < -kMaxSampledFrames))
        return;
    std::unique_ptr<CFunctionBase> velocity = std::make_unique<CSpline>(0.0f, 0, 0.0, 30, 100.0, false);
    if (auto* motion = dynamic_cast<CCatmullCurve*>(path.get())) motion->SetVelocityLink(&velocity);
    for (double frame = -2.0; frame < 40.0; frame += 0.75) (void)path->Evaluate(frame);
    (void)path->GetPositionAtFrame(3);
    int last = 0;
    (void)path->LockEnds(last);
    path->RescaleTiming(path->GetEndFrame() / 2 + 2);
    path->Renumber();
    C3DPointInsertion record;
    record.frame = 2.5;
    record.keyFrame = true;
    path->InsertPoint(record);
    path->Resize(path->GetEndFrame() + 3, false);
    checkPath(*path);
    path->Rebuild(true);
}

// A spline evaluates from its segment table exactly what the search over its keys gives,
// whatever handles it was read with.
void checkSplineEvaluation(const CFunctionBase& function) {
    if (dynamic_cast<const CSpline*>(&function) == nullptr) return;
    const CFunctionBase::KeyView keys = function.GetKeys();
    for (std::size_t k = 0; k < keys.size() && k < 64; ++k) {
        const double f = keys[k]->GetFrame();
        const double next = k + 1 < keys.size() ? keys[k + 1]->GetFrame() : f + 1.0;
        for (const double x : {f, f + 0.001, (f + next) / 2.0, f + (next - f) * 0.9}) {
            const double cached = function.Evaluate(x);
            const double direct = function.CFunctionBase::Evaluate(x);
            if (std::isnan(cached) != std::isnan(direct) || (!std::isnan(direct) && std::memcmp(&cached, &direct, sizeof direct) != 0))
                std::abort();
        }
    }
}

// Evaluation, sampling, searching and a few edits of a function that loaded.
void exercise(CFunctionBase& function, std::unique_ptr<CFunctionBase>& place) {
    if (auto* velocity = dynamic_cast<CVelocityBased*>(&function)) velocity->SetReference(&place);
    const std::int32_t length = function.GetLength();
    for (double frame = -2.0; frame < 40.0; frame += 0.75) (void)function.Evaluate(frame);
    checkSplineEvaluation(function);
    CDiscretizedCurve curve;
    function.Sample(curve, 5);
    (void)function.FindFrameOfValue(curve, 0.5, 1.0);
    function.RescaleTiming(length / 2 + 1);
    function.RenumberKeys();
    checkInvariants(function);
    function.AddKey(false, false, 3.5, 2.0, true);
    checkInvariants(function);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        FN_RegisterFunctionTypes();
        return true;
    }();
    (void)registered;
    if (size < 1) return 0;
    const int kind = data[0] % kKinds;
    const std::int32_t version = kVersions[(data[0] / kKinds) % std::size(kVersions)];

    DB_MemFile input;
    input.Write(data + 1, size - 1);
    input.Rewind();
    DB_Archive reader(&input, false);
    reader.SetVersion(version);

    std::unique_ptr<CFunctionBase> function;
    if (kind == 4 || kind == 5) {
        std::unique_ptr<C3DFunction> path;
        if (kind == 4)
            path = std::make_unique<CCatmullCurve>(C3DPoint(1, 2, 3), 0, C3DPoint(), 5, C3DPoint(9, 9, 9), nullptr);
        else
            path = std::make_unique<C3DInterpolation>(C3DPoint(1, 2, 3), 0, C3DPoint(), 5, C3DPoint(9, 9, 9));
        const std::unique_ptr<DB_MemFile> before = storeOf(*path);
        try {
            path->Load(reader);
        } catch (const DB_Exception&) {
            if (!sameBytes(*storeOf(*path), *before)) std::abort();
            return 0;
        }
        exercisePath(std::move(path));
        return 0;
    }
    if (kind == 3) {
        try {
            std::unique_ptr<CPersistentObjBase> object = reader.ReadNewObject();
            if (auto* path = dynamic_cast<C3DFunction*>(object.get())) {
                object.release();
                exercisePath(std::unique_ptr<C3DFunction>(path));
                return 0;
            }
            function.reset(dynamic_cast<CFunctionBase*>(object.get()));
            if (function == nullptr) return 0;
            object.release();
        } catch (const DB_Exception&) {
            return 0;
        }
    } else {
        function = makeKind(kind);
        function->AddKey(true, false, 2.0, 4.0, false);
        const std::unique_ptr<DB_MemFile> before = storeOf(*function);
        try {
            function->Load(reader);
        } catch (const DB_Exception&) {
            // A refused stream leaves the function as it was.
            if (!sameBytes(*storeOf(*function), *before)) std::abort();
            return 0;
        }
    }
    checkInvariants(*function);

    checkStoresAgain(*function);

    std::unique_ptr<CFunctionBase> place = std::make_unique<CSpline>(0.0f, 0, 0.0, 20, 100.0, false);
    exercise(*function, place);
    return 0;
}
