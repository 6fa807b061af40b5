/*
 * Rasterises shapes, given as distance functions in pixels, onto a 24-bit bitmap. Fill samples
 * such a function around each pixel and blends the colour by coverage; text takes the same path,
 * turned first into line segments and then into one combined shape. Pixel writes go through
 * SetPixel, which clips, limits and rounds. Since a fill blends with what is already there, the
 * order of the calls decides the picture.
 */
#include "artwork_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vidlomar {
namespace {

struct TStroke {
    std::vector<std::pair<double, double>> points;
};

// Each letter as strokes on a grid 4 units wide and 6 high, y downwards.
std::vector<TStroke> LetterStrokes(char c) {
    switch (c) {
        case 'A':
            return {{{{0, 6}, {2, 0}, {4, 6}}}, {{{0.7, 4}, {3.3, 4}}}};
        case 'B':
            return {{{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}},
                    {{{0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}}}};
        case 'C':
            return {{{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}}};
        case 'D':
            return {{{{0, 0}, {0, 6}, {2.5, 6}, {4, 4.5}, {4, 1.5}, {2.5, 0}, {0, 0}}}};
        case 'E':
            return {{{{4, 0}, {0, 0}, {0, 6}, {4, 6}}}, {{{0, 3}, {3, 3}}}};
        case 'F':
            return {{{{4, 0}, {0, 0}, {0, 6}}}, {{{0, 3}, {3, 3}}}};
        case 'G':
            return {{{{4, 1},
                      {3, 0},
                      {1, 0},
                      {0, 1},
                      {0, 5},
                      {1, 6},
                      {3, 6},
                      {4, 5},
                      {4, 3.5},
                      {2.5, 3.5}}}};
        case 'H':
            return {{{{0, 0}, {0, 6}}}, {{{4, 0}, {4, 6}}}, {{{0, 3}, {4, 3}}}};
        case 'I':
            return {{{{2, 0}, {2, 6}}}, {{{1, 0}, {3, 0}}}, {{{1, 6}, {3, 6}}}};
        case 'K':
            return {{{{0, 0}, {0, 6}}}, {{{4, 0}, {0, 3.6}}}, {{{1.3, 2.5}, {4, 6}}}};
        case 'L':
            return {{{{0, 0}, {0, 6}, {4, 6}}}};
        case 'M':
            return {{{{0, 6}, {0, 0}, {2, 3.5}, {4, 0}, {4, 6}}}};
        case 'N':
            return {{{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}};
        case 'O':
            return {{{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}};
        case 'P':
            return {{{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}};
        case 'R':
            return {{{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}, {{{2, 3}, {4, 6}}}};
        case 'S':
            return {{{{4, 1},
                      {3, 0},
                      {1, 0},
                      {0, 1},
                      {0, 2},
                      {1, 3},
                      {3, 3},
                      {4, 4},
                      {4, 5},
                      {3, 6},
                      {1, 6},
                      {0, 5}}}};
        case 'T':
            return {{{{0, 0}, {4, 0}}}, {{{2, 0}, {2, 6}}}};
        case 'U':
            return {{{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}};
        case 'V':
            return {{{{0, 0}, {2, 6}, {4, 0}}}};
        case 'W':
            return {{{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}};
        case 'X':
            return {{{{0, 0}, {4, 6}}}, {{{4, 0}, {0, 6}}}};
        case 'Y':
            return {{{{0, 0}, {2, 3}, {4, 0}}}, {{{2, 3}, {2, 6}}}};
        case '.':
            // Both points are the same, which yields one segment of zero length and so a round dot
            // as wide as the stroke.
            return {{{{2, 6}, {2, 6}}}};
        default:
            return {};
    }
}

constexpr double kAdvanceUnits = 6;  // a letter and the gap after it
constexpr int kSamples = 4;          // per pixel side

}  // namespace

TRgbColor Mix(TRgbColor a, TRgbColor b, double t) {
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
            a.blue + (b.blue - a.blue) * t};
}

// Measures to a box shrunk by the radius, then takes the radius off, which rounds the corners. For
// a box from 0 to 10 both ways with radius 2, the point (12, 5) gives qx = 4 and qy = -3, so 4 + 0
// - 2 = 2. The radius must not exceed half the shorter side.
double RoundedBoxDistance(double x, double y, double x0, double y0, double x1, double y1,
                          double radius) {
    const double qx = std::abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
    const double qy = std::abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           radius;
}

double CircleDistance(double x, double y, double cx, double cy, double radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

double TriangleDistance(double x, double y, double ax, double ay, double bx, double by, double cx,
                        double cy) {
    // The largest signed distance to the three edge lines: exact inside,
    // close enough outside for a pixel's edge.
    const auto edge = [&](double px, double py, double qx, double qy) {
        // The cross product divided by the edge length is the distance to the edge's line. For an
        // edge from (0, 0) to (10, 0) the point (5, 5) gives -50 / 10 = -5, inside. The opposite
        // corner order flips the sign, and two equal corners divide by zero.
        const double ex = qx - px, ey = qy - py;
        const double length = std::hypot(ex, ey);
        return ((x - px) * ey - (y - py) * ex) / length;
    };
    return std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay;
    const double lengthSquared = ex * ex + ey * ey;
    // The nearest point's place along the segment, held between its ends. From (0, 0) to (10, 0),
    // the point (13, 4) gives 1.3, clamped to 1, and a distance of 5. A zero length would divide
    // by zero, so t stays 0.
    const double t = lengthSquared > 0
                         ? std::clamp(((x - ax) * ex + (y - ay) * ey) / lengthSquared, 0.0, 1.0)
                         : 0.0;
    return std::hypot(x - ax - ex * t, y - ay - ey * t);
}

TArtCanvas::TArtCanvas(int width, int height, TRgbColor fill) : picture_(width, height, 24) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            SetPixel(x, y, fill);
    }
}

void TArtCanvas::SetPixel(int x, int y, TRgbColor color) {
    if (x < 0 || y < 0 || x >= picture_.Width || y >= picture_.Height)
        return;
    uint8_t* pixel = picture_.Row(y) + static_cast<size_t>(x) * 3;
    const auto channel = [](double v) {
        // Clamping comes before the cast, since a value outside 0 to 255 would not fit the byte.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    pixel[0] = channel(color.blue);
    pixel[1] = channel(color.green);
    pixel[2] = channel(color.red);
}

void TArtCanvas::Fill(const TDistance& shape, TRgbColor color, bool hard) {
    for (int y = 0; y < picture_.Height; ++y) {
        for (int x = 0; x < picture_.Width; ++x) {
            // Far from the edge a pixel is wholly in or out.
            const double centre = shape(x + 0.5, y + 0.5);
            // The shortcut relies on a function that changes by at most 1 per pixel: the samples
            // lie within about 0.53 of the centre, so beyond 1.0 none can be inside and below -1.0
            // all are. A shape scaled to other units would lose or roughen its edges.
            if (centre > 1.0)
                continue;
            double coverage = 1.0;
            if (centre > -1.0) {
                int inside = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) < 0)
                            ++inside;
                    }
                }
                coverage = static_cast<double>(inside) / (kSamples * kSamples);
            }
            if (hard)
                coverage = coverage >= 0.5 ? 1.0 : 0.0;
            if (coverage <= 0)
                continue;
            const uint8_t* pixel = picture_.Row(y) + static_cast<size_t>(x) * 3;
            const TRgbColor under{static_cast<double>(pixel[2]), static_cast<double>(pixel[1]),
                                  static_cast<double>(pixel[0])};
            // Blends with the present pixel, so filling the same half-covered pixel twice reaches
            // 75 percent of the colour.
            SetPixel(x, y, Mix(under, color, coverage));
        }
    }
}

void TArtCanvas::VerticalGradient(int y0, int y1, TRgbColor top, TRgbColor bottom) {
    for (int y = std::max(0, y0); y < std::min(picture_.Height, y1); ++y) {
        // y1 is exclusive: with y0 = 10 and y1 = 20, t runs from 0 at row 10 to 1 at row 19. It is
        // counted from y0 even above the picture, so clipping cuts the gradient off without
        // stretching it. A single row takes the top colour.
        const double t = y1 - y0 > 1 ? static_cast<double>(y - y0) / (y1 - y0 - 1) : 0.0;
        for (int x = 0; x < picture_.Width; ++x)
            SetPixel(x, y, Mix(top, bottom, t));
    }
}

double TArtCanvas::TextWidth(std::string_view text, double unitPx) {
    // The last letter has no gap after it, hence 2 units less: three letters take 16 units, or 32
    // pixels at 2 per unit. The half stroke sticking out at either end is not counted.
    return text.empty() ? 0.0 : (kAdvanceUnits * static_cast<double>(text.size()) - 2) * unitPx;
}

void TArtCanvas::DrawText(std::string_view text, double x, double y, double unitPx, double strokePx,
                          TRgbColor color) {
    struct TSegment {
        double ax, ay, bx, by;
    };
    // The whole text becomes one shape for one Fill; separate fills would blend twice where
    // strokes meet and make the joins heavier.
    std::vector<TSegment> segments;
    for (size_t i = 0; i < text.size(); ++i) {
        const double left = x + static_cast<double>(i) * kAdvanceUnits * unitPx;
        for (const TStroke& stroke : LetterStrokes(text[i])) {
            for (size_t p = 0; p + 1 < stroke.points.size(); ++p) {
                segments.push_back({left + stroke.points[p].first * unitPx,
                                    y + stroke.points[p].second * unitPx,
                                    left + stroke.points[p + 1].first * unitPx,
                                    y + stroke.points[p + 1].second * unitPx});
            }
        }
    }
    const double radius = strokePx / 2;
    Fill(
        [&](double px, double py) {
            // Without segments the distance stays enormous, so an empty or blank text paints
            // nothing.
            double nearest = std::numeric_limits<double>::max();
            for (const TSegment& s : segments)
                nearest = std::min(nearest, SegmentDistance(px, py, s.ax, s.ay, s.bx, s.by));
            return nearest - radius;
        },
        color);
}

}  // namespace vidlomar
