/*
 * Builds the inputs shared by the object pages and converts between stored values and what they
 * show. In TNumberList the setters put a value in, Entered parses the text back, and Settle, run
 * when the list is left or an entry is picked, rewrites the text with the value that Twentieths or
 * Whole returns. Transition lists carry the transition's name itself, not an index. The label
 * helpers reserve room for the access letter and fill placeholders in texts.
 */
#include "options/object_page_fields.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <algorithm>

#include "editing/caption_timing.h"
#include "editing/object_entries.h"
#include "frames/transitions.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// Red sits in the low byte: 0x0000FF is pure red and 0xFF0000 pure blue. ToBgr must keep the same
// order.
QColor FromBgr(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int32_t ToBgr(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

constexpr TTransition kTransitions[] = {TTransition::FadeInOut, TTransition::FadeInOnly,
                                        TTransition::FadeOutOnly, TTransition::None};

}  // namespace

TColourPanel::TColourPanel(QWidget* parent) : QPushButton(parent) {
    setToolTip(Text("ColourButtonHint"));
    setMinimumWidth(72);
    connect(this, &QPushButton::clicked, this, &TColourPanel::Choose);
    SetColour(0);
}

void TColourPanel::SetColour(int32_t colour) {
    // Only the low 24 bits are kept, so Colour() returns 0x123456 for 0x7F123456.
    colour_ = colour & 0xFFFFFF;
    QPixmap swatch(44, 14);
    swatch.fill(FromBgr(colour_));
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setAccessibleDescription(FromBgr(colour_).name());
}

void TColourPanel::Choose() {
    const QColor chosen =
        QColorDialog::getColor(FromBgr(colour_), this, {}, QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour; the old one stays and nothing is emitted.
    // SetColour emits nothing either, so filling a page from code does not look like a user's
    // choice.
    if (!chosen.isValid())
        return;
    SetColour(ToBgr(chosen));
    emit ColourChanged();
}

TNumberList::TNumberList(TKind kind, QWidget* parent) : QComboBox(parent), kind_(kind) {
    setEditable(true);
    // Without this, Enter would add the typed text to the list as a new entry.
    setInsertPolicy(QComboBox::NoInsert);
    // Numbers read left to right under a right-to-left interface too.
    lineEdit()->setLayoutDirection(Qt::LeftToRight);
    if (kind == DisplayTime || kind == CaptionTime) {
        for (int s = 1; s <= 10; ++s)
            addItem(QString("%1.0").arg(s));
    } else if (kind == AppearAfter) {
        for (int s = 0; s <= 10; ++s)
            addItem(QString("%1.0").arg(s));
    }
    connect(lineEdit(), &QLineEdit::editingFinished, this, &TNumberList::Settle);
    connect(this, &QComboBox::activated, this, &TNumberList::Settle);
}

// Call this before a whole list is read; until then both limits and the fallback are 0.
void TNumberList::SetWholeRange(int low, int high, int fallback) {
    low_ = low;
    high_ = high;
    fallback_ = fallback;
}

void TNumberList::AddStatic() {
    addItem(Text("StaticTime"));
}

void TNumberList::SetTwentieths(int twentieths) {
    // The exact number is kept beside the text, as Twentieths returns to it when the text cannot
    // be read.
    shown_ = twentieths;
    setCurrentText(twentieths == kStaticTiming ? Text("StaticTime")
                                               : QString::fromStdString(ShownSeconds(twentieths)));
}

void TNumberList::SetWhole(int value) {
    shown_ = value;
    setCurrentText(QString::number(value));
}

std::optional<int> TNumberList::Entered() const {
    const std::string text = currentText().trimmed().toStdString();
    switch (kind_) {
        case DisplayTime:
            // "Static" counts only in a list that holds that entry, that is after AddStatic;
            // elsewhere the word goes to the number parser like any other text.
            if (currentText().trimmed() == Text("StaticTime") && findText(Text("StaticTime")) >= 0)
                return kStaticTiming;
            return EnteredTwentieths(text, kDisplayTimeLowSeconds, kTimeHighSeconds);
        case AppearAfter:
            return EnteredTwentieths(text, kAppearAfterLowSeconds, kTimeHighSeconds);
        case CaptionTime:
            return EnteredTwentieths(
                SanitiseTimeEntry(AsciiNumberText(text), TTimeEntryKind::Seconds).Text,
                kDisplayTimeLowSeconds, kTimeHighSeconds);
        case WholeNumber:
            return EnteredListNumber(text, low_, high_, fallback_);
    }
    return std::nullopt;
}

// With 60 (3 seconds) set and an entry that Entered rejects, this still gives 60, and Settle puts
// that time back in the edit.
int TNumberList::Twentieths() const {
    return Entered().value_or(shown_);
}

// Unlike the time lists, this falls back to the fixed fallback_ and not to the value shown last.
int TNumberList::Whole() const {
    return Entered().value_or(fallback_);
}

void TNumberList::Settle() {
    if (kind_ == WholeNumber)
        SetWhole(Whole());
    else
        SetTwentieths(Twentieths());
}

QComboBox* MakeTransitionList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    // The length is passed along, so the name's bytes need no terminating null.
    for (const TTransition t : kTransitions)
        list->addItem(QString::fromUtf8(TransitionName(t).data(),
                                        static_cast<qsizetype>(TransitionName(t).size())));
    return list;
}

void SelectTransition(QComboBox* list, const std::string& stored) {
    // The search is exact, letter case included. No match gives -1, which clears the selection.
    list->setCurrentIndex(list->findText(QString::fromStdString(stored)));
}

std::string SelectedTransition(const QComboBox* list) {
    return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
}

QLabel* AddGridRow(QGridLayout* grid, int row, const QString& text, QWidget* control) {
    QLabel* label = MakeAccessLabel(text, control, grid->parentWidget());
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    return label;
}

QLabel* MakeAccessLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // The text as drawn: the access letter between zero-width non-joiners.
    QString drawn = text;
    const qsizetype at = drawn.indexOf('&');
    // An "&" at the very end marks no letter and is left alone.
    if (at >= 0 && at + 1 < drawn.size()) {
        drawn.remove(at, 1);
        // The joiner after the letter goes in first, while `at` still points at the letter. "A&B"
        // has at = 1: it becomes "AB", then a joiner is put at 2 and another at 1, one on each
        // side of B.
        drawn.insert(at + 1, QChar(0x200C));
        drawn.insert(at, QChar(0x200C));
    }
    label->setMinimumWidth(
        std::max(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(drawn) + 2));
    return label;
}

QString WithValue(const QString& pattern, const QString& value) {
    QString text = pattern;
    // Only one placeholder is filled per call: "%d of %d" with 3 gives "3 of %d", and a second
    // call fills the rest.
    const qsizetype at = text.indexOf(QRegularExpression("%[sd]"));
    if (at >= 0)
        text.replace(at, 2, value);
    return text;
}

QString WithNumber(const QString& pattern, int number) {
    return WithValue(pattern, QString::number(number));
}

}  // namespace vidlomar
