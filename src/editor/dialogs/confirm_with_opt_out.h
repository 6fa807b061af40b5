#pragma once
// ConfirmWithOptOut: the confirmation with a "do not show again" check box.
// A flag that is false skips the question and counts as OK; ticking the box
// turns the flag false for the rest of the run.

#include <QString>

class QWidget;

namespace vidlomar {

// True for OK. With an empty `cancelCaption` only one button shows,
// captioned `okCaption`, and it answers OK.
bool ConfirmWithOptOut(QWidget* parent, const QString& text, const QString& okCaption, bool& flag,
                       const QString& cancelCaption = {});

}  // namespace vidlomar
