/*
 * Lets the user set a movie's playback speeds and look, and converts between the controls and a
 * TMoviePreferences value. Load puts a value into the controls and Preferences builds a new one
 * from them, so the page itself stores nothing. Several controls hold a position rather than the
 * quantity shown: the key speed slider and the frame effect list both deal in indexes. Typed
 * seconds pass through one conversion, both when the field is left and when the value is read.
 */
#include "options/movie_preferences_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <functional>

#include "options/object_page_fields.h"
#include "strings/ui_text.h"
#include "text/number_format.h"

namespace vidlomar {
namespace {

QString SecondsText(double seconds) {
    return QString::fromStdString(FormatGrouped(seconds, 2));
}

// A slider with the value it stands for beside it.
QWidget* SliderWithValue(QSlider* slider, const std::function<QString(int)>& shown) {
    // The row starts under the slider's present parent and then takes the slider over, so the
    // slider must have its object name and range by now: both are used here.
    auto* row = new QWidget(slider->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* value = new QLabel(row);
    value->setObjectName(slider->objectName() + "Value");
    // Room for four digits keeps the slider from changing its length as the number grows, for
    // instance from 9 to 100.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance("0000"));
    slider->setParent(row);
    layout->addWidget(slider, 1);
    layout->addWidget(value);
    const auto show = [value, shown](int position) { value->setText(shown(position)); };
    // With the label as context, the connection ends when the label is destroyed, so the lambda
    // can't write to a dead label.
    QObject::connect(slider, &QSlider::valueChanged, value, show);
    // The signal comes only with a change, so the starting value is shown by hand.
    show(slider->value());
    return row;
}

QString Number(int value) {
    return QString::number(value);
}

}  // namespace

TMoviePreferencesPage::TMoviePreferencesPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("moviePreferencesPage");
    auto* layout = new QVBoxLayout(this);

    auto* speeds = new QGroupBox(Text("MovieSpeedsGroup"), this);
    auto* speedGrid = new QGridLayout(speeds);
    secsPerFrame_ = new QComboBox(speeds);
    secsPerFrame_->setObjectName("secsPerFrame");
    // An editable box has a line edit; before this call lineEdit() would return null and the lines
    // below would fail.
    secsPerFrame_->setEditable(true);
    // Enter accepts typed seconds without adding them to the list of choices.
    secsPerFrame_->setInsertPolicy(QComboBox::NoInsert);
    // Numbers read left to right under a right-to-left interface too.
    secsPerFrame_->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < kSecondsPerFrameItemCount; ++i)
        secsPerFrame_->addItem(SecondsText(SecondsPerFrameItem(i)));
    connect(secsPerFrame_->lineEdit(), &QLineEdit::editingFinished, this,
            &TMoviePreferencesPage::SettleSeconds);
    captionSpeed_ = AddSlider("captionSpeed", kCaptionSpeedLow, kCaptionSpeedHigh);
    mspeed_ = AddSlider("mspeed", kMouseSpeedLow, kMouseSpeedHigh);
    // The slider runs over indexes of kKeySpeeds, not speeds, so its last position is the table
    // size minus one. The label beside it translates the position through KeySpeedAt.
    kspeed_ = AddSlider("kspeed", 0, static_cast<int>(kKeySpeeds.size()) - 1);
    // The default page step of 10 would jump across many table entries at once.
    kspeed_->setPageStep(1);
    kspeed_->setTickPosition(QSlider::TicksBelow);
    int row = 0;
    AddGridRow(speedGrid, row++, Text("SecondsPerFrameLabel"), secsPerFrame_);
    const auto sliderRow = [](QGridLayout* grid, int at, const char* text, QSlider* slider,
                              const std::function<QString(int)>& shown) {
        // The label's access key goes to the slider, not to the row holding it.
        AddGridRow(grid, at, Text(text), SliderWithValue(slider, shown))->setBuddy(slider);
    };
    sliderRow(speedGrid, row++, "CaptionSpeedLabel", captionSpeed_, Number);
    sliderRow(speedGrid, row++, "MouseSpeedLabel", mspeed_, Number);
    sliderRow(speedGrid, row++, "KeySpeedLabel", kspeed_,
              [](int position) { return Number(KeySpeedAt(position)); });
    speedGrid->setColumnStretch(2, 1);
    layout->addWidget(speeds);

    auto* look = new QGroupBox(Text("MovieLookGroup"), this);
    auto* lookGrid = new QGridLayout(look);
    playeffect_ = new QComboBox(look);
    playeffect_->setObjectName("playeffect");
    // The item order is the meaning of the stored FrameEffect: 0 none, 1 fade, 2 fast fade.
    // Reordering the items would change the effect of saved movies.
    playeffect_->addItems(
        {Text("FrameEffectNone"), Text("FrameEffectFade"), Text("FrameEffectFastFade")});
    jpegQual_ = new QSlider(Qt::Horizontal, look);
    jpegQual_->setObjectName("jpegQual");
    jpegQual_->setRange(kJpegQualityLow, kJpegQualityHigh);
    jpegQual_->setMinimumWidth(220);
    visClick_ = new TColourPanel(look);
    visClick_->setObjectName("visClick");
    backColor_ = new TColourPanel(look);
    backColor_->setObjectName("backColor");
    exactPictures_ = new QCheckBox(Text("ExactPicturesCheck"), look);
    exactPictures_->setObjectName("exactPictures");
    exactPictures_->setToolTip(Text("ExactPicturesHint"));
    row = 0;
    AddGridRow(lookGrid, row++, Text("FrameEffectLabel"), playeffect_);
    sliderRow(lookGrid, row++, "JpegQualityLabel", jpegQual_, Number);
    lookGrid->addWidget(exactPictures_, row++, 1, 1, 2);
    AddGridRow(lookGrid, row++, Text("ClickColourLabel"), visClick_);
    AddGridRow(lookGrid, row++, Text("BackColourLabel"), backColor_);
    lookGrid->setColumnStretch(2, 1);
    layout->addWidget(look);
    layout->addStretch(1);

    // Kept, but not offered.
    antialiasText_ = new QComboBox(this);
    // This hidden list has no layout place; it only carries the setting from Load to Preferences,
    // with the item index as the value.
    antialiasText_->setObjectName("antialiasText");
    antialiasText_->addItems({"0", "1", "2"});
    antialiasText_->setVisible(false);
}

// The page is a temporary parent: SliderWithValue later moves the slider into its row.
QSlider* TMoviePreferencesPage::AddSlider(const char* name, int low, int high) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(name);
    slider->setRange(low, high);
    slider->setMinimumWidth(220);
    return slider;
}

// The sliders clamp what they are given, so a speed or quality outside its range comes back from
// Preferences as the nearest limit.
void TMoviePreferencesPage::Load(const TMoviePreferences& p) {
    // In an editable box this sets the text itself, so seconds that aren't among the listed
    // choices are shown too.
    secsPerFrame_->setCurrentText(SecondsText(p.SecondsPerFrame));
    captionSpeed_->setValue(p.CaptionSpeed);
    mspeed_->setValue(p.MouseSpeed);
    kspeed_->setValue(p.KeySpeedPosition);
    // An effect the list doesn't have, such as 3 or -1, falls back to 0, no effect.
    playeffect_->setCurrentIndex(
        p.FrameEffect >= 0 && p.FrameEffect < playeffect_->count() ? p.FrameEffect : 0);
    jpegQual_->setValue(p.JpegQuality);
    visClick_->SetColour(p.ClickColor);
    backColor_->SetColour(p.BackColor);
    if (p.AntialiasText >= antialiasText_->count())
        antialiasText_->addItem(QString::number(p.AntialiasText));
    antialiasText_->setCurrentIndex(std::max(0, p.AntialiasText));
    exactPictures_->setChecked(p.ExactPictures);
}

TMoviePreferences TMoviePreferencesPage::Preferences() const {
    // Reads the text, not the selected item, since typed seconds need not match an item.
    return {.SecondsPerFrame = EnteredSecondsPerFrame(secsPerFrame_->currentText().toStdString()),
            .CaptionSpeed = captionSpeed_->value(),
            .MouseSpeed = mspeed_->value(),
            .KeySpeedPosition = kspeed_->value(),
            .FrameEffect = playeffect_->currentIndex(),
            .JpegQuality = jpegQual_->value(),
            .ClickColor = visClick_->Colour(),
            .BackColor = backColor_->Colour(),
            .AntialiasText = antialiasText_->currentIndex(),
            .ExactPictures = exactPictures_->isChecked()};
}

// Replaces the typed text with the converted and formatted value, using the same conversion as
// Preferences, so the field shows what will be taken. Setting the text from code doesn't emit
// editingFinished, so this doesn't call itself again.
void TMoviePreferencesPage::SettleSeconds() {
    secsPerFrame_->setCurrentText(
        SecondsText(EnteredSecondsPerFrame(secsPerFrame_->currentText().toStdString())));
}

QString TMoviePreferencesPage::Heading() const {
    return Text("MoviePreferencesHeading");
}

QString TMoviePreferencesPage::Description() const {
    return Text("MoviePreferencesText");
}

void TMoviePreferencesPage::PageShown() {
    secsPerFrame_->setFocus();
}

}  // namespace vidlomar
