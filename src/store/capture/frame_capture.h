#pragma once
// The capture operations of a recording: the capture rectangle and the
// pointer, full frames and keystroke images of the screen, and the end of a
// recording.
//
// What a full frame adds to the frames table and to the frame list is there
// when CaptureFullFrame returns, in capture order. Its slow half (the
// thumbnail, the ".vqz" compression and the file writes) runs on a writer
// thread of the capture's own, one frame after the other (capture_writer.h);
// FlushKeystrokes and FinishRecording wait for it. The thumbnail replaces the
// list item's empty stand-in at a later call.
//
// Handed, and not owning, the engine (its frames table is the recording's),
// the frame files and the screen source; each must outlive it. Every call
// comes from one thread, the caller's (in the program, the GUI thread).
//
// Errors, all typed:
// - TScreenGrabError from the screen source: nothing of that capture is kept.
// - TCapturedFrameError (a TFileError) when a frame's files could not be
//   written (a full disk): thrown once, from the next call, naming the frame.
//   That frame and those queued behind it leave the table and the frame list
//   again, files and all; the frames before it stay. Keystroke images are
//   then dropped until the next full frame.
// - TTableError when the engine has no frames table; TCaptureError for a
//   capture before SetCaptureRect.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/screen_source.h"
#include "errors.h"
#include "framefiles/keystroke_records.h"
#include "image/bitmap.h"

namespace vidlomar {

class TCaptureEngine;
class TCaptureWriter;
class TFrameFiles;
class TFrames;

// A capture asked for without a capture rectangle.
class TCaptureError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A recorded frame whose files could not be written.
class TCapturedFrameError : public TFileError {
  public:
    TCapturedFrameError(int frameId, std::string path, const std::string& what)
        : TFileError(std::move(path), what), frameId_(frameId) {}
    int FrameId() const { return frameId_; }

  private:
    int frameId_;
};

class TFrameCapture {
  public:
    TFrameCapture(TCaptureEngine& engine, TFrameFiles& files, TScreenSource& screen);
    // Waits for the frames still being written; a failure then goes
    // untold, as the recording is being given up.
    ~TFrameCapture();
    TFrameCapture(const TFrameCapture&) = delete;
    TFrameCapture& operator=(const TFrameCapture&) = delete;

    // The capture rectangle becomes left, top, left + width, top + height
    // (screen pixels); the pictures of that size are made and the keystroke
    // images of the frame are dropped. Width and height must be above 0
    // (TCaptureError otherwise).
    void SetCaptureRect(int width, int height, int top, int left);
    // Moves the rectangle to (left, top), keeping its size, and remembers
    // the place as the capture position of the next recording.
    void MoveCapture(int left, int top);
    // The pointer on the screen, screen pixels; the next full frame's
    // MouseX, MouseY are taken from it, relative to the capture rectangle.
    void SetMousePosition(int x, int y);

    // A new frame of the screen: flushes the keystroke images of the frame
    // before, adds the frame's row (appended, or inserted after the current
    // frame, by the capture state's insertAt) and its list item, and queues
    // its files. `clickKind` goes to the row's Sounds (0 single click,
    // 1 none, 2 double click).
    void CaptureFullFrame(int clickKind);
    // A keystroke image of the frame being recorded: the rows of the screen
    // that changed since the picture last stored, kept in memory until the
    // frame ends. Nothing when nothing changed, or before the first full frame.
    void CaptureKeystroke();
    // Writes the keystroke images of the frame being recorded to its ".vqx"
    // and ".vxq" files and waits until every file queued is written.
    void FlushKeystrokes();
    // Flushes; a new movie narrower than 375 pixels gets the "blue"
    // controller instead of "steel"; frames recorded into an open project
    // are numbered in table order and the frame list is made anew. The
    // pictures are freed.
    void FinishRecording();

    // Frames of this recording.
    int FrameCount() const { return frameCount_; }
    // Keystroke images of the frame being recorded.
    int KeystrokeCount() const { return keystrokes_.count; }
    TScreenRect CaptureRect() const { return rect_; }
    // The screen as last stored, by a full frame or a keystroke image.
    const TBitmap& LastPicture() const { return lastPicture_; }

  private:
    void CheckRect() const;
    void AddFrameRow(TFrames& table, int frameId, int clickKind);
    // Hands the keystroke images not yet written to the writer; all of them
    // go when the frame ends.
    void QueueKeystrokes(bool frameEnds);
    // Takes what the writer finished: thumbnails, and a failure, thrown here.
    void TakeWriterResults();
    // Takes the rows of frames whose files were not written out again.
    void UndoFrames(const std::vector<int>& frameIds);

    TCaptureEngine& engine_;
    TFrameFiles& files_;
    TScreenSource& screen_;
    std::unique_ptr<TCaptureWriter> writer_;

    TScreenRect rect_;
    int mouseX_ = 0;
    int mouseY_ = 0;
    TBitmap lastPicture_;
    // The next full frame's copy of its picture, made as it is grabbed and
    // taking lastPicture_'s place once the frame is in.
    TBitmap nextPicture_;
    // For a screen source that grabs into a picture of its own first.
    TBitmap scratch_;
    TKeystrokeComparer comparer_;
    // The keystroke images of the frame being recorded; how many of them the
    // writer was given already.
    TKeystrokeStream keystrokes_;
    int keystrokesQueued_ = 0;
    int frameCount_ = 0;
    // From SetCaptureRect to FinishRecording.
    bool recording_ = false;
    // Whether there is a frame being recorded: false before the first full
    // frame and after it failed.
    bool haveFrame_ = false;
    int currentFrameId_ = 0;
};

}  // namespace vidlomar
