#pragma once
// The screen copy of a recording on X11: a rectangle of the root window into a
// 24-bit bitmap. With MIT-SHM the server writes into a shared segment kept for
// the whole recording (made again only when the rectangle grows); without it
// (or when the server cannot reach our memory) plain GetImage replies in bands.
// Screen size changes (RandR) are followed, so a grab always clips to the
// screen as it is now and fills the rest black.
//
// One thread at a time: the grabber owns its own connection, so that thread
// need not be the GUI thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/screen_source.h"
#include "x11/x11_connection.h"

namespace vidlomar {

class TX11SharedSegment;

class TX11ScreenGrabber : public TScreenSource {
  public:
    // `display` empty: $DISPLAY. Throws TX11Error when no X server answers or
    // its screen does not store 24-bit colour as 32-bit blue, green, red, unused.
    explicit TX11ScreenGrabber(const std::string& display = {});
    ~TX11ScreenGrabber() override;

    // Throws TScreenGrabError when the server is gone or refuses the copy.
    void Grab(const TScreenRect& rect, TBitmap& into) override;
    std::optional<TScreenRect> ScreenBounds() override;

    // The copies go through shared memory (false on a server without MIT-SHM).
    bool UsesSharedMemory() const { return useSharedMemory_; }
    // The size of the shared segment now; 0 before the first grab through it.
    size_t SharedMemoryBytes() const;

  private:
    void CheckPixelFormat() const;
    void FollowScreenChanges();
    void ReadScreenSize();
    // Copies `visible` (within the screen) into its place in `into`, whose
    // top-left is at the screen's (left, top). False when the server says the
    // rectangle is no longer within the screen.
    bool CopyShared(const TScreenRect& visible, int left, int top, TBitmap& into);
    bool CopyInBands(const TScreenRect& visible, int left, int top, TBitmap& into);
    // Both: `visible` in bands of `bandRows`, at most `maxInFlight` asked for
    // ahead, each converted as its reply comes.
    bool CopyBands(const TScreenRect& visible, int left, int top, TBitmap& into, size_t bandRows,
                   size_t maxInFlight);
    [[noreturn]] void Fail(const char* what, int errorCode) const;

    TX11Connection connection_;
    bool useSharedMemory_ = false;
    int randrEvent_ = -1;  // the RandR screen change event code; -1 without RandR
    int screenWidthPx_ = 0;
    int screenHeightPx_ = 0;
    std::unique_ptr<TX11SharedSegment> segment_;
};

}  // namespace vidlomar
