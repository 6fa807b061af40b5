#pragma once
// Page 16, the frame's display time: twenty entries from 10 % to 200 % of the
// movie's seconds per frame, each with its seconds. A double-click on an
// entry counts as OK; OK without a selection stores 0, the movie's default.

#include <cstdint>

#include "options/dialog_page.h"

class QListWidget;

namespace vidlomar {

class TFrameTimingPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TFrameTimingPage(QWidget* parent = nullptr);

    // Lists the entries for the project's `fps` (seconds x 5) and selects
    // the one of the frame's `timing`.
    void Load(int fps, int32_t timing);
    // What OK stores in the frame's Timing.
    int32_t Timing() const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override { return {}; }
    void PageShown() override;

  signals:
    void EntryActivated();

  private:
    QListWidget* timingList_ = nullptr;
};

}  // namespace vidlomar
