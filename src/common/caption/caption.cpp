#include "caption/caption.h"

namespace vidlomar {

void TCaption::LoadFromBlob(std::string_view rtfBytes) {
    RichText = ReadRtf(rtfBytes);
}

std::string TCaption::SaveToBlob() const {
    return WriteRtf(RichText);
}

void TCaption::ClearText() {
    RichText = TRichText{};
}

std::string TCaption::PlainText() const {
    // Callers show or measure the result; a failed conversion is an empty caption.
    try {
        return RichText.PlainText();
    } catch (...) {
        return {};
    }
}

}  // namespace vidlomar
