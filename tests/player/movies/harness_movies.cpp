// A movie that checks the harness itself: it sends an FSCommand when it
// starts, has a button that sends one when clicked, and a text field whose
// typed text a second button sends. The button, text and action tags are
// written here by hand from the format, through the low-level writer, until
// the writer has operations of its own for them.

#include <string>

#include "movie_kit.h"
#include "writer/swf_lib.h"
#include "writer/swf_low_lib.h"
#include "writer/swf_records.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar::player {
namespace {

void WriteGetURL(TSWFLowLib& low, const std::string& url, const std::string& target) {
    low.WriteU8(0x83);
    low.WriteU16(static_cast<uint32_t>(url.size() + target.size() + 2));
    low.WriteString(url);
    low.WriteString(target);
}

void WritePush(TSWFLowLib& low, const std::string& text) {
    low.WriteU8(0x96);
    low.WriteU16(static_cast<uint32_t>(text.size() + 2));
    low.WriteU8(0);  // a string
    low.WriteString(text);
}

// A DefineButton showing `shape` in every state; `actions` run on release.
int AddButton(TSWFLib& swf, int shape, const std::function<void(TSWFLowLib&)>& actions) {
    TSWFLowLib& low = swf.LowLib();
    const int id = swf.NextCharacterId();
    low.BeginTag(swf_tag::kDefineButton);
    low.WriteU16(static_cast<uint32_t>(id));
    low.WriteU8(0x0F);  // hit, down, over, up
    low.WriteU16(static_cast<uint32_t>(shape));
    low.WriteU16(1);
    TMatrix::Translate(Twips(0), Twips(0)).Write(low);
    low.WriteU8(0);
    actions(low);
    low.WriteU8(0);
    low.EndTag();
    return id;
}

void WriteFSCommandMovie(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 100, 255, 255, 255);
    TSWFLowLib& low = swf.LowLib();

    low.BeginTag(swf_tag::kDoAction);
    WriteGetURL(low, "FSCommand:started", "one");
    low.WriteU8(0);
    low.EndTag();

    const int red = swf.AddRectangle(10, 10, 40, 30, 0x0000FF, 0x000000, 1, 100, 100);
    swf.PlaceCharacter(
        AddButton(swf, red, [](TSWFLowLib& l) { WriteGetURL(l, "FSCommand:clicked", "two"); }), 1);

    // A device font without glyphs and an input field bound to "answer".
    const int font = swf.NextCharacterId();
    low.BeginTag(swf_tag::kDefineFont2);
    low.WriteU16(static_cast<uint32_t>(font));
    low.WriteU8(0x10);
    low.WriteU8(0);
    low.WriteU8(5);
    for (const char c : std::string("_sans"))
        low.WriteU8(static_cast<uint8_t>(c));
    low.WriteU16(0);
    low.WriteU16(0);
    low.EndTag();
    const int field = swf.NextCharacterId();
    low.BeginTag(swf_tag::kDefineEditText);
    low.WriteU16(static_cast<uint32_t>(field));
    low.WriteRect(Twips::FromPixels(10), Twips::FromPixels(60), Twips::FromPixels(110),
                  Twips::FromPixels(85));
    low.WriteU8(0x05);  // has text colour, has font
    low.WriteU8(0x08);  // border
    low.WriteU16(static_cast<uint32_t>(font));
    low.WriteU16(16 * 20);
    low.WriteRGBA(0, 0, 0, 255);
    low.WriteString("answer");
    low.EndTag();
    swf.PlaceCharacter(field, 2);

    const int blue = swf.AddRectangle(130, 60, 40, 25, 0xFF0000, 0x000000, 1, 100, 100);
    swf.PlaceCharacter(AddButton(swf, blue,
                                 [](TSWFLowLib& l) {
                                     WritePush(l, "FSCommand:typed");
                                     WritePush(l, "answer");
                                     l.WriteU8(0x1C);  // GetVariable
                                     l.WriteU8(0x9A);  // GetURL2, window target
                                     l.WriteU16(1);
                                     l.WriteU8(0);
                                 }),
                       3);
    FinishMovie(swf, folder, "fscommand.swf");
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar::player;
    return RunMovieProgram(
        argc, argv, [](const std::filesystem::path& folder) { WriteFSCommandMovie(folder); });
}
