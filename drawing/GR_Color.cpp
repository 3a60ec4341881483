/*
 * Makes colour references, compares them, moves them through archives and supplies the matrices
 * that place a fill. A reference holds an id and a matrix but not the kind of fill, so a
 * comparison first asks the palette list whether the id stands for a texture, a gradient or a
 * solid colour. Each newly constructed reference also draws a number from one counter kept here,
 * which later gives colours a repeatable order.
 */
#include "drawing/GR_Color.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_ColorReference.h"
#include "color/CM_Texture.h"
#include "color/CM_PaletteListInterface.h"

#include "persistence/DB_Archive.h"

#include <cmath>
#include <functional>

namespace {

// What a palette list tells of a colour id: a texture or a colour, and a colour's gradient.
struct ResolvedKind {
    bool texture = false;
    std::int32_t gradient = kGradientSolid;
};

// A missing list or an id it cannot find yields the defaults, a solid colour, so callers need no
// error path. The gradient is asked for only when the colour is no texture.
ResolvedKind resolveKind(const UT_UniqueId& id, const CM_PaletteListInterface* list, std::int32_t context) {
    ResolvedKind kind;
    if (list == nullptr) return kind;
    CM_ColorReference record;
    list->FindColor(record, context, id);
    if (record.GetColor() == nullptr) return kind;
    kind.texture = list->IsTexture(*record.GetColor());
    if (!kind.texture) kind.gradient = list->GetGradientType(*record.GetColor());
    return kind;
}

// Incremented before use, so the first colour gets 1 and 0 stays free for null in LessBySerial.
// The increment is not synchronised, so colours must be created on one thread.
std::uint64_t s_colorSerial = 0;

}  // namespace

std::uint64_t GR_Color::NextSerial() noexcept { return ++s_colorSerial; }

bool GR_Color::LessBySerial(const GR_Color* a, const GR_Color* b) noexcept {
    const std::uint64_t sa = a != nullptr ? a->m_serial : 0;
    const std::uint64_t sb = b != nullptr ? b->m_serial : 0;
    if (sa != sb) return sa < sb;
    // Copies share a serial, so the address decides between them; std::less orders unrelated
    // pointers, which a plain < does not guarantee.
    return std::less<const GR_Color*>()(a, b);
}

GR_Color::GR_Color(const CM_BaseColorObj* colorObject) {
    if (colorObject == nullptr) return;
    m_colorId = colorObject->GetId();
    if (!colorObject->IsTexture()) return;
    const auto* texture = dynamic_cast<const CM_Texture*>(colorObject);
    // Leaving early here keeps the id already set, with the identity matrix and no mapping.
    if (texture == nullptr || texture->GetVersions().empty()) return;
    const BM_UncompressedBitmap* pixels = texture->GetBitmap(texture->GetVersions().begin()->first);
    if (pixels == nullptr) return;
    m_matrix.SetIdentity();
    // A pixel map of 64 by 32 gives a scale of 640 by 320.
    m_matrix.Scale(10.0 * static_cast<double>(static_cast<std::uint32_t>(pixels->GetWidth())),
                   10.0 * static_cast<double>(static_cast<std::uint32_t>(pixels->GetHeight())));
    m_mapped = true;
}

UT_SharePtr<GR_Color> GR_Color::NewColorRef(const CM_BaseColorObj* colorObject) {
    return UT_SharePtr<GR_Color>(new GR_Color(colorObject));
}

UT_SharePtr<GR_Color> GR_Color::CreateFromId(const UT_UniqueId& colorId) {
    return UT_SharePtr<GR_Color>(new GR_Color(colorId));
}

UT_SharePtr<GR_Color> GR_Color::CreateMapped(const UT_UniqueId& colorId, const GR_Matrix2d& matrix) {
    return UT_SharePtr<GR_Color>(new GR_Color(colorId, matrix));
}

UT_SharePtr<GR_Color> GR_Color::CreateTransformed(const GR_Color* color, const GR_Matrix2d& matrix) {
    if (color == nullptr) return CreateMapped(NoColorId(), matrix);
    return CreateMapped(color->m_colorId, color->m_matrix.Multiply(matrix));
}

bool GR_Color::Equals(const GR_Color& other, const CM_PaletteListInterface* paletteList, std::int32_t context) const {
    const ResolvedKind mine = resolveKind(m_colorId, paletteList, context);
    const ResolvedKind theirs = resolveKind(other.m_colorId, paletteList, context);
    if (mine.texture != theirs.texture || m_colorId != other.m_colorId) return false;
    // The mapped flag takes no part: only the matrices are compared.
    if (mine.texture) return m_matrix == other.m_matrix;
    if (mine.gradient != theirs.gradient) return false;
    if (mine.gradient == kGradientSolid) return true;
    return m_matrix == other.m_matrix;
}

// The order of the fields must match the matrix branch of Load.
void GR_Color::Store(DB_Archive& archive) {
    archive.WriteBool(m_mapped);
    archive.WriteDouble(m_matrix.GetA());
    archive.WriteDouble(m_matrix.GetB());
    archive.WriteDouble(m_matrix.GetC());
    archive.WriteDouble(m_matrix.GetD());
    archive.WriteDouble(m_matrix.GetTx());
    archive.WriteDouble(m_matrix.GetTy());
    archive.WriteUniqueId(m_colorId);
}

void GR_Color::Load(DB_Archive& archive) {
    // Everything is read into locals first, so a read that throws leaves the colour as it was.
    bool mapped = false;
    GR_Matrix2d matrix;
    if (archive.GetVersion() >= kMatrixVersion) {
        mapped = archive.ReadBool();
        // One statement per value fixes the reading order, which C++ leaves open for function
        // arguments.
        const double a = archive.ReadDouble();
        const double b = archive.ReadDouble();
        const double c = archive.ReadDouble();
        const double d = archive.ReadDouble();
        const double tx = archive.ReadDouble();
        const double ty = archive.ReadDouble();
        matrix = GR_Matrix2d(a, b, c, d, tx, ty);
    } else {
        const double x0 = archive.ReadDouble();
        const double y0 = archive.ReadDouble();
        const double x1 = archive.ReadDouble();
        const double y1 = archive.ReadDouble();
        matrix = GR_MakeGradientLineMatrix({x0, y0}, {x1, y1});
        mapped = x0 != 0.0 || y0 != 0.0 || x1 != 0.0 || y1 != 0.0;
    }
    const UT_UniqueId colorId = archive.ReadUniqueId();
    m_mapped = mapped;
    m_matrix = matrix;
    m_colorId = colorId;
}

// For a box with x 10 to 30 and y 0 to 10, the radial case scales by 10 and 5 around (20, 5). Any
// other kind scales both axes by the width, 20, and starts at (10, 5).
GR_Matrix2d GR_MakeDefaultFillMatrix(const GR_BoundingBox& box, std::int32_t gradientKind) {
    GR_Matrix2d m;
    if (gradientKind == kGradientRadial) {
        m.Scale(box.GetWidth() / 2.0, box.GetHeight() / 2.0);
        m.Translate(box.GetCenter());
    } else {
        m.Scale(box.GetWidth(), box.GetWidth());
        m.Translate({box.GetXMin(), (box.GetYMin() + box.GetYMax()) / 2.0});
    }
    return m;
}

GR_Matrix2d GR_MakeGradientLineMatrix(GR_Point2d start, GR_Point2d end) {
    const GR_Point2d d = end - start;
    const double length = d.GetLength();
    const double angle = d.IsZero() ? 0.0 : std::atan2(d.y, d.x);
    GR_Matrix2d m;
    // Translating last keeps the start point from being scaled or turned. From (1, 2) to (4, 6)
    // the length is 5, so (1, 0) goes to (5, 0), then (3, 4), then (4, 6).
    m.Scale(length, length);
    m.Rotate(angle);
    m.Translate(start);
    return m;
}

std::int32_t GR_ColorClampChannel(float value) noexcept {
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(value >= 0.0F)) return 0;
    if (value > 255.0F) return 255;
    return static_cast<std::int32_t>(value);
}
