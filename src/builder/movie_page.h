#pragma once
// The movie's web page: a template from the home folder with its
// placeholders filled in, and the script block that hands the movie's
// FSCommand calls to the page's JavaScript. Plain C++; the callers choose
// the files and show the errors.
//
// Every project text is escaped for where it goes: the title as HTML text,
// the movie's file name as a URL inside an attribute value. Values are
// inserted in one pass, so a value that holds a placeholder stays as it is.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

enum class PageTemplate { Standard, PocketPC, FullScreen };

// "standard.htm", "pocketpc.htm" or "fullscreen.htm".
std::string TemplateFileName(PageTemplate kind);

// A page template that is missing, unreadable or not a template.
class TPageTemplateError : public std::runtime_error {
  public:
    TPageTemplateError(std::string path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct TPageValues {
    std::string movieName;  // the movie's file name, without a folder
    int movieWidth = 0;     // pixels
    int movieHeight = 0;
    bool loopMovie = false;
    std::string title;          // the project's name, plain text
    std::string scoringScript;  // JavaScript, inserted as it is
    std::string javaScript;     // the FSCommand script block, inserted as it is
};

// `text` as HTML text or a quoted attribute value: & < > " ' escaped.
std::string HtmlEscape(std::string_view text);
// `name` as one URL path segment: every byte but letters, digits and
// "-._~" percent-encoded (UTF-8 bytes included).
std::string UrlSegmentEscape(std::string_view name);

// The text of "scoring.js" in `folder` when `scoringUsed` and the file is
// there; otherwise empty.
std::string ScoringScriptOf(bool scoringUsed, const std::string& folder);

// The script block of the page: empty when `scoringScript` and
// `pageScripts` are both empty; otherwise the JavaScript block with the
// scoring script, the page scripts and vidlomar_DoFSCommand (doScoring,
// then "rd1" ... "rd`pageScriptCount`"), and the VBScript block that older
// players call. A "</" inside the scripts is written "<\/" so that no text
// of theirs can close the script element.
std::string FsCommandScriptBlock(const std::string& scoringScript,
                                 const std::vector<std::string>& pageScripts, int pageScriptCount);

// Reads a template. Throws TPageTemplateError naming it when it is missing
// or unreadable, is not UTF-8 text, or lacks the movie's placeholder
// ("@MOVIENAME") or its player element ("vidlomar").
std::string ReadPageTemplate(const std::string& path);

// The template with every placeholder replaced: "@MOVIENAME", "@MOVIEWIDTH",
// "@MOVIEHEIGHT", "@MOVIELOOP", "@MOVIETITLE", "@SCORINGSCRIPT",
// "@MOVIEJAVASCRIPT". Inserted text is never searched again.
std::string FillPageTemplate(std::string_view templateText, const TPageValues& values);

}  // namespace vidlomar
