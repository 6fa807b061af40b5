/*
 * Edits the look and timing of a highlight box, and of a rollover area, which uses the same fields
 * without the times. Load reads the object from the frames and remembers its record; ConfirmAccept
 * lays the controls' values over that record and writes it back. The flags rollover_ and
 * attached_, set by Load, decide in both which times can be edited. The context's frames must stay
 * valid from Load until ConfirmAccept, which uses them again.
 */
#include "options/highlight_box_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "options/page_index.h"
#include "strings/ui_text.h"

namespace vidlomar {

THighlightBoxPage::THighlightBoxPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("highlightBoxPage");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addStretch(1);

    frameCol_ = new TColourPanel(this);
    frameCol_->setObjectName("frameCol");
    fillCol_ = new TColourPanel(this);
    fillCol_->setObjectName("fillCol");
    frameWidth_ = new TNumberList(TNumberList::WholeNumber, this);
    frameWidth_->setObjectName("frameWidth");
    frameWidth_->SetWholeRange(1, 25, 1);
    // The list offers 1 to 10, though the range set above reaches 25.
    for (int w = 1; w <= 10; ++w)
        frameWidth_->addItem(QString::number(w));
    transparency_ = new TNumberList(TNumberList::WholeNumber, this);
    transparency_->setObjectName("transparency");
    transparency_->SetWholeRange(0, 100, 0);
    // Eleven steps of ten, from 0 to 100, within a range that covers the whole numbers between
    // them too.
    for (int t = 0; t <= 100; t += 10)
        transparency_->addItem(QString::number(t));
    timing_ = new TNumberList(TNumberList::DisplayTime, this);
    timing_->setObjectName("timing");
    startTime_ = new TNumberList(TNumberList::AppearAfter, this);
    startTime_->setObjectName("startTime");
    transition_ = MakeTransitionList(this);
    transition_->setObjectName("transition");

    int row = 0;
    AddGridRow(grid, row++, Text("FrameColourLabel"), frameCol_);
    AddGridRow(grid, row++, Text("FillColourLabel"), fillCol_);
    AddGridRow(grid, row++, Text("FrameWidthLabel"), frameWidth_);
    AddGridRow(grid, row++, Text("FillTransparencyLabel"), transparency_);
    // These two labels are kept because Load hides them together with their lists.
    timingLabel_ = AddGridRow(grid, row++, Text("DisplayTimeLabel"), timing_);
    startTimeLabel_ = AddGridRow(grid, row++, Text("AppearAfterLabel"), startTime_);
    AddGridRow(grid, row++, Text("TransitionLabel"), transition_);
    grid->setColumnStretch(2, 1);
}

bool THighlightBoxPage::Load(const QString& name, const TObjectPageContext& context) {
    context_ = context;
    name_ = name;
    const std::string key = name.toStdString();
    const auto info = ReadObjectRowInfo(*context.frames, key);
    const auto fields = ReadHighlightBox(*context.frames, key);
    // An object that cannot be read leaves the controls and the remembered record untouched, but
    // name_ and context_ already point to the new one. After false, the page must not be
    // confirmed.
    if (!info || !fields)
        return false;
    rollover_ = info->Kind == TObjectKind::RolloverArea;
    attached_ = info->Attached;
    frameNumber_ = info->FrameNumber;
    // Kept whole, so that ConfirmAccept can return the fields the user was not able to edit
    // unchanged.
    loaded_ = *fields;
    defaults_ = {.Defaults = context.highlightDefaults};
    // Cleared on each load, so that the result of an earlier object is not taken for this one's.
    stored_ = false;
    frameCol_->SetColour(fields->FrameColour);
    fillCol_->SetColour(fields->FillColour);
    frameWidth_->SetWhole(fields->FrameWidth);
    transparency_->SetWhole(fields->Transparency);
    timing_->SetTwentieths(fields->Timing);
    startTime_->SetTwentieths(fields->StartTime);
    SelectTransition(transition_, fields->Transition);
    // A braced list needs a single element type, hence the casts. Visibility is set both ways, so
    // a page that last showed a rollover area gets its times back.
    for (QWidget* time : {static_cast<QWidget*>(timing_), timingLabel_,
                          static_cast<QWidget*>(startTime_), startTimeLabel_})
        time->setVisible(!rollover_);
    // An attached object does not set its own start time; the value stays visible but locked.
    startTime_->setEnabled(!attached_);
    return true;
}

QString THighlightBoxPage::Heading() const {
    return Text(rollover_ ? "RolloverAreaHeading" : "HighlightBoxHeading");
}

QString THighlightBoxPage::Description() const {
    QString text =
        WithNumber(Text(rollover_ ? "RolloverAreaText" : "HighlightBoxText"), frameNumber_);
    if (attached_)
        text += " " + Text("AttachedObjectNote");
    return text;
}

QString THighlightBoxPage::HelpTopic() const {
    return OptionsHelpTopic(kHighlightBoxPage);
}

void THighlightBoxPage::PageShown() {
    frameCol_->setFocus();
}

// Starts from the loaded record, so a rollover area keeps its Timing and StartTime, and an
// attached box its StartTime, whatever the hidden or locked lists contain.
bool THighlightBoxPage::ConfirmAccept() {
    THighlightBoxFields fields = loaded_;
    fields.FrameColour = frameCol_->Colour();
    fields.FillColour = fillCol_->Colour();
    fields.FrameWidth = frameWidth_->Whole();
    fields.Transparency = transparency_->Whole();
    if (!rollover_) {
        fields.Timing = timing_->Twentieths();
        if (!attached_)
            fields.StartTime = startTime_->Twentieths();
    }
    fields.Transition = SelectedTransition(transition_);
    // The dialog may close either way; stored_ tells whether the write succeeded, and the defaults
    // are renewed from these fields only if it did.
    stored_ = WriteHighlightBox(*context_.frames, name_.toStdString(), fields);
    if (stored_)
        defaults_ = ConfirmedHighlightDefaults(context_.highlightDefaults, fields);
    return true;
}

}  // namespace vidlomar
