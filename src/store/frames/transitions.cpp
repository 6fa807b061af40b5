/*
 * Maps transition kinds to the texts of the table and back. Writing knows the English names only,
 * so an Arabic text read and then written through TransitionName becomes English.
 */
#include "frames/transitions.h"

namespace vidlomar {
namespace {

// The Arabic names older tables were saved with.
constexpr std::string_view kArabicFadeInOut = "إبهت في خارج";
constexpr std::string_view kArabicFadeOutOnly = "تلاشِ فقط";
constexpr std::string_view kArabicNoTransition = "بدون إنتقال";
// Any other text holding this ("fade in") is the fade-in-only kind.
constexpr std::string_view kArabicFadeIn = "إبهت في";

}  // namespace

std::string_view TransitionName(TTransition transition) {
    switch (transition) {
        case TTransition::FadeInOut:
            return kFadeInOutName;
        case TTransition::FadeInOnly:
            return kFadeInOnlyName;
        case TTransition::FadeOutOnly:
            return kFadeOutOnlyName;
        case TTransition::None:
            break;
    }
    return kNoTransitionName;
}

TTransition ReadTransition(std::string_view stored) {
    if (stored == kFadeInOutName || stored == kArabicFadeInOut)
        return TTransition::FadeInOut;
    if (stored == kFadeInOnlyName)
        return TTransition::FadeInOnly;
    if (stored == kFadeOutOnlyName || stored == kArabicFadeOutOnly)
        return TTransition::FadeOutOnly;
    if (stored == kArabicNoTransition)
        return TTransition::None;
    // The Arabic fade-in-and-out name contains this text too, so this search must follow the exact
    // comparisons, or that name would read as fade-in only.
    if (stored.find(kArabicFadeIn) != std::string_view::npos)
        return TTransition::FadeInOnly;
    // kNoTransitionName has no test of its own and ends here.
    return TTransition::None;
}

}  // namespace vidlomar
