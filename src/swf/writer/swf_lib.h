#pragma once
// TSWFLib: the movie-level face of the SWF writer, one operation per tag:
// header, frames, background colour, the display list, bitmap, rectangle and
// sprite definitions, private string tags and one-action DoAction tags.
//
// A movie clip's timeline is built in a second TSWFLib whose body() and
// frame count go to AddSprite of the movie's writer. Characters are defined
// only through the movie's writer, so that their ids come from one counter.
//
// Ids and depths are not checked and keep their low 16 bits; a bitmap size,
// a frame count or a coordinate too large for its field throws
// TSwfLimitError instead of wrapping. Byte strings (names, texts) are in the
// movie's 8-bit code page. Not thread-safe.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "writer/swf_low_lib.h"
#include "writer/swf_types.h"

namespace vidlomar {

class TSWFButton;

class TSWFLib {
  public:
    TSWFLib() = default;
    TSWFLib(const TSWFLib&) = delete;
    TSWFLib& operator=(const TSWFLib&) = delete;

    TSWFLowLib& LowLib() { return lowLib_; }
    const TSWFLowLib& LowLib() const { return lowLib_; }

    // Movie and frames.
    void SetHeader(Twips width, Twips height, int frameRate, uint8_t version);
    void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue);
    // ShowFrame, then counts the frame.
    void ShowFrame();
    // Called by every ShowFrame before its tag, with the index of the frame
    // it ends (from 0); what it writes is left out of the figures. Empty:
    // none.
    void SetFrameMark(std::function<void(int frameIndex)> mark) { frameMark_ = std::move(mark); }
    void WriteEnd();
    // See TSWFLowLib::SaveToFile: throws TFileError when the file cannot be
    // written, leaving no file behind.
    void SaveToFile(const std::string& fileName);
    int NextCharacterId() { return lowLib_.NextCharacterId(); }
    int64_t EstimatedFileSize() const { return lowLib_.EstimatedFileSize(); }
    // The file size less the bytes left out of the figures.
    int64_t FiguresFileSize() const { return EstimatedFileSize() - lowLib_.LeftOutBytes(); }
    int64_t SoundBytes() const { return lowLib_.SoundBytes(); }
    int64_t EstimatedFileSizeWithoutSound() const { return EstimatedFileSize() - SoundBytes(); }
    const TSwfBodyBuffer& Body() const { return lowLib_.Body(); }
    int FrameCount() const { return lowLib_.FrameCount(); }

    // Display list. The matrices written have no scale and no rotation; a
    // zero translation in twips writes no matrix at all, so the object keeps
    // its place (when moved) or sits at its parent's origin.
    void PlaceCharacter(int id, int depth);
    void PlaceOrReplace(int id, int depth, bool replace);
    void PlaceNamed(std::string_view name, int id, int depth, Twips x, Twips y);
    // With `move` the object at `depth` is moved and `id` is not written.
    void PlaceAt(int id, int depth, Twips x, Twips y, bool move);
    void PlaceWithColorTransform(int id, int depth, bool hasAdd, bool hasMult, bool move,
                                 const TColorTerms& addTerms, const TColorTerms& multTerms);
    // Always writes the matrix, even at (0, 0); multiply terms are zero and
    // not used.
    void PlaceWithAddColor(int id, int depth, int xPx, int yPx, bool move,
                           const TColorTerms& addTerms);
    void RemoveObject(int depth);

    // Character definitions; each returns the new id. Bitmap data comes
    // ready from the bitmap encoder (zlib data or a complete JPEG file); the
    // sizes are the encoded (padded) width and height in pixels, at most
    // kMaxBitmapSidePx each (16-bit fields): a larger one throws
    // TSwfLimitError before anything is written.
    static constexpr int kMaxBitmapSidePx = 65535;
    int AddPalettedBitmap(TByteSpan data, int width, int height);
    int AddPalettedBitmapAlpha(TByteSpan data, int width, int height);
    // Format 5 (32-bit pixels) with `fullColor`, else format 3 with the
    // colour table size byte (entries - 1).
    int AddLosslessBitmap(TByteSpan data, int width, int height, int colorTableSize,
                          bool fullColor);
    // The same as DefineBitsLossless2: table entries or pixels with alpha.
    int AddLosslessBitmapAlpha(TByteSpan data, int width, int height, int colorTableSize,
                               bool fullColor);
    // DefineBitsJPEG2. `data` is a complete JPEG file (or the picture without
    // its start- and end-of-image markers).
    int AddJPEGBitmap(TByteSpan data);
    // A DefineShape3 rectangle; see TSWFShape::DrawRect. Pixels.
    int AddRectangle(int x, int y, int width, int height, uint32_t fillColor, uint32_t lineColor,
                     int lineWidth, int fillOpacity, int lineOpacity);
    // `tags` unchanged (no End tag is added).
    int AddSprite(TByteSpan tags, int frameCount);

    // A character shown by `button` in the given states, at its origin.
    void AddButtonRecord(TSWFButton& button, bool hitTest, bool down, bool up, bool over,
                         int characterId, int depth);

    // Text entry. A DefineFont2 naming a device font ("_sans", "_serif",
    // "_typewriter") without glyphs; `fontId` comes from NextCharacterId.
    void AddDeviceFont(int fontId, std::string_view name, bool bold, bool italic);
    // A single-line DefineEditText field bound to `variableName`, placed at
    // `depth` at once; returns its id. Pixels; the field is moved 2 pixels
    // right and down and made 20 pixels wider and taller, so that the text
    // typed at the asked size fits. `fontSize` 0 is 13; `color` 0x00BBGGRR,
    // black leaves the player's default colour.
    int AddEditText(int fontId, int depth, int x, int y, int width, int height, int fontSize,
                    uint32_t color, std::string_view initialText, std::string_view variableName,
                    bool password);
    // A read-only DefineEditText field showing `text`, defined but not
    // placed (a movie clip may place it); the viewer can neither select
    // nor change it. Pixels, exactly as given; `color` 0x00BBGGRR.
    int AddTextField(int fontId, int x, int y, int width, int height, int fontSize, uint32_t color,
                     std::string_view text);

    // Other tags.
    void AddStringTag(std::string_view text, int code);
    // A DoAction tag with one action that has no arguments (codes below
    // 0x80, such as 7 Stop). Throws TSwfArgumentError for other codes.
    void AddSingleAction(int code);

  private:
    int AddBitsLossless(int code, uint8_t format, TByteSpan data, int width, int height,
                        int colorTableSize);

    TSWFLowLib lowLib_;
    std::function<void(int)> frameMark_;
};

}  // namespace vidlomar
