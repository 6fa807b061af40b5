#pragma once
// Draws known pictures on a test X server's root window, on a connection of
// its own, and changes the screen's size the way a display settings tool does.

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/screen_source.h"
#include "image/bitmap.h"
#include "x11/x11_connection.h"

namespace vidlomar::testing {

class TX11Painter {
  public:
    explicit TX11Painter(const std::string& display) : connection_(display) {
        gc_ = xcb_generate_id(connection_.Get());
        xcb_create_gc(connection_.Get(), gc_, connection_.Root(), 0, nullptr);
    }

    // `rgb` as 0xRRGGBB.
    void Fill(const TScreenRect& rect, uint32_t rgb) {
        xcb_change_gc(connection_.Get(), gc_, XCB_GC_FOREGROUND, &rgb);
        const xcb_rectangle_t r{static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                                static_cast<uint16_t>(rect.widthPx),
                                static_cast<uint16_t>(rect.heightPx)};
        xcb_poly_fill_rectangle(connection_.Get(), connection_.Root(), gc_, 1, &r);
        Sync();
    }

    // A 24-bit picture with its top-left at (left, top), in bands under the
    // request length.
    void Put(const TBitmap& picture, int left, int top) {
        PutPart(picture, {0, 0, picture.Width, picture.Height}, left, top);
    }
    // The part `area` of a screen-sized picture, where it is on the screen.
    void PutArea(const TBitmap& picture, const TScreenRect& area) {
        PutPart(picture, area, area.left, area.top);
    }

    // The screen becomes width × height (within the server's range): the
    // monitors are switched off first, so it may shrink below their mode.
    bool ResizeScreen(int widthPx, int heightPx) {
        xcb_connection_t* c = connection_.Get();
        std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        xcb_randr_get_screen_resources_current_reply_t* resources =
            xcb_randr_get_screen_resources_current_reply(
                c, xcb_randr_get_screen_resources_current(c, connection_.Root()), nullptr);
        if (!resources)
            return false;
        const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(resources); ++i)
            std::free(xcb_randr_set_crtc_config_reply(
                c,
                xcb_randr_set_crtc_config(c, crtcs[i], XCB_CURRENT_TIME,
                                          resources->config_timestamp, 0, 0, XCB_NONE,
                                          XCB_RANDR_ROTATION_ROTATE_0, 0, nullptr),
                nullptr));
        std::free(resources);
        xcb_generic_error_t* error = xcb_request_check(
            c,
            xcb_randr_set_screen_size_checked(c, connection_.Root(), static_cast<uint16_t>(widthPx),
                                              static_cast<uint16_t>(heightPx), 100, 80));
        std::free(error);
        return error == nullptr;
    }

    // Everything sent so far has been drawn when this returns.
    void Sync() {
        std::free(xcb_get_input_focus_reply(connection_.Get(),
                                            xcb_get_input_focus(connection_.Get()), nullptr));
    }

  private:
    // The part `part` of `picture` with its top-left at (left, top).
    void PutPart(const TBitmap& picture, const TScreenRect& part, int left, int top) {
        xcb_connection_t* c = connection_.Get();
        const size_t rowBytes = static_cast<size_t>(part.widthPx) * 4;
        const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
        const int bandRows = static_cast<int>(std::max<size_t>(1, maxBytes / rowBytes));
        std::vector<uint8_t> band;
        for (int y = 0; y < part.heightPx; y += bandRows) {
            const int rows = std::min(bandRows, part.heightPx - y);
            band.assign(rowBytes * rows, 0);
            for (int r = 0; r < rows; ++r)
                for (int x = 0; x < part.widthPx; ++x)
                    std::copy_n(picture.Row(part.top + y + r) + 3 * (part.left + x), 3,
                                &band[r * rowBytes + 4 * x]);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, connection_.Root(), gc_,
                          static_cast<uint16_t>(part.widthPx), static_cast<uint16_t>(rows),
                          static_cast<int16_t>(left), static_cast<int16_t>(top + y), 0,
                          connection_.Screen()->root_depth, static_cast<uint32_t>(band.size()),
                          band.data());
        }
        Sync();
    }

    TX11Connection connection_;
    xcb_gcontext_t gc_ = 0;
};

}  // namespace vidlomar::testing
