#pragma once
// A page of the options dialog: its heading and text for the dialog's header,
// its help topic, and whether OK may be pressed now. TFProjectOptions hosts
// these pages, those of other layers (the recording pages) too.

#include <QWidget>

namespace vidlomar {

class TDialogPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    virtual QString Heading() const = 0;
    virtual QString Description() const = 0;
    virtual QString HelpTopic() const = 0;
    virtual bool Acceptable() const { return true; }
    // OK was pressed: false keeps the dialog open (the page said why).
    virtual bool ConfirmAccept() { return true; }
    // The page became visible; it puts the focus where typing starts.
    virtual void PageShown() {}

  signals:
    // Acceptable() may have changed.
    void AcceptableChanged();
};

}  // namespace vidlomar
