/*
 * Re-encodes the audio of a list of frames at a chosen bit rate and reports the outcome. Load()
 * supplies the jobs; ConfirmAccept() has them encoded on a worker thread by RunAudioWork(), then
 * commits or discards the results back on the calling thread. Its return value tells whether the
 * page may be left.
 */
#include "options/audio_conversion_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "options/audio_progress.h"
#include "options/name_field.h"
#include "options/object_page_fields.h"
#include "options/page_index.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The limits are inclusive and tested upwards, so the first match wins: 64 passes 16 and 56 and
// gets "AudioRateFm", 128 still gets "AudioRateNearCd", 160 gets "AudioRateHigh".
const char* RateLabelKey(int kbps) {
    if (kbps <= 16)
        return "AudioRateShortWave";
    if (kbps <= 56)
        return "AudioRateAm";
    if (kbps <= 96)
        return "AudioRateFm";
    if (kbps <= 128)
        return "AudioRateNearCd";
    return "AudioRateHigh";
}

}  // namespace

TAudioConversionPage::TAudioConversionPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("audioConversionPage");
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/options/audio_convert.svg").pixmap(48, 48));
    layout->addWidget(icon);
    auto* grid = new QGridLayout;
    bitrate_ = new QComboBox(this);
    bitrate_->setObjectName("bitrate");
    for (const int kbps : kReencodeBitRates)
        // The rate isolated, so "16 Kbps" reads as one in a right-to-left line.
        bitrate_->addItem(
            QString::fromUtf8("\u2066%1 Kbps\u2069 ").arg(kbps) + Text(RateLabelKey(kbps)), kbps);
    // Preselects the second rate. The number itself travels as item data, so BitRateKbps() does
    // not depend on the displayed text.
    bitrate_->setCurrentIndex(1);
    AddGridRow(grid, 0, Text("AudioBitRateLabel"), bitrate_);
    jobsLabel_ = new QLabel(this);
    jobsLabel_->setObjectName("jobsLabel");
    grid->addWidget(jobsLabel_, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void TAudioConversionPage::Load(std::vector<TReencodeJob> jobs) {
    jobs_ = std::move(jobs);
    // Counts jobs_, since the parameter has just been moved from.
    jobsLabel_->setText(WithNumber(Text("AudioConvertFrames"), static_cast<int>(jobs_.size())));
    converted_ = false;
}

int TAudioConversionPage::BitRateKbps() const {
    return bitrate_->currentData().toInt();
}

bool TAudioConversionPage::ConfirmAccept() {
    if (jobs_.empty()) {
        ShowPageMessage(window(), Text("AudioConvertNothing"));
        return true;
    }
    // RunAudioWork() runs an event loop, so the page is disabled to keep its controls from being
    // used before the call returns.
    setEnabled(false);
    TAudioReencoding reencoding(jobs_, BitRateKbps());
    const bool done = RunAudioWork(
        window(), Text("AudioConvertProgress"), static_cast<int>(jobs_.size()),
        [&reencoding](std::stop_token stop, const std::function<void(int)>& step) {
            reencoding.EncodeAll(stop, step);
        },
        [this](TAudioProgress* progress) { emit ProgressOpened(progress); });
    setEnabled(true);
    // A cancel counts even if every job was already encoded, so the results are dropped here.
    if (!done) {
        reencoding.Discard();
        ShowPageMessage(window(), Text("AudioConvertCancelled"));
        return false;
    }
    // Errors do not hold back the commit: Converted() turns true all the same, and the messages
    // are listed one per line.
    reencoding.Commit();
    converted_ = true;
    if (!reencoding.Errors().empty()) {
        QString list;
        for (const std::string& error : reencoding.Errors())
            list += "\n" + QString::fromStdString(error);
        ShowPageMessage(window(), WithValue(Text("AudioConvertFailures"), list));
    }
    return true;
}

QString TAudioConversionPage::Heading() const {
    return Text("AudioConversionHeading");
}

QString TAudioConversionPage::Description() const {
    return Text("AudioConversionText");
}

QString TAudioConversionPage::HelpTopic() const {
    return OptionsHelpTopic(kAudioConversionPage);
}

}  // namespace vidlomar
