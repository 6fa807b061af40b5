#pragma once
// The pictures of a playback controller style in the program's "graphics"
// folder, and the picture shapes made of them. For style S, button b and
// state s ("Up", "Down", "Hint"): S-bButtons.bmp, else S-btransButtons.bmp
// (each also with the state in lower case, as older files name it).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

class TSWFLib;
class TGFXLib;

enum class TButtonState { Up, Down, Hint };

class TControllerPictures {
  public:
    TControllerPictures(std::string graphicsFolder, std::string style);

    // The file of the picture, when there is one.
    std::optional<std::string> PicturePath(const std::string& name, TButtonState state) const;
    // The button's pictures have a transparent key colour: its up picture
    // is a "trans" file, or the style is "XP".
    bool TransparentStyle(const std::string& name) const;

    // Reads every picture of `names` that exists. Throws TFileError naming
    // the first that cannot be read; then none is kept.
    void LoadAll(const std::vector<std::string>& names);
    // Null when the picture is missing (or was not loaded).
    const TBitmap* Picture(const std::string& name, TButtonState state) const;
    // The file a picture was read from; empty when there is none.
    std::string LoadedPath(const std::string& name, TButtonState state) const;

  private:
    struct TLoaded {
        std::string path;
        TBitmap bitmap;
    };
    std::string folder_;
    std::string style_;
    std::map<std::pair<std::string, TButtonState>, TLoaded> loaded_;
};

// A rectangle shape filled with `picture` (24 bits) at (x, y) pixels.
struct TPictureShape {
    int id = 0;
    int widthPx = 0;
    int heightPx = 0;
};

// Encodes the picture losslessly, with its key colour transparent when
// `keyed`: the top-left pixel, or the bottom-right one when `bottomRightKey`.
TPictureShape DefinePictureShape(TSWFLib& swf, TGFXLib& gfx, const TBitmap& picture, int x, int y,
                                 bool keyed, bool bottomRightKey = false);

// The picture with 24 bits per pixel (a 32-bit one loses its alpha).
TBitmap As24Bit(const TBitmap& picture);

}  // namespace vidlomar
