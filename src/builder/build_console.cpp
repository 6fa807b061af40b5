/*
 * Prints a build's progress and messages as text lines through one helper. The progress class
 * keeps a step counter, reset by SetStepCount, from which StepWithStatus works out a percentage.
 */
#include "build_console.h"

#include <algorithm>

#include "strings/string_table.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

void Line(std::FILE* out, const std::string& text) {
    std::fprintf(out, "[builder] %s\n", std::string(Trim(text)).c_str());
}

}  // namespace

void TStderrProgress::SetCaption(const std::string& caption) {
    Line(out_, caption);
}

void TStderrProgress::SetStepCount(int count) {
    steps_ = count;
    step_ = 0;
}

void TStderrProgress::ShowStatus(const std::string& text) {
    Line(out_, text);
}

void TStderrProgress::StepWithStatus(const std::string& text) {
    // Counted before printing, so the first of 4 steps shows 25% and the last 100%.
    ++step_;
    // The step count leaves out the last frame's two steps; a bar stops full.
    const int percent = steps_ <= 0 ? 100 : std::min(100, step_ * 100 / steps_);
    Line(out_, std::to_string(percent) + "% " + text);
}

void TStderrProgress::StepProgress() {
    // Prints nothing, but the next StepWithStatus includes this step in its percentage.
    ++step_;
}

void TConsoleBuildHost::ShowMessage(const std::string& text) {
    Line(out_, text);
}

void TConsoleBuildHost::ShowFrameLimitWarning() {
    Line(out_,
         Str("WarningTitle") + ": " + Str("FrameLimitHeading") + ". " + Str("FrameLimitText"));
}

void TConsoleBuildHost::ShowMovieInfo(const std::string& heading, const std::string& text) {
    std::string lines = text;
    // A bare carriage return would send a terminal back to the start of the line, and each line
    // would overwrite the one before.
    for (char& c : lines) {
        if (c == '\r')
            c = '\n';
    }
    // One call to Line, so only the heading carries the "[builder]" prefix.
    Line(out_, std::string(Trim(heading)) + "\n" + lines);
}

}  // namespace vidlomar
