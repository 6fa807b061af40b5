/*
 * Maps object kinds to the options page that edits them, and page numbers to help topics. Both are
 * plain switches without state, so a new page or kind needs its case here to get anything but the
 * fallback.
 */
#include "options/page_index.h"

namespace vidlomar {

int ObjectPageFor(TObjectKind kind) {
    // There is no default label, so compilers that check enum switches can point out a kind
    // without a case. At run time such a value leaves the switch and gets the highlight box page.
    switch (kind) {
        case TObjectKind::Image:
        case TObjectKind::RolloverImage:
            return kImagePage;
        case TObjectKind::ClickBox:
            return kClickBoxPage;
        case TObjectKind::TextEntryBox:
            return kTextEntryBoxPage;
        case TObjectKind::Caption:
        case TObjectKind::RolloverCaption:
            return kCaptionTextPage;
        case TObjectKind::HighlightBox:
        case TObjectKind::RolloverArea:
            break;
    }
    return kHighlightBoxPage;
}

QString OptionsHelpTopic(int page) {
    switch (page) {
        case kProjectNamePage:
            return "Movies/Saving_Movies";
        case kFrameAudioPage:
            return "Movies/Adding_Audio";
        case kCaptionTextPage:
            return "Movies/Adding_Captions";
        case kHighlightBoxPage:
            return "Movies/Adding_Highlight_Boxes";
        case kImagePage:
            return "Movies/Adding_Images";
        case kClickBoxPage:
            return "Movies/Adding_Click_Boxes";
        case kFtpSettingsPage:
            return "Movies/Publishing_Movies_to_a_Web_Site";
        case kAudioConversionPage:
            return "Movies/Converting_audio";
        case kBandwidthPage:
        // The table, graph and summary are three views with one shared topic.
        case kBandwidthGraphPage:
        case kBandwidthSummaryPage:
            return "Movies/Analyzing_bandwidth";
        case kCaptureOptionsPage:
            return "Movies/Recording_tips_and_tricks";
        case kMovieStartEndPage:
            return "Displaying_movies/Changing_movie_start_and_end_options";
        case kPlaybackControlsPage:
            return "Displaying_movies/Adding_playback_controls";
        case kRecordingOptionsPage:
            return "Movies/Recording_options";
        // Pages without a case, such as kAboutPage, and the unused places 1 and 21 give an empty
        // string.
        default:
            return {};
    }
}

}  // namespace vidlomar
