#pragma once
// A page of the options dialog: its heading and text for the dialog's header,
// its help topic, and whether OK may be pressed now. The options dialog of a
// later step hosts these pages; until then TRecordingPageDialog shows one.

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

  signals:
    // Acceptable() may have changed.
    void AcceptableChanged();
};

}  // namespace vidlomar
