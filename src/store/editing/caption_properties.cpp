/*
 * Reads and writes the caption fields of rows in the frame table, and maps style names to image
 * file names and back. The single-row functions first move to the row through LocateCaption and
 * then work on the current record. ApplyStyleToAllCaptions instead walks the whole table, changes
 * the matching images and then restores the range and cursor it found.
 */
#include "editing/caption_properties.h"

#include <vector>

#include "editing/object_lookup.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

bool IsCaptionType(int32_t type) {
    return type == static_cast<int32_t>(TObjectKind::Caption) ||
           type == static_cast<int32_t>(TObjectKind::RolloverCaption);
}

// The callers' field reads and edits depend on the table standing on the found row. A row of
// another type with that name counts as not found.
bool LocateCaption(TFrames& frames, std::string_view name) {
    return LocateObject(frames, name) && IsCaptionType(frames.Field(TFrameField::Type).AsInteger());
}

// "3.bmp" of "windows3.bmp": from the character before the last "." on.
std::string VariantPart(const std::string& image) {
    const size_t dot = image.rfind('.');
    // With no dot, or with nothing in front of it, there is no variant character to take, so the
    // first variant is used.
    if (dot == std::string::npos || dot == 0)
        return "1.bmp";
    return image.substr(dot - 1);
}

}  // namespace

std::optional<TCaptionFields> ReadCaption(TFrames& frames, std::string_view name) {
    if (!LocateCaption(frames, name))
        return std::nullopt;
    return TCaptionFields{.Description = frames.Field(TFrameField::Description).AsBytes(),
                          .TextAlign = frames.Field(TFrameField::TextAlign).AsInteger(),
                          .Transition = frames.Field(TFrameField::Transition).AsString(),
                          .Timing = frames.Field(TFrameField::Timing).AsInteger(),
                          .Image = frames.Field(TFrameField::Image).AsString(),
                          .Width = frames.Field(TFrameField::Width).AsInteger(),
                          .Height = frames.Field(TFrameField::Height).AsInteger()};
}

std::optional<TCaptionRowKind> ReadCaptionKind(TFrames& frames, std::string_view name) {
    if (!LocateCaption(frames, name))
        return std::nullopt;
    return TCaptionRowKind{.Rollover = frames.Field(TFrameField::Type).AsInteger() ==
                                       static_cast<int32_t>(TObjectKind::RolloverCaption),
                           .FillColour = frames.Field(TFrameField::FillColour).AsInteger()};
}

bool WriteCaption(TFrames& frames, std::string_view name, const TCaptionFields& f) {
    if (!LocateCaption(frames, name))
        return false;
    // The seven fields are set between one Edit and one Post, so they reach the row as a single
    // change.
    frames.Edit();
    frames.Field(TFrameField::Description).SetBytes(f.Description);
    frames.Field(TFrameField::TextAlign).SetInteger(f.TextAlign);
    frames.Field(TFrameField::Transition).SetString(f.Transition);
    frames.Field(TFrameField::Timing).SetInteger(f.Timing);
    frames.Field(TFrameField::Image).SetString(f.Image);
    frames.Field(TFrameField::Width).SetInteger(f.Width);
    frames.Field(TFrameField::Height).SetInteger(f.Height);
    frames.Post();
    return true;
}

TStyleChoice StyleOfImage(std::string_view image) {
    const size_t extension = ToUpperAscii(image).find(".BMP");
    // A name of five characters, such as "3.bmp", would leave an empty style, so it counts as a
    // custom picture.
    if (extension == std::string::npos || extension == 0 || image.size() <= 5)
        return {};
    const char digit = image[extension - 1];
    if (digit < '1' || digit > '5')
        return {};
    // For "windows3.BMP" the extension is found at 8, the character before it is "3", and the
    // first 12 - 5 = 7 characters give "windows" with variant 3.
    return {std::string(image.substr(0, image.size() - 5)), digit - '0'};
}

std::string StyleImageName(std::string_view style, int variant) {
    return std::string(style) + std::to_string(variant) + ".bmp";
}

int ApplyStyleToAllCaptions(TFrames& frames, int32_t fillColour, std::string_view style,
                            std::string_view customImage,
                            const std::function<bool(const std::string&)>& exists) {
    const TBookmark here = frames.GetBookmark();
    // The range is remembered and lifted so that the walk covers the whole movie and not just the
    // rows selected at the moment.
    const auto range = frames.Range();
    frames.CancelRange();
    // The matching rows are collected before the first edit, so posting changes cannot disturb the
    // walk over the table.
    std::vector<TBookmark> rows;
    for (frames.First(); !frames.Eof(); frames.Next()) {
        if (IsCaptionType(frames.Field(TFrameField::Type).AsInteger()) &&
            frames.Field(TFrameField::FillColour).AsInteger() == fillColour)
            rows.push_back(frames.GetBookmark());
    }
    const bool custom = style == kCustomStyleName;
    int changed = 0;
    for (const TBookmark row : rows) {
        frames.GotoBookmark(row);
        const std::string old = frames.Field(TFrameField::Image).AsString();
        std::string image;
        if (custom) {
            image = customImage;
        } else {
            // With the style "metal", an old image "windows3.bmp" becomes "metal3.bmp", or
            // "metal1.bmp" when `exists` denies the former. The fallback name is not checked
            // itself.
            image = std::string(style) + VariantPart(old);
            if (!exists(image))
                image = StyleImageName(style, 1);
        }
        // Rows that already have the image are neither edited nor counted.
        if (image == old)
            continue;
        frames.Edit();
        frames.Field(TFrameField::Image).SetString(image);
        frames.Post();
        ++changed;
    }
    // The range goes back before the cursor, so that the bookmark is the last thing to place the
    // table.
    if (range)
        frames.SetRange(range->first, range->second);
    if (frames.BookmarkValid(here))
        frames.GotoBookmark(here);
    return changed;
}

// The custom entry gives an empty style too, as it names no style of its own. It is matched
// exactly, the other two in any case.
std::string StyleForNewCaptions(std::string_view style) {
    if (style == kCustomStyleName || EqualsIgnoreCase(style, "success") ||
        EqualsIgnoreCase(style, "failure"))
        return {};
    return std::string(style);
}

}  // namespace vidlomar
