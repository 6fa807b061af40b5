/*
 * Translates between a box row's action columns and the TActionChoice the editor holds. ReadAction
 * and WriteAction both ask FieldsOf which columns belong to the slot, then switch on the action,
 * because each action uses those columns differently. The row must already be current, and for
 * writing in edit state; posting is left to the caller. The remaining functions check or tidy what
 * was typed and touch no table.
 */
#include "editing/object_actions.h"

#include "frames/frames.h"
#include "strings/string_table.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The four columns that both slots have. The frame number is not among them: the success action
// keeps it in Cursor, the other slot in its window column.
struct TSlotFields {
    TFrameField action, target, parameter, window;
};

TSlotFields FieldsOf(TActionSlot slot) {
    if (slot == TActionSlot::OnSuccess)
        return {TFrameField::Action, TFrameField::Transition, TFrameField::Parameter,
                TFrameField::URLWin};
    return {TFrameField::Action2, TFrameField::URL2, TFrameField::Parameter2, TFrameField::URLWin2};
}

std::string Formatted(std::string_view pattern, int number) {
    // Only the first %d is replaced, and other percent signs are copied as they are. A pattern
    // without %d comes back unchanged.
    std::string text(pattern);
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

}  // namespace

TActionChoice ReadAction(TFrames& frames, TActionSlot slot) {
    const TSlotFields f = FieldsOf(slot);
    TActionChoice choice;
    // ShowScore serves as the highest valid code, and a number outside the range reads as
    // Continue. An action added after it needs this bound moved.
    const int action = frames.Field(f.action).AsInteger();
    choice.Action = action >= 0 && action <= static_cast<int>(TFrameAction::ShowScore)
                        ? static_cast<TFrameAction>(action)
                        : TFrameAction::Continue;
    const std::string parameter = frames.Field(f.parameter).AsString();
    // Only the members the action uses are filled and the rest keep their defaults, so the label
    // stored for a frame jump does not turn up as a URL.
    switch (choice.Action) {
        case TFrameAction::GoToFrame:
            choice.FrameNumber = slot == TActionSlot::OnSuccess
                                     ? frames.Field(TFrameField::Cursor).AsInteger()
                                     : frames.Field(f.window).AsInteger();
            break;
        case TFrameAction::GoToMovie:
            // Taken from the parameter, because WriteAction adds .htm to the name in the target
            // column.
            choice.Movie = parameter;
            break;
        case TFrameAction::RunJavaScript:
            choice.Script = parameter;
            break;
        case TFrameAction::SendEmail:
            choice.Email = parameter;
            break;
        case TFrameAction::Continue:
        case TFrameAction::OpenUrl:
            choice.Url = frames.Field(f.target).AsString();
            choice.Window = frames.Field(f.window).AsInteger();
            break;
        case TFrameAction::ShowScore:
            break;
    }
    return choice;
}

void WriteAction(TFrames& frames, TActionSlot slot, const TActionChoice& choice,
                 std::string_view scoreCommand) {
    const TSlotFields f = FieldsOf(slot);
    std::string target = choice.Url;
    // Starts from the stored value, so Continue and OpenUrl, which set no parameter, leave the old
    // one in the row.
    std::string parameter = frames.Field(f.parameter).AsString();
    int window = choice.Window;
    switch (choice.Action) {
        case TFrameAction::GoToFrame:
            target = choice.FrameNumber == 1 ? Str("GoToNextFrameLabel")
                                             : Formatted(Str("GoToFrameLabel"), choice.FrameNumber);
            // In the last-attempt slot the frame number takes the place of choice.Window. The
            // success slot has Cursor for it and still stores the window.
            if (slot == TActionSlot::OnSuccess)
                frames.Field(TFrameField::Cursor).SetInteger(choice.FrameNumber);
            else
                window = choice.FrameNumber;
            break;
        case TFrameAction::GoToMovie:
            target = choice.Movie + ".htm";
            parameter = choice.Movie;
            break;
        case TFrameAction::RunJavaScript:
            target = "javascript:" + choice.Script;
            parameter = choice.Script;
            break;
        case TFrameAction::SendEmail:
            target = choice.Email;
            parameter = choice.Email;
            break;
        case TFrameAction::ShowScore:
            target = "Show Score";
            parameter = std::string(scoreCommand);
            break;
        case TFrameAction::Continue:
        case TFrameAction::OpenUrl:
            break;
    }
    // The four columns are written for every action, so the old target and window do not survive a
    // change of action.
    frames.Field(f.action).SetInteger(static_cast<int32_t>(choice.Action));
    frames.Field(f.target).SetString(target);
    frames.Field(f.parameter).SetString(parameter);
    frames.Field(f.window).SetInteger(window);
}

bool ActionComplete(const TActionChoice& choice) {
    // Continue and ShowScore need no target and are complete at once. There is no default case, so
    // compilers can warn when a new action is not handled.
    switch (choice.Action) {
        case TFrameAction::GoToFrame:
            return choice.FrameNumber > 0;
        case TFrameAction::GoToMovie:
            return !choice.Movie.empty();
        case TFrameAction::OpenUrl:
            return !choice.Url.empty();
        case TFrameAction::RunJavaScript:
            return !choice.Script.empty();
        case TFrameAction::SendEmail:
            return !choice.Email.empty();
        case TFrameAction::Continue:
        case TFrameAction::ShowScore:
            return true;
    }
    return true;
}

std::string CompletedUrl(std::string_view url) {
    // "https://" counts as a scheme too, so that a secure address is not spoilt.
    if (ContainsIgnoreCase(url, "www.") && !ContainsIgnoreCase(url, "http://") &&
        !ContainsIgnoreCase(url, "https://"))
        return "http://" + std::string(url);
    return std::string(url);
}

std::string PlainEmailAddress(std::string_view address) {
    constexpr std::string_view kPrefix = "mailto:";
    // Cuts one prefix of seven characters in any mix of case; what follows is kept as it is,
    // spaces included.
    if (StartsWithIgnoreCase(address, kPrefix))
        return std::string(address.substr(kPrefix.size()));
    return std::string(address);
}

}  // namespace vidlomar
