#pragma once
// The MATRIX and CXFORMWITHALPHA records that several tags share. Each is
// written at the current position of the open tag of a TSWFLowLib.

#include "writer/swf_low_lib.h"
#include "writer/swf_types.h"

namespace vidlomar {

// One MATRIX record. The field widths are worked out at construction, which
// throws TSwfLimitError for a term wider than 31 bits.
class TMatrix {
  public:
    TMatrix(bool hasScale, Fixed16 scaleX, Fixed16 scaleY, bool hasRotate, Fixed16 rotateSkew0,
            Fixed16 rotateSkew1, Twips translateX, Twips translateY);
    // No scale, no rotation.
    static TMatrix Translate(Twips x, Twips y);

    void Write(TSWFLowLib& lowLib) const;

    bool HasScale() const { return hasScale_; }
    bool HasRotate() const { return hasRotate_; }
    Fixed16 ScaleX() const { return scaleX_; }
    Fixed16 ScaleY() const { return scaleY_; }
    Twips TranslateX() const { return translateX_; }
    Twips TranslateY() const { return translateY_; }
    int ScaleBits() const { return scaleBits_; }
    int RotateBits() const { return rotateBits_; }
    int TranslateBits() const { return translateBits_; }

  private:
    bool hasScale_;
    Fixed16 scaleX_;
    Fixed16 scaleY_;
    bool hasRotate_;
    Fixed16 rotateSkew0_;
    Fixed16 rotateSkew1_;
    Twips translateX_;
    Twips translateY_;
    int scaleBits_;
    int rotateBits_;
    int translateBits_;
};

// One CXFORMWITHALPHA record. The field width covers all eight terms, those
// of an absent half too.
class TColorTransform {
  public:
    TColorTransform(bool hasAdd, bool hasMult, TColorTerms addTerms, TColorTerms multTerms);

    void Write(TSWFLowLib& lowLib) const;

    bool HasAdd() const { return hasAdd_; }
    bool HasMult() const { return hasMult_; }
    const TColorTerms& AddTerms() const { return addTerms_; }
    const TColorTerms& MultTerms() const { return multTerms_; }

  private:
    bool hasAdd_;
    bool hasMult_;
    TColorTerms addTerms_;
    TColorTerms multTerms_;
};

}  // namespace vidlomar
