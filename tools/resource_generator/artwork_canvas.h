#pragma once
// A small anti-aliased painter for the shipped controller and loading
// pictures: shapes are signed distance functions (negative inside), filled by
// their coverage of each pixel, and labels are drawn in capital letters from
// straight strokes. Plain C++, so that the core-only build writes the same
// pictures.

#include <cstdint>
#include <functional>
#include <string_view>

#include "image/bitmap.h"

namespace vidlomar {

struct TRgbColor {
    double red = 0;
    double green = 0;
    double blue = 0;
};

TRgbColor Mix(TRgbColor a, TRgbColor b, double t);

// Distance from (x, y) to a shape, in pixels; negative inside.
using TDistance = std::function<double(double x, double y)>;

double RoundedBoxDistance(double x, double y, double x0, double y0, double x1, double y1,
                          double radius);
double CircleDistance(double x, double y, double cx, double cy, double radius);
// A convex polygon whose corners run clockwise on the screen.
double TriangleDistance(double x, double y, double ax, double ay, double bx, double by, double cx,
                        double cy);
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by);

class TArtCanvas {
  public:
    TArtCanvas(int width, int height, TRgbColor fill);

    int Width() const { return picture_.Width; }
    int Height() const { return picture_.Height; }

    // Paints `color` where `shape` covers a pixel, in proportion to the
    // covered part. With `hard`, a pixel is wholly painted or not at all (at
    // least half covered), for outlines against a transparent key colour.
    void Fill(const TDistance& shape, TRgbColor color, bool hard = false);
    // Paints every pixel with a colour of its row, from `top` to `bottom`
    // between rows y0 and y1.
    void VerticalGradient(int y0, int y1, TRgbColor top, TRgbColor bottom);
    void SetPixel(int x, int y, TRgbColor color);

    // Capital letters, digits, space and ".". Letters are 4 units wide and
    // 6 high; `unitPx` pixels per unit, strokes `strokePx` wide.
    static double TextWidth(std::string_view text, double unitPx);
    void DrawText(std::string_view text, double x, double y, double unitPx, double strokePx,
                  TRgbColor color);

    const TBitmap& Picture() const { return picture_; }

  private:
    TBitmap picture_;
};

}  // namespace vidlomar
