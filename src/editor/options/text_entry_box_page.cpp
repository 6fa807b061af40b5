/*
 * Edits the stored fields of one text entry box. Load() reads the row into the widgets and keeps a
 * copy in loaded_; ConfirmAccept() starts from that copy, overlays what the widgets hold and
 * writes the row back. Load() must therefore succeed first, as it also sets the context and name
 * used for writing. In between, changes to the actions or the tracking emit AcceptableChanged,
 * which lets the dialog ask Acceptable() again. After OK the caller reads the outcome from the
 * stored, changed and redraw flags.
 */
#include "options/text_entry_box_page.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "options/action_editor.h"
#include "options/click_box_page.h"
#include "options/feedback_box.h"
#include "options/page_index.h"
#include "options/response_rows.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

constexpr int kShownFontSize = 13;  // what a stored 0 means
constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 20;

}  // namespace

TTextEntryBoxPage::TTextEntryBoxPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("textEntryBoxPage");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    correctEntry_ = new QLineEdit(this);
    correctEntry_->setObjectName("correctEntry");
    fontBtn_ = new QPushButton(this);
    fontBtn_->setObjectName("fontBtn");
    fontBtn_->setText(Text("FontButton"));
    auto* fontMenu = new QMenu(fontBtn_);
    fontMenu->setObjectName("fontMenu");
    families_ = new QActionGroup(fontMenu);
    // The number beside each caption, not its place in the menu, is what FontFamily stores: the
    // first item stores 1 and the second 0.
    for (const auto& [key, tag] : {std::pair{"FontSerif", 1}, std::pair{"FontSansSerif", 0},
                                   std::pair{"FontTypewriter", 2}}) {
        QAction* item = fontMenu->addAction(Text(key));
        item->setCheckable(true);
        item->setData(tag);
        families_->addAction(item);
    }
    fontMenu->addSeparator();
    sizes_ = new QActionGroup(fontMenu);
    for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) {
        QAction* item = fontMenu->addAction(QString::number(size));
        item->setCheckable(true);
        item->setData(size);
        sizes_->addAction(item);
    }
    fontMenu->addSeparator();
    QAction* colour = fontMenu->addAction(Text("FontColourItem"));
    colour->setObjectName("fontColourItem");
    fontBtn_->setMenu(fontMenu);
    // triggered comes from a user's pick and not from the setChecked() calls in Load(), so
    // fontUsed_ stays false until the font menu is really used. Family, size and colour share the
    // flag: after any such choice OK stores the size shown, and a stored 0 becomes 13.
    connect(families_, &QActionGroup::triggered, this, [this] { fontUsed_ = true; });
    connect(sizes_, &QActionGroup::triggered, this, [this] { fontUsed_ = true; });
    connect(colour, &QAction::triggered, this, &TTextEntryBoxPage::ChooseColour);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(correctEntry_, 1);
    entryRow->addWidget(fontBtn_);
    auto* entryLabel = new QLabel(Text("CorrectEntryLabel"), this);
    entryLabel->setBuddy(correctEntry_);
    grid->addWidget(entryLabel, 0, 0);
    grid->addLayout(entryRow, 0, 1);

    const auto box = [this](const char* objectName, const char* key) {
        auto* check = new QCheckBox(Text(key), this);
        check->setObjectName(objectName);
        return check;
    };
    password_ = box("password", "PasswordBox");
    showFrame_ = box("showFrame", "ShowFrameBox");
    caseSensitive_ = box("caseSensitive", "CaseSensitiveBox");
    trackResponse_ = box("entryTrackResponse", "TrackResponseBox");
    auto* boxes = new QGridLayout;
    boxes->addWidget(password_, 0, 0);
    boxes->addWidget(showFrame_, 0, 1);
    boxes->addWidget(caseSensitive_, 1, 0);
    boxes->addWidget(trackResponse_, 1, 1);
    layout->addLayout(boxes);

    // TResponseRows is no QObject, so the page owns it through the pointer, while the widgets it
    // makes belong to the page as their parent. Its two rows are added separately because the
    // success action sits between them.
    response_ = std::make_unique<TResponseRows>(this, trackResponse_, "entryAttempts", 0);
    attempts_ = response_->Attempts();
    afterLast_ = response_->AfterLast();
    layout->addWidget(response_->AttemptsRow());
    const TActionRow onSuccess = MakeActionRow(this, Text("OnSuccessLabel"), "");
    onSuccess_ = onSuccess.editor;
    layout->addWidget(onSuccess.row);
    layout->addWidget(response_->AfterLastRow());

    feedback_ = new TFeedbackBox(this);
    layout->addWidget(feedback_);
    layout->addStretch(1);

    connect(onSuccess_, &TActionEditor::Changed, this, &TDialogPage::AcceptableChanged);
    connect(afterLast_, &TActionEditor::Changed, this, &TDialogPage::AcceptableChanged);
    connect(trackResponse_, &QCheckBox::toggled, this, &TTextEntryBoxPage::UpdateTracking);
    connect(attempts_, &QComboBox::currentIndexChanged, this, &TTextEntryBoxPage::UpdateTracking);
}

bool TTextEntryBoxPage::Load(const QString& name, const TObjectPageContext& context) {
    context_ = context;
    name_ = name;
    const std::string key = name.toStdString();
    const auto info = ReadObjectRowInfo(*context.frames, key);
    const auto fields = ReadTextEntryBox(*context.frames, key);
    // Both reads have to succeed before any widget or flag is touched, so after a failure the page
    // still shows its former values.
    if (!info || !fields)
        return false;
    frameNumber_ = info->FrameNumber;
    loaded_ = *fields;
    stored_ = objectsChanged_ = needsRedraw_ = fontUsed_ = false;
    correctEntry_->setText(QString::fromStdString(fields->CorrectEntry));
    password_->setChecked(fields->Password);
    showFrame_->setChecked(fields->ShowFrame);
    caseSensitive_->setChecked(fields->CaseSensitive);
    trackResponse_->setChecked(fields->TrackResponse);
    // Keeps a stored count within the list: -1, for example, selects index 0.
    attempts_->setCurrentIndex(std::clamp(fields->Attempts, 0, kMaxAttempts));
    const int size = fields->FontSize == 0 ? kShownFontSize : fields->FontSize;
    // A size the menu does not offer, such as 24, leaves every item unticked; checkedAction() is
    // then null and ConfirmAccept() keeps the loaded size.
    for (QAction* item : sizes_->actions())
        item->setChecked(item->data().toInt() == size);
    for (QAction* item : families_->actions())
        item->setChecked(item->data().toInt() == fields->FontFamily);
    fontColour_ = fields->FontColour;
    onSuccess_->Load(fields->OnSuccess, context.frameCount, context.movies);
    afterLast_->Load(fields->AfterLastAttempt, context.frameCount, context.movies);
    feedback_->Load(*context.frames, name, context.newObject);
    // Called directly because the tracking box and the attempts list signal only real changes;
    // values equal to the previous ones would leave the rows out of date.
    UpdateTracking();
    return true;
}

// Defined here, where TResponseRows is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TTextEntryBoxPage::~TTextEntryBoxPage() = default;

void TTextEntryBoxPage::UpdateTracking() {
    response_->Update();
    emit AcceptableChanged();
}

void TTextEntryBoxPage::SetFontColour(int32_t colour) {
    fontColour_ = colour & 0xFFFFFF;
    fontUsed_ = true;
}

void TTextEntryBoxPage::ChooseColour() {
    // Red is in the lowest byte, then green, then blue: 255 is pure red, and red 255 with green
    // 128 gives 255 + 128 * 256 = 33023.
    const QColor shown(fontColour_ & 0xFF, (fontColour_ >> 8) & 0xFF, (fontColour_ >> 16) & 0xFF);
    const QColor chosen =
        QColorDialog::getColor(shown, this, {}, QColorDialog::DontUseNativeDialog);
    // Cancelling the colour dialog returns an invalid colour, which leaves both the colour and
    // fontUsed_ alone.
    if (chosen.isValid())
        SetFontColour(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

// The success action must always be complete, the one after the last attempt only while its row is
// shown.
bool TTextEntryBoxPage::Acceptable() const {
    return onSuccess_->Complete() && response_->AfterLastAcceptable();
}

QString TTextEntryBoxPage::Heading() const {
    return Text("EntryBoxHeading");
}

QString TTextEntryBoxPage::Description() const {
    return WithNumber(Text("EntryBoxText"), frameNumber_);
}

QString TTextEntryBoxPage::HelpTopic() const {
    return OptionsHelpTopic(kTextEntryBoxPage);
}

void TTextEntryBoxPage::PageShown() {
    correctEntry_->setFocus();
}

bool TTextEntryBoxPage::ConfirmAccept() {
    // Starting from the loaded copy keeps the stored value of any field that the lines below do
    // not set.
    TTextEntryBoxFields fields = loaded_;
    fields.CorrectEntry = correctEntry_->text().toStdString();
    fields.Password = password_->isChecked();
    fields.ShowFrame = showFrame_->isChecked();
    fields.CaseSensitive = caseSensitive_->isChecked();
    fields.TrackResponse = trackResponse_->isChecked();
    fields.Attempts = attempts_->currentIndex();
    if (QAction* size = sizes_->checkedAction())
        fields.FontSize = size->data().toInt();
    if (QAction* family = families_->checkedAction())
        fields.FontFamily = family->data().toInt();
    fields.FontColour = fontColour_;
    fields.OnSuccess = onSuccess_->Choice();
    fields.AfterLastAttempt = afterLast_->Choice();
    // A stored 0 keeps meaning 13 while nobody picked a size.
    if (!fontUsed_)
        fields.FontSize = loaded_.FontSize;
    stored_ = WriteTextEntryBox(*context_.frames, name_.toStdString(), fields);
    // The feedback captions are applied only once the row itself is written. If the write fails,
    // both result flags stay false, yet the page still lets the dialog close, so the caller has to
    // check Stored().
    if (stored_) {
        needsRedraw_ = fields.CorrectEntry != loaded_.CorrectEntry || fontUsed_ ||
                       loaded_.CorrectEntry.empty();
        objectsChanged_ = feedback_->Apply(context_, name_, TextEntryBoxFeedbackTexts());
    }
    return true;
}

}  // namespace vidlomar
