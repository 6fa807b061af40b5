/*
 * Moves a click box's row between the project's frames and the controls of its page. Load must
 * succeed first, as it keeps the context and name under which ConfirmAccept later writes the row.
 * In between, changes to the actions, the tracking box or the attempts emit AcceptableChanged, so
 * that the host asks Acceptable() again.
 */
#include "options/click_box_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "options/action_editor.h"
#include "options/feedback_box.h"
#include "options/page_index.h"
#include "options/response_rows.h"
#include "strings/ui_text.h"

namespace vidlomar {

// An entry's index is the number of attempts itself, with 0 for unlimited, so the page loads and
// stores the index without converting it. A new entry before or between these would shift the
// stored values.
QComboBox* MakeAttemptsList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItem(Text("AttemptsUnlimited"));
    for (int n = 1; n <= kMaxAttempts; ++n)
        list->addItem(QString::number(n));
    return list;
}

TClickBoxPage::TClickBoxPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("clickBoxPage");
    auto* layout = new QVBoxLayout(this);

    const TActionRow onClick = MakeActionRow(this, Text("OnClickLabel"), "");
    onClick_ = onClick.editor;
    layout->addWidget(onClick.row);

    stopAudio_ = new QCheckBox(Text("StopAudioBox"), this);
    stopAudio_->setObjectName("stopAudio");
    pauseUntilClick_ = new QCheckBox(Text("PauseUntilClickBox"), this);
    pauseUntilClick_->setObjectName("pauseUntilClick");
    trackResponse_ = new QCheckBox(Text("TrackResponseBox"), this);
    trackResponse_->setObjectName("trackResponse");
    layout->addWidget(stopAudio_);
    layout->addWidget(pauseUntilClick_);
    layout->addWidget(trackResponse_);

    // The response rows build the attempts list and the last action's editor; the page takes
    // pointers to both here, before the connections below use them.
    response_ = std::make_unique<TResponseRows>(this, trackResponse_, "attempts", 20);
    attempts_ = response_->Attempts();
    afterLast_ = response_->AfterLast();
    layout->addWidget(response_->AttemptsRow());
    layout->addWidget(response_->AfterLastRow());

    feedback_ = new TFeedbackBox(this);
    layout->addWidget(feedback_);
    layout->addStretch(1);

    connect(onClick_, &TActionEditor::Changed, this, &TDialogPage::AcceptableChanged);
    connect(afterLast_, &TActionEditor::Changed, this, &TDialogPage::AcceptableChanged);
    connect(trackResponse_, &QCheckBox::toggled, this, &TClickBoxPage::UpdateTracking);
    connect(attempts_, &QComboBox::currentIndexChanged, this, &TClickBoxPage::UpdateTracking);
}

bool TClickBoxPage::Load(const QString& name, const TObjectPageContext& context) {
    context_ = context;
    name_ = name;
    const std::string key = name.toStdString();
    // Both reads come before any control is filled, so a missing row returns false with the
    // controls as they were.
    const auto info = ReadObjectRowInfo(*context.frames, key);
    const auto fields = ReadClickBox(*context.frames, key);
    if (!info || !fields)
        return false;
    frameNumber_ = info->FrameNumber;
    stored_ = false;
    objectsChanged_ = false;
    onClick_->Load(fields->OnSuccess, context.frameCount, context.movies);
    afterLast_->Load(fields->AfterLastAttempt, context.frameCount, context.movies);
    stopAudio_->setChecked(fields->StopAudio);
    pauseUntilClick_->setChecked(fields->PauseUntilClicked);
    trackResponse_->setChecked(fields->TrackResponse);
    // A number outside the list is pulled to its nearest end: -2 shows as unlimited, and anything
    // above kMaxAttempts as the last entry.
    attempts_->setCurrentIndex(std::clamp(fields->Attempts, 0, kMaxAttempts));
    feedback_->Load(*context.frames, name, false);
    // The setters above signal only when a value really changes, so loading the same values again
    // would otherwise leave the rows without an update.
    UpdateTracking();
    return true;
}

// Defined here because the header only declares TResponseRows, and unique_ptr needs the complete
// type to delete it.
TClickBoxPage::~TClickBoxPage() = default;

void TClickBoxPage::UpdateTracking() {
    response_->Update();
    emit AcceptableChanged();
}

bool TClickBoxPage::Acceptable() const {
    return onClick_->Complete() && response_->AfterLastAcceptable();
}

QString TClickBoxPage::Heading() const {
    return Text("ClickBoxHeading");
}

QString TClickBoxPage::Description() const {
    return WithNumber(Text("ClickBoxText"), frameNumber_);
}

QString TClickBoxPage::HelpTopic() const {
    return OptionsHelpTopic(kClickBoxPage);
}

void TClickBoxPage::PageShown() {
    onClick_->ActionList()->setFocus();
}

// The captions are added or deleted only once the row has taken its values. If the write fails the
// dialog still closes, and the caller learns of it from Stored(); objectsChanged_ then keeps the
// false set by Load.
bool TClickBoxPage::ConfirmAccept() {
    const TClickBoxFields fields{.OnSuccess = onClick_->Choice(),
                                 .AfterLastAttempt = afterLast_->Choice(),
                                 .StopAudio = stopAudio_->isChecked(),
                                 .PauseUntilClicked = pauseUntilClick_->isChecked(),
                                 .TrackResponse = trackResponse_->isChecked(),
                                 .Attempts = attempts_->currentIndex()};
    stored_ = WriteClickBox(*context_.frames, name_.toStdString(), fields);
    if (stored_)
        objectsChanged_ = feedback_->Apply(context_, name_, ClickBoxFeedbackTexts());
    return true;
}

}  // namespace vidlomar
