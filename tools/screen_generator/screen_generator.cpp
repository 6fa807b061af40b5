/*
 * Paints an imitation desktop into a 24-bit bitmap from plain integer arithmetic and seeded random
 * numbers, so equal options give equal pixels. Everything is drawn back to front through one
 * clipping canvas, and later shapes cover earlier ones. A single random stream runs through the
 * text of a whole screen, so adding, removing or reordering a draw changes the text after it.
 * Glyphs, icons and the photo use generators of their own. Two further functions change a finished
 * screen, as typing or opening a menu would, and return the rectangle they touched; they rely on
 * the editor window's fixed position.
 */
#include "screen_generator.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace vidlomar::screen {

namespace {

// Channels are int so that sums may leave 0..255 on the way; Canvas::Put clamps them when it
// stores the pixel.
struct Rgb {
    int r, g, b;
};

// The SplitMix64 generator: the state advances by a constant, and the output is a mix of it. It
// uses only unsigned 64-bit arithmetic, which wraps by definition, so the sequence is the same on
// every platform.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns 0..n-1; n must be positive, as 0 would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

// Holds a reference, so the bitmap must outlive it. All drawing ends in Put, which is where
// clipping happens; shapes may therefore have negative or oversized coordinates.
class Canvas {
  public:
    explicit Canvas(TBitmap& b) : b_(b) {}
    int Width() const { return b_.Width; }
    int Height() const { return b_.Height; }

    void Put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= b_.Width || y >= b_.Height) {
            return;
        }
        // Pixels are three bytes in the order blue, green, red, so the bitmap has to be 24-bit.
        uint8_t* p = b_.Row(y) + static_cast<size_t>(x) * 3;
        p[0] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
        p[2] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
    }
    // Black outside the screen, so that drawing may run over its edges.
    Rgb Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= b_.Width || y >= b_.Height) {
            return Rgb{0, 0, 0};
        }
        const uint8_t* p = b_.Row(y) + static_cast<size_t>(x) * 3;
        return Rgb{p[2], p[1], p[0]};
    }
    // A width or height of zero or less draws nothing.
    void Fill(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                Put(x, y, c);
            }
        }
    }
    // Vertical gradient from `top` to `bottom`.
    void Gradient(int x0, int y0, int w, int h, Rgb top, Rgb bottom) {
        for (int y = 0; y < h; ++y) {
            // Runs from 0 to 256, so that the last row has exactly the bottom colour: with h = 26,
            // row 13 gives 133 and row 25 gives 256. A single row takes the top colour and avoids
            // dividing by zero.
            const int t = h > 1 ? y * 256 / (h - 1) : 0;
            Fill(x0, y0 + y, w, 1, Mix(top, bottom, t));
        }
    }
    // The dark edges are drawn last and so own the top right and bottom left corners. Swapping the
    // two colours makes a raised box look pressed in.
    void Frame(int x0, int y0, int w, int h, Rgb light, Rgb dark) {
        Fill(x0, y0, w, 1, light);
        Fill(x0, y0, 1, h, light);
        Fill(x0, y0 + h - 1, w, 1, dark);
        Fill(x0 + w - 1, y0, 1, h, dark);
    }
    // t256 is the share of b in 256ths: 0 gives a, 256 gives b. The division truncates, so white
    // mixed towards black at 255 ends at 1, not 0.
    static Rgb Mix(Rgb a, Rgb b, int t256) {
        return Rgb{a.r + (b.r - a.r) * t256 / 256, a.g + (b.g - a.g) * t256 / 256,
                   a.b + (b.b - a.b) * t256 / 256};
    }

  private:
    TBitmap& b_;
};

constexpr int kGlyphW = 7;
constexpr int kLineH = 16;

// One glyph: a 5 × 9 coverage grid of stems and bars with grey edges, drawn
// over whatever is below (anti-aliased text gives a few blends per colour).
void DrawGlyph(Canvas& c, int x0, int y0, uint32_t code, Rgb ink) {
    // Seeded by the code alone, so a code has the same shape wherever it appears, and drawing it
    // takes nothing from the caller's stream.
    Random r(code * 7919u + 13u);
    std::array<int, 5 * 9> cover{};
    const int strokes = 2 + r.Below(3);
    for (int s = 0; s < strokes; ++s) {
        if (r.Below(2) == 0) {
            const int x = r.Below(5);
            // Stems start in rows 0..3 and end in rows 5..8, bars lie in rows 2..8; both stay
            // inside the 9-row grid.
            const int from = r.Below(4), to = 5 + r.Below(4);
            for (int y = from; y <= to; ++y) {
                cover[y * 5 + x] = 255;
            }
        } else {
            const int y = 2 + r.Below(7);
            for (int x = 0; x < 5; ++x) {
                cover[y * 5 + x] = 255;
            }
        }
    }
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 5; ++x) {
            int v = cover[y * 5 + x];
            if (v == 0) {
                // Grey edge next to a stem.
                const bool left = x > 0 && cover[y * 5 + x - 1] == 255;
                const bool right = x < 4 && cover[y * 5 + x + 1] == 255;
                // Kept in v and not written back to the grid, so the grey reaches one pixel from a
                // stroke and does not spread further.
                v = left || right ? 96 : 0;
            }
            if (v > 0) {
                // The offsets place the 5 × 9 grid inside a cell of kGlyphW × kLineH, leaving
                // space between letters and lines.
                const int px = x0 + 1 + x, py = y0 + 3 + y;
                c.Put(px, py, Canvas::Mix(c.Get(px, py), ink, v));
            }
        }
    }
}

// A line of words; returns the x after the last character.
int DrawTextLine(Canvas& c, Random& r, int x0, int y0, int maxWidth, Rgb ink, Rgb keyword) {
    int x = x0;
    // Ten cells are the longest word, nine letters, and its gap, so a word is begun only if it
    // fits. With a maxWidth of 70 or less nothing is drawn, nothing is taken from r, and x0 is
    // returned.
    while (x + 10 * kGlyphW < x0 + maxWidth) {
        const int letters = 2 + r.Below(8);
        const Rgb colour = r.Below(6) == 0 ? keyword : ink;
        for (int i = 0; i < letters; ++i, x += kGlyphW) {
            DrawGlyph(c, x, y0, static_cast<uint32_t>(r.Below(60)), colour);
        }
        x += kGlyphW;
        // About one line in nine stops after any given word, which gives lines uneven lengths.
        if (r.Below(9) == 0) {
            break;
        }
    }
    return x;
}

// Colours come from the seed, not from the scene's stream, so the number of icons does not affect
// the text.
void DrawIcon(Canvas& c, int x0, int y0, int size, uint32_t seed) {
    Random r(seed);
    const Rgb a{r.Below(256), r.Below(256), r.Below(256)};
    const Rgb b{r.Below(256), r.Below(256), r.Below(256)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int d = std::abs(x - size / 2) + std::abs(y - size / 2);
            // Limits the fill to a diamond around the centre; the corners keep the background. For
            // size 16, d runs from 0 to 7 and the mix from 0 to 224, from a towards b.
            if (d < size / 2) {
                c.Put(x0 + x, y0 + y, Canvas::Mix(a, b, d * 512 / size));
            }
        }
    }
    c.Frame(x0, y0, size, size, Rgb{255, 255, 255}, Rgb{64, 64, 64});
}

void DrawButton(Canvas& c, Random& r, int x0, int y0, int w, int h) {
    c.Fill(x0, y0, w, h, Rgb{236, 233, 216});
    c.Frame(x0, y0, w, h, Rgb{255, 255, 255}, Rgb{113, 111, 100});
    DrawTextLine(c, r, x0 + 8, y0 + (h - kLineH) / 2, std::min(w - 16, 12 * kGlyphW), Rgb{0, 0, 0},
                 Rgb{0, 0, 0});
}

// Drawn at (x0 + dx, y0 + dy); the icons keep the colours of (x0, y0), so a
// dragged window looks the same.
void DrawWindow(Canvas& c, Random& r, int x0, int y0, int w, int h, const char* kind, int dx = 0,
                int dy = 0) {
    // Taken before the shift is added; otherwise every drag would recolour the icons. The text
    // stays the same too, since it depends on r and the widths, not on the position.
    const int iconSeed = x0 * 31 + y0, toolSeed = x0;
    x0 += dx;
    y0 += dy;
    // Border, title bar, caption buttons.
    c.Fill(x0, y0, w, h, Rgb{0, 84, 227});
    c.Gradient(x0 + 3, y0 + 3, w - 6, 26, Rgb{9, 151, 255}, Rgb{0, 61, 215});
    DrawTextLine(c, r, x0 + 30, y0 + 8, std::min(w / 2, 300), Rgb{255, 255, 255},
                 Rgb{255, 255, 255});
    DrawIcon(c, x0 + 8, y0 + 8, 16, static_cast<uint32_t>(iconSeed));
    for (int i = 0; i < 3; ++i) {
        // Counts from the right: the first button, the red one, is rightmost, and the others
        // follow at steps of 24 pixels with a gap of 3.
        const int bx = x0 + w - 26 - i * 24;
        c.Fill(bx, y0 + 6, 21, 21, i == 0 ? Rgb{224, 67, 41} : Rgb{40, 110, 240});
        c.Frame(bx, y0 + 6, 21, 21, Rgb{255, 255, 255}, Rgb{255, 255, 255});
    }
    const int cx = x0 + 4, cw = w - 8;
    int cy = y0 + 30;
    // Menu bar and tool bar.
    c.Fill(cx, cy, cw, 20, Rgb{236, 233, 216});
    DrawTextLine(c, r, cx + 6, cy + 2, std::min(cw - 12, 400), Rgb{0, 0, 0}, Rgb{0, 0, 0});
    cy += 20;
    c.Fill(cx, cy, cw, 30, Rgb{236, 233, 216});
    for (int i = 0; i < cw / 28 - 1 && i < 24; ++i) {
        DrawIcon(c, cx + 6 + i * 28, cy + 5, 20, static_cast<uint32_t>(i * 977 + toolSeed));
    }
    cy += 30;
    // The bars end 80 pixels below the window's top and the border takes 4, so this is h - 84.
    // TypeText and OpenMenu repeat these bar heights in their own positions and must change with
    // them.
    const int ch = y0 + h - 4 - cy;
    if (std::string_view(kind) == "editor") {
        c.Fill(cx, cy, cw, ch, Rgb{255, 255, 255});
        c.Fill(cx, cy, 44, ch, Rgb{240, 240, 240});
        for (int line = 0; (line + 1) * kLineH < ch; ++line) {
            DrawTextLine(c, r, cx + 4, cy + line * kLineH, 4 * kGlyphW, Rgb{128, 128, 128},
                         Rgb{128, 128, 128});
            // Drawn even for a line that then stays blank. The steps are four characters wide: 0,
            // 28, 56 or 84 pixels.
            const int indent = r.Below(4) * 4 * kGlyphW;
            if (r.Below(7) != 0) {
                DrawTextLine(c, r, cx + 52 + indent, cy + line * kLineH, cw - 60 - indent,
                             Rgb{0, 0, 0}, Rgb{0, 0, 160});
            }
        }
    } else if (std::string_view(kind) == "list") {
        c.Fill(cx, cy, cw, ch, Rgb{255, 255, 255});
        // Keeps 50 pixels free at the bottom for the row of buttons.
        const int rows = (ch - 50) / 18;
        for (int i = 0; i < rows; ++i) {
            const bool selected = i == 3;
            const Rgb back =
                selected ? Rgb{49, 106, 197} : (i % 2 ? Rgb{245, 245, 250} : Rgb{255, 255, 255});
            c.Fill(cx, cy + i * 18, cw, 18, back);
            DrawIcon(c, cx + 4, cy + i * 18 + 1, 16, static_cast<uint32_t>(i));
            const Rgb ink = selected ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
            DrawTextLine(c, r, cx + 26, cy + i * 18 + 1, cw / 2, ink, ink);
            DrawTextLine(c, r, cx + cw / 2 + 20, cy + i * 18 + 1, cw / 2 - 30, ink, ink);
        }
        for (int i = 0; i < 3; ++i) {
            DrawButton(c, r, x0 + w - 3 * 90 - 10 + i * 90, y0 + h - 40, 80, 26);
        }
    } else {
        // Image viewer: a dark frame around a photo of smooth noise.
        c.Fill(cx, cy, cw, ch, Rgb{48, 48, 48});
        const int px = cx + 16, py = cy + 16, pw = cw - 32, ph = ch - 32;
        // Leaves before the lattices are built, as a negative size would break their allocation.
        if (pw <= 0 || ph <= 0) {
            return;
        }
        // A separate generator for the grain, so the photo's size does not shift the random
        // numbers of what is drawn after it.
        Random n(977);
        // Lattices of random values at three scales, interpolated bilinearly.
        auto lattice = [&](int cell, int salt) {
            // Two more than the whole cells, because each pixel also reads the next lattice point.
            // With pw = 200 and cell = 96 there are 4 columns; x = 199 lies in cell 2 and reads
            // columns 2 and 3. The stride below must use the same formula.
            std::vector<Rgb> v(static_cast<size_t>((pw / cell + 2) * (ph / cell + 2)));
            Random lr(static_cast<uint64_t>(salt));
            for (auto& e : v) {
                e = Rgb{lr.Below(256), lr.Below(256), lr.Below(256)};
            }
            return v;
        };
        const std::array<int, 3> cells{96, 24, 6};
        const std::array<int, 3> weights{160, 70, 26};
        std::array<std::vector<Rgb>, 3> lats{lattice(cells[0], 1), lattice(cells[1], 2),
                                             lattice(cells[2], 3)};
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                int rr = 0, gg = 0, bb = 0;
                for (int o = 0; o < 3; ++o) {
                    const int cell = cells[o], stride = pw / cell + 2;
                    // Cell index and position within the cell in 256ths: for x = 30 and cell = 24,
                    // gx is 1 and fx is 6 * 256 / 24 = 64, a quarter of the way.
                    const int gx = x / cell, gy = y / cell, fx = x % cell * 256 / cell,
                              fy = y % cell * 256 / cell;
                    const auto& L = lats[o];
                    const Rgb top = Canvas::Mix(L[gy * stride + gx], L[gy * stride + gx + 1], fx);
                    const Rgb bot =
                        Canvas::Mix(L[(gy + 1) * stride + gx], L[(gy + 1) * stride + gx + 1], fx);
                    const Rgb v = Canvas::Mix(top, bot, fy);
                    // Centred on 128 so that each scale can darken as well as brighten. The
                    // weights add up to 256 and the sum is divided by 128, which doubles the
                    // contrast; Put cuts off what leaves the range.
                    rr += (v.r - 128) * weights[o];
                    gg += (v.g - 128) * weights[o];
                    bb += (v.b - 128) * weights[o];
                }
                // One value of -8..8 for all three channels, so it changes the brightness and not
                // the hue.
                const int grain = n.Below(17) - 8;
                c.Put(px + x, py + y,
                      Rgb{120 + rr / 128 + grain, 110 + gg / 128 + grain, 90 + bb / 128 + grain});
            }
        }
    }
}

// Shared by MakeScreen, TypeText and OpenMenu, so that the later changes land in the window
// already drawn.
constexpr int kEditorX = 60, kEditorY = 40;

int EditorWidth(int width) {
    return width * 62 / 100;
}
int EditorHeight(int height) {
    return height * 80 / 100;
}

}  // namespace

TScreenArea ListWindowArea(const TScreenOptions& options) {
    const int w = options.width, h = options.height;
    const int left = w * 55 / 100 + options.listShiftX, top = h * 22 / 100 + options.listShiftY;
    // Right and bottom are inclusive, hence the - 1. At 1024 × 768 without a shift the area is
    // 563, 168 to 971, 612.
    return TScreenArea{left, top, left + w * 40 / 100 - 1, top + h * 58 / 100 - 1};
}

TBitmap MakeScreen(const TScreenOptions& options) {
    TBitmap bitmap(options.width, options.height, 24);
    Canvas c(bitmap);
    Random r(options.seed);
    const int w = options.width, h = options.height;
    // Wallpaper: a soft gradient, a new colour every few rows.
    for (int y = 0; y < h; y += 6) {
        c.Fill(0, y, w, 6,
               Canvas::Mix(Rgb{58, 110, 165}, Rgb{22, 60, 110}, y * 256 / std::max(h, 1)));
    }
    for (int i = 0; i < 6; ++i) {
        DrawIcon(c, 12, 20 + i * 80, 32, static_cast<uint32_t>(100 + i));
        DrawTextLine(c, r, 4, 56 + i * 80, 60, Rgb{255, 255, 255}, Rgb{255, 255, 255});
    }
    DrawWindow(c, r, kEditorX, kEditorY, EditorWidth(w), EditorHeight(h), "editor");
    // Asked for with the size alone; the shift is passed to DrawWindow separately, which keeps the
    // icon seeds of the undragged place.
    const TScreenArea list = ListWindowArea({.width = w, .height = h});
    DrawWindow(c, r, list.left, list.top, list.right - list.left + 1, list.bottom - list.top + 1,
               "list", options.listShiftX, options.listShiftY);
    if (options.photo) {
        // Small screens get a taller viewer, so that the photo is not lost
        // under the window's bars.
        const int top = h >= 600 ? h * 45 / 100 : h / 10;
        // At h = 768 the viewer starts at 345 and is 322 high; at h = 480 it starts at 48, is 398
        // high and ends exactly where the task bar begins.
        const int height = h >= 600 ? h * 42 / 100 : h - top - 34;
        DrawWindow(c, r, w * 30 / 100, top, w * 32 / 100, height, "photo");
    }
    // Task bar.
    c.Gradient(0, h - 34, w, 34, Rgb{60, 129, 243}, Rgb{30, 80, 200});
    c.Fill(0, h - 34, 100, 34, Rgb{56, 152, 56});
    DrawTextLine(c, r, 20, h - 26, 70, Rgb{255, 255, 255}, Rgb{255, 255, 255});
    for (int i = 0; i < 4; ++i) {
        c.Fill(110 + i * 170, h - 30, 160, 26, Rgb{70, 140, 250});
        DrawTextLine(c, r, 134 + i * 170, h - 26, 120, Rgb{255, 255, 255}, Rgb{255, 255, 255});
    }
    DrawTextLine(c, r, w - 80, h - 26, 70, Rgb{255, 255, 255}, Rgb{255, 255, 255});
    return bitmap;
}

// Takes one random number per character, so a call with the same seed and a larger count repeats
// the earlier characters and adds new ones, as continued typing would.
TScreenArea TypeText(TBitmap& screen, int characters, uint32_t seed) {
    Canvas c(screen);
    Random r(seed);
    // The third text line of the editor, after its first words.
    const int x0 = kEditorX + 4 + 52 + 20 * kGlyphW;
    const int y0 = kEditorY + 30 + 50 + 2 * kLineH;
    const int width = characters * kGlyphW;
    c.Fill(x0, y0, width, kLineH, Rgb{255, 255, 255});
    for (int i = 0; i < characters; ++i) {
        DrawGlyph(c, x0 + i * kGlyphW, y0, static_cast<uint32_t>(r.Below(60)), Rgb{0, 0, 0});
    }
    // Inclusive, and cut at the screen's right and bottom edges. Five characters give 256, 152 to
    // 290, 167 on a screen large enough.
    return TScreenArea{x0, y0, std::min(x0 + width, screen.Width) - 1,
                       std::min(y0 + kLineH, screen.Height) - 1};
}

TScreenArea OpenMenu(TBitmap& screen, int item, uint32_t seed) {
    Canvas c(screen);
    Random r(seed);
    constexpr int kTitleW = 8 * kGlyphW, kRowH = 20, kSeparatorH = 8, kMenuW = 230;
    const int barY = kEditorY + 30;
    // Titles are treated as equal slots of 56 pixels from the left end of the menu bar; item 2
    // starts at x = 178. Items outside 0..5 are moved to the nearest end.
    const int x0 = kEditorX + 4 + 2 + std::clamp(item, 0, 5) * kTitleW;
    const int y0 = barY + 20;
    // The pressed title.
    c.Frame(x0, barY + 1, kTitleW, 18, Rgb{113, 111, 100}, Rgb{255, 255, 255});
    // Entries in groups, a separator between groups; one entry highlighted.
    struct Row {
        // For an entry the top of its row, for a separator the line itself, in the middle of its
        // 8-pixel gap.
        int y;
        bool separator;
    };
    const int entries = 6 + r.Below(7);
    const int highlighted = r.Below(entries);
    // The rows are laid out before anything of the menu body is drawn, because the shadow and the
    // background need the full height first. Six entries without separators make 126 pixels.
    std::vector<Row> rows;
    int y = y0 + 3;
    for (int i = 0; i < entries; ++i) {
        if (i > 0 && r.Below(4) == 0) {
            rows.push_back({y + kSeparatorH / 2, true});
            y += kSeparatorH;
        }
        rows.push_back({y, false});
        y += kRowH;
    }
    const int h = y + 3 - y0;
    // A soft shadow to the right and below, blended over the screen.
    const auto shade = [&c](int px, int py, int s) {
        // The shadow fades outwards: 64/256 black at the first pixel, then 48, 32 and 16. It reads
        // the pixels below, so it must be drawn on the finished screen.
        c.Put(px, py, Canvas::Mix(c.Get(px, py), Rgb{0, 0, 0}, 80 - s * 16));
    };
    for (int s = 1; s <= 4; ++s) {
        for (int yy = y0 + s; yy < y0 + h + s; ++yy) {
            shade(x0 + kMenuW - 1 + s, yy, s);
        }
        for (int xx = x0 + s; xx < x0 + kMenuW + s; ++xx) {
            shade(xx, y0 + h - 1 + s, s);
        }
    }
    c.Fill(x0, y0, kMenuW, h, Rgb{252, 252, 249});
    c.Frame(x0, y0, kMenuW, h, Rgb{255, 255, 255}, Rgb{113, 111, 100});
    int entry = 0;
    for (const Row& row : rows) {
        if (row.separator) {
            c.Fill(x0 + 4, row.y, kMenuW - 8, 1, Rgb{172, 168, 153});
            continue;
        }
        // Only entries advance the counter, as separators have already left the loop; highlighted
        // is therefore an index among entries, not rows.
        const bool lit = entry++ == highlighted;
        const Rgb ink = lit ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        if (lit) {
            c.Fill(x0 + 2, row.y, kMenuW - 4, kRowH, Rgb{49, 106, 197});
        }
        DrawTextLine(c, r, x0 + 24, row.y + 2, kMenuW / 2, ink, ink);
        if (r.Below(3) == 0) {
            // A shortcut, right-aligned.
            DrawTextLine(c, r, x0 + kMenuW - 74, row.y + 2, 12 * kGlyphW, ink, ink);
        }
    }
    // Covers the pressed title above the menu and the 4 pixels of shadow to the right and below,
    // so that all changed pixels on the screen lie inside it.
    return TScreenArea{x0, barY + 1, std::min(x0 + kMenuW + 4, screen.Width) - 1,
                       std::min(y0 + h + 4, screen.Height) - 1};
}

}  // namespace vidlomar::screen
