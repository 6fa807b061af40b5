#pragma once
// How an object enters and leaves: the `Transition` texts of the frames table.

#include <string_view>

namespace vidlomar {

enum class TTransition { FadeInOut, FadeInOnly, FadeOutOnly, None };

// The names the property pages list and the table stores.
inline constexpr std::string_view kFadeInOutName = "Fade In & Out";
inline constexpr std::string_view kFadeInOnlyName = "Fade In Only";
inline constexpr std::string_view kFadeOutOnlyName = "Fade Out Only";
inline constexpr std::string_view kNoTransitionName = "No Transition";

std::string_view TransitionName(TTransition transition);

// The kind a stored text stands for. Tables saved with the Arabic names of the
// string table read as the same kinds; empty or unknown text is no transition.
TTransition ReadTransition(std::string_view stored);

constexpr bool FadesIn(TTransition t) {
    return t == TTransition::FadeInOut || t == TTransition::FadeInOnly;
}
constexpr bool FadesOut(TTransition t) {
    return t == TTransition::FadeInOut || t == TTransition::FadeOutOnly;
}

}  // namespace vidlomar
