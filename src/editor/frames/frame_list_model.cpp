/*
 * Answers a view's questions about a numbered list of frames, fetching ids and thumbnails through
 * its source's callbacks on demand. A row is turned into a FrameID by a list read once after a
 * change, and that id is the key of the pixmap cache. The event handlers adjust the row count and
 * drop what is out of date, so that the view's next request reads it afresh.
 */
#include "frames/frame_list_model.h"

#include <QCoreApplication>
#include <QMimeData>

namespace vidlomar {
namespace {

// Enough for several screens of items, a small part of a long project.
constexpr int kCachedThumbnails = 600;

}  // namespace

// Takes apart the text mimeData writes: in process 4120 the data "4120 7" gives 7, while another
// process finds a foreign id and gets 0.
int DraggedFrameNumber(const QMimeData& data) {
    const QList<QByteArray> parts = data.data(kFrameDragMimeType).split(' ');
    if (parts.size() != 2 || parts[0].toLongLong() != QCoreApplication::applicationPid())
        return 0;
    // Text that is not a number parses as 0 and a negative number is raised to 0, so both count as
    // no frame.
    return std::max(0, parts[1].toInt());
}

TFrameListModel::TFrameListModel(TSource source, QObject* parent)
    : QAbstractListModel(parent), source_(std::move(source)), thumbnails_(kCachedThumbnails) {}

int TFrameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int32_t TFrameListModel::FrameIdOf(int row) const {
    if (!idsKnown_) {
        ids_ = source_.frameIds ? source_.frameIds() : std::vector<int32_t>();
        idsKnown_ = true;
    }
    // 0 means no frame; it also covers a source that returned fewer ids than the model has rows.
    return row >= 0 && row < static_cast<int>(ids_.size()) ? ids_[static_cast<size_t>(row)] : 0;
}

QVariant TFrameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_)
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QString("Frame %1").arg(index.row() + 1);
        case Qt::DecorationRole: {
            const int32_t id = FrameIdOf(index.row());
            if (id == 0)
                return {};
            if (QPixmap* cached = thumbnails_.object(id))
                return *cached;
            ++thumbnailsRead_;
            // A null image is cached like a real one, so a failed read is not tried again while
            // its entry stays in the cache.
            const QImage image = source_.thumbnail ? source_.thumbnail(id) : QImage();
            auto* pixmap = new QPixmap(QPixmap::fromImage(image));
            // Copied before the insert, because the cache then owns the pixmap and may delete it;
            // the copy shares the pixel data and costs little.
            const QPixmap result = *pixmap;
            thumbnails_.insert(id, pixmap);
            return result;
        }
        default:
            return {};
    }
}

Qt::ItemFlags TFrameListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

QMimeData* TFrameListModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first index is carried, as a 1-based number, even when several frames are selected.
    data->setData(kFrameDragMimeType, QByteArray::number(QCoreApplication::applicationPid()) + " " +
                                          QByteArray::number(indexes.front().row() + 1));
    return data;
}

void TFrameListModel::Invalidate() {
    idsKnown_ = false;
    thumbnails_.clear();
    if (count_ > 0)
        emit dataChanged(index(0), index(count_ - 1), {Qt::DecorationRole, Qt::DisplayRole});
}

void TFrameListModel::InvalidateThumbnail(int frameNumber) {
    if (frameNumber < 1 || frameNumber > count_)
        return;
    // The cache is keyed by id, so this may read the id list through the source if a change has
    // made it unknown.
    thumbnails_.remove(FrameIdOf(frameNumber - 1));
    emit dataChanged(index(frameNumber - 1), index(frameNumber - 1), {Qt::DecorationRole});
}

void TFrameListModel::FrameListReset(int frameCount) {
    beginResetModel();
    count_ = std::max(0, frameCount);
    idsKnown_ = false;
    thumbnails_.clear();
    endResetModel();
}

void TFrameListModel::FrameAppended(int frameNumber) {
    // With 5 rows, frame 6 inserts row 5 and frame 8 inserts rows 5 to 7. A number already covered
    // still adds one row, so the inserted range is never empty.
    const int row = std::max(count_, frameNumber - 1);
    beginInsertRows({}, count_, row);
    count_ = row + 1;
    // Thumbnails stay, since an append does not alter which picture belongs to which FrameID.
    idsKnown_ = false;
    endInsertRows();
}

void TFrameListModel::FramesRenumbered() {
    Invalidate();
}

}  // namespace vidlomar
