#include "main_window/project_list_controller.h"

#include <QDir>
#include <QListWidget>
#include <QStyle>

namespace vidlomar {

TProjectListController::TProjectListController(QListWidget* projects, QString projectsFolder,
                                               QObject* parent)
    : QObject(parent), projects_(projects), projectsFolder_(std::move(projectsFolder)) {}

void TProjectListController::FillProjectList() {
    projects_->clear();
    const QDir folder(projectsFolder_);
    const QIcon icon = projects_->style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& file :
         folder.entryList({"*.vqp", "*.VQP"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(icon, file.section('.', 0, 0), projects_);
        item->setData(Qt::UserRole, folder.filePath(file));
    }
}

bool TProjectListController::Contains(const QString& caption) const {
    for (int i = 0; i < projects_->count(); ++i) {
        if (projects_->item(i)->text() == caption)
            return true;
    }
    return false;
}

bool TProjectListController::SelectByPrefix(const QString& prefix) {
    for (int i = 0; i < projects_->count(); ++i) {
        QListWidgetItem* item = projects_->item(i);
        if (item->text().startsWith(prefix, Qt::CaseInsensitive)) {
            projects_->clearSelection();
            projects_->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

void TProjectListController::SetDetailView(bool detailView) {
    projects_->setViewMode(detailView ? QListView::ListMode : QListView::IconMode);
    projects_->setIconSize(detailView ? QSize(16, 16) : QSize(48, 48));
    projects_->setResizeMode(QListView::Adjust);
}

}  // namespace vidlomar
