/*
 * Writes the transform records as packed bit fields, using the smallest width that holds the terms
 * sharing it. A matrix fixes its widths when built, while a colour transform works out its width
 * on writing and can throw then, with the tag already open. Both records start on a fresh byte and
 * are padded to a whole one.
 */
#include "writer/swf_records.h"

namespace vidlomar {

// Widths are worked out for absent scale and rotation terms too, so an oversized one throws even
// if its flag is off.
TMatrix::TMatrix(bool hasScale, Fixed16 scaleX, Fixed16 scaleY, bool hasRotate, Fixed16 rotateSkew0,
                 Fixed16 rotateSkew1, Twips translateX, Twips translateY)
    : hasScale_(hasScale),
      scaleX_(scaleX),
      scaleY_(scaleY),
      hasRotate_(hasRotate),
      rotateSkew0_(rotateSkew0),
      rotateSkew1_(rotateSkew1),
      translateX_(translateX),
      translateY_(translateY),
      scaleBits_(
          TSWFLowLib::FittingWidth(TSWFLowLib::MaxBitWidth({scaleX.Raw(), scaleY.Raw()}, true), 5)),
      rotateBits_(TSWFLowLib::FittingWidth(
          TSWFLowLib::MaxBitWidth({rotateSkew0.Raw(), rotateSkew1.Raw()}, true), 5)),
      translateBits_(TSWFLowLib::FittingWidth(
          TSWFLowLib::MaxBitWidth({translateX.Value(), translateY.Value()}, true), 5)) {}

TMatrix TMatrix::Translate(Twips x, Twips y) {
    return TMatrix(false, Fixed16(), Fixed16(), false, Fixed16(), Fixed16(), x, y);
}

void TMatrix::Write(TSWFLowLib& lowLib) const {
    lowLib.ResetBits();
    lowLib.WriteBit(hasScale_);
    if (hasScale_) {
        lowLib.WriteUBits(5, static_cast<uint32_t>(scaleBits_));
        lowLib.WriteSBits(scaleBits_, scaleX_.Raw());
        lowLib.WriteSBits(scaleBits_, scaleY_.Raw());
    }
    lowLib.WriteBit(hasRotate_);
    if (hasRotate_) {
        lowLib.WriteUBits(5, static_cast<uint32_t>(rotateBits_));
        lowLib.WriteSBits(rotateBits_, rotateSkew0_.Raw());
        lowLib.WriteSBits(rotateBits_, rotateSkew1_.Raw());
    }
    // The translation has no flag and is written even when zero. For (100, -40) the width is 8, so
    // a matrix without scale and rotation takes 2 + 5 + 16 = 23 bits, or 3 bytes.
    lowLib.WriteUBits(5, static_cast<uint32_t>(translateBits_));
    lowLib.WriteSBits(translateBits_, translateX_.Value());
    lowLib.WriteSBits(translateBits_, translateY_.Value());
    lowLib.FlushBits();
}

TColorTransform::TColorTransform(bool hasAdd, bool hasMult, TColorTerms addTerms,
                                 TColorTerms multTerms)
    : hasAdd_(hasAdd), hasMult_(hasMult), addTerms_(addTerms), multTerms_(multTerms) {}

void TColorTransform::Write(TSWFLowLib& lowLib) const {
    const TColorTerms& a = addTerms_;
    const TColorTerms& m = multTerms_;
    // The count field has 4 bits, so 15 is the widest term; a term of 256 needs 9 bits plus the
    // sign, so 10.
    const int bits = TSWFLowLib::FittingWidth(
        TSWFLowLib::MaxBitWidth({a.red, a.green, a.blue, a.alpha, m.red, m.green, m.blue, m.alpha},
                                true),
        4);
    lowLib.ResetBits();
    lowLib.WriteBit(hasAdd_);
    lowLib.WriteBit(hasMult_);
    lowLib.WriteUBits(4, static_cast<uint32_t>(bits));
    const auto writeTerms = [&](const TColorTerms& t) {
        // The cast keeps the two's complement bits, so negative terms come out as WriteSBits would
        // write them.
        for (const int32_t term : {t.red, t.green, t.blue, t.alpha})
            lowLib.WriteUBits(bits, static_cast<uint32_t>(term));
    };
    // The multiply terms go first, although the add flag precedes the multiply flag.
    if (hasMult_)
        writeTerms(m);
    if (hasAdd_)
        writeTerms(a);
    lowLib.FlushBits();
}

}  // namespace vidlomar
