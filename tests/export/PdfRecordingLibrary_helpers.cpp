/*
 * Replaces the PDF library's function table with one that logs calls, so a test can read back
 * which functions ran, in what order and with which values. The constructor empties the log,
 * resets the two configurable answers, fills the table and installs it; the destructor puts back
 * the table that was active before. The log and the answers are static, so instances share them
 * and a new instance wipes what an earlier one recorded.
 */
#include "tests/export/PdfRecordingLibrary.h"

namespace {

using Handle = EX_PdfLibrary::Handle;

// The table's lambdas capture nothing, so the answers they give have to live outside the object.
EX_PdfLibrary::Handle s_recordOpen = PdfRecordingLibrary::kDocument;
int s_recordClose = 1;

// Numbers are widened to double so that handles, ints and floats fit one vector, in argument
// order: setlinestart(2, 30, 40) is logged as {2, 30, 40}.
int Record(const char* name, std::vector<double> numbers, std::string text = {},
           std::vector<EX_PdfGradientStop> stops = {}) {
    PdfRecordingLibrary::Calls().push_back({name, std::move(numbers), std::move(text), std::move(stops)});
    return 1;
}

// The entries sharing this function are logged under one name and without arguments, so the log
// cannot tell them apart.
int RecUnused() { return Record("unused", {}); }

}  // namespace

PdfRecordingLibrary::PdfRecordingLibrary() {
    Calls().clear();
    // The answers outlive the object, so values set during an earlier test have to be reset here.
    SetAnswers(kDocument, 1);
    m_table.setfillcolor = [](Handle p, int r, int g, int b, int a) {
        return Record("setfillcolor", {double(p), double(r), double(g), double(b), double(a)});
    };
    m_table.setlinecolor = [](Handle p, int r, int g, int b, int a) {
        return Record("setlinecolor", {double(p), double(r), double(g), double(b), double(a)});
    };
    m_table.setlinestart = [](Handle p, int x, int y) { return Record("setlinestart", {double(p), double(x), double(y)}); };
    m_table.addlinesegment = [](Handle p, int x, int y) {
        return Record("addlinesegment", {double(p), double(x), double(y)});
    };
    m_table.addcubiccurvesegment = [](Handle p, int x, int y, int ax, int ay, int bx, int by) {
        return Record("addcubiccurvesegment",
                      {double(p), double(x), double(y), double(ax), double(ay), double(bx), double(by)});
    };
    m_table.closeline = [](Handle p) { return Record("closeline", {double(p)}); };
    m_table.rectangle = RecUnused;
    m_table.endline = [](Handle p) { return Record("endline", {double(p)}); };
    m_table.strokeline = [](Handle p) { return Record("strokeline", {double(p)}); };
    m_table.fillline = [](Handle p) { return Record("fillline", {double(p)}); };
    m_table.setlinewidth = [](Handle p, double w) { return Record("setlinewidth", {double(p), w}); };
    m_table.setlinecap = [](Handle p, int c) { return Record("setlinecap", {double(p), double(c)}); };
    m_table.setlinejoin = [](Handle p, int j) { return Record("setlinejoin", {double(p), double(j)}); };
    m_table.setlinedash = RecUnused;
    // The stops are copied because the array belongs to the caller and may be gone when the test
    // reads the log. The range needs count to be no larger than that array.
    m_table.definegradientfill = [](Handle d, Handle p, const char* name, int kind, const EX_PdfGradientStop* stops,
                                    int count) {
        return Record("definegradientfill", {double(d), double(p), double(kind), double(count)}, name,
                      std::vector<EX_PdfGradientStop>(stops, stops + count));
    };
    m_table.fillwithgradient = [](Handle p, const char* name, float a, float b, float c, float d, float e, float f) {
        return Record("fillwithgradient", {double(p), a, b, c, d, e, f}, name);
    };
    // Answers with kPage instead of Record's 1, so later page calls carry a handle the test can
    // recognise.
    m_table.newpage = [](Handle d, const char* box, int flags) {
        Record("newpage", {double(d), double(flags)}, box);
        return kPage;
    };
    // Logged before the answer is given, so a close set to fail still shows up in the log.
    m_table.close = [](Handle d) {
        Record("close", {double(d)});
        return s_recordClose;
    };
    m_table.open = [](const char* path, const char* mode) {
        // Path and mode share the one text field: "a.pdf" and "w" become "a.pdf|w".
        Record("open", {}, std::string(path) + "|" + mode);
        return s_recordOpen;
    };
    for (EX_PdfLibrary::Unused* entry :
         {&m_table.textbox, &m_table.textboxalign, &m_table.textboxrot, &m_table.textboxrotalign, &m_table.xmalloc,
          &m_table.xrealloc, &m_table.xfree, &m_table.createfont, &m_table.setfont, &m_table.setfontsize,
          &m_table.setfontmode, &m_table.setcharacterspacing, &m_table.setwordspacing, &m_table.sethorizontalscaling,
          &m_table.setleading, &m_table.imagebox, &m_table.imageboxmemoryfile, &m_table.imageboxrawmemoryfile})
        *entry = RecUnused;
    // Comes last so that the table is filled before it goes live. The library keeps using
    // m_table's address until the destructor runs, so nested instances must end in reverse order.
    m_previous = EX_SetPdfLibrary(&m_table);
}

PdfRecordingLibrary::~PdfRecordingLibrary() { (void)EX_SetPdfLibrary(m_previous); }

std::vector<PdfCall>& PdfRecordingLibrary::Calls() {
    static std::vector<PdfCall> calls;
    return calls;
}

std::vector<std::string> PdfRecordingLibrary::Names() {
    std::vector<std::string> names;
    for (const PdfCall& call : Calls()) names.push_back(call.name);
    return names;
}

std::vector<PdfCall> PdfRecordingLibrary::Only(const std::string& name) {
    std::vector<PdfCall> found;
    for (const PdfCall& call : Calls())
        if (call.name == name) found.push_back(call);
    return found;
}

// Applies to later calls. Call it after construction, since the constructor sets its own answers.
void PdfRecordingLibrary::SetAnswers(EX_PdfLibrary::Handle open, int close) {
    s_recordOpen = open;
    s_recordClose = close;
}
