#pragma once
// The places of the options dialog's book of pages and their help topics.

#include <QString>

#include "frames/frame_codes.h"

namespace vidlomar {

// The places of the book.
enum TOptionsPage : int {
    kProjectNamePage = 0,
    kFrameAudioPage = 2,
    kAboutPage = 3,
    kCaptionTextPage = 4,
    kHighlightBoxPage = 5,
    kImagePage = 6,
    kMovieInfoPage = 7,
    kMessagePage = 8,
    kTextPage = 9,
    kMoviePreferencesPage = 10,
    kClickBoxPage = 11,
    kPluginsPage = 12,
    kExportChoicePage = 13,
    kFileOptionsPage = 14,
    kFtpSettingsPage = 15,
    kFrameTimingPage = 16,
    kAudioConversionPage = 17,
    kBandwidthPage = 18,  // the table
    kBandwidthGraphPage = 19,
    kBandwidthSummaryPage = 20,
    kCaptureOptionsPage = 22,
    kMovieStartEndPage = 23,
    kPlaybackControlsPage = 24,
    kTextEntryBoxPage = 25,
    kRecordingOptionsPage = 26,
    kOptionsPageCount = 27,
};

// The page that edits an object of `kind` (kCaptionTextPage for captions).
int ObjectPageFor(TObjectKind kind);

// The help topic that F1 opens on page `page`; empty for pages without one.
QString OptionsHelpTopic(int page);

}  // namespace vidlomar
