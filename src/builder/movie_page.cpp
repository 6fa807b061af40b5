/*
 * Builds a movie's HTML page as text. ReadPageTemplate loads and checks a template,
 * FsCommandScriptBlock turns the page's scripts into one block, and FillPageTemplate puts that
 * block and the movie's values into the template. The block has to be built first, because it is
 * passed in as one of the values. A scoring script that cannot be read only leaves its part empty,
 * while a template that cannot be used is thrown as TPageTemplateError.
 */
#include "movie_page.h"

#include <array>
#include <cstdio>

#include "build_texts.h"
#include "errors.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

// Whether `text` is well-formed UTF-8 without NUL bytes: a template that is
// not is a binary file or a damaged copy.
bool IsUtf8Text(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0)
            return false;
        int more = 0;
        // The smallest code that needs this many bytes. It refuses overlong forms: C0 80 decodes
        // to 0, which is below 0x80.
        unsigned minimum = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            more = 1;
            minimum = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            more = 2;
            minimum = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            more = 3;
            minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, which also keeps the reads of
        // text[i + k] in range.
        if (i + more >= text.size())
            return false;
        // The lead byte keeps 5, 4 or 3 bits when 1, 2 or 3 bytes follow. C3 A9 gives 3, then 3 *
        // 64 + 0x29 = 0xE9.
        unsigned code = byte & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// Keeps a script's text from closing its script element.
std::string ScriptSafe(std::string_view script) {
    std::string out;
    out.reserve(script.size());
    for (size_t i = 0; i < script.size(); ++i) {
        out += script[i];
        // The slash itself follows on the next round, so "</script>" comes out as "<\/script>",
        // which means the same inside a JavaScript string.
        if (script[i] == '<' && i + 1 < script.size() && script[i + 1] == '/')
            out += '\\';
    }
    return out;
}

}  // namespace

std::string TemplateFileName(PageTemplate kind) {
    switch (kind) {
        case PageTemplate::PocketPC:
            return "pocketpc.htm";
        case PageTemplate::FullScreen:
            return "fullscreen.htm";
        default:
            return "standard.htm";
    }
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Only source characters are looked at, so the & of an inserted entity is not escaped again.
    // Text that was escaped before is: "&lt;" becomes "&amp;lt;".
    for (const char c : text) {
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
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string UrlSegmentEscape(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        // Unsigned, because a negative char shifted right would index before kHex. The byte C3
        // becomes "%C3" and a space "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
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

std::string ScoringScriptOf(bool scoringUsed, const std::string& folder) {
    if (!scoringUsed)
        return {};
    try {
        return ReadFileBytes(folder + "scoring.js");
    } catch (const TFileError&) {
        return {};  // no scoring script: the page runs without one
    }
}

std::string FsCommandScriptBlock(const std::string& scoringScript,
                                 const std::vector<std::string>& pageScripts, int pageScriptCount) {
    std::string scripts;
    for (const std::string& script : pageScripts)
        scripts += script + "\n";
    if (scoringScript.empty() && scripts.empty())
        return {};
    std::string block = "<script language=\"JavaScript\">\n<!--\n";
    if (!scoringScript.empty())
        block += ScriptSafe(scoringScript) + "\n";
    block += ScriptSafe(scripts);
    block += "function vidlomar_DoFSCommand(command, args)\n{\n";
    // Written under the same test as the script above, so a page without the scoring script has no
    // call to doScoring.
    if (!scoringScript.empty())
        block += "   doScoring(command,args);\n";
    for (int k = 1; k <= pageScriptCount; ++k) {
        // 64 bytes hold the longest line: with two ten-digit numbers it has 53 characters and the
        // closing NUL.
        std::array<char, 64> line{};
        std::snprintf(line.data(), line.size(), "   if (command == \"rd%d\") { rd%d() }\n", k, k);
        block += line.data();
    }
    block += "}\n//  -->\n</script>\n";
    block += "<script LANGUAGE=\"VBScript\">\n<!--\n";
    block += "Sub vidlomar_FSCommand(ByVal command, ByVal args)\n";
    block += "   call vidlomar_DoFSCommand(command, args)\n";
    block += "end sub\n-->\n</script>\n";
    return block;
}

std::string ReadPageTemplate(const std::string& path) {
    std::string text;
    try {
        text = ReadFileBytes(path);
    } catch (const TFileError&) {
        // The file error becomes the page's own error type, so a caller catches one exception for
        // a missing and for a damaged template.
        throw TPageTemplateError(path, BuildText("PageTemplateMissing", path));
    }
    if (!IsUtf8Text(text) || text.find("@MOVIENAME") == std::string::npos ||
        text.find("vidlomar") == std::string::npos)
        throw TPageTemplateError(path, BuildText("PageTemplateDamaged", path));
    return text;
}

std::string FillPageTemplate(std::string_view templateText, const TPageValues& values) {
    // The name is encoded for the URL first and then for the attribute: "a b.swf" becomes
    // "a%20b.swf". The script block goes in unescaped because it is markup, and
    // FsCommandScriptBlock has already passed its scripts through ScriptSafe. No placeholder is
    // the start of another, so the order of the entries does not matter.
    const std::pair<std::string_view, std::string> replacements[] = {
        {"@MOVIENAME", HtmlEscape(UrlSegmentEscape(values.movieName))},
        {"@MOVIEWIDTH", std::to_string(values.movieWidth)},
        {"@MOVIEHEIGHT", std::to_string(values.movieHeight)},
        {"@MOVIELOOP", values.loopMovie ? "true" : "false"},
        {"@MOVIETITLE", HtmlEscape(values.title)},
        {"@SCORINGSCRIPT", ScriptSafe(values.scoringScript)},
        {"@MOVIEJAVASCRIPT", values.javaScript},
    };
    std::string out;
    out.reserve(templateText.size());
    size_t i = 0;
    while (i < templateText.size()) {
        const size_t at = templateText.find('@', i);
        if (at == std::string_view::npos) {
            out.append(templateText.substr(i));
            break;
        }
        out.append(templateText.substr(i, at - i));
        bool replaced = false;
        for (const auto& [placeholder, value] : replacements) {
            if (templateText.substr(at, placeholder.size()) == placeholder) {
                out += value;
                // The search goes on in the template, behind the placeholder, and not in the
                // output.
                i = at + placeholder.size();
                replaced = true;
                break;
            }
        }
        // An @ that starts no placeholder, as in "me@home", is copied as text.
        if (!replaced) {
            out += '@';
            i = at + 1;
        }
    }
    return out;
}

}  // namespace vidlomar
