#pragma once
// What happens to an error that reaches the event loop: normally the error box
// with its message; during a movie build an access fault instead turns the
// quick preview off and builds again, or explains itself.

#include <functional>
#include <string>

namespace vidlomar {

class TExceptionHook {
  public:
    struct Hooks {
        std::function<bool()> Building;  // a movie build is running
        std::function<bool()> FramesTableOpen;
        std::function<void()> CancelFramesRange;
        std::function<void()> EnableMainWindow;
        std::function<bool()> CompleteRebuild;     // the per-user flag
        std::function<void()> SetCompleteRebuild;  // sets it true
        std::function<void()> RestartPreview;
        std::function<void(const std::string&)> ShowError;
    };
    explicit TExceptionHook(Hooks hooks) : hooks_(std::move(hooks)) {}

    void Handle(const std::string& message);

    static const char* const kPreviewFailedMessage;

  private:
    Hooks hooks_;
};

}  // namespace vidlomar
