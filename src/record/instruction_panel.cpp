/*
 * Builds a panel of fixed size whose three tool buttons pass their clicks straight on as signals,
 * while Apply first turns the two number fields into a size. Field text goes through
 * NormalisedSize both when editing ends and when CustomSize reads it, so the size sent is within
 * the limits whichever comes first. The custom size row lies over the lower part of the label and
 * shows only between OpenCustomSize and CloseCustomSize. Label texts are kept with a direction
 * mark in front, which LabelText takes off again.
 */
#include "instruction_panel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "strings/ui_text.h"

namespace vidlomar {
namespace {

constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 1600;
constexpr int kNotANumberSide = 256;

// The toolbar makes a QToolButton for a plain action, and it is fetched back here to take a name
// and a focus policy. Without click focus, pressing a button leaves the keyboard where it was.
QToolButton* AddButton(QToolBar* toolbar, const char* objectName, const char* textKey) {
    QAction* action = toolbar->addAction(Text(textKey));
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TInstructionPanel::TInstructionPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("instructionPanel");
    setGeometry(10, 10, 218, 99);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    // A plain box frame is drawn in the WindowText colour, so grey here gives the border; the
    // toolbar and the label get a palette with black text further down, as they would otherwise
    // inherit the grey.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    setPalette(white);
    // The label's three lines fit its 201 × 54 pixels at the small system size.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("toolbar");
    toolbar_->setGeometry(1, 1, 216, 34);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette text = palette();
    text.setColor(QPalette::WindowText, Qt::black);
    toolbar_->setPalette(text);
    startButton_ = AddButton(toolbar_, "startButton", "CaptureStart");
    cancelButton_ = AddButton(toolbar_, "cancelButton", "CaptureCancel");
    tipsButton_ = AddButton(toolbar_, "tipsButton", "CaptureTips");
    connect(startButton_, &QToolButton::clicked, this, &TInstructionPanel::StartClicked);
    connect(cancelButton_, &QToolButton::clicked, this, &TInstructionPanel::CancelClicked);
    connect(tipsButton_, &QToolButton::clicked, this, &TInstructionPanel::TipsClicked);

    label_ = new QLabel(this);
    label_->setObjectName("sizeLabel");
    label_->setGeometry(8, 39, 201, 54);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setPalette(text);

    // Made after the label, so it is stacked above it: the label spans y 39 to 93 and this row
    // starts at 68.
    customSizePanel_ = new QFrame(this);
    customSizePanel_->setObjectName("customSizePanel");
    customSizePanel_->setGeometry(4, 68, 209, 29);
    auto* row = new QHBoxLayout(customSizePanel_);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    widthEdit_ = new QLineEdit(customSizePanel_);
    widthEdit_->setObjectName("widthEdit");
    heightEdit_ = new QLineEdit(customSizePanel_);
    heightEdit_->setObjectName("heightEdit");
    auto* times = new QLabel(QStringLiteral("×"), customSizePanel_);
    times->setPalette(text);
    row->addWidget(widthEdit_);
    row->addWidget(times);
    row->addWidget(heightEdit_);
    for (QLineEdit* field : {widthEdit_, heightEdit_}) {
        field->setMaxLength(4);
        field->setFixedWidth(44);
        field->setAlignment(Qt::AlignCenter);
        connect(field, &QLineEdit::editingFinished, this, [this, field] { NormaliseField(field); });
    }
    applyButton_ = new QPushButton(Text("CaptureApply"), customSizePanel_);
    applyButton_->setObjectName("applyButton");
    row->addStretch(1);
    row->addWidget(applyButton_);
    connect(applyButton_, &QPushButton::clicked, this, [this] { emit ApplyClicked(CustomSize()); });
    customSizePanel_->hide();
}

namespace {
// The right-to-left mark: a text that opens with Latin letters or digits (the
// size "640x480") still runs and aligns from the right.
constexpr QChar kRightToLeftMark(0x200F);
}  // namespace

void TInstructionPanel::SetLabelText(const QString& text) {
    label_->setText(kRightToLeftMark + text);
}

QString TInstructionPanel::LabelText() const {
    const QString text = label_->text();
    return text.startsWith(kRightToLeftMark) ? text.mid(1) : text;
}

void TInstructionPanel::OpenCustomSize(QSize innerSize) {
    widthEdit_->setText(QString::number(innerSize.width()));
    heightEdit_->setText(QString::number(innerSize.height()));
    customSizePanel_->show();
}

void TInstructionPanel::CloseCustomSize() {
    customSizePanel_->hide();
}

bool TInstructionPanel::CustomSizeOpen() const {
    // Asks whether the row would show if the panel did, so the answer also holds before the window
    // is first shown or while it is hidden.
    return customSizePanel_->isVisibleTo(this);
}

// The corrected values are written back too, so the user sees the size that is used: "20" and
// "abc" become 64 and 256.
QSize TInstructionPanel::CustomSize() {
    NormaliseField(widthEdit_);
    NormaliseField(heightEdit_);
    return {widthEdit_->text().toInt(), heightEdit_->text().toInt()};
}

int TInstructionPanel::NormalisedSize(const QString& text) {
    bool number = false;
    // toInt also fails on an empty or overflowing text, which then gives 256; " 300 " gives 300
    // and "-5" is raised to 64.
    const int value = text.trimmed().toInt(&number);
    if (!number)
        return kNotANumberSide;
    return std::clamp(value, kSmallestSide, kLargestSide);
}

void TInstructionPanel::NormaliseField(QLineEdit* field) {
    // setText would move the cursor to the end and drop the undo history, so a text already in
    // order is left alone.
    const QString normal = QString::number(NormalisedSize(field->text()));
    if (field->text() != normal)
        field->setText(normal);
}

QList<QWidget*> TInstructionPanel::DragSurfaces() {
    return {this,        toolbar_, startButton_,     cancelButton_,
            tipsButton_, label_,   customSizePanel_, applyButton_};
}

}  // namespace vidlomar
