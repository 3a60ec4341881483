#pragma once
#include "export/EX_PdfLibrary.h"

#include <array>
#include <string>
#include <vector>

// A PDF library that records every call it gets, one record per call (name, then the
// numbers and texts it was given), and answers document 7 and page 9. Installed while an
// object lives; the loaded library comes back after it.
struct PdfCall {
    std::string name;
    std::vector<double> numbers;
    std::string text;
    std::vector<EX_PdfGradientStop> stops;
};

class PdfRecordingLibrary {
public:
    static constexpr EX_PdfLibrary::Handle kDocument = 7;
    static constexpr EX_PdfLibrary::Handle kPage = 9;

    PdfRecordingLibrary();
    ~PdfRecordingLibrary();
    PdfRecordingLibrary(const PdfRecordingLibrary&) = delete;
    PdfRecordingLibrary& operator=(const PdfRecordingLibrary&) = delete;

    [[nodiscard]] static std::vector<PdfCall>& Calls();
    // The names of the calls in order, without "panda_".
    [[nodiscard]] static std::vector<std::string> Names();
    // The calls of one name.
    [[nodiscard]] static std::vector<PdfCall> Only(const std::string& name);
    // Answer of "open" (0 refuses the file) and of "close".
    static void SetAnswers(EX_PdfLibrary::Handle open, int close);

private:
    EX_PdfLibrary m_table;
    const EX_PdfLibrary* m_previous = nullptr;
};
