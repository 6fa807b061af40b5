#pragma once
// Page 3, about: the program's version, the version of the player the exported
// pages bring (the bundled Ruffle; left out when the build does not know it)
// and the support and web addresses. The caller hides Button1 and captions
// Button2 "موافق".

#include "options/dialog_page.h"

namespace vidlomar {

// "%d.%d.%d Build %d" of the four parts of a version.
QString VersionText(int major, int minor, int release, int build);
// The program's own version in that form.
QString ProgramVersionText();
// The bundled Ruffle's version; empty when the build does not know it.
QString PlayerVersion();

class TAboutPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TAboutPage(QWidget* parent = nullptr);

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override { return {}; }
};

}  // namespace vidlomar
