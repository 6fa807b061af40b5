/*
 * Offers a list of movies and reports the project file behind the selected one. Load fills the
 * list and stores each file path in its item, so the choice is read back from the item, not from a
 * row number. Selection changes and reloads emit AcceptableChanged, and Acceptable answers from
 * the current item.
 */
#include "options/movie_chooser_page.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace vidlomar {

TMovieChooserPage::TMovieChooserPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("movieChooserPage");
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("movieList");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { emit AcceptableChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { emit Chosen(); });
}

void TMovieChooserPage::Load(const QStringList& captions, const QStringList& projectFiles) {
    list_->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Stops at the shorter list, so three captions with two files give two rows and no item lacks
    // its file.
    for (int i = 0; i < captions.size() && i < projectFiles.size(); ++i) {
        auto* item = new QListWidgetItem(icon, captions[i], list_);
        item->setData(Qt::UserRole, projectFiles[i]);
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // An empty list selects no row, so the signal is sent here as well.
    emit AcceptableChanged();
}

QString TMovieChooserPage::ChosenProjectFile() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString TMovieChooserPage::HelpTopic() const {
    return {};  // no help page of its own yet: F1 opens the contents
}

bool TMovieChooserPage::Acceptable() const {
    return list_->currentItem() != nullptr;
}

void TMovieChooserPage::PageShown() {
    list_->setFocus();
}

void TMovieChooserPage::SetTexts(const QString& heading, const QString& description) {
    heading_ = heading;
    description_ = description;
}

}  // namespace vidlomar
