#pragma once
// A yes-or-no question to the user in the standard message box; the GUI
// implements it.

#include <string>

namespace vidlomar {

struct TQuestion {
    std::string title;
    std::string heading;
    std::string text;
    std::string okButton;
    std::string cancelButton;
};

class TConfirmation {
  public:
    virtual ~TConfirmation() = default;
    // True when the user chose the OK button.
    virtual bool Confirm(const TQuestion& question) = 0;
};

}  // namespace vidlomar
