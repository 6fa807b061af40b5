#pragma once
// A PDF written by hand for the tests that convert documents: one page per
// entry, each filled with its colour, so that no office suite is needed to
// make one.

#include <cstdio>
#include <string>
#include <vector>

namespace vidlomar::testing {

struct TPage {
    int widthPt;
    int heightPt;
    const char* fillRgb;  // "r g b" in 0..1
};

// A PDF of one page per entry, each filled with its colour; the cross
// reference offsets are counted as the file is put together.
inline std::string MakePdf(const std::vector<TPage>& pages) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        const TPage& page = pages[i];
        const std::string size = std::to_string(page.widthPt) + " " + std::to_string(page.heightPt);
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size + "] /Contents " +
               std::to_string(4 + 2 * i) + " 0 R /Resources << >> >>");
        const std::string content = std::string(page.fillRgb) + " rg 0 0 " + size + " re f";
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "\nendstream");
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace vidlomar::testing
