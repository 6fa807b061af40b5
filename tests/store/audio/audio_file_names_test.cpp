/*
 * Checks how the audio files of a frame are named, found on disk and cleared of duplicates that
 * differ only in the case of their extension. The lookups run against real files in temporary
 * folders, because their results depend on what the folder holds. Several tests keep names that
 * differ only in case side by side, so they need a file system that tells such names apart.
 */
#include "audio/audio_file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/temp_folder.h"

namespace vidlomar {
namespace {

void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// The last argument is the version: 3 and 4 take the 17, 1 takes the 3. The folder may come with
// or without its closing slash, and the result has exactly one.
TEST(AudioFileNames, FrameAudioBaseUsesTheFrameIdExceptInVersion1) {
    EXPECT_EQ(FrameAudioBase("/p/Movie/", 17, 3, 4), "/p/Movie/Frame17");
    EXPECT_EQ(FrameAudioBase("/p/Movie", 17, 3, 3), "/p/Movie/Frame17");
    EXPECT_EQ(FrameAudioBase("/p/Movie/", 17, 3, 1), "/p/Movie/Frame3");
}

TEST(AudioFileNames, FindsAFileWhateverTheCaseOfItsExtension) {
    testing::TempFolder folder;
    Touch(folder.File("Frame7.WAV"));
    Touch(folder.File("Frame8.wav"));
    Touch(folder.File("Frame8.Wav"));
    Touch(folder.File("frame9.wav"));
    Touch(folder.File("Notes.Transcript"));
    // A folder with a fitting name, to show that the search skips it.
    std::filesystem::create_directory(folder.File("Frame10.wav"));
    EXPECT_EQ(FindFileIgnoringExtensionCase(folder.File("Frame7.wav")), folder.File("Frame7.WAV"));
    EXPECT_EQ(FindFileIgnoringExtensionCase(folder.File("Frame7.WAV")), folder.File("Frame7.WAV"));
    // The exact name first, else the first in name order.
    EXPECT_EQ(FindFileIgnoringExtensionCase(folder.File("Frame8.wav")), folder.File("Frame8.wav"));
    // No file has this exact spelling, so two candidates remain; "W" sorts before "w", which puts
    // Frame8.Wav first.
    EXPECT_EQ(FindFileIgnoringExtensionCase(folder.File("Frame8.WAV")), folder.File("Frame8.Wav"));
    // However long the extension.
    EXPECT_EQ(FindFileIgnoringExtensionCase(folder.File("Notes.transcripT")),
              folder.File("Notes.Transcript"));
    // Only the extension may differ, and only files count.
    EXPECT_FALSE(FindFileIgnoringExtensionCase(folder.File("Frame9.wav")));
    EXPECT_FALSE(FindFileIgnoringExtensionCase(folder.File("Frame10.wav")));
    EXPECT_FALSE(FindFileIgnoringExtensionCase(folder.File("Frame7.mp3")));
    EXPECT_FALSE(FindFileIgnoringExtensionCase(folder.File("missing/Frame7.wav")));
    EXPECT_FALSE(FindFileIgnoringExtensionCase(""));
}

TEST(AudioFileNames, FrameAudioFilePrefersTheClip) {
    testing::TempFolder folder;
    const std::string base = folder.File("Frame3");
    EXPECT_FALSE(FrameAudioFile(base));
    Touch(base + ".WAV");
    EXPECT_EQ(FrameAudioFile(base), base + ".WAV");
    // The WAV is still there, so this shows the clip winning over it and not merely being found.
    Touch(base + ".Mp3");
    EXPECT_EQ(FrameAudioFile(base), base + ".Mp3");
}

TEST(AudioFileNames, ClipsAreSpelledLowerCaseAndTheirTwinsRemoved) {
    EXPECT_EQ(Mp3ClipSpelling("/p/Frame7.MP3"), "/p/Frame7.mp3");
    EXPECT_EQ(Mp3ClipSpelling("Frame7.Mp3"), "Frame7.mp3");
    EXPECT_EQ(Mp3ClipSpelling("/p/Frame7.wav"), "/p/Frame7.wav");
    // The ".MP3" here belongs to the folder, so the path must come back unchanged.
    EXPECT_EQ(Mp3ClipSpelling("/p.MP3/Frame7"), "/p.MP3/Frame7");

    testing::TempFolder folder;
    for (const char* name : {"Frame7.mp3", "Frame7.MP3", "Frame7.mP3", "Frame7.wav", "frame7.MP3"})
        Touch(folder.File(name));
    EXPECT_TRUE(RemoveExtensionCaseTwins(folder.File("Frame7.mp3")));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.insert(entry.path().filename().string());
    // Frame7.wav stays because its extension differs in more than case, and frame7.MP3 because its
    // stem differs.
    EXPECT_EQ(left, (std::set<std::string>{"Frame7.mp3", "Frame7.wav", "frame7.MP3"}));
}

}  // namespace
}  // namespace vidlomar
