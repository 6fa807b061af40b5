#pragma once
// The MATRIX and CXFORMWITHALPHA records that several tags share. Each is
// written at the current position of the open tag of a TSWFLowLib.

#include "writer/swf_low_lib.h"
#include "writer/swf_types.h"

namespace vidlomar {

// One MATRIX record. The field widths are worked out at construction.
class TMatrix {
  public:
    TMatrix(bool hasScale, Fixed16 scaleX, Fixed16 scaleY, bool hasRotate, Fixed16 rotateSkew0,
            Fixed16 rotateSkew1, Twips translateX, Twips translateY);
    // No scale, no rotation.
    static TMatrix Translate(Twips x, Twips y);

    void Write(TSWFLowLib& lowLib) const;

    bool hasScale() const { return hasScale_; }
    bool hasRotate() const { return hasRotate_; }
    Fixed16 scaleX() const { return scaleX_; }
    Fixed16 scaleY() const { return scaleY_; }
    Twips translateX() const { return translateX_; }
    Twips translateY() const { return translateY_; }
    int scaleBits() const { return scaleBits_; }
    int rotateBits() const { return rotateBits_; }
    int translateBits() const { return translateBits_; }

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

    bool hasAdd() const { return hasAdd_; }
    bool hasMult() const { return hasMult_; }
    const TColorTerms& addTerms() const { return addTerms_; }
    const TColorTerms& multTerms() const { return multTerms_; }

  private:
    bool hasAdd_;
    bool hasMult_;
    TColorTerms addTerms_;
    TColorTerms multTerms_;
};

}  // namespace vidlomar
