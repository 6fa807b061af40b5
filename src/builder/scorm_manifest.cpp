/*
 * Turns a TScormManifest into the text of its XML file by joining fixed markup with the struct's
 * values. Free text goes through XmlEscape, which steps along the bytes by the lengths
 * XmlCharLength reports; paths are percent-encoded by PackageHref first. The functions share no
 * state and signal no errors: a byte that does not fit is dropped, encoded or replaced.
 */
#include "scorm_manifest.h"

#include <cstdint>

namespace vidlomar {
namespace {

// The length of the well-formed UTF-8 sequence at `at` that XML allows, or 0.
size_t XmlCharLength(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80)
        return (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r') ? 1 : 0;
    size_t more = 0;
    uint32_t code = 0;
    // The smallest code that needs this many bytes. Anything below it is an overlong form, which
    // is malformed: C0 80 decodes to 0, less than 0x80, and is refused.
    uint32_t minimum = 0;
    // The lead byte tells the length and gives the top bits. For C3 A9 it leaves 3, the loop below
    // makes (3 << 6) | 0x29 = 0xE9, and the result is 2.
    if ((byte & 0xE0) == 0xC0) {
        more = 1;
        code = byte & 0x1F;
        minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        more = 2;
        code = byte & 0x0F;
        minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        more = 3;
        code = byte & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a lead byte of F8 and above.
        return 0;
    }
    // The sequence is cut off by the end of the text; without this check the loop would read past
    // it.
    if (at + more >= text.size())
        return 0;
    for (size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Surrogates and the codes FFFE and FFFF fit the bit pattern but are not XML characters. The
    // upper bound matters because four bytes can carry values up to 0x1FFFFF.
    const bool allowed = code >= minimum && code <= 0x10FFFF &&
                         !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    return allowed ? more + 1 : 0;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = XmlCharLength(text, i);
        if (length == 0) {
            // Only one byte is skipped, so reading resumes at the next one and a valid character
            // right after a broken lead byte is kept.
            ++i;  // not a character XML can hold
            continue;
        }
        // Longer sequences are copied whole, so the switch below sees single ASCII bytes only.
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (text[i]) {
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
            case '\'':
                out += "&apos;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += text[i];
        }
        ++i;
    }
    return out;
}

// Works on bytes, not characters: a space becomes %20, and a two-byte letter such as C3 A9 becomes
// %C3%A9. The result holds nothing that XmlEscape would change.
std::string PackageHref(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

// "My Movie" becomes "vidlomar-My_Movie". A letter outside ASCII gives one "_" per byte, and
// different names can end in the same identifier. An empty name leaves the prefix alone.
std::string ScormIdentifierOf(std::string_view name) {
    std::string out = "vidlomar-";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
        out += plain ? c : '_';
    }
    return out;
}

// The fixed identifiers refer to each other: the default organization names "organization", and
// the item's identifierref names the resource "sco". Change them in pairs, or the item loses its
// page.
std::string ScormManifestXml(const TScormManifest& manifest) {
    const std::string title = XmlEscape(manifest.title);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest identifier=\"" +
        XmlEscape(ScormIdentifierOf(manifest.identifier)) +
        "\" version=\"1.0\"\n"
        "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
        "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
        "    xmlns:imsmd=\"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1\"\n"
        "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
        "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
        "imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 "
        "imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"
        "  <metadata>\n"
        "    <schema>ADL SCORM</schema>\n"
        "    <schemaversion>1.2</schemaversion>\n"
        "    <imsmd:lom>\n"
        "      <imsmd:general>\n"
        "        <imsmd:title><imsmd:langstring>" +
        title +
        "</imsmd:langstring></imsmd:title>\n"
        "        <imsmd:description><imsmd:langstring>" +
        XmlEscape(manifest.description) +
        "</imsmd:langstring></imsmd:description>\n"
        "      </imsmd:general>\n"
        "    </imsmd:lom>\n"
        "  </metadata>\n"
        "  <organizations default=\"organization\">\n"
        "    <organization identifier=\"organization\">\n"
        "      <title>" +
        title +
        "</title>\n"
        "      <item identifier=\"item\" identifierref=\"sco\" isvisible=\"true\">\n"
        "        <title>" +
        title + "</title>\n";
    // The element belongs inside the item, after its title, which is why the text is interrupted
    // here. Without a score it is left out altogether, not written as 0.
    if (manifest.masteryScore)
        xml += "        <adlcp:masteryscore>" + std::to_string(*manifest.masteryScore) +
               "</adlcp:masteryscore>\n";
    xml +=
        "      </item>\n"
        "    </organization>\n"
        "  </organizations>\n"
        "  <resources>\n"
        "    <resource identifier=\"sco\" type=\"webcontent\" adlcp:scormtype=\"sco\" href=\"" +
        XmlEscape(PackageHref(manifest.launchFile)) + "\">\n";
    // Written in the order of the vector; the launch page appears here too when the caller lists
    // it, besides being the resource's href.
    for (const std::string& file : manifest.files)
        xml += "      <file href=\"" + XmlEscape(PackageHref(file)) + "\"/>\n";
    xml +=
        "    </resource>\n"
        "  </resources>\n"
        "</manifest>\n";
    return xml;
}

}  // namespace vidlomar
