#pragma once
// Where the store's messages to the user go. The GUI shows each text in its
// standard message box; the texts are those the user is meant to read.

#include <string>

namespace vidlomar {

class TMessageSink {
  public:
    virtual ~TMessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace vidlomar
