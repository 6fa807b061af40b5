/*
 * Builds a dialog from a title, heading, text and button captions, and turns the way it was closed
 * into a button index. The constructor gives each button a dialog result one above its index, and
 * Execute takes that shift off again after exec(). A process-wide flag makes Execute print the
 * message and return the default button without showing the box.
 */
#include "dialogs/std_message.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <cstdio>

#include "strings/ui_text.h"

namespace vidlomar {
namespace {
// Shared by all boxes of the process; atomic, so reading it on one thread while another sets it is
// no data race.
std::atomic<bool> gUnattended{false};
}

TstdMessage::TstdMessage(QWidget* parent, const QString& title, const QString& heading,
                         const QString& text, const QStringList& buttons, int defaultButton)
    : QDialog(parent),
      title_(title),
      heading_(heading),
      text_(text),
      buttonCount_(int(buttons.size())),
      defaultButton_(defaultButton) {
    setObjectName("stdMessage");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* headingLabel = new QLabel(heading, this);
    headingLabel->setObjectName("heading");
    QFont bold = headingLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    headingLabel->setFont(bold);
    // Without a heading the label is only hidden: it keeps its place in the layout, which the
    // fixed position in SetOptOutText counts on.
    headingLabel->setVisible(!heading.isEmpty());
    layout->addWidget(headingLabel);
    auto* textLabel = new QLabel(text, this);
    textLabel->setObjectName("text");
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setMinimumWidth(320);
    layout->addWidget(textLabel);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons[i], this);
        button->setObjectName(QString("button%1").arg(i));
        // The default button has the focus too, so that Return presses it.
        if (i == defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        // Results start at 1: 0 is the box closed without a button.
        connect(button, &QPushButton::clicked, this, [this, i] { done(i + 1); });
        row->addWidget(button);
    }
    layout->addLayout(row);
}

void TstdMessage::SetOptOutText(const QString& text) {
    // The check box is made on the first call; a later call only changes its caption and keeps its
    // tick.
    if (!optOut_) {
        optOut_ = new QCheckBox(this);
        optOut_->setObjectName("optOut");
        // Position 2 comes after the heading (0) and the text (1), and so above the button row.
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, optOut_);
    }
    optOut_->setText(text);
}

bool TstdMessage::OptOutChecked() const {
    return optOut_ && optOut_->isChecked();
}

int TstdMessage::Execute() {
    if (Unattended()) {
        const QString line =
            title_ + ": " + (heading_.isEmpty() ? QString() : heading_ + " ") + text_ + "\n";
        std::fputs(line.toLocal8Bit().constData(), stderr);
        return defaultButton_;
    }
    const int result = exec();
    // With three buttons, results 1 to 3 become 0 to 2, and the 0 of a closed box becomes 2, the
    // last one.
    return result >= 1 && result <= buttonCount_ ? result - 1 : buttonCount_ - 1;
}

int TstdMessage::Show(QWidget* parent, const QString& title, const QString& heading,
                      const QString& text, const QStringList& buttons, int defaultButton) {
    TstdMessage box(parent, title, heading, text, buttons, defaultButton);
    return box.Execute();
}

void TstdMessage::ShowError(QWidget* parent, const QString& text) {
    Show(parent, Text("ErrorTitle"), Text("ErrorHeading"), text, {Text("ButtonOk")});
}

void TstdMessage::SetUnattended(bool unattended) {
    gUnattended = unattended;
}
bool TstdMessage::Unattended() {
    return gUnattended;
}

}  // namespace vidlomar
