#pragma once
// The recent projects: the list kept in the preferences (newest first, five at
// most) and their items in the File menu, before the Backup item.

#include <QObject>
#include <array>
#include <functional>
#include <string>

class QAction;
class QMenu;

namespace vidlomar {

// Puts `name` first, dropping an older copy and anything past five.
void RememberRecentProject(std::array<std::string, 5>& recent, const std::string& name);

class TRecentProjectsMenu : public QObject {
    Q_OBJECT
  public:
    // `open` receives the chosen caption without its "&" characters.
    TRecentProjectsMenu(QMenu* fileMenu, QAction* before, std::function<void(const QString&)> open,
                        QObject* parent = nullptr);
    // Adds an item for each name that `listed` accepts, then one separator.
    void Build(const std::array<std::string, 5>& recent,
               const std::function<bool(const QString&)>& listed);
    void Remove(const QString& caption);

  private:
    QMenu* fileMenu_;
    QAction* before_;
    std::function<void(const QString&)> open_;
    QList<QAction*> items_;
};

}  // namespace vidlomar
