/*
 * Puts a question in a TstdMessage box unless the caller's flag is already false, and stores a
 * ticked check box back into that flag.
 */
#include "dialogs/confirm_with_opt_out.h"

#include "dialogs/std_message.h"
#include "strings/ui_text.h"

namespace vidlomar {

bool ConfirmWithOptOut(QWidget* parent, const QString& text, const QString& okCaption, bool& flag,
                       const QString& cancelCaption) {
    if (!flag)
        return true;
    QStringList buttons{okCaption};
    if (!cancelCaption.isEmpty())
        buttons << cancelCaption;
    TstdMessage box(parent, Text("MessageTitle"), {}, text, buttons);
    box.setObjectName("confirmWithOptOut");
    box.SetOptOutText(Text("DoNotShowAgain"));
    // With two buttons a closed box gives 1, the cancel button's index, so the result is false.
    const int answer = box.Execute();
    if (box.OptOutChecked())
        flag = false;
    // Closing a one-button box still answers OK.
    return answer == 0 || cancelCaption.isEmpty();
}

}  // namespace vidlomar
