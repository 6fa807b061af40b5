/*
 * Keeps the five recent names in order and mirrors those still listed as File menu items, which
 * Build recreates from scratch.
 */
#include "main_window/recent_projects_menu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace vidlomar {

void RememberRecentProject(std::array<std::string, 5>& recent, const std::string& name) {
    // With A, B, C and two empty slots, remembering B closes the gap to A, C, then rotates right
    // and gives B, A, C. In a full list without the name, the rotation brings the oldest entry to
    // the front, where it is overwritten.
    auto end = std::remove(recent.begin(), recent.end(), name);
    std::fill(end, recent.end(), std::string());
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent.front() = name;
}

TRecentProjectsMenu::TRecentProjectsMenu(QMenu* fileMenu, QAction* before,
                                         std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), fileMenu_(fileMenu), before_(before), open_(std::move(open)) {}

void TRecentProjectsMenu::Build(const std::array<std::string, 5>& recent,
                                const std::function<bool(const QString&)>& listed) {
    // Deleting an action also removes it from the menu.
    qDeleteAll(items_);
    items_.clear();
    for (const std::string& entry : recent) {
        const QString name = QString::fromStdString(entry);
        if (name.isEmpty() || !listed(name))
            continue;
        QAction* item = new QAction(name, fileMenu_);
        item->setObjectName("recentItem");
        connect(item, &QAction::triggered, this, [this, item] { open_(item->text().remove('&')); });
        fileMenu_->insertAction(before_, item);
        items_.append(item);
    }
    if (!items_.isEmpty())
        items_.append(fileMenu_->insertSeparator(before_));
}

void TRecentProjectsMenu::Remove(const QString& caption) {
    for (QAction* item : items_) {
        if (!item->isSeparator() && item->text() == caption) {
            items_.removeOne(item);
            delete item;
            // Leaves at once, because the list being walked has just changed.
            return;
        }
    }
}

}  // namespace vidlomar
