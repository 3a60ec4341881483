#pragma once
#include "tools/framework/DT_ToolContext.h"

// The vector tool context's operations that the drawing tools provide; the ones not
// overridden here keep the framework's bodies, which change nothing.
class DT_DrawingOperations : public DT_VectorToolOperations {
public:
    void TransformSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                            const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) override;
    void BreakTextApart(DT_VectorToolContext& context) override;
};
