#pragma once
// The "advanced information" grid's model: every row of the frames table
// with its 44 fields as text, read when the grid is refreshed. Read-only, as
// the table's controls are for the whole run. GUI thread only.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace vidlomar {

class TFrames;

class TFramesTableModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TFramesTableModel(TFrames& frames, QObject* parent = nullptr);

    // Reads the rows anew, in frame and object order; the table's index and
    // current row are as before afterwards.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    TFrames& frames_;
    std::vector<QStringList> rows_;
};

}  // namespace vidlomar
