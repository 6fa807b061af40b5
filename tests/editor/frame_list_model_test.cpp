/*
 * Checks the frame list's model together with its view: which thumbnails are read, how the rows
 * follow the frame events, and which drags are accepted. LongList takes the project's place by
 * answering the model's requests for ids and thumbnails, and notes the ids asked for, so that the
 * tests can compare the reads with what is on screen.
 */
#include "frames/frame_list_model.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "frames/frame_list_view.h"

namespace vidlomar {
namespace {

// A long project's list: ids 1001.., thumbnails drawn on request and counted.
struct LongList {
    explicit LongList(int frames) : count(frames) {
        model.FrameListReset(count);
        view.setModel(&model);
        view.resize(420, 320);
        view.show();
    }
    int count;
    std::set<int32_t> asked;
    // The callbacks keep `this`, so a LongList must stay where it was made. The model is declared
    // after the members they use and before the view, which is therefore destroyed first.
    TFrameListModel model{{
        .frameIds =
            [this] {
                std::vector<int32_t> ids;
                for (int i = 0; i < count; ++i)
                    ids.push_back(1001 + i);
                return ids;
            },
        .thumbnail =
            [this](int32_t id) {
                asked.insert(id);
                QImage image(68, 60, QImage::Format_RGB32);
                image.fill(Qt::gray);
                return image;
            },
    }};
    TFrameListView view;
};

TEST(FrameListModelTest, OnlyTheThumbnailsShownAreRead) {
    LongList list(1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.view));
    QTRY_VERIFY(!list.asked.empty());
    const size_t shown = list.asked.size();
    EXPECT_LT(shown, 100u);
    EXPECT_TRUE(list.asked.count(1001));
    EXPECT_EQ(list.model.index(999).data().toString(), "Frame 1000");

    // Scrolled to the end, the last ones are read and not those between.
    list.view.verticalScrollBar()->setValue(list.view.verticalScrollBar()->maximum());
    QTRY_VERIFY(list.asked.count(2000));
    EXPECT_LT(list.asked.size(), 2 * shown + 20);
    // A set drops repeats but the counter does not, so equal numbers mean that no thumbnail was
    // read twice.
    EXPECT_EQ(list.model.ThumbnailsRead(), static_cast<int>(list.asked.size()));

    // Read again only after a change.
    const int read = list.model.ThumbnailsRead();
    list.view.verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.model.ThumbnailsRead(), read);
    list.model.FramesRenumbered();
    QTRY_VERIFY(list.model.ThumbnailsRead() > read);
}

TEST(FrameListModelTest, ItemsFollowTheFrameListEvents) {
    LongList list(3);
    EXPECT_EQ(list.model.rowCount(), 3);
    list.model.FrameAppended(4);
    EXPECT_EQ(list.model.rowCount(), 4);
    EXPECT_EQ(list.model.index(3).data().toString(), "Frame 4");
    list.model.FrameListReset(0);
    EXPECT_EQ(list.model.rowCount(), 0);
}

TEST(FrameListModelTest, ADragCarriesItsFrameForThisProgramOnly) {
    LongList list(3);
    // The drag data holds a process id, a blank and a frame number counted from 1, so row 1 gives
    // 2. Another program's id, or a number alone, is refused with 0.
    std::unique_ptr<QMimeData> data(list.model.mimeData({list.model.index(1)}));
    EXPECT_EQ(DraggedFrameNumber(*data), 2);
    QMimeData foreign;
    foreign.setData(kFrameDragMimeType,
                    QByteArray::number(QCoreApplication::applicationPid() + 1) + " 2");
    EXPECT_EQ(DraggedFrameNumber(foreign), 0);
    QMimeData garbled;
    garbled.setData(kFrameDragMimeType, "2");
    EXPECT_EQ(DraggedFrameNumber(garbled), 0);
}

}  // namespace
}  // namespace vidlomar
