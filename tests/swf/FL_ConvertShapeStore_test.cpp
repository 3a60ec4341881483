// The stored form of a shape the Flash import made: saved, read back and saved again without an
// edit, it gives the same bytes, even once a drawing access has bound the read drawing.
#include "swf/FL_ConvertShape.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace FL_ConvertShapeStoreTest {

using StoredBytes = std::vector<std::uint8_t>;

// Every style gets a colour of its own, numbered from 20 in the order asked.
class ColourPerStyle : public FL_ImportConverter {
public:
    UT_SharePtr<GR_Color> GetStyleColor(const flaStyle* style, const VS_Matrix4&) override {
        auto& color = m_colors[style];
        if (!color) color = UT_SharePtr<GR_Color>(new GR_Color(UT_UniqueId(20 + static_cast<std::int32_t>(m_colors.size()))));
        return color;
    }
    void BeginShape() override {}
    void EndShape() override {}

private:
    std::map<const flaStyle*, UT_SharePtr<GR_Color>> m_colors;
};

StoredBytes Stored(GR_VectorDrawingObj& drawing) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    drawing.Store(writer);
    return StoredBytes(file.GetData(), file.GetData() + file.GetSize());
}

void Read(GR_VectorDrawingObj& drawing, const StoredBytes& bytes) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteBytes(bytes.data(), bytes.size());
    DB_Archive reader(&file, true);
    reader.SetVersion(58);
    drawing.Load(reader);
}

// One group of closed paths, each filled on its inner side (the first fill style, for these
// outlines) with a solid colour of its own and nothing outside: fills that are consistent as
// read, which the import once left for a later access to re-insert.
std::unique_ptr<flaGeometry> FilledShapes(const std::vector<flaPointList>& outlines) {
    auto shape = std::make_unique<flaGeometry>(1);
    flaShapeGroup* group = shape->AddGroup();
    std::uint8_t shade = 40;
    for (const flaPointList& outline : outlines) {
        const std::uint8_t colour[4] = {shade, 100, 200, 255};
        shade = static_cast<std::uint8_t>(shade + 60);
        const std::uint32_t noId[2] = {0, 0};
        auto styles = std::make_unique<flaPathStyles>();
        styles->fill0 = group->FindOrAddSolidFill(colour, noId);
        group->AddPath(std::make_unique<flaPointList>(outline), std::move(styles));
    }
    return shape;
}

TEST(FL_ConvertShapeStore, AShapeSavedReadAndSavedAgainUneditedKeepsItsBytes) {
    GR_RegisterDrawingTypes();
    // A square alone; a square and a bar with rounded (curved) ends beside it, as the import
    // acceptance's movie has them.
    const flaPointList square{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const flaPointList bar{{200, 0}, {300, 0}, {330, 0}, {330, 25}, {330, 50}, {300, 50},
                           {200, 50}, {170, 50}, {170, 25}, {170, 0}, {200, 0}};
    const std::vector<std::vector<flaPointList>> cases{{square}, {square, bar}};
    for (const auto& outlines : cases) {
        SCOPED_TRACE(outlines.size());
        ColourPerStyle converter;
        const std::unique_ptr<flaGeometry> shape = FilledShapes(outlines);
        std::unique_ptr<GR_VectorDrawingObj> imported(FL_ConvertShape(*shape, converter, VS_Matrix4::MakeIdentity()));
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported->GetNormalizationMark(), GR_VectorDrawingObj::kMarkNone)
            << "the import leaves no re-insertion for a later access to make";
        const StoredBytes first = Stored(*imported);

        GR_VectorDrawingObj reopened;
        Read(reopened, first);
        EXPECT_EQ(Stored(reopened), first);
        // The drawing tools bind the current drawing to an access: nothing changes for that.
        GR_DrawingAccess access(nullptr);
        access.SetDrawing(&reopened);
        access.SetDrawing(nullptr);
        EXPECT_EQ(Stored(reopened), first) << "a reopened drawing bound to an access is saved as it was";
    }
}

}  // namespace FL_ConvertShapeStoreTest
