#pragma once
// The interface between the program and its importer plug-ins: shared libraries in the folder
// "Plugins" beside the program, each exporting the C function "SDKImporterInit", which the
// program calls once with its framework. The plug-in registers there one or more importers,
// each reading the files of one vector format and building drawings through the drawing
// factory it is handed with each file.
//
// This header is installed with the program and is all a plug-in needs: it uses nothing but
// the standard library. The classes are abstract classes of virtual member functions, in the
// order given here, compiled with the system's C++ ABI (a plug-in must be built for Linux
// with a compatible compiler; libraries built for Windows cannot be loaded). Objects cross as
// pointers and stay in the memory of the one process. 16-bit text is NUL-terminated UTF-16
// (char16_t), 8-bit text NUL-terminated UTF-8. Every call happens on the program's GUI
// thread.
//
// Layers, strokes, colour references, palettes and palette colours are the program's own
// objects, handed to a plug-in as opaque pointers which it only passes back. Colour references
// made by the factory live as long as the factory; palettes and palette colours belong to the
// project's palette list.
#include <cstdint>

class CM_BaseColorObj;
class CM_Palette;
class GR_Color;
class GR_Layer;
class GR_VectorStroke;
class SDK_DrawingFactory;
class SDK_Framework;
class SDK_Importer;
class SDK_MessageHandler;
class SDK_PaletteManager;

// The box of a drawing in drawing units; the coordinates mean nothing when empty is set.
struct SDK_DrawingBounds {
    bool empty = true;
    float xMin = 0.0F;
    float yMin = 0.0F;
    float xMax = 0.0F;
    float yMax = 0.0F;
};

// A gradient colour: kind 0 radial, any other value linear; count stops (1 to 8) with their
// colours (red, green, blue, alpha) and positions (0 at the gradient's start, 1 at its end).
struct SDK_GradientRecord {
    static constexpr int kMaxStops = 8;

    std::int32_t kind = 0;
    std::int32_t count = 0;
    std::uint8_t colors[kMaxStops][4] = {};
    float positions[kMaxStops] = {};
};
static_assert(sizeof(SDK_GradientRecord) == 72, "the gradient record is 72 bytes");

// One vector format, implemented by a plug-in. The program copies the texts it returns before
// its next call; it never deletes an importer.
class SDK_Importer {
public:
    // Imports the file at path (at most 1023 units) through the factory: 0 or more when the
    // file was imported, a negative value when it was not.
    virtual std::int32_t Import(const char16_t* path, SDK_DrawingFactory* factory) = 0;
    // The name of the format.
    virtual const char* GetDescription() = 0;
    virtual std::int32_t GetExtensionCount() = 0;
    // Extension index (0 to count - 1), without the dot.
    virtual const char* GetExtension(std::int32_t index) = 0;

protected:
    ~SDK_Importer() = default;
};

// The program's side of the plug-ins, handed to "SDKImporterInit".
class SDK_Framework {
public:
    virtual ~SDK_Framework() = default;
    // A second registration of the same importer has no effect. The importer is asked for
    // its format from now on, and files of its extensions are handed to it.
    virtual void RegisterImporter(SDK_Importer* importer) = 0;
    // False when the importer was not registered.
    virtual bool UnregisterImporter(SDK_Importer* importer) = 0;
    // A set of values kept for the plug-ins; the program itself never reads it.
    virtual void RegisterValue(std::uint32_t value) = 0;
    virtual bool UnregisterValue(std::uint32_t value) = 0;
    virtual SDK_MessageHandler* GetMessageHandler() = 0;
    virtual SDK_PaletteManager* GetPaletteManager() = 0;
};

// Where a plug-in reports what it could not import.
class SDK_MessageHandler {
public:
    // Kinds of ReportUnsupportedFeature.
    static constexpr std::int32_t kText = 0;
    static constexpr std::int32_t kEvenOddClip = 1;
    static constexpr std::int32_t kEvenOddFill = 2;
    static constexpr std::int32_t kLineJoinType = 3;
    static constexpr std::int32_t kLineCapStyle = 4;
    static constexpr std::int32_t kLineDash = 5;
    static constexpr std::int32_t kShadingType = 6;
    static constexpr std::int32_t kImageMask = 7;
    static constexpr std::int32_t kOther = 8;

    virtual ~SDK_MessageHandler() = default;
    virtual void AddMessage(std::int32_t code, const char16_t* text) = 0;
    // A kind outside 0 to 8 is ignored.
    virtual void ReportUnsupportedFeature(std::int32_t kind) = 0;
};

// The palettes of the scene being imported into. The handles returned belong to the
// project; a palette handle passed in must come from FindPalette or CreatePalette during the
// current file.
class SDK_PaletteManager {
public:
    virtual ~SDK_PaletteManager() = default;
    // The palette of that name, made when there is none.
    virtual CM_Palette* FindPalette(const char* name) = 0;
    virtual CM_Palette* CreatePalette(const char* name) = 0;
    // A solid colour of the four bytes red, green, blue, alpha: an equal one of the palette,
    // or a new one.
    virtual CM_BaseColorObj* FindColor(CM_Palette* palette, const std::uint8_t* rgba) = 0;
    virtual CM_BaseColorObj* CreateColor(CM_Palette* palette, const std::uint8_t* rgba) = 0;
    virtual CM_BaseColorObj* FindGradient(CM_Palette* palette, const SDK_GradientRecord* record) = 0;
    virtual CM_BaseColorObj* CreateGradient(CM_Palette* palette, const SDK_GradientRecord* record) = 0;
    // width x height pixels of four bytes (red, green, blue, alpha), row 0 first, rows not
    // padded; tile non-zero for a tiled texture.
    virtual CM_BaseColorObj* CreateTexture(CM_Palette* palette, std::int32_t width, std::int32_t height,
                                           const std::uint8_t* pixels, std::int32_t tile) = 0;
};

// Builds the drawings of one file. Coordinates are drawing units: the standard field is
// 2 * GetFieldSize() wide, centred on the origin, and points are stored as given. Sides: 0
// and 1 are the two sides of a path. Expected order: BeginDrawing; BeginChange; AddLayer,
// strokes and colours; EndChange; EndDrawing; any number of drawings a file. The calls that
// need a drawing (AddStroke to FirstChild and NextSibling, GetDrawingBounds,
// SetStrokeLineKind, SetStrokeColor, GetStrokePath, AddCurrentPath) do nothing and return
// null or 0 without one.
class SDK_DrawingFactory {
public:
    // Begins a new drawing; a drawing still open is discarded.
    virtual void BeginDrawing() = 0;
    // Keeps the drawing when it has a layer, discards it otherwise.
    virtual void EndDrawing() = 0;
    // Side 1 when side is 1, else side 0. The side colour of the current path becomes a
    // colour reference mapped by the six-value matrix (a, b, c, d, tx, ty); null clears it.
    virtual void SetColorValue(std::int32_t side, CM_BaseColorObj* color, const double* matrix) = 0;
    virtual void SetColorValue2(std::int32_t side, CM_BaseColorObj* color, const double* matrix) = 0;
    virtual void SetColorFromPalette(std::int32_t side, CM_BaseColorObj* color) = 0;
    // Line kinds 0 to 4 (3 a thin line, 4 a line of the set width); others are ignored.
    virtual void SetStrokeStyle(std::uint32_t kind) = 0;
    // The line colour of the current path; null for no colour.
    virtual void SetPen(CM_BaseColorObj* color) = 0;
    // Negative widths become 0; a width up to 0.5 makes a thin line, up to 1 becomes 1.
    virtual void SetLineWidth(float width) = 0;
    // A stroke of the current path's colours and line style whose anchors are the points
    // named by the count knot indices (points as x, y pairs); null below two knots.
    virtual GR_VectorStroke* AddStroke(GR_Layer* layer, std::int32_t count, const std::int32_t* knots,
                                       const float* points) = 0;
    virtual GR_VectorStroke* CopyStroke(GR_Layer* layer, GR_VectorStroke* stroke) = 0;
    // The stroke after this one in its layer; null after the last.
    virtual GR_VectorStroke* NextNode(GR_VectorStroke* stroke) = 0;
    virtual std::int32_t BeginChange() = 0;
    // A new layer at the end of the drawing, keeping the tag.
    virtual GR_Layer* AddLayer(std::int32_t tag) = 0;
    virtual void EndChange() = 0;
    virtual GR_Layer* GetLayer(std::int32_t index) = 0;
    virtual std::int32_t GetLayerCount() = 0;
    virtual GR_VectorStroke* FirstChild(GR_Layer* layer) = 0;
    virtual GR_VectorStroke* NextSibling(GR_Layer* layer, GR_VectorStroke* stroke) = 0;
    // Colour references, kept by the factory; null for a null colour.
    virtual GR_Color* MakeMappedColor(CM_BaseColorObj* color, const double* matrix) = 0;
    virtual GR_Color* MakeMappedColor2(CM_BaseColorObj* color, const double* matrix) = 0;
    virtual GR_Color* MakeColor(CM_BaseColorObj* color) = 0;
    virtual GR_Color* GetEraserColor() = 0;
    virtual SDK_Framework* GetFramework() = 0;
    // Half the width of the standard drawing field.
    virtual double GetFieldSize() = 0;
    virtual double GetUnitScale() = 0;
    // True when the user asked to stop.
    virtual bool StepProgress() = 0;
    virtual SDK_DrawingBounds GetDrawingBounds() = 0;
    virtual void SetStrokeLineKind(GR_VectorStroke* stroke, std::int32_t kind) = 0;
    virtual void SetStrokeColor(GR_VectorStroke* stroke, std::int32_t side, GR_Color* color) = 0;
    // Side 1 when side is not 0.
    virtual GR_Color* GetColor(std::int32_t side) = 0;
    // The current path becomes a copy of the stroke's path, colours and line style.
    virtual void GetStrokePath(GR_VectorStroke* stroke) = 0;
    virtual GR_VectorStroke* AddCurrentPath(GR_Layer* layer) = 0;
    // Side 1 when side is not 0; null clears the side.
    virtual void SetColor(std::int32_t side, GR_Color* color) = 0;
    virtual GR_Color* GetDefaultColor() = 0;
    // Removes the points of the current path; colours and line style stay.
    virtual void ClearPath() = 0;
    // point: x and y; an anchor when anchor is not 0.
    virtual void AddPoint(const float* point, std::int32_t anchor) = 0;
    // Closes the current path back to its first point: false when it has fewer than two
    // points or is closed already.
    virtual bool ClosePath() = 0;

protected:
    ~SDK_DrawingFactory() = default;
};

// The entry every plug-in library exports:
//   extern "C" __attribute__((visibility("default"))) void SDKImporterInit(SDK_Framework* framework);
using SDK_ImporterInitFunction = void (*)(SDK_Framework* framework);
inline constexpr char kSDKImporterInitName[] = "SDKImporterInit";
