#pragma once
// Which frames a build makes: the whole movie, the frames from one on, a few
// frames from one, or one frame alone built quietly for a quick look.

namespace vidlomar {

class TFrameRange {
  public:
    static TFrameRange WholeMovie() { return FromFrame(1); }
    // Frames `first` to the last.
    static TFrameRange FromFrame(int first) { return {first, kToTheEnd, false}; }
    // Frames `first` to `first` + 4, as far as there are.
    static TFrameRange FiveFrom(int first) { return {first, 5, false}; }
    // Frame `frame` alone, quietly: no progress window, no fades, no loading
    // screen, and the main window stays as it is.
    static TFrameRange FrameAlone(int frame) { return {frame, 1, true}; }
    // The code the menus and the command line hand over: 0 or 1 the whole
    // movie; n >= 2 from frame n; -n (n up to 100000) frames n to n + 4;
    // -(n + 100000) frame n alone.
    static TFrameRange FromStartCode(int startCode);

    int First() const { return first_; }
    // The last frame built of a project of `frameCount` frames; below First()
    // when there is none to build.
    int LastOf(int frameCount) const;
    bool Quiet() const { return quiet_; }

    bool operator==(const TFrameRange&) const = default;

  private:
    static constexpr int kToTheEnd = 0;
    TFrameRange(int first, int count, bool quiet) : first_(first), count_(count), quiet_(quiet) {}

    int first_;
    int count_;  // frames at most, or kToTheEnd
    bool quiet_;
};

}  // namespace vidlomar
