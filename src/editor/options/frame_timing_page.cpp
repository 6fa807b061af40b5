/*
 * Offers the display times of a frame as a list of percentages with their seconds, where the row
 * number is the link between the list and the stored timing in both directions.
 */
#include "options/frame_timing_page.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "editing/frame_timing.h"
#include "strings/ui_text.h"
#include "text/number_format.h"

namespace vidlomar {

TFrameTimingPage::TFrameTimingPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("frameTimingPage");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Text("FrameTimingListLabel"), this);
    timingList_ = new QListWidget(this);
    timingList_->setObjectName("timingList");
    label->setBuddy(timingList_);
    layout->addWidget(label);
    layout->addWidget(timingList_, 1);
    connect(timingList_, &QListWidget::itemDoubleClicked, this, &TFrameTimingPage::EntryActivated);
}

void TFrameTimingPage::Load(int fps, int32_t timing) {
    // Emptied first, so that loading again does not add the entries twice.
    timingList_->clear();
    for (int index = 0; index < kTimingEntryCount; ++index) {
        const QString seconds =
            QString::fromStdString(FormatGrouped(TimingEntrySeconds(fps, index), 2));
        // Isolated left to right, so that the percentage leads and the
        // brackets hold the seconds under a right-to-left interface too.
        timingList_->addItem(QChar(0x2066) +
                             QString("%1%").arg(TimingOfEntry(index), 3, 10, QChar('0')) + " (" +
                             seconds + " " + Text("SecondsUnit") + ")" + QChar(0x2069));
    }
    timingList_->setCurrentRow(TimingEntryOf(timing));
}

// An entry can be current without being selected, for instance after the user deselects it. That
// counts as no choice, and row -1 is passed on in its place.
int32_t TFrameTimingPage::Timing() const {
    return TimingOfEntry(timingList_->currentItem() && timingList_->currentItem()->isSelected()
                             ? timingList_->currentRow()
                             : -1);
}

QString TFrameTimingPage::Heading() const {
    return Text("FrameTimingHeading");
}

QString TFrameTimingPage::Description() const {
    return Text("FrameTimingText");
}

void TFrameTimingPage::PageShown() {
    timingList_->setFocus();
    // Scrolls to the loaded entry, which may lie outside the visible part of the list.
    if (QListWidgetItem* item = timingList_->currentItem())
        timingList_->scrollToItem(item);
}

}  // namespace vidlomar
