// The action language of TSWFButton::AddScript: statements "word;" or
// "word(arg, arg);", words in any case, arguments as written. Scripts are
// user text, so any text assembles: unknown words are reported and skipped,
// a statement cut off at the end of the text is dropped. Texts of the user
// come in as values of "{N}" arguments, never as script text.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "helpers.h"
#include "text/text_utils.h"
#include "writer/swf_button.h"

namespace vidlomar {

namespace a = swf_action;

namespace {

// A statement has four argument slots; later arguments are dropped.
constexpr size_t kArgumentSlots = 4;

// Every control character counts as a blank here, not only the ones Trim drops.
bool IsBlank(char c) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative there, and the
    // edges of UTF-8 text would be trimmed away as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

// Blanks inside the text stay; text of blanks alone gives an empty string.
std::string Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

struct TSimpleWord {
    std::string_view word;
    int code;
};

// ExecuteStatement compares these with a word AddScript has already lowered, so an entry with a
// capital letter would never match.
constexpr std::array<TSimpleWord, 31> kSimpleWords = {{
    {"not", a::kNot},
    {"getvar", a::kGetVariable},
    {"setvar", a::kSetVariable},
    {"strequals", a::kStringEquals},
    {"restart", a::kGotoFrame},
    {"toggle", a::kToggleQuality},
    {"next", a::kNextFrame},
    {"play", a::kPlay},
    {"stop", a::kStop},
    {"noaudio", a::kStopSounds},
    {"less", a::kLess},
    {"add", a::kAdd},
    {"strextract", a::kStringExtract},
    {"equals", a::kEquals},
    {"or", a::kOr},
    {"and", a::kAnd},
    {"stradd", a::kStringAdd},
    {"strlength", a::kStringLength},
    {"chartoascii", a::kCharToAscii},
    {"asciitochar", a::kAsciiToChar},
    {"geturl2", a::kGetURL2},
    {"getproperty", a::kGetProperty},
    {"subtract", a::kSubtract},
    {"multiply", a::kMultiply},
    {"divide", a::kDivide},
    {"setproperty", a::kSetProperty},
    {"gotoandstop", a::kGotoFrame2},
    {"int", a::kToInteger},
    {"gotoandplay", a::kGotoFrame2AndPlay},
    {"startdrag", a::kStartDrag},
    {"settarget2", a::kSetTarget2},
}};

// The property numbers GetProperty and SetProperty take; exact names only.
std::string_view MappedProperty(std::string_view value) {
    // The match is on case too: "_x" becomes "0", while "_X" or any other text comes back as it
    // was.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kProperties = {{
        {"_x", "0"},
        {"_y", "1"},
        {"_currentframe", "4"},
        {"_totalframes", "5"},
        {"_width", "8"},
        {"_name", "13"},
    }};
    for (const auto& [name, number] : kProperties)
        if (value == name)
            return number;
    return value;
}

// The value an argument "{N}" stands for, or null.
const std::string* SlotValue(std::string_view arg, const std::vector<std::string>& values) {
    // With no values given, "{0}" is ordinary text, and so is "{}", which is too short to hold a
    // digit.
    if (values.empty() || arg.size() < 3 || arg.front() != '{' || arg.back() != '}')
        return nullptr;
    size_t index = 0;
    for (const char c : arg.substr(1, arg.size() - 2)) {
        // Checking the index before it grows keeps it from overflowing on long digit runs. With
        // two values, "{100}" reads 1, then 10, and stops at the third digit because 10 is past 2.
        if (c < '0' || c > '9' || index > values.size())
            return nullptr;
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    // A number past the last value yields null, so the argument is then used as written, braces
    // included.
    return index < values.size() ? &values[index] : nullptr;
}

}  // namespace

// Runs one statement whose word is already trimmed and in lower case. Simple words are tried first
// and ignore their arguments; the others pick theirs by position.
void TSWFButton::ExecuteStatement(const std::string& word, const std::vector<std::string>& args,
                                  const std::vector<std::string>& values) {
    // A missing argument reads as empty. The view points into args or values and holds only as
    // long as they do.
    const auto arg = [&](size_t i) -> std::string_view {
        if (i >= args.size())
            return {};
        const std::string* value = SlotValue(args[i], values);
        return value ? std::string_view(*value) : std::string_view(args[i]);
    };
    const auto slot = [&](size_t i) { return i < args.size() && SlotValue(args[i], values); };
    for (const TSimpleWord& simple : kSimpleWords) {
        if (word != simple.word)
            continue;
        // The goto-frame action carries a frame number in the SWF format, so it cannot go out as a
        // bare code like the rest of the table.
        if (simple.code == a::kGotoFrame)
            ActionRestart();
        else
            ActionSimple(simple.code);
        return;
    }
    // In the push branch only text written in the script is mapped to a property number: push(_x)
    // pushes "0", but a value "_x" standing for "{0}" is pushed unchanged, since it is the user's
    // own text.
    if (word == "gotolabel")
        ActionGotoLabel(arg(0));
    else if (word == "settarget")
        ActionSetTarget(arg(0));
    else if (word == "push")
        ActionPush(slot(0) ? arg(0) : MappedProperty(arg(0)));
    else if (word == "jump")
        ActionJump(arg(0));
    else if (word == "if")
        ActionIf(arg(0));
    else if (word == "url")
        ActionGetURL(arg(0), arg(1), StrToIntOrZero(arg(2)));
    else if (word == "label")
        SetPendingLabel(arg(0));
    else if (word == "gotoframe")
        ActionGotoFrame(StrToIntOrZero(arg(0)));
    else if (word == "conditions")
        SetPendingConditions(arg(0));
    else
        Report("Error: Unknown action \"" + word + "\"");
}

void TSWFButton::AddScript(std::string_view text) {
    AddScript(text, {});
}

// Reads the text one character at a time: Word collects up to "(" or ";", Args splits the
// arguments, After skips to the next ";". Values are put in only when a statement runs, so commas
// and parentheses inside them cannot split it.
void TSWFButton::AddScript(std::string_view text, const std::vector<std::string>& values) {
    enum class TState { Word, Args, After };
    // A label or condition left over from an earlier script must not carry into this one.
    pendingLabel_.clear();
    pendingConditions_.clear();
    TState state = TState::Word;
    std::string collected;
    std::string word;
    std::vector<std::string> args;
    int depth = 0;
    for (const char c : text) {
        switch (state) {
            case TState::Word:
                if (c == '(' || c == ';') {
                    word = ToLowerAscii(Trimmed(collected));
                    collected.clear();
                    args.clear();
                    // A statement without parentheses runs with no arguments, whereas "stop()"
                    // runs with one empty argument. A lone ";" gives an empty word, which is
                    // reported as unknown.
                    if (c == ';') {
                        ExecuteStatement(word, args, values);
                    } else {
                        depth = 0;
                        state = TState::Args;
                    }
                } else {
                    collected += c;
                }
                break;
            case TState::Args:
                // Nested parentheses belong to the argument: push(f(a,b), c) has its first comma
                // at depth 1, so the arguments are "f(a,b)" and "c".
                if (c == '(') {
                    ++depth;
                    collected += c;
                } else if ((c == ')' || c == ',') && depth <= 0) {
                    if (args.size() < kArgumentSlots)
                        args.push_back(Trimmed(collected));
                    collected.clear();
                    if (c == ')') {
                        ExecuteStatement(word, args, values);
                        state = TState::After;
                    }
                } else {
                    // A ")" that gets here closes a nested "(", as one at depth 0 was taken by the
                    // branch above; depth therefore never falls below 0.
                    collected += c;
                    if (c == ')')
                        --depth;
                }
                break;
            case TState::After:
                // Whatever stands between ")" and ";" is discarded, so in "play() stop;" only play
                // runs.
                if (c == ';')
                    state = TState::Word;
                break;
        }
    }
    // Comes after the loop because a jump may name a label that stands further down in the text.
    ResolveJumps();
}

}  // namespace vidlomar
