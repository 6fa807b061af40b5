/*
 * Finds, loads and converts the pictures of one controller style and turns them into shapes of the
 * movie. LoadAll looks up a file for each name and state through PicturePath and keeps the
 * pictures as 24-bit bitmaps; Picture and LoadedPath then answer from that store without touching
 * the disk. DefinePictureShape works on its own: it encodes one bitmap, adds it to the movie and
 * defines a rectangle filled with it.
 */
#include "controller_pictures.h"

#include "errors.h"
#include "fs/file_status.h"
#include "gfx/gfx_lib.h"
#include "image/bmp_file.h"
#include "text/text_utils.h"
#include "writer/swf_lib.h"
#include "writer/swf_shape.h"

namespace vidlomar {
namespace {

const char* StateName(TButtonState state, bool lowerCase) {
    switch (state) {
        case TButtonState::Up:
            return lowerCase ? "up" : "Up";
        case TButtonState::Down:
            return lowerCase ? "down" : "Down";
        // Hint leaves the switch for the return below, which also gives the function a value on
        // every path.
        case TButtonState::Hint:
            break;
    }
    return lowerCase ? "hint" : "Hint";
}

}  // namespace

TControllerPictures::TControllerPictures(std::string graphicsFolder, std::string style)
    : folder_(std::move(graphicsFolder)), style_(std::move(style)) {}

std::optional<std::string> TControllerPictures::PicturePath(const std::string& name,
                                                            TButtonState state) const {
    // The first file found wins. For the up state of "play" the endings tried are playButtonUp,
    // playButtonup, playtransButtonUp and playtransButtonup. The folder is joined as it stands, so
    // it must end with a separator.
    for (const char* kind : {"Button", "transButton"}) {
        for (const bool lowerCase : {false, true}) {
            const std::string path =
                folder_ + style_ + "-" + name + kind + StateName(state, lowerCase) + ".bmp";
            if (IsRegularFile(path))
                return path;
        }
    }
    return std::nullopt;
}

bool TControllerPictures::TransparentStyle(const std::string& name) const {
    for (const char* up : {"transButtonUp.bmp", "transButtonup.bmp"}) {
        if (IsRegularFile(folder_ + style_ + "-" + name + up))
            return true;
    }
    // Compared in upper case, so "xp" counts as well.
    return ToUpperAscii(style_) == "XP";
}

void TControllerPictures::LoadAll(const std::vector<std::string>& names) {
    loaded_.clear();
    try {
        for (const std::string& name : names) {
            for (const TButtonState state :
                 {TButtonState::Up, TButtonState::Down, TButtonState::Hint}) {
                // A picture without a file is skipped without an error, and Picture later returns
                // null for it.
                if (const auto path = PicturePath(name, state))
                    loaded_[{name, state}] = {*path, As24Bit(LoadBmpFile(*path))};
            }
        }
    } catch (const TFileError&) {
        // Drops the pictures read before the failure, so that no half-loaded style stays in use.
        loaded_.clear();
        throw;
    }
}

const TBitmap* TControllerPictures::Picture(const std::string& name, TButtonState state) const {
    const auto it = loaded_.find({name, state});
    // The pointer leads into the store and is valid only until the next LoadAll or the end of this
    // object.
    return it == loaded_.end() ? nullptr : &it->second.bitmap;
}

std::string TControllerPictures::LoadedPath(const std::string& name, TButtonState state) const {
    const auto it = loaded_.find({name, state});
    return it == loaded_.end() ? std::string() : it->second.path;
}

TPictureShape DefinePictureShape(TSWFLib& swf, TGFXLib& gfx, const TBitmap& picture, int x, int y,
                                 bool keyed, bool bottomRightKey) {
    uint32_t options = gfx_options::kQuantize;
    if (keyed) {
        options |= gfx_options::kTransparentKey;
        // The key corner has to be chosen before the encoding below.
        if (bottomRightKey)
            gfx.UseBottomRightKey();
    }
    const std::vector<uint8_t> data = gfx.EncodeBitmap(picture, options);
    // Asked only after the encoding, which settles whether a key was used; the bitmap tag must
    // match the encoded data. The width is the encoder's padded one, while the shape keeps the
    // picture's own.
    const int bitmapId = gfx.TransparentKeyUsed()
                             ? swf.AddPalettedBitmapAlpha(data, gfx.PaddedWidth(), picture.Height)
                             : swf.AddPalettedBitmap(data, gfx.PaddedWidth(), picture.Height);
    TSWFShape shape(swf.LowLib());
    // Like the screens: picture pixel (0, 0) shows at screen pixel (x, y).
    const int id = shape.SetBounds(x + 1, y + 1, picture.Width, picture.Height);
    shape.WriteHeader();
    shape.DrawBitmapRect(bitmapId);
    shape.Finish();
    return {id, picture.Width, picture.Height};
}

TBitmap As24Bit(const TBitmap& picture) {
    if (picture.BitsPerPixel == 24)
        return picture;
    TBitmap out(picture.Width, picture.Height, 24);
    for (int y = 0; y < picture.Height; ++y) {
        const uint8_t* from = picture.Row(y);
        uint8_t* to = out.Row(y);
        // The source is read as four bytes a pixel and the fourth is dropped; the colour bytes
        // keep their order.
        for (int x = 0; x < picture.Width; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return out;
}

}  // namespace vidlomar
