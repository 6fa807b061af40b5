#include "caption_artwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "fs/file_bytes.h"
#include "image/bmp_file.h"
#include "image/nine_slice.h"
#include "paths/home_folder.h"

namespace vidlomar {
namespace {

struct TPoint {
    double x, y;
};

// The corner a variant points to; variant 1 points nowhere.
enum class TCorner { None, UpperLeft, UpperRight, LowerLeft, LowerRight };

TCorner CornerOf(int variant) {
    switch (variant) {
        case 2:
            return TCorner::UpperRight;
        case 3:
            return TCorner::UpperLeft;
        case 4:
            return TCorner::LowerRight;
        case 5:
            return TCorner::LowerLeft;
        default:
            return TCorner::None;
    }
}

struct TLook {
    std::string name;
    uint32_t fill = 0xFFFFFF;  // 0x00BBGGRR
    uint32_t frame = 0x000000;
    double frameWidth = 1.0;  // 0: no frame line
    double radius = 8.0;
    bool points = true;  // variants 2 to 5 carry a pointer
    // A bar down the left edge (feedback captions), 0 for none.
    double barWidth = 0.0;
    uint32_t bar = 0;
    bool transparent = false;  // nothing but the transparent colour
    int width = 180;           // of the body, in pixels
    int height = 64;
};

// A pointer adds its length to the body on the two sides of its corner.
constexpr int kPointerLength = 8;

double Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Signed distances: negative inside.
double RoundedBox(TPoint p, double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    const double qx = std::abs(p.x - cx) - ((x1 - x0) / 2 - radius);
    const double qy = std::abs(p.y - cy) - ((y1 - y0) / 2 - radius);
    return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

double Triangle(TPoint p, TPoint a, TPoint b, TPoint c) {
    const TPoint e0{b.x - a.x, b.y - a.y}, e1{c.x - b.x, c.y - b.y}, e2{a.x - c.x, a.y - c.y};
    const TPoint v0{p.x - a.x, p.y - a.y}, v1{p.x - b.x, p.y - b.y}, v2{p.x - c.x, p.y - c.y};
    const auto nearest = [](TPoint v, TPoint e) {
        const double t = std::clamp((v.x * e.x + v.y * e.y) / (e.x * e.x + e.y * e.y), 0.0, 1.0);
        return TPoint{v.x - e.x * t, v.y - e.y * t};
    };
    const TPoint pq0 = nearest(v0, e0), pq1 = nearest(v1, e1), pq2 = nearest(v2, e2);
    const double s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0 : -1.0;
    const double d0 = pq0.x * pq0.x + pq0.y * pq0.y, c0 = s * (v0.x * e0.y - v0.y * e0.x);
    const double d1 = pq1.x * pq1.x + pq1.y * pq1.y, c1 = s * (v1.x * e1.y - v1.y * e1.x);
    const double d2 = pq2.x * pq2.x + pq2.y * pq2.y, c2 = s * (v2.x * e2.y - v2.y * e2.x);
    const double d = std::min({d0, d1, d2});
    const double side = std::min({c0, c1, c2});
    return -std::sqrt(d) * (side < 0 ? -1.0 : 1.0);
}

// A union with a small fillet where the pointer meets the body.
double SmoothUnion(double a, double b, double k) {
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k / 4;
}

struct TShape {
    int width = 0;
    int height = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the body
    double radius = 0;
    std::optional<std::array<TPoint, 3>> pointer;

    double Distance(TPoint p) const {
        const double body = RoundedBox(p, x0, y0, x1, y1, radius);
        if (!pointer)
            return body;
        return SmoothUnion(body, Triangle(p, (*pointer)[0], (*pointer)[1], (*pointer)[2]), 3.0);
    }
};

TShape ShapeOf(const TLook& look, TCorner corner) {
    TShape shape;
    const int extra = corner == TCorner::None ? 0 : kPointerLength;
    shape.width = look.width + extra;
    shape.height = look.height + extra;
    shape.radius = look.radius;
    // One pixel of the transparent colour all round, so that the top-left
    // pixel is always that colour.
    const bool left = corner == TCorner::UpperLeft || corner == TCorner::LowerLeft;
    const bool top = corner == TCorner::UpperLeft || corner == TCorner::UpperRight;
    shape.x0 = 1.0 + (extra && left ? extra : 0);
    shape.x1 = shape.width - 1.0 - (extra && !left ? extra : 0);
    shape.y0 = 1.0 + (extra && top ? extra : 0);
    shape.y1 = shape.height - 1.0 - (extra && !top ? extra : 0);
    if (corner != TCorner::None) {
        // Drawn for the upper left, then mirrored.
        const double bx = 1.0 + extra, by = 1.0 + extra;
        std::array<TPoint, 3> points = {TPoint{2.2, 2.2}, TPoint{bx + 2, by + 17},
                                        TPoint{bx + 17, by + 2}};
        for (TPoint& p : points) {
            if (!left)
                p.x = shape.width - p.x;
            if (!top)
                p.y = shape.height - p.y;
        }
        shape.pointer = points;
    }
    return shape;
}

TBitmap To24(const TBitmap& bitmap) {
    TBitmap result(bitmap.Width, bitmap.Height, 24);
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const uint8_t* from = bitmap.Row(y) + static_cast<size_t>(x) * bitmap.BytesPerPixel();
            std::copy(from, from + 3, result.Row(y) + static_cast<size_t>(x) * 3);
        }
    }
    return result;
}

struct TColorSum {
    double b = 0, g = 0, r = 0;
    void Add(uint32_t color) {
        b += (color >> 16) & 0xFF;
        g += (color >> 8) & 0xFF;
        r += color & 0xFF;
    }
};

TBitmap Draw(const TLook& look, TCorner corner) {
    const TShape shape = ShapeOf(look, corner);
    TBitmap bitmap(shape.width, shape.height, 24);
    constexpr int kSamples = 4;  // per side of a pixel
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            int inside = 0;
            TColorSum sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const TPoint p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                    const double distance = shape.Distance(p);
                    if (distance > 0)
                        continue;
                    ++inside;
                    if (look.frameWidth > 0 && distance > -look.frameWidth)
                        sum.Add(look.frame);
                    else if (look.barWidth > 0 && p.x < shape.x0 + look.barWidth)
                        sum.Add(look.bar);
                    else
                        sum.Add(look.fill);
                }
            }
            uint8_t* pixel = bitmap.Row(y) + static_cast<size_t>(x) * 3;
            // At least half covered: the style's colours only; else wholly
            // transparent.
            if (look.transparent || inside * 2 < kSamples * kSamples) {
                pixel[0] = static_cast<uint8_t>(kStyleKeyColor >> 16);
                pixel[1] = static_cast<uint8_t>(kStyleKeyColor >> 8);
                pixel[2] = static_cast<uint8_t>(kStyleKeyColor);
                continue;
            }
            pixel[0] = static_cast<uint8_t>(std::lround(sum.b / inside));
            pixel[1] = static_cast<uint8_t>(std::lround(sum.g / inside));
            pixel[2] = static_cast<uint8_t>(std::lround(sum.r / inside));
        }
    }
    return bitmap;
}

// Text margins for the renderer's rectangle, which runs from (left, top) to
// (W - right - left + 16, H - bottom - top + 16): the text sits 12 pixels
// from the body's sides and 9 from its top and bottom, the pointer's length
// further on its sides.
TCaptionMargins MarginsOf(TCorner corner) {
    const int p = kPointerLength;
    switch (corner) {
        case TCorner::UpperLeft:
            return {.Left = 8 + p, .Right = 8, .Top = 7 + p, .Bottom = 9};
        case TCorner::UpperRight:
            return {.Left = 12, .Right = 12 + p, .Top = 7 + p, .Bottom = 9};
        case TCorner::LowerLeft:
            return {.Left = 8 + p, .Right = 8, .Top = 9, .Bottom = 9 + p};
        case TCorner::LowerRight:
            return {.Left = 12, .Right = 12 + p, .Top = 9, .Bottom = 9 + p};
        case TCorner::None:
            break;
    }
    return {.Left = 12, .Right = 16, .Top = 9, .Bottom = 9};
}

std::vector<TLook> Looks() {
    std::vector<TLook> looks;
    // White with a slate frame: the fallback and the default for new projects.
    looks.push_back({.name = "callout", .fill = 0xFFFFFF, .frame = 0xA69A8A, .frameWidth = 1.5});
    // The pale yellow of an information balloon, the start style.
    looks.push_back({.name = "windows", .fill = 0xE1FFFF, .frame = 0x8C8C8C, .radius = 6});
    // Flat and light blue, well rounded.
    looks.push_back({.name = "rounded", .fill = 0xFEF0E8, .frame = 0xF2D2BF, .radius = 14});
    // A dark tooltip, for light text.
    looks.push_back(
        {.name = "tooltip", .fill = 0x362F2B, .frame = 0x362F2B, .frameWidth = 0, .radius = 6});
    // A plain box with square corners.
    looks.push_back(
        {.name = "box", .fill = 0xFFFFFF, .frame = 0x505050, .radius = 0.01, .points = false});
    // No background at all: the text alone, without a shadow in the movie.
    looks.push_back({.name = "[transparent]", .points = false, .transparent = true});
    return looks;
}

// Feedback captions: a light tint with a coloured bar down the left edge.
TLook Feedback(std::string name, uint32_t fill, uint32_t accent) {
    return {.name = std::move(name),
            .fill = fill,
            .frame = accent,
            .frameWidth = 1.0,
            .points = false,
            .barWidth = 5.0,
            .bar = accent};
}

}  // namespace

std::vector<TStyleFile> ShippedCaptionStyles() {
    std::vector<TStyleFile> files;
    for (const TLook& look : Looks()) {
        for (int variant = 1; variant <= 5; ++variant) {
            // Styles without a pointer repeat their first variant, so that a
            // caption placed by the pointer still finds its file.
            const TCorner corner = look.points ? CornerOf(variant) : TCorner::None;
            TCaptionMargins margins = MarginsOf(corner);
            if (look.transparent)
                margins = {.Left = 4, .Right = 16, .Top = 4, .Bottom = 4};
            files.push_back(
                {look.name + std::to_string(variant) + ".bmp", Draw(look, corner), margins});
        }
    }
    const TCaptionMargins feedback{.Left = 16, .Right = 12, .Top = 9, .Bottom = 9};
    files.push_back(
        {"success1.bmp", Draw(Feedback("success", 0xEFF7E9, 0x5B9E2E), TCorner::None), feedback});
    files.push_back(
        {"failure1.bmp", Draw(Feedback("failure", 0xECECFD, 0x4545D6), TCorner::None), feedback});
    // The text entry box: a field with a thin grey frame.
    const TLook entry{.name = "entrybox",
                      .fill = 0xFFFFFF,
                      .frame = 0x8C8C8C,
                      .radius = 3,
                      .points = false,
                      .width = 200,
                      .height = 26};
    files.push_back({"entrybox.bmp",
                     Draw(entry, TCorner::None),
                     {.Left = 5, .Right = 16, .Top = 4, .Bottom = 4}});
    return files;
}

void WriteShippedCaptionStyles(const std::string& imagesFolder) {
    const std::string folder = WithTrailingSlash(imagesFolder);
    if (!EnsureFolder(folder) || !EnsureFolder(folder + "previews"))
        throw std::runtime_error("Cannot create the folder " + folder + "previews");
    for (const TStyleFile& file : ShippedCaptionStyles()) {
        SaveBmpFile(folder + file.Name, file.Bitmap);
        WriteFileAtomically(folder + MarginFileOf(file.Name), CaptionMarginsText(file.Margins));
        if (file.Name.ends_with("1.bmp")) {
            const std::string style = file.Name.substr(0, file.Name.size() - 5);
            SaveBmpFile(folder + "previews/" + style + ".bmp",
                        To24(NineSlice(file.Bitmap, 240, 80)));
        }
    }
}

}  // namespace vidlomar
