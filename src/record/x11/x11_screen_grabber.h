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
#include <cstdint>
#include <functional>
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
    // A rectangle wholly on the screen is handed in the server's own 32-bit
    // rows, each band as soon as the server copied it; one partly off the
    // screen goes through `scratch`.
    void GrabRows(const TScreenRect& rect, TScreenRowSink& sink, TBitmap& scratch) override;
    std::optional<TScreenRect> ScreenBounds() override;

    // The copies go through shared memory (false on a server without MIT-SHM).
    bool UsesSharedMemory() const { return useSharedMemory_; }
    // The size of the shared segment now; 0 before the first grab through it.
    size_t SharedMemoryBytes() const;

  private:
    void CheckPixelFormat() const;
    void FollowScreenChanges();
    void ReadScreenSize();
    // The screen as last read.
    TScreenRect ScreenRect() const;
    // Takes the server's rows of a band: its first screen row, its rows and
    // their 32-bit pixels, `visible`'s width a row.
    using TBandTaker = std::function<void(int y, int rows, const uint8_t* data)>;
    // Copies `visible` (within the screen) and hands it to `take` band by
    // band, through shared memory or plain GetImage. False when the server
    // says the rectangle is no longer within the screen.
    bool Copy(const TScreenRect& visible, const TBandTaker& take);
    bool CopyShared(const TScreenRect& visible, const TBandTaker& take);
    bool CopyInBands(const TScreenRect& visible, const TBandTaker& take);
    // Both: `visible` in bands of `bandRows`, at most `maxInFlight` asked for
    // ahead, each handed as its reply comes.
    bool CopyBands(const TScreenRect& visible, size_t bandRows, size_t maxInFlight,
                   const TBandTaker& take);
    [[noreturn]] void Fail(const char* what, int errorCode) const;

    TX11Connection connection_;
    bool useSharedMemory_ = false;
    int randrEvent_ = -1;  // the RandR screen change event code; -1 without RandR
    int screenWidthPx_ = 0;
    int screenHeightPx_ = 0;
    std::unique_ptr<TX11SharedSegment> segment_;
};

}  // namespace vidlomar
