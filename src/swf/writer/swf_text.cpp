// TSWFLib's text entry tags: a device font and an input field.

#include "writer/swf_lib.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {

// Writes a font record that has a name but no outlines, so the player draws with the system's font
// of that name. Text tags refer to it by fontId, which the caller chooses.
void TSWFLib::AddDeviceFont(int fontId, std::string_view name, bool bold, bool italic) {
    // The name's length is one byte.
    name = name.substr(0, 0xFF);
    lowLib_.BeginTag(swf_tag::kDefineFont2);
    lowLib_.WriteU16(static_cast<uint32_t>(fontId));
    // Bold and italic together give 0x13. The wide-offsets bit stays clear, which is why the code
    // table offset below takes 16 bits.
    lowLib_.WriteU8(0x10u | (italic ? 0x02u : 0u) | (bold ? 0x01u : 0u));  // ANSI
    lowLib_.WriteU8(0);                                                    // no language
    lowLib_.WriteU8(static_cast<uint32_t>(name.size()));
    for (const char c : name)
        lowLib_.WriteU8(static_cast<uint8_t>(c));
    lowLib_.WriteU16(0);  // no glyphs
    lowLib_.WriteU16(0);  // code table offset
    lowLib_.EndTag();
}

int TSWFLib::AddEditText(int fontId, int depth, int x, int y, int width, int height, int fontSize,
                         uint32_t color, std::string_view initialText,
                         std::string_view variableName, bool password) {
    lowLib_.BeginTag(swf_tag::kDefineEditText);
    const int id = lowLib_.NextCharacterId();
    lowLib_.WriteU16(static_cast<uint32_t>(id));
    // The box is shifted by 2 pixels and made 20 larger than asked: x 100 and width 80 give edges
    // at 102 and 202 pixels, which are 2040 and 4040 twips.
    lowLib_.WriteRect(Twips::FromPixels(x + 2), Twips::FromPixels(y + 2),
                      Twips::FromPixels(x + 2 + width + 20),
                      Twips::FromPixels(y + 2 + height + 20));
    const bool hasText = !initialText.empty();
    // The flags for text and colour must follow the same tests as the writes below. A flag without
    // its field, or a field without its flag, shifts everything the player reads after it.
    lowLib_.WriteU8((hasText ? 0x80u : 0u) | (password ? 0x10u : 0u) | (color != 0 ? 0x04u : 0u) |
                    0x01u);  // has font
    lowLib_.WriteU8(0);
    lowLib_.WriteU16(static_cast<uint32_t>(fontId));
    // A size of 0 stands for 13 pixels, written as 260 twips.
    lowLib_.WriteU16(static_cast<uint32_t>((fontSize == 0 ? 13 : fontSize) * 20));
    if (color != 0)
        lowLib_.WriteColorAlpha(color, 255);
    lowLib_.WriteString(variableName);
    if (hasText)
        lowLib_.WriteString(initialText);
    lowLib_.EndTag();
    PlaceOrReplace(id, depth, false);
    return id;
}

// Only defines the field and returns its id. Unlike AddEditText it does not place the field at a
// depth, and it writes a size of 0 as it is.
int TSWFLib::AddTextField(int fontId, int x, int y, int width, int height, int fontSize,
                          uint32_t color, std::string_view text) {
    lowLib_.BeginTag(swf_tag::kDefineEditText);
    const int id = lowLib_.NextCharacterId();
    lowLib_.WriteU16(static_cast<uint32_t>(id));
    lowLib_.WriteRect(Twips::FromPixels(x), Twips::FromPixels(y), Twips::FromPixels(x + width),
                      Twips::FromPixels(y + height));
    lowLib_.WriteU8(0x80u | 0x08u | 0x04u | 0x01u);  // has text, read-only, colour, font
    lowLib_.WriteU8(0x10u);                          // no selection
    lowLib_.WriteU16(static_cast<uint32_t>(fontId));
    lowLib_.WriteU16(static_cast<uint32_t>(fontSize * 20));
    lowLib_.WriteColorAlpha(color, 255);
    lowLib_.WriteString("");
    lowLib_.WriteString(text);
    lowLib_.EndTag();
    return id;
}

}  // namespace vidlomar
