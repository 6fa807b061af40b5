#pragma once
// Value types shared by the SWF writer: twips, 16.16 fixed point, packed
// colours and colour-transform terms.

#include <compare>
#include <cstdint>

namespace vidlomar {

inline constexpr int kTwipsPerPixel = 20;

// A length or position in twentieths of a pixel, the unit of every SWF
// coordinate. Construction from a plain number is explicit so that pixels
// never pass for twips.
class Twips {
  public:
    constexpr Twips() = default;
    constexpr explicit Twips(int32_t value) : value_(value) {}
    static constexpr Twips FromPixels(int32_t pixels) { return Twips(pixels * kTwipsPerPixel); }

    constexpr int32_t Value() const { return value_; }

    constexpr Twips operator+(Twips other) const { return Twips(value_ + other.value_); }
    constexpr Twips operator-(Twips other) const { return Twips(value_ - other.value_); }
    constexpr Twips operator-() const { return Twips(-value_); }
    constexpr auto operator<=>(const Twips&) const = default;

  private:
    int32_t value_ = 0;
};

// A signed 16.16 fixed-point number (MATRIX scale and rotate terms).
class Fixed16 {
  public:
    constexpr Fixed16() = default;
    static constexpr Fixed16 FromRaw(int32_t raw) {
        Fixed16 f;
        f.raw_ = raw;
        return f;
    }
    static constexpr Fixed16 FromInt(int32_t whole) { return FromRaw(whole * 65536); }

    constexpr int32_t Raw() const { return raw_; }
    constexpr auto operator<=>(const Fixed16&) const = default;

  private:
    int32_t raw_ = 0;
};

// Add or multiply terms of a colour transform. Multiply terms are 8.8 fixed
// point (256 = 1.0); add terms are added to channel values 0-255.
struct TColorTerms {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
    constexpr bool operator==(const TColorTerms&) const = default;
};

constexpr TColorTerms MakeColorTerms(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    return TColorTerms{red, green, blue, alpha};
}

// Packed RGBA: red in the lowest byte, alpha in the highest. Fill and line
// styles keep their colour in this form.
constexpr uint32_t MakeRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(alpha) << 24;
}

// `color` is the system's 0x00BBGGRR form; the result is packed RGBA.
constexpr uint32_t ColorWithAlpha(uint32_t color, uint8_t alpha) {
    return (color & 0xFFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

constexpr uint8_t RedOf(uint32_t color) {
    return static_cast<uint8_t>(color);
}
constexpr uint8_t GreenOf(uint32_t color) {
    return static_cast<uint8_t>(color >> 8);
}
constexpr uint8_t BlueOf(uint32_t color) {
    return static_cast<uint8_t>(color >> 16);
}
constexpr uint8_t AlphaOf(uint32_t color) {
    return static_cast<uint8_t>(color >> 24);
}

}  // namespace vidlomar
