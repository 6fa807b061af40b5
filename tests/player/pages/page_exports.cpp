// Exports pages the way the program does: a movie that sends the score
// FSCommands and calls a JavaScript action, written through the SWF writer,
// with its page from the shipped template and scoring script and the player
// beside it, in a folder named with quotes, "<", "&", spaces and Arabic
// letters; and two pages with the index page of a multi-project export.
//
//   page_exports SHIPPED_FOLDER OUTPUT_FOLDER

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fs/file_bytes.h"
#include "movie_page.h"
#include "page_export.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

// Anything reported through ShowMessage ends the run: the exception leaves WriteScoringMovie and
// WritePage and reaches main, which prints it and returns 1.
class TFailOnMessage : public TSwfDiagnostics {
  public:
    void ShowMessage(const std::string& text) override {
        throw std::runtime_error("writer message: " + text);
    }
};

// `colour` is split from its top byte down: 0x2050A0 gives 0x20, 0x50 and 0xA0. The top part is
// not masked, so the value must fit in 24 bits.
void WriteScoringMovie(const std::string& path, uint32_t colour) {
    TFailOnMessage failOnMessage;
    TSWFLib swf;
    swf.SetHeader(Twips::FromPixels(320), Twips::FromPixels(200), 20, 4);
    swf.SetBackgroundColor(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
    const int box = swf.AddRectangle(40, 40, 240, 120, 0xFFFFFF, 0x000000, 1, 100, 100);
    swf.PlaceCharacter(box, 1);
    TSWFButton actions(swf.LowLib(), &failOnMessage);
    // Each FSCommand address is pushed before its argument, and getURL2 takes the pair off the
    // stack. The page is told 2 correct, 1 incorrect and 3 attempts, then the movie's name; score
    // and rd1 go with an empty argument.
    actions.AddScript(
        "push(FSCommand:correct); push(2); getURL2; push(FSCommand:incorrect); push(1); getURL2;"
        "push(FSCommand:attempts); push(3); getURL2; push(FSCommand:moviename); push(scored);"
        "getURL2; push(FSCommand:score); push(); getURL2; push(FSCommand:rd1); push(); getURL2;");
    actions.WriteDoAction();
    swf.AddSingleAction(7);
    swf.ShowFrame();
    swf.WriteEnd();
    swf.SaveToFile(path);
}

// Both folders must end in a slash, since file names are appended as plain text. `name` is the
// base name of movie and page alike, so movieName points to the file beside the page.
void WritePage(const std::string& shipped, const std::string& folder, const std::string& name,
               const std::string& title, uint32_t colour) {
    WriteScoringMovie(folder + name + ".swf", colour);
    const std::string scoring = ReadFileBytes(shipped + "scoring.js");
    // Counts its own runs in the page: the first call makes rd1Ran 1, the second 2. Its name is
    // the one the movie sends as its last FSCommand.
    const std::vector<std::string> scripts = {"function rd1()", "{",
                                              "window.rd1Ran = (window.rd1Ran || 0) + 1;", "}"};
    // 320 by 200 repeats the size in the movie's header; change both together.
    WritePageFiles({.templatePath = shipped + "standard.htm",
                    .playerFolder = shipped + "ruffle/",
                    .pagePath = folder + name + ".htm",
                    .values = {.movieName = name + ".swf",
                               .movieWidth = 320,
                               .movieHeight = 200,
                               .loopMovie = false,
                               .title = title,
                               .scoringScript = scoring,
                               .javaScript = FsCommandScriptBlock(scoring, scripts, 1)}});
}

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    using namespace vidlomar;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHIPPED_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::string shipped = std::string(argv[1]) + "/";
        const std::string out = std::string(argv[2]) + "/";
        // Clears everything in the output folder, so whatever is there afterwards was written by
        // this run.
        std::filesystem::remove_all(out);
        const std::string single = out + "single/Movies \"q\" <a> & أفلام/";
        std::filesystem::create_directories(single);
        // This title would close the title element and set window.injected if it reached the page
        // unescaped.
        WritePage(shipped, single, "Scored \"movie\" <b> & فيلم",
                  "</title><script>window.injected = 1</script> فيلم & \"Demo\"", 0x2050A0);
        const std::string multi = out + "multi/";
        std::filesystem::create_directories(multi);
        std::string lines;
        // The second project has no title, so its page and its index line are made with an empty
        // one.
        const std::vector<std::pair<std::string, std::string>> projects = {{"First", "أول"},
                                                                           {"Second & last", ""}};
        for (const auto& [name, title] : projects) {
            WritePage(shipped, multi, name, title, 0x206020);
            lines += MovieIndexLine(name + ".htm", title, "") + "\n";
        }
        WriteFileAtomically(multi + "movieindex.htm", MovieIndexPage("Movies", lines));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
