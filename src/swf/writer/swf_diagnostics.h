#pragma once
// Where the writer's messages to the user go (unknown action words, jump
// labels not found, unsupported sound rates). The GUI shows each text in a
// message box; tests collect them. A movie is still written after any of them.

#include <string>
#include <vector>

namespace vidlomar {

class TSwfDiagnostics {
  public:
    virtual ~TSwfDiagnostics() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Keeps every message in order.
class TSwfDiagnosticsList : public TSwfDiagnostics {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

}  // namespace vidlomar
