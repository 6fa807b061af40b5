/*
 * Turns clicks and typed entries in a row of controls into formats on a QTextEdit, and shows the
 * format at its cursor in those same controls. Character formats go through MergeFormat, which
 * changes the text and then calls Refresh to read the result back; the editor's own signals lead
 * to Refresh too. Alignment takes a separate path, as it belongs to paragraphs. MeasureChanged is
 * sent for the user's entries and not by the Apply methods, so code that sets a format does not
 * report a change of size.
 */
#include "options/caption_format_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "caption/caption_document.h"
#include "caption/caption_fonts.h"
#include "editing/object_entries.h"
#include "options/object_page_fields.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// These are just the offers of the list; a typed size may lie between them or below them, such as
// 13 or 5.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 40};
constexpr qsizetype kMaxFontNameLength = 63;

}  // namespace

// Trims, cuts and trims again, since the cut can leave a blank at the end: 62 letters, a blank and
// another word are cut at 63 and come out as the 62 letters. "{Arial;}" becomes "Arial".
QString CleanFontName(const QString& typed) {
    QString name;
    for (const QChar c : typed) {
        if (c.unicode() < 0x20 || c == QChar(0x7F) || c == ';' || c == '{' || c == '}' || c == '\\')
            continue;
        name += c;
    }
    return name.trimmed().left(kMaxFontNameLength).trimmed();
}

TCaptionFormatBar::TCaptionFormatBar(QTextEdit* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    InstallCaptionFontSubstitutes();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    fontList_ = new QComboBox(this);
    fontList_->setObjectName("fontList");
    fontList_->setEditable(true);
    // Typed names are applied to the text without joining the list.
    fontList_->setInsertPolicy(QComboBox::NoInsert);
    fontList_->lineEdit()->setMaxLength(kMaxFontNameLength);
    fontList_->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    QStringList families = QFontDatabase::families(QFontDatabase::Any);
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    fontList_->addItems(families);
    // A popup leaves the typed text alone. Completion inside the field could turn a half-typed
    // name into a longer one, which would then be applied when the focus leaves.
    fontList_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    fontList_->setMinimumContentsLength(10);
    // Keeps the box from growing to the longest family name on the machine.
    fontList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* fontLabel = MakeAccessLabel(Text("CaptionFontLabel"), fontList_, this);

    sizeList_ = new QComboBox(this);
    sizeList_->setObjectName("sizeList");
    sizeList_->setEditable(true);
    sizeList_->setInsertPolicy(QComboBox::NoInsert);
    sizeList_->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    // A typed 2 is 2 points, not the 20 of the list that it begins.
    sizeList_->setCompleter(nullptr);
    for (const int size : kSizes)
        sizeList_->addItem(QString::number(size));
    sizeList_->setMinimumContentsLength(3);
    auto* sizeLabel = MakeAccessLabel(Text("CaptionSizeLabel"), sizeList_, this);

    bold_ = MakeButton("boldBtn", ":/options/format_bold.svg", "CaptionBoldHint");
    italic_ = MakeButton("italicBtn", ":/options/format_italic.svg", "CaptionItalicHint");
    underline_ =
        MakeButton("underlineBtn", ":/options/format_underline.svg", "CaptionUnderlineHint");
    colour_ = new TColourPanel(this);
    colour_->setObjectName("textColour");
    colour_->setToolTip(Text("CaptionColourHint"));
    colour_->setAccessibleName(Text("CaptionColourHint"));
    colour_->setMinimumWidth(56);
    alignLeft_ = MakeButton("alignLeft", ":/options/align_left.svg", "CaptionAlignLeftHint");
    alignCenter_ =
        MakeButton("alignCenter", ":/options/align_center.svg", "CaptionAlignCenterHint");
    alignRight_ = MakeButton("alignRight", ":/options/align_right.svg", "CaptionAlignRightHint");
    alignment_ = new QButtonGroup(this);
    alignment_->setExclusive(true);
    // The enum values serve as button ids, so checkedId() and idClicked can be cast straight back
    // to TParagraphAlign.
    alignment_->addButton(alignLeft_, static_cast<int>(TParagraphAlign::Left));
    alignment_->addButton(alignCenter_, static_cast<int>(TParagraphAlign::Center));
    alignment_->addButton(alignRight_, static_cast<int>(TParagraphAlign::Right));

    row->addWidget(fontLabel);
    row->addWidget(fontList_, 1);
    row->addWidget(sizeLabel);
    row->addWidget(sizeList_);
    row->addSpacing(6);
    row->addWidget(bold_);
    row->addWidget(italic_);
    row->addWidget(underline_);
    row->addWidget(colour_);
    row->addSpacing(6);
    // The alignment buttons name sides of the caption, so they keep their
    // order under a right-to-left interface.
    auto* sides = new QWidget(this);
    sides->setLayoutDirection(Qt::LeftToRight);
    auto* sidesRow = new QHBoxLayout(sides);
    sidesRow->setContentsMargins(0, 0, 0, 0);
    sidesRow->setSpacing(2);
    sidesRow->addWidget(alignLeft_);
    sidesRow->addWidget(alignCenter_);
    sidesRow->addWidget(alignRight_);
    row->addWidget(sides);

    // Choosing from the list and leaving the field end in the same method. The later call finds
    // the name already applied and changes nothing, so one choice is not measured twice.
    connect(fontList_, &QComboBox::activated, this, &TCaptionFormatBar::FontEntered);
    connect(fontList_->lineEdit(), &QLineEdit::editingFinished, this,
            &TCaptionFormatBar::FontEntered);
    connect(sizeList_, &QComboBox::activated, this, &TCaptionFormatBar::SizeEntered);
    connect(sizeList_->lineEdit(), &QLineEdit::editingFinished, this,
            &TCaptionFormatBar::SizeEntered);
    // clicked is sent for a press or click() but not for setChecked(), so Refresh can set the
    // buttons without formatting the text again.
    connect(bold_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
        emit MeasureChanged();
    });
    // Neither this nor the underline sends MeasureChanged: they are not counted as changing the
    // size the caption needs.
    connect(italic_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        MergeFormat(format);
    });
    connect(underline_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        MergeFormat(format);
    });
    connect(colour_, &TColourPanel::ColourChanged, this,
            [this] { ApplyColour(colour_->Colour()); });
    connect(alignment_, &QButtonGroup::idClicked, this,
            [this](int id) { ApplyAlignment(static_cast<TParagraphAlign>(id)); });
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, &TCaptionFormatBar::Refresh);
    // Moving to another paragraph can change the alignment while the character format stays the
    // same, so the cursor is watched as well.
    connect(editor_, &QTextEdit::cursorPositionChanged, this, &TCaptionFormatBar::Refresh);
}

QToolButton* TCaptionFormatBar::MakeButton(const char* objectName, const char* icon,
                                           const char* hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(18, 18));
    button->setCheckable(true);
    button->setAutoRaise(true);
    // The Tab key reaches the button but a click does not focus it, so typing can go on in the
    // editor after a press.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(Text(hint));
    button->setAccessibleName(Text(hint));
    return button;
}

TTextStyle TCaptionFormatBar::ShownStyle() const {
    return StyleOfCharFormat(editor_->currentCharFormat(), editor_->document()->defaultFont());
}

// checkedId() is -1 while no button is down, as in a new bar before its first Refresh; that counts
// as left.
TParagraphAlign TCaptionFormatBar::Alignment() const {
    const int id = alignment_->checkedId();
    return id < 0 ? TParagraphAlign::Left : static_cast<TParagraphAlign>(id);
}

// setChecked() sends no idClicked, so ApplyAlignment does not run from here.
void TCaptionFormatBar::SetAlignment(TParagraphAlign align) {
    alignment_->button(static_cast<int>(align))->setChecked(true);
}

// Merging changes the properties set in format and keeps the others, so bold text stays bold under
// a new font. Without a selection a second cursor covers the document, which leaves the user's own
// cursor in its place.
void TCaptionFormatBar::MergeFormat(const QTextCharFormat& format) {
    QTextCursor cursor = editor_->textCursor();
    if (!cursor.hasSelection()) {
        QTextCursor all(editor_->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
    }
    // With a selection this is the selection; without one, what is typed next.
    editor_->mergeCurrentCharFormat(format);
    Refresh();
}

void TCaptionFormatBar::ApplyFontName(const QString& family) {
    const QString name = CleanFontName(family);
    if (name.isEmpty()) {
        // Nothing usable was given, so the box goes back to the font of the text.
        Refresh();
        return;
    }
    QTextCharFormat format;
    format.setFontFamilies({name});
    MergeFormat(format);
}

void TCaptionFormatBar::ApplySize(int points) {
    QTextCharFormat format;
    // Out-of-range sizes are accepted and pulled in: 2 becomes 5 and 72 becomes 40.
    format.setFontPointSize(std::clamp(points, kMinCaptionPoints, kMaxCaptionPoints));
    MergeFormat(format);
}

// The mask drops the top byte: 0xFF123456 becomes 0x123456. CharFormatOf converts the colour, and
// just the foreground is taken from its result, as merging the whole format could carry other
// values of the blank style into the text.
void TCaptionFormatBar::ApplyColour(int32_t colour) {
    TTextStyle style;
    style.Color = static_cast<uint32_t>(colour) & 0xFFFFFF;
    QTextCharFormat format;
    format.setForeground(CharFormatOf(style).foreground());
    MergeFormat(format);
}

// Acts on the paragraph of the cursor or those the selection touches, and does not spread to the
// whole text as MergeFormat does. The button is set here because a new alignment moves no cursor
// and so need not lead to Refresh.
void TCaptionFormatBar::ApplyAlignment(TParagraphAlign align) {
    QTextBlockFormat format;
    format.setAlignment(QtAlignmentOf(align));
    editor_->textCursor().mergeBlockFormat(format);
    SetAlignment(align);
}

// click() flips the button and sends clicked, so a shortcut takes the same path as the mouse,
// MeasureChanged included.
void TCaptionFormatBar::ToggleBold() {
    bold_->click();
}

void TCaptionFormatBar::ToggleItalic() {
    italic_->click();
}

void TCaptionFormatBar::ToggleUnderline() {
    underline_->click();
}

// Also runs when the focus merely leaves the box. An unchanged name must then do nothing, as
// applying it without a selection would put the whole text into one font.
void TCaptionFormatBar::FontEntered() {
    const QString name = CleanFontName(fontList_->currentText());
    if (name.isEmpty() || name == QString::fromStdString(ShownStyle().FontName)) {
        Refresh();
        return;
    }
    ApplyFontName(name);
    emit MeasureChanged();
}

void TCaptionFormatBar::SizeEntered() {
    const int points = EnteredListNumber(sizeList_->currentText().toStdString(), kMinCaptionPoints,
                                         kMaxCaptionPoints, shownPoints_);
    // The shown size is rounded, so an equal number is left alone: text of 10.5 points shows 11,
    // and leaving the box must not make it 11.
    if (points == shownPoints_) {
        Refresh();
        return;
    }
    ApplySize(points);
    emit MeasureChanged();
}

void TCaptionFormatBar::Refresh() {
    const TTextStyle style = ShownStyle();
    const QString family = QString::fromStdString(style.FontName);
    // Half points are rounded up to whole points: 21 gives 11 and 20 gives 10. A size of 0 is
    // shown as 1.
    shownPoints_ = std::max(1, (style.SizeHalfPoints + 1) / 2);
    {
        const QSignalBlocker blockFont(fontList_);
        const QSignalBlocker blockSize(sizeList_);
        // A family missing from the list gives index -1, which empties the field, so the name has
        // to be written afterwards. That also keeps the caption's own spelling, since the search
        // ignores case.
        fontList_->setCurrentIndex(fontList_->findText(family, Qt::MatchFixedString));
        fontList_->setEditText(family);
        sizeList_->setCurrentIndex(sizeList_->findText(QString::number(shownPoints_)));
        sizeList_->setEditText(QString::number(shownPoints_));
    }
    bold_->setChecked(style.Bold);
    italic_->setChecked(style.Italic);
    underline_->setChecked(style.Underline);
    colour_->SetColour(static_cast<int32_t>(style.Color));
    SetAlignment(AlignOfBlock(editor_->textCursor().block()));

    QString note;
    // QFontInfo tells which font is really used for drawing. The two names go into the message in
    // turn, the missing one first.
    if (!family.isEmpty() && !QFontDatabase::hasFamily(family)) {
        const QString drawn = QFontInfo(QFont(CaptionFontFamily(family))).family();
        note = WithValue(WithValue(Text("CaptionFontFallback"), family), drawn);
    }
    // Refresh runs at each cursor move, so listeners hear of the note just when it differs from
    // the last one.
    if (note != fallbackNote_) {
        fallbackNote_ = note;
        emit FallbackNoteChanged(note);
    }
}

}  // namespace vidlomar
