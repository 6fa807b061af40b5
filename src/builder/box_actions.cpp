/*
 * Writes the script text for what a box does when it is answered, missed or clicked. Both entry
 * points switch on the same action codes but continue differently: AppendActionScript inserts a
 * script its caller supplies, AppendClickAction jumps to a label. On the way they check the user's
 * texts and frame numbers, telling the host of a problem without stopping the build. JavaScript
 * functions and linked movies are collected in the build state as a side effect.
 */
#include "box_actions.h"

#include "build_texts.h"
#include "frames/frame_codes.h"
#include "scoring.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

constexpr int kExtensionLength = 4;  // ".swf", ".exe"

// The build's movie jumps to another one through the player that shows it.
bool JumpsThroughPlayer(BuildTarget target) {
    return target == BuildTarget::InternalPreview || target == BuildTarget::ProjectorExport;
}

std::string MovieBase(std::string_view file) {
    // Cuts the last four characters without looking at them: "intro.swf" becomes "intro". A name
    // of four characters or fewer gives an empty base.
    return std::string(
        file.substr(0, file.size() > kExtensionLength ? file.size() - kExtensionLength : 0));
}

void LinkMovie(TBuildContext& context, const TObjectRow& row, const TBoxAction& action) {
    RecordLinkedMovie(context.env.state, MovieBase(action.url),
                      context.plan.target == BuildTarget::ProjectorExport, row.frameNumber);
}

// Another movie, through the player's jumpmovie command where the player
// shows it, or a page.
void AppendUrlAction(TBoxScript& script, TBuildContext& context, const TObjectRow& row,
                     const TBoxAction& action) {
    // Checked before the branch, so that a movie name and a page address are both covered.
    CheckCarried(context, row, action.url);
    if (action.action == static_cast<int>(TFrameAction::GoToMovie)) {
        // Recorded for every target, including those where the script below ends up as a plain
        // URL.
        LinkMovie(context, row, action);
        // The command and its argument go on the stack in this order, as getURL2 takes the URL
        // from below and the target from the top; the file name travels in the target's place.
        if (JumpsThroughPlayer(context.plan.target)) {
            script << "push(FSCommand:jumpmovie); ";
            script.Push(action.url);
            script << " getURL2;";
            return;
        }
    }
    script.Url(action.url, action.window);
}

// A frame the movie has; a box that names another one goes on instead,
// so that a paused movie is never left without a way on.
bool FrameInMovie(TBuildContext& context, const TObjectRow& row, int frame) {
    // Frames count from 1, and the upper bound is the project's frame count, not the last frame of
    // this build.
    if (frame >= 1 && frame <= context.plan.projectFrames)
        return true;
    context.env.host.ShowMessage(
        BuildText("BuildBoxFrameMissing", row.frameNumber, std::to_string(frame)));
    return false;
}

}  // namespace

bool AppendActionScript(TBoxScript& script, TBuildContext& context, const TObjectRow& row,
                        const TBoxAction& action, std::string_view continueScript) {
    switch (static_cast<TFrameAction>(action.action)) {
        case TFrameAction::GoToFrame:
            // Frame 0 means none was chosen and continues silently; the test comes first so that
            // FrameInMovie does not report it as missing.
            if (action.frame != 0 && FrameInMovie(context, row, action.frame)) {
                script << "gotolabel(" << std::to_string(action.frame) << ");";
                return true;
            }
            script << continueScript;
            return false;
        case TFrameAction::GoToMovie:
        case TFrameAction::OpenUrl:
            AppendUrlAction(script, context, row, action);
            return false;
        case TFrameAction::RunJavaScript:
            // Registering the function and writing the call belong together: each pass through
            // here adds another function to the page, even for the same text.
            script.Url(MakeJavaScriptCall(context.env.state, action.script), action.window);
            return false;
        case TFrameAction::SendEmail:
            CheckCarried(context, row, action.url);
            script.Url("mailto:" + action.url, 0);
            return false;
        case TFrameAction::ShowScore:
            script << ScoreReport() << "url(FSCommand:score,,0);";
            return false;
        case TFrameAction::Continue:
            break;
    }
    // Continue and codes that match no case both arrive here.
    script << continueScript;
    return false;
}

void AppendClickAction(TBoxScript& script, TBuildContext& context, const TObjectRow& row,
                       const TBoxAction& action, std::string_view continueLabel) {
    switch (static_cast<TFrameAction>(action.action)) {
        case TFrameAction::GoToFrame:
            if (action.frame != 0 && FrameInMovie(context, row, action.frame))
                script << "gotolabel(" << std::to_string(action.frame) << ");";
            else
                script << "play;";
            return;
        case TFrameAction::GoToMovie:
        case TFrameAction::OpenUrl:
            AppendUrlAction(script, context, row, action);
            return;
        case TFrameAction::RunJavaScript:
            // The stack form of the call: the URL is pushed first and the window after it, the
            // order getURL2 expects.
            script.Push(MakeJavaScriptCall(context.env.state, action.script));
            script << " push(" << std::to_string(action.window) << "); getURL2;";
            return;
        case TFrameAction::SendEmail:
            CheckCarried(context, row, action.url);
            script.Push("mailto:" + action.url);
            script << " push(0); geturl2;";
            return;
        case TFrameAction::ShowScore:
            script << ScoreReport() << "push(FSCommand:score); push(); getURL2;";
            return;
        case TFrameAction::Continue:
            break;
    }
    // Also the way on for a code that matches no case, so that the click still leads somewhere.
    script << "gotolabel(" << continueLabel << ");";
}

std::string MakeJavaScriptCall(TMovieBuildState& state, std::string_view text) {
    // An empty list marks a fresh start, so the numbering begins again at rd1. While the list has
    // entries the count only rises, which keeps the function names distinct.
    if (state.pageScripts.empty())
        state.pageScriptCount = 0;
    const std::string name = "rd" + std::to_string(++state.pageScriptCount);
    // One function takes four entries, and their order matters: the header, the opening brace, the
    // user's text as it is, and the closing brace.
    state.pageScripts.push_back("function " + name + "()");
    state.pageScripts.emplace_back("{");
    state.pageScripts.emplace_back(text);
    state.pageScripts.emplace_back("}");
    return "fscommand:" + name;
}

void RecordLinkedMovie(TMovieBuildState& state, std::string_view base, bool projector,
                       int frameNumber) {
    const std::string name(base);
    // For base "intro" on frame 3 the entry is "intro.exe  (Frame 3)" for a projector and
    // "intro.htm, intro.swf  (Frame 3)" otherwise. The frame is part of the entry, so links from
    // two frames are listed separately.
    std::string entry = projector ? name + ".exe " : name + ".htm, " + name + ".swf ";
    entry += " (Frame " + std::to_string(frameNumber) + ")";
    if (state.linkedMovies.find(entry) == std::string::npos)
        state.linkedMovies += "\r   " + entry;
}

void CheckCarried(TBuildContext& context, const TObjectRow& row, std::string_view text) {
    bool lost = false;
    // The converted text is dropped; only the flag for lost characters is of use here.
    Utf8ToCp1256(text, &lost);
    if (lost)
        context.env.host.ShowMessage(BuildText("BuildTextNotCarried", row.frameNumber, text));
}

bool BoxOnStage(TBuildContext& context, const TObjectRow& row, std::string_view kind) {
    // Added as long long, since a left edge and a width near the limits of int would overflow in
    // their sum.
    const long long right = static_cast<long long>(row.left) + row.width;
    const long long bottom = static_cast<long long>(row.top) + row.height;
    // The right and bottom edges are exclusive: left -50 with width 50 ends at 0 and is off the
    // stage, while width 51 leaves one column on it. A left edge equal to the movie's width is off
    // as well.
    if (row.width > 0 && row.height > 0 && right > 0 && bottom > 0 &&
        row.left < context.plan.movieWidthPx && row.top < context.plan.movieHeightPx)
        return true;
    const std::string area = std::string(kind) + " (" + std::to_string(row.left) + ", " +
                             std::to_string(row.top) + ", " + std::to_string(row.width) + " x " +
                             std::to_string(row.height) + ")";
    context.env.host.ShowMessage(BuildText("BuildBoxOffStage", row.frameNumber, area));
    return false;
}

int AttemptLimit(int attempts) {
    // 0 passes through unchanged and keeps its meaning of no limit; -3 becomes 1.
    return attempts < 0 ? 1 : attempts;
}

}  // namespace vidlomar
