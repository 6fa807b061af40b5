/*
 * Draws the playback controller's pictures in memory and saves them as bitmap files. A table of
 * looks supplies sizes and colours; the face, symbol, bar, thumb and hint functions turn a look
 * into canvases, and the preview pastes those same pictures side by side. Symbols and outlines are
 * distance functions handed to the canvas, painted in call order, so later shapes cover earlier
 * ones. A button's name is the common thread: it picks the symbol, becomes the hint text and forms
 * part of the file name. Drawing finishes before the first picture is saved.
 */
#include "controller_artwork.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "artwork_canvas.h"
#include "image/bmp_file.h"
#include "paths/home_folder.h"

namespace vidlomar {
namespace {

constexpr TRgbColor kKey{255, 0, 255};  // keyed out by the movie
constexpr TRgbColor kWhite{255, 255, 255};

// Sizes are in pixels. The defaults are the full-size tile measurements, so a look names just the
// sizes that differ.
struct TStyleLook {
    std::string name;
    bool round = false;  // round buttons on the key colour
    // Also fixes the size of a round button: its radius is tileWidth / 2 - 1, whatever the height.
    // A round look therefore needs a height of at least tileWidth - 2, or the circle is cut off
    // above and below.
    int tileWidth = 36;
    int height = 34;
    int barWidth = 180;
    int thumbWidth = 12;
    TRgbColor top, bottom;  // the tiles' gradient
    TRgbColor edge;         // their frame line
    TRgbColor icon;
    TRgbColor groove;  // the progress bar's track
};

// Designated initialisers have to follow the order of the fields in TStyleLook, so moving a field
// there means reordering these entries too. The narrow look adds up to 64 + 7 * 22 = 218 pixels,
// bar and seven buttons, which leaves 12 to spare below 230; widening its tiles by 2 pixels would
// already use up 14.
std::vector<TStyleLook> Looks() {
    return {
        {.name = "steel",
         .top = {236, 238, 241},
         .bottom = {160, 166, 174},
         .edge = {98, 104, 112},
         .icon = {40, 46, 54},
         .groove = {70, 76, 86}},
        // Chosen for recordings narrower than 375 pixels: the whole control,
        // progress bar included, fits the 230-pixel handheld size.
        {.name = "blue",
         .tileWidth = 22,
         .height = 26,
         .barWidth = 64,
         .thumbWidth = 10,
         .top = {96, 160, 236},
         .bottom = {22, 70, 158},
         .edge = {12, 40, 96},
         .icon = kWhite,
         .groove = {10, 30, 70}},
        {.name = "buttons",
         .round = true,
         .tileWidth = 34,
         .height = 34,
         .barWidth = 170,
         .thumbWidth = 16,
         .top = {120, 204, 120},
         .bottom = {24, 120, 52},
         .edge = {14, 70, 30},
         .icon = kWhite,
         .groove = {60, 66, 74}},
    };
}

// The symbol of button `name`, centred at (cx, cy), about 16 pixels tall.
void DrawIcon(TArtCanvas& canvas, const std::string& name, double cx, double cy, TRgbColor color) {
    // Shapes are signed distances, negative inside. Hence std::min of two distances is their
    // union, and subtracting a constant from a distance grows the shape by that much on every
    // side.
    const auto fill = [&](const TDistance& shape) { canvas.Fill(shape, color); };
    // Takes the x of the upright side; the tip lies 9 pixels to its left.
    const auto leftTriangle = [&](double right) {
        fill([=](double x, double y) {
            return TriangleDistance(x, y, right, cy - 7, right, cy + 7, right - 9, cy);
        });
    };
    const auto rightTriangle = [&](double left) {
        fill([=](double x, double y) {
            return TriangleDistance(x, y, left, cy - 7, left + 9, cy, left, cy + 7);
        });
    };
    // The triangle reaches from cx - 5 to cx + 8, not evenly about cx, because a triangle's weight
    // lies near its upright side: the mean of its corners is (-5 - 5 + 8) / 3, about 0.7 pixels
    // left of cx, so it looks centred.
    if (name == "play") {
        fill([=](double x, double y) {
            return TriangleDistance(x, y, cx - 5, cy - 8, cx + 8, cy, cx - 5, cy + 8);
        });
    } else if (name == "pause") {
        fill([=](double x, double y) {
            return std::min(RoundedBoxDistance(x, y, cx - 6.5, cy - 7.5, cx - 1.5, cy + 7.5, 1),
                            RoundedBoxDistance(x, y, cx + 1.5, cy - 7.5, cx + 6.5, cy + 7.5, 1));
        });
    } else if (name == "back") {
        // The tips land at cx - 8.5 and cx, so the second arrow's tip overlaps the first one's
        // upright side by half a pixel and the pair reads as one symbol. "forward" is the exact
        // mirror image.
        leftTriangle(cx + 0.5);
        leftTriangle(cx + 9);
    } else if (name == "forward") {
        rightTriangle(cx - 9);
        rightTriangle(cx - 0.5);
    } else if (name == "rewind") {
        fill([=](double x, double y) {
            return RoundedBoxDistance(x, y, cx - 8, cy - 7, cx - 4.5, cy + 7, 0.5);
        });
        // The tip is at cx - 2.5, two pixels clear of the bar that ends at cx - 4.5.
        leftTriangle(cx + 6.5);
    } else if (name == "exit") {
        fill([=](double x, double y) {
            // Two bare segments have no thickness; taking off 1.7 makes them strokes 3.4 pixels
            // wide with round ends.
            return std::min(SegmentDistance(x, y, cx - 6, cy - 6, cx + 6, cy + 6),
                            SegmentDistance(x, y, cx + 6, cy - 6, cx - 6, cy + 6)) -
                   1.7;
        });
    } else if (name == "info") {
        fill([=](double x, double y) { return CircleDistance(x, y, cx, cy - 6, 2.2); });
        fill([=](double x, double y) {
            return RoundedBoxDistance(x, y, cx - 1.8, cy - 2, cx + 1.8, cy + 8, 0.8);
        });
    }
}

// The tile or round button behind a symbol; `pressed` darkens it and turns
// its light round.
TArtCanvas ButtonFace(const TStyleLook& look, int width, bool pressed) {
    // Mix moves from its first colour to its second as the last argument goes from 0 to 1. For
    // "steel" the red channel of a raised tile falls from 236 to 160, while a pressed one runs
    // from about 183 to 171: a darker top and a much flatter gradient.
    const TRgbColor top = pressed ? Mix(look.bottom, look.top, 0.3) : look.top;
    const TRgbColor bottom = pressed ? Mix(look.top, look.bottom, 0.85) : look.bottom;
    if (!look.round) {
        TArtCanvas canvas(width, look.height, top);
        canvas.VerticalGradient(0, look.height, top, bottom);
        // The top and bottom rows carry the frame, and row 1 a highlight that is fainter when
        // pressed. There is no line at the left, so that neighbouring tiles join into one bar with
        // a single line between them.
        for (int x = 0; x < width; ++x) {
            canvas.SetPixel(x, 0, look.edge);
            canvas.SetPixel(x, look.height - 1, look.edge);
            canvas.SetPixel(x, 1, Mix(top, kWhite, pressed ? 0.1 : 0.5));
        }
        // Runs after the highlight and so replaces its last pixel; rows 0 and height - 1 are left
        // out to keep the frame line unbroken across the joint.
        for (int y = 1; y < look.height - 1; ++y)
            canvas.SetPixel(width - 1, y, Mix(bottom, look.edge, 0.6));  // the joint to the next
        return canvas;
    }
    // Starting from the key colour leaves the corners outside the circle transparent in the movie,
    // and Preview relies on the top left pixel still having it.
    TArtCanvas canvas(width, look.height, kKey);
    // A width of 34 gives centre 17 and radius 16, one pixel short of the picture's sides.
    const double c = width / 2.0, r = width / 2.0 - 1;
    canvas.Fill([=](double x, double y) { return CircleDistance(x, y, c, look.height / 2.0, r); },
                look.edge, true);
    // The face: a vertical gradient drawn ring by ring from dark to light.
    for (int band = 0; band < 24; ++band) {
        const double t = band / 23.0;
        // Each band covers the middle of the one before, so the order from large to small matters.
        // With r = 16 the radius shrinks from 14.5 to 4.5, leaving a 1.5 pixel rim of the edge
        // colour, while the centre drifts 2 pixels up, or down when pressed. The drift is smaller
        // than the shrinkage, so no band leaves the first one.
        canvas.Fill(
            [=](double x, double y) {
                return CircleDistance(x, y, c, look.height / 2.0 - (pressed ? -1 : 1) * t * 2,
                                      r - 1.5 - t * (r - 6));
            },
            Mix(bottom, top, t));
    }
    return canvas;
}

// The pressed picture moves the symbol one pixel right and down and tints it towards the face's
// lower colour, so the button seems to sink. Both states have the same size and can replace each
// other in place.
TArtCanvas ButtonPicture(const TStyleLook& look, const std::string& name, bool pressed) {
    TArtCanvas canvas = ButtonFace(look, look.tileWidth, pressed);
    const double shift = pressed ? 1 : 0;
    DrawIcon(canvas, name, look.tileWidth / 2.0 + shift, look.height / 2.0 + shift,
             pressed ? Mix(look.icon, look.bottom, 0.2) : look.icon);
    return canvas;
}

// The shift from 'a' to 'A' holds for lower-case letters alone; a digit, space or capital in a
// button name would come out as some other character.
std::string HintText(const std::string& name) {
    std::string text = name;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c - 'a' + 'A'); });
    return text;
}

// A small yellow label with the button's name, shown above or below it.
TArtCanvas HintPicture(const std::string& name) {
    constexpr double kUnit = 2, kStroke = 1.9;
    const std::string text = HintText(name);
    // Rounded up so the last letter isn't cut, plus 8 pixels on either side; the text is drawn
    // from x = 8 to match.
    const int width = static_cast<int>(std::ceil(TArtCanvas::TextWidth(text, kUnit))) + 16;
    constexpr int kHeight = 26;
    TArtCanvas canvas(width, kHeight, {255, 248, 214});
    for (int x = 0; x < width; ++x) {
        canvas.SetPixel(x, 0, {120, 110, 80});
        canvas.SetPixel(x, kHeight - 1, {120, 110, 80});
    }
    for (int y = 0; y < kHeight; ++y) {
        canvas.SetPixel(0, y, {120, 110, 80});
        canvas.SetPixel(width - 1, y, {120, 110, 80});
    }
    canvas.DrawText(text, 8, 7, kUnit, kStroke, {40, 36, 28});
    return canvas;
}

// The square looks reuse the button face at bar width, so frame, gradient and joint line carry on
// into the first button. The round look has no tile behind it and gets a rail on the key colour
// instead.
TArtCanvas BarPicture(const TStyleLook& look) {
    TArtCanvas canvas = look.round ? TArtCanvas(look.barWidth, look.height, kKey)
                                   : ButtonFace(look, look.barWidth, false);
    const double cy = look.height / 2.0;
    if (look.round) {
        // A rounded rail in the buttons' colours around the track.
        canvas.Fill(
            [=](double x, double y) {
                return RoundedBoxDistance(x, y, 1, cy - 9, look.barWidth - 1, cy + 9, 9);
            },
            look.edge, true);
        canvas.Fill(
            [=](double x, double y) {
                return RoundedBoxDistance(x, y, 2.5, cy - 7.5, look.barWidth - 2.5, cy + 7.5, 7.5);
            },
            Mix(look.bottom, look.top, 0.5));
    }
    // Half a thumb is kept free at both ends, less 2 pixels for the rounded tips. With a 180 pixel
    // bar and a 12 pixel thumb the track runs from 4 to 176.
    const double inset = look.thumbWidth / 2.0;
    canvas.Fill(
        [=](double x, double y) {
            return RoundedBoxDistance(x, y, inset - 2, cy - 4, look.barWidth - inset + 2, cy + 4,
                                      4);
        },
        look.groove, look.round);
    // One pixel smaller on every side than the shape below, which stays visible as a rim around
    // the darker inside.
    canvas.Fill(
        [=](double x, double y) {
            return RoundedBoxDistance(x, y, inset - 1, cy - 3, look.barWidth - inset + 1, cy + 3,
                                      3);
        },
        Mix(look.groove, {0, 0, 0}, 0.35));
    return canvas;
}

// The thumb is as tall as the bar, so the two line up when placed at the same top, as Preview
// does.
TArtCanvas ThumbPicture(const TStyleLook& look) {
    const int w = look.thumbWidth;
    TArtCanvas canvas = look.round ? TArtCanvas(w, look.height, kKey) : ButtonFace(look, w, false);
    if (!look.round) {
        // The tile's joint line would cut the bar: the thumb continues it.
        canvas.VerticalGradient(1, look.height - 1, look.top, look.bottom);
        canvas.Fill(
            [=](double x, double y) {
                return RoundedBoxDistance(x, y, w / 2.0 - 4, look.height / 2.0 - 4, w / 2.0 + 4,
                                          look.height / 2.0 + 4, 4);
            },
            look.groove);
        // Redraws the frame rows so that they stay continuous with the bar's own wherever the
        // thumb stands.
        for (int x = 0; x < w; ++x) {
            canvas.SetPixel(x, 0, look.edge);
            canvas.SetPixel(x, look.height - 1, look.edge);
        }
    }
    // The grip has a fixed height of 22 pixels about the middle. At the smallest height in use,
    // 26, it spans 2 to 24 and stays clear of the frame rows; a much lower look would need a
    // shorter grip.
    const double c = w / 2.0, cy = look.height / 2.0;
    canvas.Fill(
        [=](double x, double y) { return RoundedBoxDistance(x, y, 1, cy - 11, w - 1, cy + 11, 4); },
        look.edge, look.round);
    canvas.Fill(
        [=](double x, double y) {
            return RoundedBoxDistance(x, y, 2.2, cy - 9.8, w - 2.2, cy + 9.8, 3);
        },
        Mix(look.top, kWhite, 0.4));
    canvas.Fill(
        [=](double x, double y) { return SegmentDistance(x, y, c, cy - 5, c, cy + 5) - 0.7; },
        look.edge);
    return canvas;
}

// The order is the order from left to right in the preview. A new name needs a branch in DrawIcon
// too, since an unknown one draws no symbol and raises no error.
std::vector<std::string> ButtonNames(const TStyleLook& look) {
    if (look.round)
        return {"back", "play", "pause", "forward", "exit", "info"};
    return {"rewind", "back", "play", "pause", "forward", "exit", "info"};
}

// The whole controller as a movie shows it, on a light grey ground.
TArtCanvas Preview(const TStyleLook& look) {
    const std::vector<std::string> names = ButtonNames(look);
    // Bar, buttons and a 4 pixel margin on both sides: "steel" comes to 180 + 7 * 36 + 8 = 440.
    const int width = look.barWidth + static_cast<int>(names.size()) * look.tileWidth + 8;
    TArtCanvas canvas(width, look.height + 8, {214, 216, 220});
    const auto paste = [&](const TArtCanvas& part, int left, int top) {
        const TBitmap& p = part.Picture();
        // The top left pixel stands for the key colour. That works because the round look's
        // pictures all leave this corner unpainted. The comparison is exact, so a pixel that mixed
        // in some of the key colour would be pasted as it is.
        const uint8_t* keyPixel = p.Row(0);
        const bool keyed = look.round;
        for (int y = 0; y < p.Height; ++y) {
            for (int x = 0; x < p.Width; ++x) {
                const uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 3;
                if (keyed && px[0] == keyPixel[0] && px[1] == keyPixel[1] && px[2] == keyPixel[2])
                    continue;
                // Bitmap rows hold blue, green, red, while the canvas takes red first, hence the
                // reversed indices.
                canvas.SetPixel(left + x, top + y,
                                {static_cast<double>(px[2]), static_cast<double>(px[1]),
                                 static_cast<double>(px[0])});
            }
        }
    };
    paste(BarPicture(look), 4, 4);
    // Pasted after the bar, which it has to cover; a third of the way along shows it as if a movie
    // were playing.
    paste(ThumbPicture(look), 4 + look.barWidth / 3, 4);
    int x = 4 + look.barWidth;
    for (const std::string& name : names) {
        paste(ButtonPicture(look, name, false), x, 4);
        x += look.tileWidth;
    }
    return canvas;
}

// The layout hangs on the panel's size: text 18 pixels from the top, the dots or bar centred 24
// pixels above the bottom edge.
TArtCanvas LoadingPanel(int width, int height, TRgbColor top, TRgbColor bottom, TRgbColor ink,
                        bool dots) {
    TArtCanvas canvas(width, height, top);
    canvas.VerticalGradient(0, height, top, bottom);
    for (int x = 0; x < width; ++x) {
        canvas.SetPixel(x, 0, Mix(bottom, {0, 0, 0}, 0.4));
        canvas.SetPixel(x, height - 1, Mix(bottom, {0, 0, 0}, 0.4));
    }
    for (int y = 0; y < height; ++y) {
        canvas.SetPixel(0, y, Mix(bottom, {0, 0, 0}, 0.4));
        canvas.SetPixel(width - 1, y, Mix(bottom, {0, 0, 0}, 0.4));
    }
    constexpr double kUnit = 3.5;
    const double textWidth = TArtCanvas::TextWidth("LOADING", kUnit);
    canvas.DrawText("LOADING", (width - textWidth) / 2, 18, kUnit, 3.2, ink);
    const double y = height - 24;
    if (dots) {
        for (int i = 0; i < 5; ++i) {
            // Offsets of -36 to 36 keep the middle dot at the panel's centre. Each dot to the
            // right blends further into the background, from 0 up to 0.68, which suggests movement
            // in a still picture.
            const double cx = width / 2.0 + (i - 2) * 18;
            canvas.Fill([=](double px, double py) { return CircleDistance(px, py, cx, y, 5); },
                        Mix(ink, bottom, i * 0.17));
        }
    } else {
        canvas.Fill(
            [=](double px, double py) {
                return RoundedBoxDistance(px, py, 30, y - 6, width - 30, y + 6, 6);
            },
            Mix(bottom, {0, 0, 0}, 0.3));
        // The filled part starts 2 pixels inside the trough and covers 60% of its inner width: for
        // a panel 280 wide, from 32 to 32 + 216 * 0.6 = 161.6.
        canvas.Fill(
            [=](double px, double py) {
                return RoundedBoxDistance(px, py, 32, y - 4, 32 + (width - 64) * 0.6, y + 4, 4);
            },
            ink);
    }
    return canvas;
}

TArtCanvas BuiltInLoading() {
    TArtCanvas canvas(64, 14, {246, 246, 246});
    for (int x = 0; x < 64; ++x) {
        canvas.SetPixel(x, 0, {128, 128, 128});
        canvas.SetPixel(x, 13, {128, 128, 128});
    }
    for (int y = 0; y < 14; ++y) {
        canvas.SetPixel(0, y, {128, 128, 128});
        canvas.SetPixel(63, y, {128, 128, 128});
    }
    canvas.DrawText("LOADING", 4.5, 3, 1.35, 1.25, {30, 30, 30});
    return canvas;
}

// 188 × 172: a title bar with a close box at (169, 1) 18 × 18, room for five
// lines of details from (10, 30) and the product's name at the bottom, where
// its link lies.
TArtCanvas InfoPicture() {
    constexpr int kWidth = 188, kHeight = 172;
    const TRgbColor frame{40, 64, 110};
    TArtCanvas canvas(kWidth, kHeight, {250, 250, 252});
    canvas.VerticalGradient(0, 21, {84, 130, 206}, {36, 78, 156});
    canvas.VerticalGradient(150, kHeight, {232, 236, 244}, {206, 214, 230});
    for (int x = 0; x < kWidth; ++x) {
        canvas.SetPixel(x, 0, frame);
        canvas.SetPixel(x, kHeight - 1, frame);
        canvas.SetPixel(x, 150, {180, 188, 204});
    }
    // Drawn after the rows above, so the frame's sides also cover both ends of the separator at
    // row 150.
    for (int y = 0; y < kHeight; ++y) {
        canvas.SetPixel(0, y, frame);
        canvas.SetPixel(kWidth - 1, y, frame);
    }
    canvas.DrawText("INFO", 8, 5, 1.8, 1.7, kWhite);
    // Lies one pixel inside the close box on every side; its centre (178, 10) is also where the
    // cross's strokes meet.
    canvas.Fill([](double x, double y) { return RoundedBoxDistance(x, y, 170, 2, 186, 18, 3); },
                {200, 60, 50});
    canvas.Fill(
        [](double x, double y) {
            return std::min(SegmentDistance(x, y, 174.5, 6.5, 181.5, 13.5),
                            SegmentDistance(x, y, 181.5, 6.5, 174.5, 13.5)) -
                   1.1;
        },
        kWhite);
    const double nameWidth = TArtCanvas::TextWidth("VIDLOMAR", 1.6);
    canvas.DrawText("VIDLOMAR", (kWidth - nameWidth) / 2, 156, 1.6, 1.5, {36, 78, 156});
    return canvas;
}

}  // namespace

// Paths are put together from the look's and the button's names, such as
// "graphics/steel-playButtonDown.bmp", so renaming either renames files. Every button gets three
// pictures; bar and thumb have just an "Up" one.
std::vector<TArtworkFile> ShippedControllerArtwork() {
    std::vector<TArtworkFile> files;
    const auto add = [&](std::string path, const TArtCanvas& canvas) {
        files.push_back({std::move(path), canvas.Picture()});
    };
    for (const TStyleLook& look : Looks()) {
        const std::string base = "graphics/" + look.name + "-";
        add(base + "preview.bmp", Preview(look));
        for (const std::string& name : ButtonNames(look)) {
            add(base + name + "ButtonUp.bmp", ButtonPicture(look, name, false));
            add(base + name + "ButtonDown.bmp", ButtonPicture(look, name, true));
            add(base + name + "ButtonHint.bmp", HintPicture(name));
        }
        add(base + "progressbarButtonUp.bmp", BarPicture(look));
        add(base + "progressButtonUp.bmp", ThumbPicture(look));
    }
    add("graphics/loading.bmp", BuiltInLoading());
    add("graphics/info.bmp", InfoPicture());
    add("Preloaders/Loading-bar.bmp",
        LoadingPanel(280, 96, {236, 238, 241}, {170, 176, 184}, {40, 70, 130}, false));
    add("Preloaders/Loading-dots.bmp",
        LoadingPanel(280, 96, {70, 130, 220}, {20, 60, 140}, kWhite, true));
    return files;
}

// Both folders are made before anything is drawn. An error while saving leaves the files written
// so far in place.
void WriteShippedControllerArtwork(const std::string& folder) {
    const std::string root = WithTrailingSlash(folder);
    for (const char* sub : {"graphics", "Preloaders"}) {
        if (!EnsureFolder(root + sub))
            throw std::runtime_error("Cannot create the folder " + root + sub);
    }
    for (const TArtworkFile& file : ShippedControllerArtwork())
        SaveBmpFile(root + file.Path, file.Bitmap);
}

}  // namespace vidlomar
