#pragma once
// The project list of the start page: one item per project file in the
// projects folder, captioned with the file name up to its first ".".

#include <QObject>
#include <QString>

class QListWidget;

namespace vidlomar {

class TProjectListController : public QObject {
    Q_OBJECT
  public:
    TProjectListController(QListWidget* projects, QString projectsFolder,
                           QObject* parent = nullptr);

    void FillProjectList();
    bool Contains(const QString& caption) const;
    // Selects the first item whose caption begins with `prefix`, letter case
    // ignored; false when none does.
    bool SelectByPrefix(const QString& prefix);
    void SetDetailView(bool detailView);

  private:
    QListWidget* projects_;
    QString projectsFolder_;
};

}  // namespace vidlomar
