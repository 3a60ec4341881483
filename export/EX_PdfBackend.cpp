// The program's PDF library: the entry points the PDF export calls, each a thin step over
// QPdfWriter and QPainter.
//
// A document owns its file (opened for writing at "open", so a path that cannot be written
// is refused there), a writer and a painter; a page is the painter's active page. Paths are
// built in a QPainterPath between "setlinestart" and "endline" and painted by "fillline",
// "fillwithgradient" and "strokeline". Gradients are defined per document by name: a linear
// one runs along the x axis of its unit space from 0 to 1, a radial one from the centre (0, 0)
// to radius 1, both padding beyond their ends, as the software renderer draws them.
//
// "close" answers 1 only when the painter ended cleanly and the file took every byte; on
// failure the partial file is removed, so a failed export never leaves a broken PDF behind.
#include "export/EX_PdfBackend.h"

#include "export/EX_PdfLibrary.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QGradient>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>
#include <QtGui/QPen>
#include <QtGui/QTransform>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Dots per inch of the output: with 72 one painter unit is one PDF point.
constexpr int kPdfBackendDotsPerInch = 72;
// Largest page side accepted, in points (the PDF reference's limit of 200 inches).
constexpr int kPdfMaxPageSide = 14400;

// Held by unique_ptr in the state, so the address of file stays fixed while writer points at it.
// Members are destroyed in reverse order, which ends the painter before its writer and the writer
// before the file it writes to.
struct PdfBackendDocument {
    QFile file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    // Gathers every sub-path since the last "endline", so an outline and its holes are painted
    // together.
    QPainterPath path;
    QColor fill{Qt::black};
    QPen pen;
    std::map<std::string, QGradient> gradients;
    // Handle of the current page, 0 before the first one; only this page accepts drawing calls.
    EX_PdfLibrary::Handle page = 0;
    bool pageBegun = false;
};

// Documents and pages draw their handles from the one counter: the first document opened gets 1
// and its first page 2. 0 is never handed out, because the entry points return it for failure.
struct PdfBackendState {
    std::map<EX_PdfLibrary::Handle, std::unique_ptr<PdfBackendDocument>> documents;
    std::map<EX_PdfLibrary::Handle, EX_PdfLibrary::Handle> pages;  // page -> document
    EX_PdfLibrary::Handle next = 1;
};

// Built on first use and shared by all entry points, without any locking.
PdfBackendState& PdfState() {
    static PdfBackendState state;
    return state;
}

EX_PdfLibrary::Handle NextPdfHandle() {
    PdfBackendState& state = PdfState();
    if (state.next <= 0) state.next = 1;  // after wrapping round, handles stay positive
    return state.next++;
}

PdfBackendDocument* DocumentOf(EX_PdfLibrary::Handle document) {
    auto& documents = PdfState().documents;
    const auto found = documents.find(document);
    return found != documents.end() ? found->second.get() : nullptr;
}

// The document whose page is active; null for an unknown page.
PdfBackendDocument* DocumentOfPage(EX_PdfLibrary::Handle page) {
    // Two lookups, page to document handle and then handle to document, so a page handle stops
    // working once its document is closed or a newer page replaces it. The painter test lets
    // callers draw without checking it again.
    auto& pages = PdfState().pages;
    const auto found = pages.find(page);
    if (found == pages.end()) return nullptr;
    PdfBackendDocument* document = DocumentOf(found->second);
    return document != nullptr && document->painter != nullptr && document->painter->isActive() ? document : nullptr;
}

// QColor turns invalid when a component is out of range, so 300 becomes 255 and -5 becomes 0
// before it is built.
int ClampByte(int value) { return std::clamp(value, 0, 255); }

QColor ColorOf(int red, int green, int blue, int alpha) {
    return QColor(ClampByte(red), ClampByte(green), ClampByte(blue), ClampByte(alpha));
}

// Only remembers the colour; "fillline" reads it when it paints, so the last call before the fill
// counts. It stays set across paths and pages.
int PdfSetFillColor(EX_PdfLibrary::Handle page, int red, int green, int blue, int alpha) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->fill = ColorOf(red, green, blue, alpha);
    return 1;
}

int PdfSetLineColor(EX_PdfLibrary::Handle page, int red, int green, int blue, int alpha) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->pen.setColor(ColorOf(red, green, blue, alpha));
    return 1;
}

// Starts a further sub-path and keeps the earlier ones. Coordinates are painter units, measured
// from the top left corner with y growing downward.
int PdfSetLineStart(EX_PdfLibrary::Handle page, int x, int y) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->path.moveTo(x, y);
    return 1;
}

int PdfAddLineSegment(EX_PdfLibrary::Handle page, int x, int y) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->path.lineTo(x, y);
    return 1;
}

// The end point comes first in this argument list but last in Qt's cubicTo, hence the changed
// order in the call.
int PdfAddCubicCurveSegment(EX_PdfLibrary::Handle page, int x, int y, int control1x, int control1y, int control2x,
                            int control2y) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->path.cubicTo(control1x, control1y, control2x, control2y, x, y);
    return 1;
}

// Qt puts the current point at (0, 0) after closing, so the next sub-path needs its own
// "setlinestart" or its first segment would begin at that corner.
int PdfCloseLine(EX_PdfLibrary::Handle page) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->path.closeSubpath();
    return 1;
}

// Painting leaves the path in place, so it can be both filled and stroked before this call.
// Without the call the next outline would be added to the old one and painted with it.
int PdfEndLine(EX_PdfLibrary::Handle page) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->path = QPainterPath();
    // A fresh QPainterPath uses the odd-even rule, so winding has to be set again.
    document->path.setFillRule(Qt::WindingFill);
    return 1;
}

int PdfStrokeLine(EX_PdfLibrary::Handle page) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    document->painter->strokePath(document->path, document->pen);
    return 1;
}

int PdfFillLine(EX_PdfLibrary::Handle page) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    // Under this rule an outline and a hole running the opposite way cancel out: inside the hole
    // +1 and -1 sum to 0, which stays empty. Two sub-paths in the same direction sum to 2 and are
    // both filled.
    document->path.setFillRule(Qt::WindingFill);
    document->painter->fillPath(document->path, QBrush(document->fill));
    return 1;
}

// The comparison also sends negative and NaN widths to 0.
int PdfSetLineWidth(EX_PdfLibrary::Handle page, double width) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    // Qt's pen of width 0 is the cosmetic one-pixel line, PDF's thinnest line
    document->pen.setWidthF(width > 0.0 ? width : 0.0);
    return 1;
}

int PdfSetLineCap(EX_PdfLibrary::Handle page, int cap) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    // 1 is round and 2 square; 0 and all other values give a flat end.
    document->pen.setCapStyle(cap == 1 ? Qt::RoundCap : cap == 2 ? Qt::SquareCap : Qt::FlatCap);
    return 1;
}

int PdfSetLineJoin(EX_PdfLibrary::Handle page, int join) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr) return 0;
    // 1 is round and 2 bevelled; 0 and all other values give a mitre.
    document->pen.setJoinStyle(join == 1 ? Qt::RoundJoin : join == 2 ? Qt::BevelJoin : Qt::MiterJoin);
    return 1;
}

// The page must be the current page of this same document, so a gradient can only be defined after
// "newpage". Defining a name again replaces its gradient, and definitions last until the document
// closes.
int PdfDefineGradientFill(EX_PdfLibrary::Handle documentHandle, EX_PdfLibrary::Handle page, const char* name, int kind,
                          const EX_PdfGradientStop* stops, int count) {
    PdfBackendDocument* document = DocumentOf(documentHandle);
    if (document == nullptr || DocumentOfPage(page) != document || name == nullptr || stops == nullptr || count <= 0)
        return 0;
    // Storing the plain QGradient loses nothing, as the base class holds the kind and the
    // geometry.
    QGradient gradient = kind == 1 ? QGradient(QRadialGradient(QPointF(0.0, 0.0), 1.0))
                                   : QGradient(QLinearGradient(QPointF(0.0, 0.0), QPointF(1.0, 0.0)));
    gradient.setSpread(QGradient::PadSpread);
    QGradientStops list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const EX_PdfGradientStop& stop = stops[i];
        const double position = std::clamp(static_cast<double>(stop.position), 0.0, 1.0);
        list.push_back({position, ColorOf(stop.red, stop.green, stop.blue, stop.alpha)});
    }
    // Qt expects stops in ascending order: positions 0, 1.2 and 0.5 are clamped to 0, 1 and 0.5,
    // then sorted to 0, 0.5 and 1. The stable sort keeps stops at equal positions in the caller's
    // order, which preserves a hard colour edge.
    std::stable_sort(list.begin(), list.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    gradient.setStops(list);
    document->gradients[name] = gradient;
    return 1;
}

int PdfFillWithGradient(EX_PdfLibrary::Handle page, const char* name, float a, float b, float c, float d, float e,
                        float f) {
    PdfBackendDocument* document = DocumentOfPage(page);
    if (document == nullptr || name == nullptr) return 0;
    const auto found = document->gradients.find(name);
    if (found == document->gradients.end()) return 0;
    QBrush brush(found->second);
    // Maps the unit space to page units as x' = a*x + c*y + e and y' = b*x + d*y + f. With (200,
    // 0, 0, 200, 50, 80) a radial gradient is centred on (50, 80) with radius 200, and a linear
    // one runs from x 50 to 250. The path is already in page units and is not transformed.
    brush.setTransform(QTransform(a, b, c, d, e, f));
    document->path.setFillRule(Qt::WindingFill);
    document->painter->fillPath(document->path, brush);
    return 1;
}

EX_PdfLibrary::Handle PdfNewPage(EX_PdfLibrary::Handle documentHandle, const char* mediaBox, int /*flags*/) {
    PdfBackendDocument* document = DocumentOf(documentHandle);
    if (document == nullptr || mediaBox == nullptr) return 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // All four numbers must be read. "[0 0 864 648]" gives a page of 864 by 648 points, and "[10
    // 20 210 320]" one of 200 by 300.
    if (std::sscanf(mediaBox, " [ %d %d %d %d ]", &left, &top, &width, &height) != 4) return 0;
    width -= left;
    height -= top;
    if (width <= 0 || height <= 0 || width > kPdfMaxPageSide || height > kPdfMaxPageSide) return 0;
    const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF());
    // The first page comes from starting the painter, so resolution and layout must be set before
    // begin. Later pages keep the painter running: the new layout applies from the page that
    // newPage starts.
    if (!document->pageBegun) {
        document->writer->setResolution(kPdfBackendDotsPerInch);
        if (!document->writer->setPageLayout(layout)) return 0;
        if (!document->painter->begin(document->writer.get())) return 0;
        document->pageBegun = true;
    } else {
        if (!document->writer->setPageLayout(layout) || !document->writer->newPage()) return 0;
    }
    document->painter->setRenderHint(QPainter::Antialiasing, true);
    auto& pages = PdfState().pages;
    // The old page handle is dropped only after the new page exists, so a failed call leaves the
    // current page usable. Fill colour, pen and gradients carry over, while an unfinished path
    // does not.
    if (document->page != 0) pages.erase(document->page);
    document->page = NextPdfHandle();
    pages[document->page] = documentHandle;
    document->path = QPainterPath();
    document->path.setFillRule(Qt::WindingFill);
    return document->page;
}

int PdfClose(EX_PdfLibrary::Handle documentHandle) {
    PdfBackendState& state = PdfState();
    const auto found = state.documents.find(documentHandle);
    if (found == state.documents.end()) return 0;
    // Taken out of the state first, so both handles are invalid whatever happens below.
    std::unique_ptr<PdfBackendDocument> document = std::move(found->second);
    state.documents.erase(found);
    if (document->page != 0) state.pages.erase(document->page);

    // A document that never got a page counts as failed, and its file is removed.
    bool written = document->pageBegun;
    // end() stands on the left of && so that it runs in every case.
    if (document->painter->isActive()) written = document->painter->end() && written;
    // The painter goes before the writer it paints on, and both before the file is flushed, so
    // their output is included in the error checks.
    document->painter.reset();
    document->writer.reset();
    written = written && document->file.error() == QFileDevice::NoError && document->file.flush();
    document->file.close();
    written = written && document->file.error() == QFileDevice::NoError;
    if (!written) document->file.remove();
    return written ? 1 : 0;
}

// Accepts only mode "w" and truncates an existing file. The path is in the local 8-bit encoding. A
// handle is taken only once the file is open, so failure leaves nothing registered.
EX_PdfLibrary::Handle PdfOpen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr || std::string(mode) != "w") return 0;
    auto document = std::make_unique<PdfBackendDocument>();
    document->file.setFileName(QString::fromLocal8Bit(path));
    if (!document->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    document->writer = std::make_unique<QPdfWriter>(&document->file);
    document->writer->setCreator(QStringLiteral("Plumvale Animation"));
    document->painter = std::make_unique<QPainter>();
    document->path.setFillRule(Qt::WindingFill);
    document->pen.setWidthF(1.0);
    const EX_PdfLibrary::Handle handle = NextPdfHandle();
    PdfState().documents[handle] = std::move(document);
    return handle;
}

// Shared by the entries without an implementation, so they can be called and report failure.
int PdfUnusedEntry() { return 0; }

EX_PdfLibrary MakePdfBackend() {
    EX_PdfLibrary library;
    library.setfillcolor = PdfSetFillColor;
    library.setlinecolor = PdfSetLineColor;
    library.setlinestart = PdfSetLineStart;
    library.addlinesegment = PdfAddLineSegment;
    library.addcubiccurvesegment = PdfAddCubicCurveSegment;
    library.closeline = PdfCloseLine;
    library.rectangle = PdfUnusedEntry;
    library.endline = PdfEndLine;
    library.strokeline = PdfStrokeLine;
    library.fillline = PdfFillLine;
    library.setlinewidth = PdfSetLineWidth;
    library.setlinecap = PdfSetLineCap;
    library.setlinejoin = PdfSetLineJoin;
    library.setlinedash = PdfUnusedEntry;
    library.definegradientfill = PdfDefineGradientFill;
    library.fillwithgradient = PdfFillWithGradient;
    library.newpage = PdfNewPage;
    library.close = PdfClose;
    library.open = PdfOpen;
    for (EX_PdfLibrary::Unused* entry :
         {&library.textbox, &library.textboxalign, &library.textboxrot, &library.textboxrotalign, &library.xmalloc,
          &library.xrealloc, &library.xfree, &library.createfont, &library.setfont, &library.setfontsize,
          &library.setfontmode, &library.setcharacterspacing, &library.setwordspacing, &library.sethorizontalscaling,
          &library.setleading, &library.imagebox, &library.imageboxmemoryfile, &library.imageboxrawmemoryfile})
        *entry = PdfUnusedEntry;
    return library;
}

}  // namespace

// The table is filled on the first call; later calls return the same one.
const EX_PdfLibrary& EX_GetPdfBackend() {
    static const EX_PdfLibrary kBackend = MakePdfBackend();
    return kBackend;
}
