/*
 * Builds a panel with a bold title above a wrapped description and hands back pointers to all
 * three, leaving both texts for the caller to fill in.
 */
#include "options/dialog_header.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace vidlomar {

TDialogHeader MakeDialogHeader(QWidget* parent) {
    TDialogHeader header;
    header.panel = new QWidget(parent);
    header.panel->setObjectName("headerPanel");
    // A plain child widget doesn't paint its own background, so the white needs this switch. The
    // black text is set along with it to stay readable under a dark theme.
    header.panel->setAutoFillBackground(true);
    QPalette white = header.panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header.panel->setPalette(white);
    auto* layout = new QVBoxLayout(header.panel);
    layout->setContentsMargins(12, 8, 12, 8);
    header.title = new QLabel(header.panel);
    header.title->setObjectName("l_title");
    QFont bold = header.title->font();
    bold.setBold(true);
    header.title->setFont(bold);
    header.description = new QLabel(header.panel);
    header.description->setObjectName("l_description");
    header.description->setWordWrap(true);
    layout->addWidget(header.title);
    layout->addWidget(header.description);
    return header;
}

}  // namespace vidlomar
