/*
 * Turns calls into the tags of a movie, in the order the calls are made. The methods write through
 * the shared lowLib_, which also hands out the character ids. An Add method that defines a
 * character returns its id; a Place method puts that id on the display list at a depth, and
 * ShowFrame ends the frame that shows it. A character therefore has to be defined before it is
 * placed, and placed before the ShowFrame of its first frame.
 */
#include "writer/swf_lib.h"

#include <optional>
#include <string>

#include "writer/swf_button.h"
#include "writer/swf_errors.h"
#include "writer/swf_object.h"
#include "writer/swf_records.h"
#include "writer/swf_shape.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {
namespace {

constexpr uint8_t kColorMappedFormat = 3;
constexpr uint8_t kFullColorFormat = 5;
constexpr int kFirstActionWithData = 0x80;

// A newly placed character without a matrix sits at the origin anyway, so zero x and y produce
// none and the record stays shorter.
std::optional<TMatrix> TranslationOrNone(Twips x, Twips y) {
    if (x == Twips(0) && y == Twips(0))
        return std::nullopt;
    return TMatrix::Translate(x, y);
}

}  // namespace

void TSWFLib::SetHeader(Twips width, Twips height, int frameRate, uint8_t version) {
    lowLib_.SetHeader(width, height, frameRate, version);
}

void TSWFLib::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue) {
    lowLib_.BeginTag(swf_tag::kSetBackgroundColor);
    lowLib_.WriteRGB(red, green, blue);
    lowLib_.EndTag();
}

void TSWFLib::ShowFrame() {
    if (frameMark_) {
        // The mark runs before the ShowFrame tag, so tags it adds belong to this frame, and it
        // gets the frame count from before this frame is counted. What the estimate grew by
        // meanwhile goes to LeaveOutOfFigures: 1000 before and 1040 after gives 40.
        const int64_t before = lowLib_.EstimatedFileSize();
        frameMark_(lowLib_.FrameCount());
        lowLib_.LeaveOutOfFigures(lowLib_.EstimatedFileSize() - before);
    }
    lowLib_.BeginTag(swf_tag::kShowFrame);
    lowLib_.EndTag();
    lowLib_.CountFrame();
}

// A player stops reading at the End tag, so this comes after the last frame.
void TSWFLib::WriteEnd() {
    lowLib_.BeginTag(swf_tag::kEnd);
    lowLib_.EndTag();
}

void TSWFLib::SaveToFile(const std::string& fileName) {
    lowLib_.SaveToFile(fileName);
}

void TSWFLib::PlaceCharacter(int id, int depth) {
    PlaceOrReplace(id, depth, false);
}

// `replace` sets the move flag together with a character, which swaps the character at a depth
// already in use; without it the depth must be free. Depth and id keep their low 16 bits, so 65537
// becomes 1.
void TSWFLib::PlaceOrReplace(int id, int depth, bool replace) {
    TPlaceObject2 place;
    place.move = replace;
    place.hasCharacter = true;
    place.depth = static_cast<uint16_t>(depth);
    place.characterId = static_cast<uint16_t>(id);
    place.Write(lowLib_);
}

void TSWFLib::PlaceNamed(std::string_view name, int id, int depth, Twips x, Twips y) {
    TPlaceObject2 place;
    place.hasCharacter = true;
    place.depth = static_cast<uint16_t>(depth);
    place.characterId = static_cast<uint16_t>(id);
    place.matrix = TranslationOrNone(x, y);
    place.name = std::string(name);
    place.Write(lowLib_);
}

// With `move` the record changes what is already at `depth`, so it announces no character and `id`
// does not choose one.
void TSWFLib::PlaceAt(int id, int depth, Twips x, Twips y, bool move) {
    TPlaceObject2 place;
    place.move = move;
    place.hasCharacter = !move;
    place.depth = static_cast<uint16_t>(depth);
    place.characterId = static_cast<uint16_t>(id);
    place.matrix = TranslationOrNone(x, y);
    place.Write(lowLib_);
}

// No matrix is set, so a move changes the colours and leaves the position as it was.
void TSWFLib::PlaceWithColorTransform(int id, int depth, bool hasAdd, bool hasMult, bool move,
                                      const TColorTerms& addTerms, const TColorTerms& multTerms) {
    TPlaceObject2 place;
    place.move = move;
    place.hasCharacter = !move;
    place.depth = static_cast<uint16_t>(depth);
    place.characterId = static_cast<uint16_t>(id);
    place.colorTransform = TColorTransform(hasAdd, hasMult, addTerms, multTerms);
    place.Write(lowLib_);
}

void TSWFLib::PlaceWithAddColor(int id, int depth, int xPx, int yPx, bool move,
                                const TColorTerms& addTerms) {
    TPlaceObject2 place;
    place.move = move;
    place.hasCharacter = !move;
    place.depth = static_cast<uint16_t>(depth);
    place.characterId = static_cast<uint16_t>(id);
    // Set even for 0, 0, where TranslationOrNone would give no matrix.
    place.matrix = TMatrix::Translate(Twips::FromPixels(xPx), Twips::FromPixels(yPx));
    place.colorTransform = TColorTransform(true, false, addTerms, TColorTerms{});
    place.Write(lowLib_);
}

void TSWFLib::RemoveObject(int depth) {
    TRemoveObject2 remove;
    remove.depth = static_cast<uint16_t>(depth);
    remove.Write(lowLib_);
}

int TSWFLib::AddBitsLossless(int code, uint8_t format, TByteSpan data, int width, int height,
                             int colorTableSize) {
    // Checked before an id is taken or a tag opened, so a refused bitmap leaves the movie as it
    // was.
    if (width < 0 || height < 0 || width > kMaxBitmapSidePx || height > kMaxBitmapSidePx) {
        throw TSwfLimitError(TSwfLimitError::TLimit::Size, "A bitmap of " + std::to_string(width) +
                                                               " x " + std::to_string(height) +
                                                               " pixels does not fit its SWF tag");
    }
    const int id = lowLib_.NextCharacterId();
    lowLib_.BeginTag(code);
    lowLib_.WriteU16(static_cast<uint32_t>(id));
    lowLib_.WriteU8(format);
    lowLib_.WriteU16(static_cast<uint32_t>(width));
    lowLib_.WriteU16(static_cast<uint32_t>(height));
    // Only the palette format has this field, and it holds the number of colours less one: 255
    // stands for 256.
    if (format == kColorMappedFormat)
        lowLib_.WriteU8(static_cast<uint32_t>(colorTableSize));
    // The data is passed on as given; the format wants it compressed with zlib already.
    lowLib_.EndTag({data});
    return id;
}

int TSWFLib::AddPalettedBitmap(TByteSpan data, int width, int height) {
    return AddBitsLossless(swf_tag::kDefineBitsLossless, kColorMappedFormat, data, width, height,
                           255);
}

int TSWFLib::AddPalettedBitmapAlpha(TByteSpan data, int width, int height) {
    return AddBitsLossless(swf_tag::kDefineBitsLossless2, kColorMappedFormat, data, width, height,
                           255);
}

int TSWFLib::AddLosslessBitmap(TByteSpan data, int width, int height, int colorTableSize,
                               bool fullColor) {
    return AddBitsLossless(swf_tag::kDefineBitsLossless,
                           fullColor ? kFullColorFormat : kColorMappedFormat, data, width, height,
                           colorTableSize);
}

int TSWFLib::AddLosslessBitmapAlpha(TByteSpan data, int width, int height, int colorTableSize,
                                    bool fullColor) {
    return AddBitsLossless(swf_tag::kDefineBitsLossless2,
                           fullColor ? kFullColorFormat : kColorMappedFormat, data, width, height,
                           colorTableSize);
}

int TSWFLib::AddJPEGBitmap(TByteSpan data) {
    // An empty encoding-table stream (SOI, EOI), then the picture between a
    // start-of-image and an end-of-image of the tag's own. A complete JPEG
    // file brings these markers itself and they are not doubled: Ruffle
    // rejects a picture that starts with two start-of-image markers.
    static constexpr uint8_t kEnd[] = {0xFF, 0xD9};
    TByteSpan picture = data;
    // The size test comes first, as the others index the span from both ends. A 10-byte file keeps
    // its bytes 2 to 7; one of 4 bytes, markers only, leaves an empty picture.
    if (picture.size() >= 4 && picture[0] == 0xFF && picture[1] == 0xD8 &&
        picture[picture.size() - 2] == 0xFF && picture.back() == 0xD9) {
        picture = picture.subspan(2, picture.size() - 4);
    }
    const int id = lowLib_.NextCharacterId();
    lowLib_.BeginTag(swf_tag::kDefineBitsJPEG2);
    lowLib_.WriteU16(static_cast<uint32_t>(id));
    for (const uint8_t b : {0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD8})
        lowLib_.WriteU8(b);
    lowLib_.EndTag({picture, kEnd});
    return id;
}

int TSWFLib::AddRectangle(int x, int y, int width, int height, uint32_t fillColor,
                          uint32_t lineColor, int lineWidth, int fillOpacity, int lineOpacity) {
    TSWFShape shape(lowLib_);
    const int id = shape.SetBounds(x, y, width, height);
    shape.WriteHeader();
    shape.DrawRect(fillColor, lineColor, lineWidth, fillOpacity, lineOpacity);
    shape.Finish();
    return id;
}

// `tags` is a ready run of tags and goes in unchanged, so it must bring its own End tag, and
// `frameCount` must match the ShowFrame tags in it.
int TSWFLib::AddSprite(TByteSpan tags, int frameCount) {
    const int id = lowLib_.NextCharacterId();
    lowLib_.BeginTag(swf_tag::kDefineSprite);
    lowLib_.WriteU16(static_cast<uint32_t>(id));
    lowLib_.WriteU16(static_cast<uint32_t>(frameCount));
    lowLib_.EndTag({tags});
    return id;
}

void TSWFLib::AddStringTag(std::string_view text, int code) {
    lowLib_.BeginTag(code);
    lowLib_.WriteString(text);
    lowLib_.EndTag();
}

void TSWFLib::AddSingleAction(int code) {
    // Actions from 0x80 up carry a length field and data, which this method does not write: 127
    // passes, 128 throws. The test runs first, so a throw leaves no tag open.
    if (code < 0 || code >= kFirstActionWithData) {
        throw TSwfArgumentError("Action " + std::to_string(code) +
                                " needs arguments and cannot stand alone");
    }
    lowLib_.BeginTag(swf_tag::kDoAction);
    lowLib_.WriteU8(static_cast<uint32_t>(code));
    lowLib_.WriteU8(0);
    lowLib_.EndTag();
}

void TSWFLib::AddButtonRecord(TSWFButton& button, bool hitTest, bool down, bool up, bool over,
                              int characterId, int depth) {
    // The parameters have `up` before `over`, TButtonRecord has them the other way round. Naming
    // the fields keeps them apart, as swapped bools would still compile.
    button.AddRecord({.hitTest = hitTest,
                      .down = down,
                      .over = over,
                      .up = up,
                      .characterId = static_cast<uint16_t>(characterId),
                      .depth = static_cast<uint16_t>(depth)});
}

}  // namespace vidlomar
