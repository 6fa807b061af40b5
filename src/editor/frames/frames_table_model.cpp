/*
 * Copies the frames table into memory as text and serves a grid from that copy. Refresh walks the
 * table's own cursor in a fixed order, then restores the index and row it found. The methods the
 * view calls read only the copy and the constant field list, so a change in the table shows after
 * the next Refresh.
 */
#include "frames/frames_table_model.h"

#include "frames/frame_fields.h"
#include "frames/frames.h"

namespace vidlomar {

TFramesTableModel::TFramesTableModel(TFrames& frames, QObject* parent)
    : QAbstractTableModel(parent), frames_(frames) {}

void TFramesTableModel::Refresh() {
    beginResetModel();
    rows_.clear();
    // An inactive table is not touched; the grid is then left empty.
    if (frames_.Active()) {
        // Index, row and bookmark are noted before the walk, because changing the index and
        // stepping to the end moves the cursor that the table's other users see.
        const std::string index = frames_.IndexFieldNames();
        const bool hadRow = frames_.HasCurrentRow();
        const TBookmark current = frames_.GetBookmark();
        frames_.SetIndexFieldNames(kByFrameNumberAndSubFrame);
        for (frames_.First(); !frames_.Eof(); frames_.Next()) {
            QStringList row;
            for (int i = 0; i < kFrameFieldCount; ++i) {
                // A null field gives an empty cell and a blob only its size, such as "(2048
                // bytes)".
                const TField field = frames_.Field(i);
                // The rich text of captions is long and unreadable in a cell.
                row << (field.IsNull() ? QString()
                        : field.Type() == TFieldType::Blob
                            ? QString("(%1 bytes)").arg(field.AsBytes().size())
                            : QString::fromStdString(field.AsString()));
            }
            rows_.push_back(std::move(row));
        }
        frames_.SetIndexFieldNames(index);
        // The row is restored after the index, and only if there was one and its bookmark still
        // holds.
        if (hadRow && frames_.BookmarkValid(current))
            frames_.GotoBookmark(current);
    }
    endResetModel();
}

int TFramesTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TFramesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFrameFieldCount;
}

QVariant TFramesTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return rows_.at(static_cast<size_t>(index.row())).value(index.column());
}

QVariant TFramesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // The name is passed with its length, so it needs no terminating zero.
    return QString::fromUtf8(
        kFrameFields.at(static_cast<size_t>(section)).name.data(),
        static_cast<qsizetype>(kFrameFields.at(static_cast<size_t>(section)).name.size()));
}

}  // namespace vidlomar
