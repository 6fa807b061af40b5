// Movies whose buttons and frames run assembled scripts: a loop with labels
// and an If, FSCommands from GetURL, a jump to a labelled frame, a text field
// checked on Enter, and an MP3 event sound made by the store's encoder.

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/mp3_conversion.h"
#include "audio/mp3_info.h"
#include "fs/file_bytes.h"
#include "movie_kit.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"
#include "writer/swf_sound.h"

namespace vidlomar::player {
namespace {

// Messages would be message boxes in the program; here they fail the set.
class TFailOnMessage : public TSwfDiagnostics {
  public:
    // Throwing here carries a writer message out of AddScript or whichever call reported it, so a
    // script that draws a message ends the run and not just its own movie.
    void ShowMessage(const std::string& text) override {
        throw std::runtime_error("writer message: " + text);
    }
};

TFailOnMessage failOnMessage;

// A DefineButton2 showing `shape` in every state at `depth`.
void AddScriptButton(TSWFLib& swf, int shape, int depth, const std::string& script) {
    // The order matters: the record and the script are gathered first, WriteDefineButton2 then
    // writes them as one tag, and the placing comes last because a SWF player must meet a
    // character's definition before it is placed.
    TSWFButton button(swf.LowLib(), &failOnMessage);
    button.AddRecord({.hitTest = true,
                      .down = true,
                      .over = true,
                      .up = true,
                      .characterId = static_cast<uint16_t>(shape),
                      .depth = 1});
    button.AddScript(script);
    button.WriteDefineButton2();
    swf.PlaceCharacter(button.CharacterId(), depth);
}

void WriteFrameScript(TSWFLib& swf, const std::string& script) {
    // A DoAction tag belongs to the frame being assembled and runs when that frame is shown, so
    // call this before the ShowFrame or FinishMovie that ends the frame.
    TSWFButton actions(swf.LowLib(), &failOnMessage);
    actions.AddScript(script);
    actions.WriteDoAction();
}

void WriteScriptsMovie(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 100, 255, 255, 255);
    // Five rounds append "x" to s, counted in n; then s is sent.
    const int red = swf.AddRectangle(10, 10, 40, 30, 0x0000FF, 0x000000, 1, 100, 100);
    // The loop leaves through "less; not; if(done)": n = 0 to 4 goes on, n = 5 jumps, and s is
    // then "xxxxx". In the body, the first push(s) stays on the stack as the name for setvar,
    // while getVar replaces the second with its value for stradd.
    AddScriptButton(swf, red, 1,
                    "conditions(OverDownToOverUp);"
                    "push(n); push(0); setvar; push(s); push(); setvar;"
                    "label(top); push(n); getvar; push(5); less; not; if(done);"
                    "push(s); push(s); getVar; push(x); stradd; setvar;"
                    "push(n); push(n); getvar; push(1); add; setvar; jump(top);"
                    "label(done); push(FSCommand:loop); push(s); getvar; geturl2;");
    const int blue = swf.AddRectangle(80, 10, 40, 30, 0xFF0000, 0x000000, 1, 100, 100);
    // In the last command, getproperty takes the empty target and _totalframes off the stack and
    // leaves the frame count above the FSCommand address, the order geturl2 needs.
    AddScriptButton(swf, blue, 2,
                    "conditions(OverDownToOverUp); url(FSCommand:hello, world, 4);"
                    "url(FSCommand:self,,0); push(FSCommand:prop); push(_name); geturl2;"
                    "push(FSCommand:frames); push(); push(_totalframes); getproperty; geturl2;");
    // The middle argument has blanks, brackets and a comma of its own, so this also tries how the
    // script text is split.
    WriteFrameScript(swf, "url(FSCommand:started,  a (b, c) ,4);");
    FinishMovie(swf, folder, "scripts.swf");
}

void WriteGotoLabelMovie(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 100, 255, 255, 255);
    const int red = swf.AddRectangle(10, 10, 40, 30, 0x0000FF, 0x000000, 1, 100, 100);
    AddScriptButton(swf, red, 1, "conditions(OverDownToOverUp); gotolabel(second); play;");
    const int grey = swf.AddRectangle(100, 10, 40, 30, 0x808080, 0x808080, 1, 100, 100);
    swf.PlaceCharacter(grey, 2);
    swf.AddSingleAction(7);
    swf.ShowFrame();
    swf.ShowFrame();  // not shown: the jump skips it
    // Two frames are closed by now, so the label marks the third. Grey leaves depth 2 and green
    // takes the same place at depth 3, so the colour there tells whether the jump arrived.
    swf.LowLib().WriteFrameLabel("second");
    swf.RemoveObject(2);
    const int green = swf.AddRectangle(100, 10, 40, 30, 0x00FF00, 0x00FF00, 1, 100, 100);
    swf.PlaceCharacter(green, 3);
    FinishMovie(swf, folder, "goto_label.swf");
}

void WriteTextEnterMovie(const std::filesystem::path& folder) {
    TSWFLib swf;
    StartMovie(swf, 200, 100, 255, 255, 255);
    const int font = swf.NextCharacterId();
    swf.AddDeviceFont(font, "_sans", false, false);
    swf.AddEditText(font, 1, 10, 50, 100, 5, 14, 0, "", "answer", false);
    const int shape = swf.AddRectangle(150, 10, 20, 20, 0xC0C0C0, 0x000000, 1, 100, 100);
    // The field's variable is "answer", the name the script reads. Any text but "yes" makes
    // strequals false, "not" turns that to true and the script jumps to wrong; jump(end) keeps the
    // right answer from reporting both.
    AddScriptButton(swf, shape, 2,
                    "conditions(OnEnterPressed); push(answer); getvar; push(yes); strequals;"
                    "not; if(wrong); url(FSCommand:right,ok,4); jump(end);"
                    "label(wrong); url(FSCommand:wrong,no,4); label(end); stop;");
    FinishMovie(swf, folder, "text_enter.swf");
}

void WriteWav(const std::string& path, int rate, double seconds) {
    // The fraction is cut off: 11025 Hz for 0.5 s gives 5512 samples, or 11024 bytes of data.
    const int samples = static_cast<int>(rate * seconds);
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
    }
    std::string out = "RIFF";
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, so 11024 bytes of data give 11060.
    u32(static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    u32(16);
    // PCM, then one channel; the byte rate and the block size below follow from 2 bytes a sample.
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(static_cast<uint32_t>(data.size()));
    out += data;
    WriteFileAtomically(path, out);
}

void WriteSoundMovie(const std::filesystem::path& folder) {
    const std::string wav = (folder / "tone.wav").string();
    WriteWav(wav, 11025, 0.5);
    TSoundFileAccess access{
        .convertWavToMp3 =
            [](const std::string& name) { return ConvertWavToMp3(name).Mp3FileName; },
        .readMp3Format =
            [](const std::string& name) {
                const TMp3Info info = ReadMp3Info(name);
                return TMp3Format{info.SampleRateHz, info.ChannelMode};
            }};
    TSWFLib swf;
    StartMovie(swf, 200, 100, 255, 255, 255);
    // Messages are collected here, not thrown, so a remark during loading is printed without
    // failing the movie; only kNoSound does that.
    TSwfDiagnosticsList messages;
    TSWFSound sound(swf.LowLib(), access, &messages);
    if (sound.LoadFile(wav) == TSWFSound::kNoSound)
        throw std::runtime_error("the WAV was not converted");
    for (const std::string& m : messages.messages)
        std::fprintf(stderr, "sound: %s\n", m.c_str());
    sound.WriteStartSound();
    WriteFrameScript(swf, "url(FSCommand:sounded,1,4);");
    FinishMovie(swf, folder, "sound.swf");
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar::player;
    return RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        WriteScriptsMovie(folder);
        WriteGotoLabelMovie(folder);
        WriteTextEnterMovie(folder);
        WriteSoundMovie(folder);
    });
}
