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
#include "strings/ui_text.h"

namespace vidlomar {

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

    auto* onClickRow = new QHBoxLayout;
    onClick_ = new TActionEditor("", this);
    auto* onClickLabel = new QLabel(Text("OnClickLabel"), this);
    onClickLabel->setBuddy(onClick_->ActionList());
    onClickRow->addWidget(onClickLabel, 0, Qt::AlignTop);
    onClickRow->addWidget(onClick_, 1);
    layout->addLayout(onClickRow);

    stopAudio_ = new QCheckBox(Text("StopAudioBox"), this);
    stopAudio_->setObjectName("stopAudio");
    pauseUntilClick_ = new QCheckBox(Text("PauseUntilClickBox"), this);
    pauseUntilClick_->setObjectName("pauseUntilClick");
    trackResponse_ = new QCheckBox(Text("TrackResponseBox"), this);
    trackResponse_->setObjectName("trackResponse");
    layout->addWidget(stopAudio_);
    layout->addWidget(pauseUntilClick_);
    layout->addWidget(trackResponse_);

    attemptsRow_ = new QWidget(this);
    auto* attemptsLayout = new QHBoxLayout(attemptsRow_);
    attemptsLayout->setContentsMargins(20, 0, 0, 0);
    attempts_ = MakeAttemptsList(attemptsRow_);
    attempts_->setObjectName("attempts");
    auto* attemptsLabel = new QLabel(Text("AttemptsLabel"), attemptsRow_);
    attemptsLabel->setBuddy(attempts_);
    attemptsLayout->addWidget(attemptsLabel);
    attemptsLayout->addWidget(attempts_);
    attemptsLayout->addStretch(1);
    layout->addWidget(attemptsRow_);

    afterLastRow_ = new QWidget(this);
    auto* afterLastLayout = new QHBoxLayout(afterLastRow_);
    afterLastLayout->setContentsMargins(20, 0, 0, 0);
    afterLast_ = new TActionEditor("2", afterLastRow_);
    auto* afterLastLabel = new QLabel(Text("AfterLastAttemptLabel"), afterLastRow_);
    afterLastLabel->setBuddy(afterLast_->ActionList());
    afterLastLayout->addWidget(afterLastLabel, 0, Qt::AlignTop);
    afterLastLayout->addWidget(afterLast_, 1);
    layout->addWidget(afterLastRow_);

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
    attempts_->setCurrentIndex(std::clamp(fields->Attempts, 0, kMaxAttempts));
    feedback_->Load(*context.frames, name, false);
    UpdateTracking();
    return true;
}

void TClickBoxPage::UpdateTracking() {
    attemptsRow_->setVisible(trackResponse_->isChecked());
    afterLastRow_->setVisible(trackResponse_->isChecked() && attempts_->currentIndex() > 0);
    emit AcceptableChanged();
}

bool TClickBoxPage::Acceptable() const {
    return onClick_->Complete() && (afterLastRow_->isHidden() || afterLast_->Complete());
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
