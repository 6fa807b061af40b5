#pragma once
// The frame list's model: item i stands for frame i + 1, captioned
// "Frame i+1", its picture the frame's thumbnail. Thumbnails are read only
// when the view asks for them (the items it shows) and kept in a bounded
// cache, so a long project opens and scrolls without reading every picture.
//
// It hears the engine's frame list events; it reads the frames table only
// through its source and only when the view asks, never during an engine
// operation. GUI thread only.

#include <QAbstractListModel>
#include <QCache>
#include <QMimeData>
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/frame_list_events.h"

namespace vidlomar {

// The drag of one frame inside the list: the process id and the frame's
// 1-based number as text, so that a drag from another running program is
// told apart.
inline constexpr const char* kFrameDragMimeType = "application/x-vidlomar-frame-number";
// The frame number a drag of this process carries; 0 for any other drag.
int DraggedFrameNumber(const QMimeData& data);

class TFrameListModel final : public QAbstractListModel, public TFrameListEvents {
    Q_OBJECT
  public:
    struct TSource {
        // The FrameIDs of frames 1..N, in order.
        std::function<std::vector<int32_t>()> frameIds;
        // Frame `frameId`'s thumbnail; a null image when it cannot be had.
        std::function<QImage(int32_t frameId)> thumbnail;
    };
    explicit TFrameListModel(TSource source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kFrameDragMimeType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // How many thumbnails were read since the model was made.
    int ThumbnailsRead() const { return thumbnailsRead_; }
    // Forgets frame ids and thumbnails, keeping the count.
    void Invalidate();
    // Forgets the thumbnail of frame `frameNumber` only.
    void InvalidateThumbnail(int frameNumber);

    // --- TFrameListEvents ------------------------------------------------------
    void FrameListReset(int frameCount) override;
    void FrameAppended(int frameNumber) override;
    void FramesRenumbered() override;

  private:
    int32_t FrameIdOf(int row) const;

    TSource source_;
    int count_ = 0;
    mutable std::vector<int32_t> ids_;  // read when first asked after a change
    mutable bool idsKnown_ = false;
    mutable QCache<int32_t, QPixmap> thumbnails_;  // by FrameID
    mutable int thumbnailsRead_ = 0;
};

}  // namespace vidlomar
