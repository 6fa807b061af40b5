// The capture operations of a recording, on the caller's thread.
#include "capture/frame_capture.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "capture/capture_writer.h"
#include "capture/captured_frame_row.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "image/pixel_rows.h"
#include "strings/string_table.h"
#include "table/table_error.h"

namespace vidlomar {
namespace {

// Frame pictures in the writer's hands at most: about three full frames of
// compression, enough to ride out a burst of clicks.
constexpr int kWriterPictures = 3;
// The steel controller does not fit a narrower movie.
constexpr int kSteelControllerMinWidthPx = 375;

TFrames& FramesTable(TCaptureEngine& engine) {
    TFrames* table = engine.Operations().FramesTable();
    if (!table)
        throw TTableError("the engine was handed no frames table");
    return *table;
}

// The failure's own words, without the path that TFileError adds.
std::string Reason(const TFileError& error) {
    std::string what = error.what();
    const std::string tail = ": " + error.Path();
    if (what.size() >= tail.size() &&
        what.compare(what.size() - tail.size(), tail.size(), tail) == 0)
        what.resize(what.size() - tail.size());
    return what;
}

std::string FrameNotSavedText(int frameId) {
    std::string text = Str("CaptureCannotSaveFrame");
    const auto at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(frameId));
    return text;
}

// A full frame's rows into its picture and, while each row is in the cache,
// into the copy kept for the keystroke images that follow.
class TFrameRows final : public TScreenRowSink {
  public:
    TFrameRows(TBitmap& picture, TBitmap& kept) : picture_(picture), kept_(kept) {}
    void Start() override { nextRow_ = 0; }
    void Take(int firstRow, int count, const TPixelRows& rows) override {
        if (firstRow != nextRow_ || count < 0 || count > picture_.Height - firstRow ||
            (rows.bytesPerPixel != 3 && rows.bytesPerPixel != 4))
            throw TScreenGrabError("the screen source gave rows out of their place");
        const size_t stride = picture_.Stride();
        for (int i = 0; i < count; ++i) {
            uint8_t* row = picture_.Row(firstRow + i);
            const uint8_t* source = rows.Row(i);
            if (rows.bytesPerPixel == 4)
                BgrxToBgrRows(source, 0, row, 0, picture_.Width, 1);
            else if (source != row)  // not grabbed into the picture itself
                std::memcpy(row, source, stride);
            std::memcpy(kept_.Row(firstRow + i), row, stride);
        }
        nextRow_ = firstRow + count;
    }
    bool Complete() const { return nextRow_ == picture_.Height; }

  private:
    TBitmap& picture_;
    TBitmap& kept_;
    int nextRow_ = 0;
};

// A keystroke grab's rows into the comparison with the picture last stored.
class TKeystrokeRows final : public TScreenRowSink {
  public:
    TKeystrokeRows(TKeystrokeComparer& comparer, TBitmap& lastPicture)
        : comparer_(comparer), lastPicture_(lastPicture) {}
    void Start() override { comparer_.Begin(lastPicture_); }
    void Take(int firstRow, int count, const TPixelRows& rows) override {
        comparer_.Compare(firstRow, count, rows);
    }

  private:
    TKeystrokeComparer& comparer_;
    TBitmap& lastPicture_;
};

}  // namespace

TFrameCapture::TFrameCapture(TCaptureEngine& engine, TFrameFiles& files, TScreenSource& screen)
    : engine_(engine),
      files_(files),
      screen_(screen),
      writer_(std::make_unique<TCaptureWriter>(kWriterPictures)) {}

TFrameCapture::~TFrameCapture() = default;

void TFrameCapture::SetCaptureRect(int width, int height, int top, int left) {
    if (width <= 0 || height <= 0)
        throw TCaptureError("the capture rectangle has no pixels");
    TakeWriterResults();
    if (!recording_) {
        recording_ = true;
        frameCount_ = 0;
        haveFrame_ = false;
    }
    rect_ = TScreenRect{left, top, width, height};
    lastPicture_ = TBitmap(width, height);
    nextPicture_ = TBitmap(width, height);
    keystrokes_.Clear();
    keystrokesQueued_ = 0;
}

void TFrameCapture::MoveCapture(int left, int top) {
    rect_.left = left;
    rect_.top = top;
    engine_.Capture().SetCapturePosition(left, top);
}

void TFrameCapture::SetMousePosition(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
}

void TFrameCapture::CheckRect() const {
    if (rect_.widthPx <= 0 || rect_.heightPx <= 0)
        throw TCaptureError("a capture before the capture rectangle was set");
}

void TFrameCapture::CaptureFullFrame(int clickKind) {
    TakeWriterResults();
    CheckRect();
    TFrames& table = FramesTable(engine_);
    TCaptureState& capture = engine_.Capture();
    const int frameId = capture.LastFrameId() + 1;
    const TCapturedFramePaths paths = files_.CapturedFramePaths(frameId);

    // The grab first: a screen that cannot be copied leaves everything as it was.
    TBitmap picture = writer_->TakePicture(rect_.widthPx, rect_.heightPx);
    try {
        if (nextPicture_.Width != rect_.widthPx || nextPicture_.Height != rect_.heightPx)
            nextPicture_ = TBitmap(rect_.widthPx, rect_.heightPx);
        // A source that grabs into a picture first grabs into the frame's own.
        TFrameRows rows(picture, nextPicture_);
        screen_.GrabRows(rect_, rows, picture);
        if (!rows.Complete() || picture.Width != rect_.widthPx ||
            picture.Height != rect_.heightPx || picture.BitsPerPixel != 24 ||
            picture.Pixels.size() != lastPicture_.Pixels.size())
            throw TScreenGrabError("the screen source gave a picture of another size");
        if (!table.Active())
            table.Open();
        AddFrameRow(table, frameId, clickKind);
    } catch (...) {
        writer_->ReturnPicture(std::move(picture));
        throw;
    }

    // The keystroke images so far belong to the frame before; before the
    // first frame they belong to none.
    if (haveFrame_)
        QueueKeystrokes(true);
    keystrokes_.Clear();
    keystrokesQueued_ = 0;

    capture.SetLastFrameId(frameId);
    std::swap(lastPicture_, nextPicture_);
    ++engine_.Settings().Project().Frames;
    ++frameCount_;
    currentFrameId_ = frameId;
    haveFrame_ = true;
    const TThumbnailSlot slot = files_.AddFrameItemAwaitingThumbnail(frameId);
    capture.SetNextFrameNumber(capture.NextFrameNumber() + 1);
    writer_->QueueFrame(frameId, paths, slot, std::move(picture));
}

void TFrameCapture::AddFrameRow(TFrames& table, int frameId, int clickKind) {
    if (engine_.Capture().InsertAt() < 0 || !table.HasCurrentRow()) {
        table.Append();
    } else {
        // After the rows of the current frame, in table order, where the
        // renumbering at the end finds them.
        table.SetIndexFieldNames("");
        const int32_t current = table.Field(TFrameField::FrameNumber).AsInteger();
        while (!table.Eof() && table.Field(TFrameField::FrameNumber).AsInteger() == current)
            table.Next();
        if (table.Eof())
            table.Append();
        else
            table.Insert();
    }
    FillCapturedFrameRow(table, frameId, mouseX_ - rect_.left, mouseY_ - rect_.top, clickKind);
    table.Post();
}

void TFrameCapture::CaptureKeystroke() {
    TakeWriterResults();
    CheckRect();
    // Before the first full frame, or after a frame that failed, an image
    // would belong to no frame.
    if (!haveFrame_)
        return;
    // Each band of the grab is compared as it comes; the picture last stored
    // changes only once the whole grab is in.
    TKeystrokeRows rows(comparer_, lastPicture_);
    screen_.GrabRows(rect_, rows, scratch_);
    if (!comparer_.Complete())
        throw TScreenGrabError("the screen source gave a picture of another size");
    comparer_.Finish(keystrokes_);
}

void TFrameCapture::QueueKeystrokes(bool frameEnds) {
    if (!haveFrame_ || keystrokes_.count == keystrokesQueued_)
        return;
    std::string records = files_.FileName(currentFrameId_, kKeystrokeExt);
    std::string count = files_.FileName(currentFrameId_, kKeystrokeCountExt);
    // Every record of the frame so far: a flush during the frame and the one
    // at its end each write the whole file.
    TKeystrokeStream stream;
    if (frameEnds)
        stream = std::move(keystrokes_);
    else
        stream = keystrokes_;
    keystrokesQueued_ = stream.count;
    writer_->QueueKeystrokes(currentFrameId_, std::move(records), std::move(count),
                             std::move(stream));
}

void TFrameCapture::FlushKeystrokes() {
    TakeWriterResults();
    QueueKeystrokes(false);
    writer_->Wait();
    TakeWriterResults();
}

void TFrameCapture::FinishRecording() {
    // A failure found here is told after the recording is finished, so that
    // the frames that were written end up numbered and listed.
    std::exception_ptr failure;
    try {
        TakeWriterResults();
    } catch (const TFileError&) {
        failure = std::current_exception();
    }
    try {
        FlushKeystrokes();
    } catch (const TFileError&) {
        if (!failure)
            failure = std::current_exception();
    }
    TCaptureState& capture = engine_.Capture();
    TProjectSettings& project = engine_.Settings().Project();
    if (capture.InsertAt() == -1) {
        if (lastPicture_.Width < kSteelControllerMinWidthPx && project.Playbackstyle == "steel")
            project.Playbackstyle = "blue";
    } else if (TFrames* table = engine_.Operations().FramesTable(); table && table->Active()) {
        // The rows were inserted in table order; an index would put them last.
        table->SetIndexFieldNames("");
        engine_.Operations().RenumberByFrame();
        engine_.FrameListEvents().FramesRenumbered();
        files_.RebuildThumbnailList();
    }
    lastPicture_ = TBitmap();
    nextPicture_ = TBitmap();
    scratch_ = TBitmap();
    keystrokes_ = TKeystrokeStream();
    keystrokesQueued_ = 0;
    writer_->FreePictures();
    recording_ = false;
    haveFrame_ = false;
    rect_.widthPx = 0;
    rect_.heightPx = 0;
    if (failure)
        std::rethrow_exception(failure);
}

void TFrameCapture::TakeWriterResults() {
    for (const TMadeThumbnail& made : writer_->TakeThumbnails())
        files_.PlaceThumbnail(made.slot, made.thumbnail);
    std::optional<TWriteFailure> failure = writer_->TakeFailure();
    if (!failure)
        return;
    UndoFrames(failure->frameIds);
    if (failure->frameId == currentFrameId_ && failure->frameIds.empty())
        keystrokesQueued_ = 0;  // the next flush writes them all again
    try {
        std::rethrow_exception(failure->error);
    } catch (const TFileError& error) {
        throw TCapturedFrameError(failure->frameId, error.Path(),
                                  FrameNotSavedText(failure->frameId) + " (" + Reason(error) + ")");
    }
}

void TFrameCapture::UndoFrames(const std::vector<int>& frameIds) {
    if (frameIds.empty())
        return;
    TFrames& table = FramesTable(engine_);
    const std::set<int> ids(frameIds.begin(), frameIds.end());
    // In table order, where a frame inserted after the current one went; the
    // row before the first one undone becomes current, so that the next
    // frame goes where the undone one was.
    table.SetIndexFieldNames("");
    std::vector<TBookmark> rows;
    std::optional<TBookmark> before;
    std::optional<TBookmark> previous;
    for (table.First(); !table.Eof(); table.Next()) {
        if (ids.count(table.Field(TFrameField::FrameID).AsInteger())) {
            if (rows.empty())
                before = previous;
            rows.push_back(table.GetBookmark());
        }
        previous = table.GetBookmark();
    }
    for (const TBookmark row : rows) {
        table.GotoBookmark(row);
        table.Delete();
    }
    if (before)
        table.GotoBookmark(*before);
    // The frames that failed are the last ones recorded: the ids and numbers
    // go back to where the first of them started.
    const int undone = static_cast<int>(ids.size());
    TCaptureState& capture = engine_.Capture();
    capture.SetLastFrameId(std::min(capture.LastFrameId(), *ids.begin() - 1));
    capture.SetNextFrameNumber(capture.NextFrameNumber() - undone);
    engine_.Settings().Project().Frames -= undone;
    frameCount_ -= undone;
    if (ids.count(currentFrameId_)) {
        haveFrame_ = false;
        keystrokes_.Clear();
        keystrokesQueued_ = 0;
        currentFrameId_ = capture.LastFrameId();
    }
    files_.RebuildThumbnailList();
}

}  // namespace vidlomar
