#include "x11/x11_screen_grabber.h"

#include <xcb/randr.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>

#include "image/pixel_rows.h"
#include "x11/x11_shared_segment.h"

namespace vidlomar {
namespace {

constexpr int kBadMatch = 8;
// Plain GetImage bands: small enough that one reply stays small and the
// conversion of one band overlaps the server's copy of the next ones.
constexpr size_t kBandBytes = 1 << 20;
constexpr size_t kBandsInFlight = 4;
// Shared memory bands: the conversion of one overlaps the server's copy of the
// next, down to bands too small to be worth a request.
constexpr size_t kSharedBands = 16;
constexpr size_t kMinSharedBandBytes = 64 << 10;

TScreenRect Intersection(const TScreenRect& a, const TScreenRect& b) {
    const long left = std::max<long>(a.left, b.left);
    const long top = std::max<long>(a.top, b.top);
    const long right = std::min<long>(long{a.left} + a.widthPx, long{b.left} + b.widthPx);
    const long bottom = std::min<long>(long{a.top} + a.heightPx, long{b.top} + b.heightPx);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// Black wherever `rect` (the bitmap's place on the screen) lies outside `visible`.
void FillOutside(const TScreenRect& rect, const TScreenRect& visible, TBitmap& into) {
    if (visible.widthPx <= 0 || visible.heightPx <= 0) {
        std::fill(into.Pixels.begin(), into.Pixels.end(), uint8_t{0});
        return;
    }
    const int firstRow = visible.top - rect.top;
    const int endRow = firstRow + visible.heightPx;
    const size_t leftBytes = static_cast<size_t>(visible.left - rect.left) * 3;
    const size_t visibleBytes = static_cast<size_t>(visible.widthPx) * 3;
    for (int y = 0; y < into.Height; ++y) {
        uint8_t* row = into.Row(y);
        if (y < firstRow || y >= endRow) {
            std::memset(row, 0, into.Stride());
            continue;
        }
        std::memset(row, 0, leftBytes);
        std::memset(row + leftBytes + visibleBytes, 0, into.Stride() - leftBytes - visibleBytes);
    }
}

const char* ByteOrderName(uint8_t order) {
    return order == XCB_IMAGE_ORDER_LSB_FIRST ? "least significant byte first"
                                              : "most significant byte first";
}

}  // namespace

TX11ScreenGrabber::TX11ScreenGrabber(const std::string& display) : connection_(display) {
    CheckPixelFormat();
    xcb_connection_t* c = connection_.Get();
    screenWidthPx_ = connection_.Screen()->width_in_pixels;
    screenHeightPx_ = connection_.Screen()->height_in_pixels;
    if (connection_.HasExtension("MIT-SHM")) {
        auto version = OwnReply(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        useSharedMemory_ = version != nullptr;
    }
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr && randr->present) {
        auto version = OwnReply(xcb_randr_query_version_reply(
            c, xcb_randr_query_version(c, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION),
            nullptr));
        if (version) {
            randrEvent_ = randr->first_event + XCB_RANDR_SCREEN_CHANGE_NOTIFY;
            xcb_randr_select_input(c, connection_.Root(), XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
            // The size may have changed between the connection's set-up and the selection.
            ReadScreenSize();
        }
    }
}

TX11ScreenGrabber::~TX11ScreenGrabber() = default;

size_t TX11ScreenGrabber::SharedMemoryBytes() const {
    return segment_ ? segment_->Bytes() : 0;
}

void TX11ScreenGrabber::CheckPixelFormat() const {
    const xcb_setup_t* setup = xcb_get_setup(connection_.Get());
    const xcb_screen_t* screen = connection_.Screen();
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == screen->root_depth) {
            bitsPerPixel = it.data->bits_per_pixel;
            scanlinePad = it.data->scanline_pad;
        }
    }
    const xcb_visualtype_t* visual = nullptr;
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem > 0 && !visual;
         xcb_depth_next(&depth)) {
        for (auto it = xcb_depth_visuals_iterator(depth.data); it.rem > 0; xcb_visualtype_next(&it))
            if (it.data->visual_id == screen->root_visual)
                visual = it.data;
    }
    const bool trueColour = visual && (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                                       visual->_class == XCB_VISUAL_CLASS_DIRECT_COLOR);
    if ((screen->root_depth == 24 || screen->root_depth == 32) && bitsPerPixel == 32 &&
        scanlinePad == 32 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST && trueColour &&
        visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff)
        return;
    char masks[96] = "no true colour visual";
    if (trueColour)
        std::snprintf(masks, sizeof masks, "red 0x%x, green 0x%x, blue 0x%x", visual->red_mask,
                      visual->green_mask, visual->blue_mask);
    throw TX11Error("The X screen's pixels cannot be recorded: depth " +
                    std::to_string(screen->root_depth) + ", " + std::to_string(bitsPerPixel) +
                    " bits per pixel, " + ByteOrderName(setup->image_byte_order) + ", " + masks +
                    " (recording needs depth 24 in 32 bits per pixel, blue, green, red, unused)");
}

void TX11ScreenGrabber::ReadScreenSize() {
    xcb_connection_t* c = connection_.Get();
    auto geometry =
        OwnReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, connection_.Root()), nullptr));
    if (geometry) {
        screenWidthPx_ = geometry->width;
        screenHeightPx_ = geometry->height;
    }
}

void TX11ScreenGrabber::FollowScreenChanges() {
    if (randrEvent_ < 0) {
        ReadScreenSize();
        return;
    }
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.Get())) {
        changed |= (event->response_type & 0x7f) == randrEvent_;
        std::free(event);
    }
    if (changed)
        ReadScreenSize();
}

std::optional<TScreenRect> TX11ScreenGrabber::ScreenBounds() {
    if (connection_.Broken())
        return std::nullopt;
    FollowScreenChanges();
    if (connection_.Broken())
        return std::nullopt;
    return TScreenRect{0, 0, screenWidthPx_, screenHeightPx_};
}

void TX11ScreenGrabber::Fail(const char* what, int errorCode) const {
    if (connection_.Broken())
        throw TScreenGrabError("The X server is gone; the screen cannot be copied");
    throw TScreenGrabError(std::string("The X server refused ") + what + " (error " +
                           std::to_string(errorCode) + ")");
}

void TX11ScreenGrabber::Grab(const TScreenRect& rect, TBitmap& into) {
    const int widthPx = std::max(0, rect.widthPx);
    const int heightPx = std::max(0, rect.heightPx);
    try {
        if (into.Width != widthPx || into.Height != heightPx || into.BitsPerPixel != 24)
            into = TBitmap(widthPx, heightPx, 24);
    } catch (const std::bad_alloc&) {
        throw TScreenGrabError("No memory for a screen copy of " + std::to_string(widthPx) + " × " +
                               std::to_string(heightPx) + " pixels");
    }
    if (connection_.Broken())
        Fail("the screen copy", 0);
    const TScreenRect placed{rect.left, rect.top, widthPx, heightPx};
    FollowScreenChanges();
    TScreenRect visible;
    // Each band into its place in `into`, whose top-left is `placed`'s.
    const TBandTaker convert = [&](int y, int rows, const uint8_t* data) {
        BgrxToBgrRows(
            data, static_cast<size_t>(visible.widthPx) * 4,
            into.Row(y - placed.top) + static_cast<size_t>(visible.left - placed.left) * 3,
            into.Stride(), visible.widthPx, rows);
    };
    for (int attempt = 0;; ++attempt) {
        visible = Intersection(placed, ScreenRect());
        if (visible.widthPx <= 0 || visible.heightPx <= 0 || Copy(visible, convert)) {
            FillOutside(placed, visible, into);
            return;
        }
        // The screen shrank since its size was last read: read it and clip again.
        if (attempt > 0)
            Fail("the screen copy", kBadMatch);
        ReadScreenSize();
    }
}

void TX11ScreenGrabber::GrabRows(const TScreenRect& rect, TScreenRowSink& sink, TBitmap& scratch) {
    if (connection_.Broken())
        Fail("the screen copy", 0);
    FollowScreenChanges();
    const size_t stride = static_cast<size_t>(std::max(0, rect.widthPx)) * 4;
    const TBandTaker hand = [&](int y, int count, const uint8_t* data) {
        sink.Take(y - rect.top, count, TPixelRows{data, stride, 4});
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (rect.widthPx <= 0 || rect.heightPx <= 0 || Intersection(rect, ScreenRect()) != rect)
            break;
        sink.Start();
        if (Copy(rect, hand))
            return;
        // The screen shrank under the copy: read its size and try again.
        ReadScreenSize();
    }
    // What lies outside the screen must come out black, as Grab makes it.
    TScreenSource::GrabRows(rect, sink, scratch);
}

TScreenRect TX11ScreenGrabber::ScreenRect() const {
    return {0, 0, screenWidthPx_, screenHeightPx_};
}

bool TX11ScreenGrabber::Copy(const TScreenRect& visible, const TBandTaker& take) {
    if (useSharedMemory_) {
        const bool copied = CopyShared(visible, take);
        if (useSharedMemory_)
            return copied;
    }
    return CopyInBands(visible, take);
}

bool TX11ScreenGrabber::CopyShared(const TScreenRect& visible, const TBandTaker& take) {
    const size_t rowBytes = static_cast<size_t>(visible.widthPx) * 4;
    const size_t bytes = rowBytes * visible.heightPx;
    if (!segment_ || segment_->Bytes() < bytes) {
        segment_.reset();
        try {
            segment_ = std::make_unique<TX11SharedSegment>(connection_.Get(), bytes);
        } catch (const TX11Error& error) {
            if (connection_.Broken())
                Fail("the screen copy", 0);
            std::fprintf(stderr, "[x11] %s; copying the screen without shared memory\n",
                         error.what());
            useSharedMemory_ = false;
            return false;
        }
    }
    // All bands are asked for at once, each into its own part of the segment.
    const size_t bandRows = std::max((visible.heightPx + kSharedBands - 1) / kSharedBands,
                                     (kMinSharedBandBytes + rowBytes - 1) / rowBytes);
    return CopyBands(visible, bandRows, visible.heightPx, take);
}

bool TX11ScreenGrabber::CopyInBands(const TScreenRect& visible, const TBandTaker& take) {
    const size_t rowBytes = static_cast<size_t>(visible.widthPx) * 4;
    // The request length bounds what one band may carry (less its header).
    const size_t maxBytes =
        std::min(kBandBytes,
                 static_cast<size_t>(xcb_get_maximum_request_length(connection_.Get())) * 4 - 32);
    return CopyBands(visible, std::max<size_t>(1, maxBytes / rowBytes), kBandsInFlight, take);
}

bool TX11ScreenGrabber::CopyBands(const TScreenRect& visible, size_t bandRows, size_t maxInFlight,
                                  const TBandTaker& take) {
    xcb_connection_t* c = connection_.Get();
    const bool shared = useSharedMemory_;
    const size_t rowBytes = static_cast<size_t>(visible.widthPx) * 4;
    struct TBand {
        unsigned sequence;
        int y;
        int rows;
    };
    std::deque<TBand> inFlight;
    int nextY = visible.top;
    const int endY = visible.top + visible.heightPx;
    int refusedCode = -1;
    const auto discardInFlight = [&] {
        for (const TBand& band : inFlight)
            xcb_discard_reply(c, band.sequence);
        inFlight.clear();
    };
    while (refusedCode < 0 && (nextY < endY || !inFlight.empty())) {
        for (; nextY < endY && inFlight.size() < maxInFlight; nextY += inFlight.back().rows) {
            const auto rows = static_cast<uint16_t>(std::min<size_t>(bandRows, endY - nextY));
            const auto x = static_cast<int16_t>(visible.left);
            const auto y = static_cast<int16_t>(nextY);
            const auto w = static_cast<uint16_t>(visible.widthPx);
            const unsigned sequence =
                shared ? xcb_shm_get_image(c, connection_.Root(), x, y, w, rows, ~0u,
                                           XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->Id(),
                                           static_cast<uint32_t>((nextY - visible.top) * rowBytes))
                             .sequence
                       : xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, connection_.Root(), x, y, w,
                                       rows, ~0u)
                             .sequence;
            inFlight.push_back({sequence, nextY, rows});
        }
        const TBand band = inFlight.front();
        inFlight.pop_front();
        xcb_generic_error_t* error = nullptr;
        const uint8_t* data = nullptr;
        TX11Reply<void> reply(nullptr, &std::free);
        const size_t bandBytes = rowBytes * band.rows;
        if (shared) {
            auto image = OwnReply(xcb_shm_get_image_reply(c, {band.sequence}, &error));
            if (image && image->size >= bandBytes)
                data = segment_->Data() + (band.y - visible.top) * rowBytes;
            reply.reset(image.release());
        } else {
            auto image = OwnReply(xcb_get_image_reply(c, {band.sequence}, &error));
            if (image && static_cast<size_t>(xcb_get_image_data_length(image.get())) >= bandBytes)
                data = xcb_get_image_data(image.get());
            reply.reset(image.release());
        }
        if (!data) {
            refusedCode = error ? error->error_code : 0;
            std::free(error);
            continue;
        }
        try {
            take(band.y, band.rows, data);
        } catch (...) {
            discardInFlight();
            throw;
        }
    }
    discardInFlight();
    if (refusedCode < 0)
        return true;
    if (refusedCode == kBadMatch && !connection_.Broken())
        return false;
    Fail(shared ? "the shared memory screen copy" : "the screen copy", refusedCode);
}

}  // namespace vidlomar
