/*
 * Builds the package's fixed XML parts as strings and escapes text bound for XML. The functions
 * keep no state, but their output has to agree: style ids, relation ids and part names written by
 * one are referred to by another, or by TWordAutomation. WordDocumentStart and WordDocumentEnd are
 * two halves of one part, with the streamed body between them. TWordAutomation::Finish puts the
 * others into the zip.
 */
#include "core/word_parts.h"

#include <cstdint>

namespace vidlomar {
namespace {

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// The w: namespace. The body, styles, settings and footer must all declare this same URI, or Word
// won't see their elements as its own.
const char* const kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Serves twice: as the r: namespace of the document and as the stem of relation types, so with
// "/image" added it is the type of a picture.
const char* const kRelations =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The template's colours and measures. A4 with margins of 2 cm, in twips.
const char* const kAccent = "2E74B5";
// Colours are RRGGBB in hex with no leading #. The accent also stands as a literal in
// TWordAutomation::OpenCell, which fills heading cells with it, so change both together.
const char* const kInk = "1F2A38";

}  // namespace

// Works byte by byte, so "R&D" becomes "R&amp;D"; text that is already escaped gets escaped again.
// The single quote stays as it is, so the result fits double-quoted attributes but not
// single-quoted ones.
std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass through; as a signed char they'd be
        // negative, fall under 0x20 and be dropped.
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters other than tab and line ends cannot stand in XML.
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    break;
                out += static_cast<char>(c);
        }
    }
    return out;
}

// A part gets its type from its extension or from an Override for its name. The xml default is
// only generic, so a new .xml part needs an Override here as well as an entry in Finish. png and
// jpeg are the two extensions InsertPicture gives.
std::string WordContentTypes() {
    return std::string(kXmlHead) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
           "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "<Override PartName=\"/word/styles.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
           "<Override PartName=\"/word/settings.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
           "<Override PartName=\"/word/footer1.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "<Override PartName=\"/docProps/app.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
           "</Types>";
}

// The way into the package: a reader follows the officeDocument relation to find the body. Targets
// are relative to the package root and must equal the entry names in Finish.
std::string WordPackageRelations() {
    return std::string(kXmlHead) +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"word/document.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId3\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "extended-properties\" Target=\"docProps/app.xml\"/>"
           "</Relationships>";
}

// Title and description come from the caller, so they go through XmlText; an unescaped & would
// make the whole part invalid.
std::string WordCoreProperties(const std::string& title, const std::string& description) {
    return std::string(kXmlHead) +
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
           "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<dc:title>" +
           XmlText(title) + "</dc:title><dc:description>" + XmlText(description) +
           "</dc:description><dc:creator>Vidlomar</dc:creator></cp:coreProperties>";
}

std::string WordAppProperties() {
    return std::string(kXmlHead) +
           "<Properties "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
           "<Application>Vidlomar</Application></Properties>";
}

// Units differ: w:sz and w:szCs are half points (21 is 10.5 pt), spacing and cell margins are
// twips (80 is 4 pt), border widths are eighths of a point (4 is 0.5 pt), and w:line with the auto
// rule is in 240ths (264 is 1.1 lines). StyleId, InsertTable and WordFooter use the style ids, so
// a renamed one has to change there too.
std::string WordStyles() {
    const std::string accent = kAccent;
    const std::string ink = kInk;
    // Bases a custom style on Normal, so pPr and rPr, inserted as raw XML, state only the
    // differences. CaptionText passes an empty rPr and so keeps the default colour and size.
    const auto paragraphStyle = [](const std::string& id, const std::string& name,
                                   const std::string& pPr, const std::string& rPr) {
        return "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"" + id +
               "\"><w:name w:val=\"" + name +
               "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr>" + pPr + "</w:pPr><w:rPr>" +
               rPr + "</w:rPr></w:style>";
    };
    // Sizes come in pairs because Word uses w:szCs instead of w:sz for runs marked w:rtl.
    // TableHeading's white text relies on the fill that OpenCell gives the heading row.
    return std::string(kXmlHead) + "<w:styles xmlns:w=\"" + kMain +
           "\">"
           "<w:docDefaults><w:rPrDefault><w:rPr>"
           "<w:rFonts w:ascii=\"Liberation Sans\" w:hAnsi=\"Liberation Sans\" "
           "w:eastAsia=\"Liberation Sans\" w:cs=\"Noto Naskh Arabic\"/>"
           "<w:color w:val=\"" +
           ink +
           "\"/><w:sz w:val=\"21\"/><w:szCs w:val=\"24\"/>"
           "<w:lang w:val=\"en-US\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:spacing w:after=\"80\" w:line=\"264\" "
           "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>" +
           "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
           "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr>"
           "<w:pBdr><w:bottom w:val=\"single\" w:sz=\"12\" w:space=\"6\" w:color=\"" +
           accent +
           "\"/></w:pBdr><w:spacing w:before=\"0\" w:after=\"200\"/></w:pPr><w:rPr>"
           "<w:b/><w:bCs/><w:color w:val=\"" +
           ink + "\"/><w:sz w:val=\"44\"/><w:szCs w:val=\"48\"/></w:rPr></w:style>" +
           paragraphStyle("Description", "Description", "<w:spacing w:after=\"320\"/>",
                          "<w:color w:val=\"595959\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"26\"/>") +
           paragraphStyle(
               "FigureLabel", "Figure Label",
               "<w:spacing w:before=\"60\" w:after=\"0\"/><w:jc w:val=\"center\"/>",
               "<w:color w:val=\"" + accent + "\"/><w:sz w:val=\"18\"/><w:szCs w:val=\"20\"/>") +
           paragraphStyle("CaptionText", "Caption Text", "<w:spacing w:after=\"100\"/>", "") +
           paragraphStyle("TableHeading", "Table Heading",
                          "<w:spacing w:before=\"40\" w:after=\"40\"/>",
                          "<w:b/><w:bCs/><w:color w:val=\"FFFFFF\"/>") +
           paragraphStyle("Footer", "footer", "<w:jc w:val=\"center\"/>",
                          "<w:color w:val=\"808080\"/><w:sz w:val=\"16\"/><w:szCs w:val=\"18\"/>") +
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
           "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
           "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr></w:style>"
           "<w:style w:type=\"table\" w:customStyle=\"1\" w:styleId=\"FigureTable\">"
           "<w:name w:val=\"Figure Table\"/><w:basedOn w:val=\"TableNormal\"/><w:tblPr>"
           "<w:tblBorders>"
           "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>"
           "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>"
           "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>"
           "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>"
           "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>"
           "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>"
           "</w:tblBorders><w:tblCellMar><w:top w:w=\"100\" w:type=\"dxa\"/>"
           "<w:left w:w=\"120\" w:type=\"dxa\"/><w:bottom w:w=\"100\" w:type=\"dxa\"/>"
           "<w:right w:w=\"120\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
           "</w:styles>";
}

// Mode 15 keeps Word from opening the file in compatibility mode. A tab stop of 720 twips is half
// an inch.
std::string WordSettings() {
    return std::string(kXmlHead) + "<w:settings xmlns:w=\"" + kMain +
           "\"><w:defaultTabStop w:val=\"720\"/><w:compat><w:compatSetting "
           "w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
           "w:val=\"15\"/></w:compat></w:settings>";
}

// The page number is a complex field, whose markers have to stay in this order: begin, the PAGE
// instruction, separate, the stored result, end. The 1 is that stored result, shown until the
// field is updated.
std::string WordFooter() {
    return std::string(kXmlHead) + "<w:ftr xmlns:w=\"" + kMain +
           "\"><w:p><w:pPr><w:pStyle w:val=\"Footer\"/></w:pPr>"
           "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
           "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p></w:ftr>";
}

// Targets are relative to word/, the folder of document.xml. They are written unescaped, so part
// names must hold no XML specials; names like media/picture1.png don't.
std::string WordDocumentRelations(const std::vector<std::string>& pictureParts) {
    std::string out =
        std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"" +
        kRelations +
        "/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdSettings\" Type=\"" +
        kRelations +
        "/settings\" Target=\"settings.xml\"/>"
        "<Relationship Id=\"rIdFooter\" Type=\"" +
        kRelations + "/footer\" Target=\"footer1.xml\"/>";
    // Position 0 becomes rIdPicture1, the id that InsertPicture wrote into a:blip for its first
    // picture, so the list has to be in insertion order.
    for (size_t i = 0; i < pictureParts.size(); ++i)
        out += "<Relationship Id=\"rIdPicture" + std::to_string(i + 1) + "\" Type=\"" + kRelations +
               "/image\" Target=\"" + pictureParts[i] + "\"/>";
    return out + "</Relationships>";
}

// Declares the prefixes the body uses, w, r, wp, a and pic; markup with a new prefix needs its
// namespace here. w:document and w:body stay open until WordDocumentEnd.
std::string WordDocumentStart() {
    return std::string(kXmlHead) + "<w:document xmlns:w=\"" + kMain + "\" xmlns:r=\"" + kRelations +
           "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
           " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
           " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
}

// Closes what WordDocumentStart opened. w:sectPr has to be the last child of w:body, so no
// paragraph may follow it. In twips, 11906 x 16838 is 210 x 297 mm and 1134 is 2 cm, which leaves
// 11906 - 2 * 1134 = 9638 twips, about 482 pt, for the columns of a table.
std::string WordDocumentEnd() {
    // A4 portrait, margins of 2 cm, the page number in the footer.
    return "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>"
           "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
           "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" "
           "w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
}

}  // namespace vidlomar
