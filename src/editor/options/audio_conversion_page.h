#pragma once
// Page 17, the movie-wide re-encoding: every frame that kept its WAV gets a
// new clip at the bit rate chosen in `bitrate`. Button1 ("تحويل") runs it off
// the GUI thread under a progress window; Cancel there leaves every clip as
// it was and keeps the page open.

#include <vector>

#include "editing/audio_reencoding.h"
#include "options/dialog_page.h"

class QComboBox;
class QLabel;

namespace vidlomar {

class TAudioProgress;

class TAudioConversionPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TAudioConversionPage(QWidget* parent = nullptr);

    // The frames whose WAV the conversion encodes.
    void Load(std::vector<TReencodeJob> jobs);
    // The chosen rate in kbit/s.
    int BitRateKbps() const;
    // True when the last conversion replaced the clips.
    bool Converted() const { return converted_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    // Runs the conversion; false (the page stays) when it was cancelled.
    bool ConfirmAccept() override;

  signals:
    void ProgressOpened(TAudioProgress* progress);

  private:
    QComboBox* bitrate_ = nullptr;
    QLabel* jobsLabel_ = nullptr;
    std::vector<TReencodeJob> jobs_;
    bool converted_ = false;
};

}  // namespace vidlomar
