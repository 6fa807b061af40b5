/*
 * Shows a message as wrapped, selectable text below a panel with the style's question icon. The
 * panel can be hidden without affecting the text.
 */
#include "options/message_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace vidlomar {

TMessagePage::TMessagePage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("messagePage");
    auto* layout = new QVBoxLayout(this);
    introPanel_ = new QWidget(this);
    introPanel_->setObjectName("introPanel");
    auto* introLayout = new QHBoxLayout(introPanel_);
    auto* icon = new QLabel(introPanel_);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    introLayout->addWidget(icon);
    introLayout->addStretch(1);
    layout->addWidget(introPanel_);
    label24_ = new QLabel(this);
    label24_->setObjectName("Label24");
    label24_->setWordWrap(true);
    label24_->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    label24_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label24_, 1);
}

// The size hint is read after the text is set, so the height follows the new message: a hint of 60
// gives a minimum of 110. Each call replaces the minimum, so a shorter message lowers it again.
void TMessagePage::SetText(const QString& text) {
    label24_->setText(text);
    label24_->setMinimumHeight(label24_->sizeHint().height() + 50);
}

QString TMessagePage::MessageText() const {
    return label24_->text();
}

void TMessagePage::SetIntroVisible(bool visible) {
    introPanel_->setVisible(visible);
}

}  // namespace vidlomar
