// Arbitrary bytes through the readers of the animation functions. The first byte picks the
// kind (spline, interpolation, velocity-based, or any registered kind read as a new object)
// and the file-format version; the rest is the stream. A read either throws DB_Exception and
// leaves the function as it was, or gives keys in strictly increasing frame order numbered
// by position, which evaluate, sample and edit without fault, and which store and read back
// to the same bytes.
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
constexpr int kKinds = 4;

std::unique_ptr<CFunctionBase> makeKind(int kind) {
    switch (kind) {
        case 0: return std::make_unique<CSpline>(1.0f);
        case 1: return std::make_unique<CInterpolation>(1.0f);
        default: return std::make_unique<CVelocityBased>(1.0f);
    }
}

void checkInvariants(const CFunctionBase& function) {
    const CFunctionBase::KeyList& keys = function.GetKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k]->GetIndex() != static_cast<std::int16_t>(k)) std::abort();
        if (!std::isfinite(keys[k]->GetFrame())) std::abort();
        if (k > 0 && !(keys[k]->GetFrame() > keys[k - 1]->GetFrame())) std::abort();
    }
}

std::unique_ptr<DB_MemFile> storeOf(CFunctionBase& function) {
    auto file = std::make_unique<DB_MemFile>();
    DB_Archive archive(file.get(), true);
    function.Store(archive);
    return file;
}

// Evaluation, sampling, searching and a few edits of a function that loaded.
void exercise(CFunctionBase& function, std::unique_ptr<CFunctionBase>& place) {
    if (auto* velocity = dynamic_cast<CVelocityBased*>(&function)) velocity->SetReference(&place);
    const std::int32_t length = function.GetLength();
    for (double frame = -2.0; frame < 40.0; frame += 0.75) (void)function.Evaluate(frame);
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
    if (kind == 3) {
        try {
            function = reader.ReadNewObjectOf<CFunctionBase>();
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
            const std::unique_ptr<DB_MemFile> after = storeOf(*function);
            if (after->GetSize() != before->GetSize() ||
                std::memcmp(after->GetData(), before->GetData(), static_cast<std::size_t>(before->GetSize())) != 0)
                std::abort();
            return 0;
        }
    }
    checkInvariants(*function);

    // What loaded stores, reads back and stores the same bytes.
    const std::unique_ptr<DB_MemFile> stored = storeOf(*function);
    std::unique_ptr<CFunctionBase> reread = function->Clone(false);
    try {
        DB_Archive again(stored.get(), true);
        reread->Load(again);
    } catch (const DB_Exception&) {
        std::abort();
    }
    const std::unique_ptr<DB_MemFile> restored = storeOf(*reread);
    if (restored->GetSize() != stored->GetSize() ||
        std::memcmp(restored->GetData(), stored->GetData(), static_cast<std::size_t>(stored->GetSize())) != 0)
        std::abort();

    std::unique_ptr<CFunctionBase> place = std::make_unique<CSpline>(0.0f, 0, 0.0, 20, 100.0, false);
    exercise(*function, place);
    return 0;
}
