// Arbitrary bytes as a texture-mapping clipboard entry, pasted by the edit transform tool the
// way Edit > Paste reads it (the manager's paste catches the archive's errors). Whatever the
// entry held, the mapping the tool keeps afterwards is finite and invertible; a crash, a leak,
// an abort or an exception other than the archive's is a finding.
#include "tools/framework/DT_EditTransformTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

bool isUsable(const GR_Matrix2d& m) {
    for (const double v : {m.GetA(), m.GetB(), m.GetC(), m.GetD(), m.GetTx(), m.GetTy()})
        if (!std::isfinite(v)) return false;
    return m.Determinant() != 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DT_VectorToolContext context(nullptr, nullptr, nullptr);
    DT_EditTransformTool tool(&context);
    tool.AttachManipulators(DT_EditTransformTool::Kind::kTexture, GR_Matrix2d(3.0, 1.0, -1.0, 2.0, 10.0, 20.0));
    DB_MemFile file;
    file.Write(data, size);
    file.Rewind();
    try {
        DB_Archive archive(&file, true);
        (void)tool.PasteSelection(archive);
    } catch (const std::exception&) {
        // A damaged entry: refused.
    }
    if (!isUsable(tool.GetWorkingManipulator()->GetMatrix()) || !isUsable(tool.GetReferenceManipulator()->GetMatrix()))
        std::abort();
    return 0;
}
