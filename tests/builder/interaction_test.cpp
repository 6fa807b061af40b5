/*
 * Builds projects with click boxes, text entry boxes and captions, and looks for the buttons,
 * labels, commands and texts they leave in the movie. A test describes its boxes as TestBox
 * values; AddFrameWith stores them as rows below a new picture frame, Build writes the movie, and
 * Read gives it back for counting tags and searching bytes. What the user would be told arrives in
 * the host's messages, and what the page needs later, such as question count and scripts, in the
 * build state. A test that starts another project in the same body calls Clear first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "box_actions.h"
#include "build_texts.h"
#include "builder_fixture.h"
#include "caption_renderer.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "strings/string_table.h"
#include "text_entry_box.h"

namespace vidlomar::testing {
namespace {

// Tag codes of the SWF format, as Movie::Count takes them.
constexpr int kDefineButton = 7;
constexpr int kDefineButton2 = 34;
constexpr int kDefineEditText = 37;
constexpr int kStage = 80;  // the frames' pictures are 80 x 60

// The defaults describe a pausing, scoring click box that lies wholly on the stage, so a test
// names only what it changes. Several table fields mean different things for different box types;
// the notes beside the members give the field each one is stored in. Designated initialisers must
// follow the order of declaration, so moving a member can break the tests below.
struct TestBox {
    TObjectKind type = TObjectKind::ClickBox;
    int left = 10;
    int top = 10;
    int width = 30;
    int height = 12;
    int endTime = 5;
    bool track = true;  // AudioPause
    bool pause = true;  // FullColor
    int attempts = 3;   // MouseX of a click box, FrameColour of a text entry box
    int action = 0;
    std::string url{};  // Transition
    int cursor = 0;
    std::string answer{};    // Description
    int feedback = 0;        // FillColour of a caption: 1 failure, 2 success
    // 0 stores no link. The first box of a frame has SubFrameID 2, so 2 links to that one.
    int linkToSubFrame = 0;  // the SubFrameID whose UniqueID a caption links to
};

// Captions of the row's size in one colour.
class PlainCaptions : public TCaptionRenderer {
  public:
    std::vector<std::string> TakeStyleProblems() override { return {}; }
    TRenderedCaption RenderCaption(TCaption& caption) override {
        TRenderedCaption picture;
        // Both sides are held between 4 and 64 pixels, so a caption with no size or a huge one
        // still gives a small bitmap; 30 x 12 stays as it is.
        picture.Bitmap =
            TBitmap(std::clamp(caption.WidthPx, 4, 64), std::clamp(caption.HeightPx, 4, 64), 32);
        std::fill(picture.Bitmap.Pixels.begin(), picture.Bitmap.Pixels.end(), uint8_t{90});
        return picture;
    }
};

class InteractionTest : public BuilderTest {
  protected:
    InteractionTest() {
        // Only the address is handed over, so the renderer is a member of the fixture and lives
        // through each build of the test.
        env.captionRenderer = &captions;
        engine.Settings().Project().FPS = 10;
    }

    // Empties the project and forgets its messages. Settings such as FPS, the environment and the
    // build state keep their values.
    void Clear() {
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        host.messages.clear();
    }

    // Adds one picture frame and then one row for each box, all under the same frame number.
    void AddFrameWith(const std::vector<TestBox>& boxes) {
        AddFrames({TestFrame{.picture = NoiseScreen(kStage, 60, 3), .mouseActive = false}});
        // Read after AddFrames, when the count is the number of the frame just added; read
        // earlier, it would put the boxes on the frame before.
        const int frame = engine.Settings().Project().Frames;
        int subFrame = 1;
        for (const TestBox& b : boxes) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(frame);
            frames.Field(TFrameField::FrameID).SetInteger(frame);
            // Counting starts at 1 and is raised before use, so the boxes get 2, 3, 4 and so on in
            // the order of the list.
            frames.Field(TFrameField::SubFrameID).SetInteger(++subFrame);
            frames.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(b.type));
            frames.Field(TFrameField::Left).SetInteger(b.left);
            frames.Field(TFrameField::Top).SetInteger(b.top);
            frames.Field(TFrameField::Width).SetInteger(b.width);
            frames.Field(TFrameField::Height).SetInteger(b.height);
            frames.Field(TFrameField::EndTime).SetInteger(b.endTime);
            // The field holds the target address of a box but the transition of a caption, so
            // captions get the name for no transition and their url is ignored.
            frames.Field(TFrameField::Transition)
                .SetString(b.type == TObjectKind::Caption ? std::string(kNoTransitionName) : b.url);
            frames.Field(TFrameField::AudioPause).SetBoolean(b.track);
            frames.Field(TFrameField::FullColor).SetBoolean(b.pause);
            // The number of attempts is kept in a different field for text entry boxes than for
            // the other types.
            const bool entry = b.type == TObjectKind::TextEntryBox;
            frames.Field(entry ? TFrameField::FrameColour : TFrameField::MouseX)
                .SetInteger(b.attempts);
            frames.Field(TFrameField::Action).SetInteger(b.action);
            frames.Field(TFrameField::Cursor).SetInteger(b.cursor);
            frames.Field(TFrameField::Description).SetBytes(b.answer);
            frames.Field(TFrameField::FillColour).SetInteger(b.feedback);
            // Frame 1 with SubFrameID 2 gives 1002, and a caption's Link is computed the same way
            // to hit it. The numbers stay distinct while a frame's SubFrameIDs are below 1000; the
            // 200 boxes tested below reach 1201.
            frames.Field(TFrameField::UniqueID).SetInteger(frame * 1000 + subFrame);
            if (b.linkToSubFrame != 0)
                frames.Field(TFrameField::Link).SetInteger(frame * 1000 + b.linkToSubFrame);
            frames.Post();
        }
    }

    // Searches the raw bytes without regard to tags. The text's own length counts, so it may hold
    // zero bytes, which the tests use to pin down where a string begins and ends.
    bool Holds(const Movie& movie, const std::string& text) const {
        return std::search(movie.bytes.begin(), movie.bytes.end(), text.begin(), text.end()) !=
               movie.bytes.end();
    }
    // Labels come in movie order with duplicates kept, so a test can also count how often one
    // occurs.
    std::vector<std::string> Labels(const Movie& movie) const {
        std::vector<std::string> labels;
        for (size_t i = 0; i < movie.tags.size(); ++i) {
            if (movie.tags[i].code == tag::kFrameLabel)
                labels.push_back(movie.StringTag(i));
        }
        return labels;
    }

    PlainCaptions captions;
};

TEST_F(InteractionTest, APausingClickBoxStopsWithItsButtonsCluesAndScore) {
    // The click box gets SubFrameID 2 and the captions 3 and 4; both link to 2, the first as its
    // success text and the second as its failure text.
    AddFrameWith({{.attempts = 2},
                  {.type = TObjectKind::Caption, .feedback = 2, .linkToSubFrame = 2},
                  {.type = TObjectKind::Caption, .feedback = 1, .linkToSubFrame = 2}});
    AddPlainFrames(1, kStage, 60);
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    EXPECT_EQ(movie.Count(kDefineButton2), 1);
    EXPECT_EQ(movie.Count(kDefineButton), 1);  // the miss button
    ASSERT_EQ(movie.Placements(2002).size(), 1u);
    ASSERT_EQ(movie.Placements(2002 - 125).size(), 1u);
    // The feedback clips at 3051 and 3101 past the caption's frame and place.
    EXPECT_EQ(movie.Placements(5 + 3 + 3051).size(), 1u);
    // The success caption has SubFrameID 3 and the failure caption 4, hence 5 + 3 + 3051 = 3059
    // above and 5 + 4 + 3101 = 3110 here.
    EXPECT_EQ(movie.Placements(5 + 4 + 3101).size(), 1u);
    EXPECT_TRUE(Holds(movie, "ok1_1"));
    EXPECT_TRUE(Holds(movie, "xx1_1"));
    const std::vector<std::string> labels = Labels(movie);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "ac1_1"), labels.end());
    EXPECT_TRUE(Holds(movie, "FSCommand:correct"));
    EXPECT_TRUE(state.scoringUsed);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InteractionTest, TextsOfTheUserReachTheMovieIntact) {
    // Brackets, commas, quotes and semicolons are characters that a script or list could take for
    // its own syntax; here they must arrive unchanged.
    const std::string url = "http://example.org/a?b=(1),c=\"2\";d";
    const std::string answer = "Yes, (it's) \"so\"";
    AddFrameWith({{.action = static_cast<int>(TFrameAction::OpenUrl), .url = url}});
    AddFrameWith({{.type = TObjectKind::TextEntryBox, .attempts = 0, .answer = answer}});
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    // The zero byte is part of the search, so an address with anything appended would not match.
    EXPECT_TRUE(Holds(movie, url + '\0'));
    // Compared without letter case: the answer in small letters.
    EXPECT_TRUE(Holds(movie, std::string(1, '\0') + "yes, (it's) \"so\"" + '\0'));
    EXPECT_EQ(movie.Count(kDefineEditText), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InteractionTest, BoxesWithoutAnAreaOnTheStageAreLeftOutWithAMessage) {
    // Touching the stage is not enough: a left edge at 80 begins just past the last column, and a
    // box at -40 with width 40 ends at 0, just before the first. Sizes of zero or less have no
    // area at all.
    const std::vector<TestBox> cases = {
        {.width = 0},
        {.height = -5},
        {.left = kStage, .width = 20},
        {.left = -40, .top = -20, .width = 40, .height = 20},
        {.type = TObjectKind::TextEntryBox, .width = 0},
        {.type = TObjectKind::TextEntryBox, .top = 500},
    };
    for (const TestBox& box : cases) {
        Clear();
        AddFrameWith({box});
        // Leaving out a box does not fail the build; the movie is written without it.
        ASSERT_TRUE(Build()) << box.left << "," << box.top;
        const Movie movie = Read();
        EXPECT_TRUE(movie.Placements(2002).empty()) << box.left << "," << box.top;
        EXPECT_EQ(movie.Count(kDefineEditText), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string kind =
            Str(box.type == TObjectKind::ClickBox ? "BuildClickBoxName" : "BuildTextEntryBoxName");
        EXPECT_NE(host.messages[0].find(kind), std::string::npos) << host.messages[0];
        // The spaces around the frame number keep a 10 or 21 from passing for frame 1.
        EXPECT_NE(host.messages[0].find(" 1 "), std::string::npos) << host.messages[0];
    }
}

TEST_F(InteractionTest, AnyAttemptCountAndTwoHundredBoxesBuild) {
    // Zero, a huge and a negative count must not change the number of buttons or cause a message.
    for (const int attempts : {0, 1000000, -3}) {
        Clear();
        AddFrameWith(
            {{.attempts = attempts}, {.type = TObjectKind::TextEntryBox, .attempts = attempts}});
        ASSERT_TRUE(Build()) << attempts;
        const Movie movie = Read();
        // The click box brings its one miss button; the text entry box adds none of this kind.
        EXPECT_EQ(movie.Count(kDefineButton), 1) << attempts;
        EXPECT_EQ(movie.Count(kDefineButton2), 2) << attempts;  // the box and the Enter handler
        EXPECT_TRUE(host.messages.empty()) << attempts;
    }
    Clear();
    // All 200 boxes have the same place and size and differ only in their SubFrameIDs, 2 to 201.
    AddFrameWith(std::vector<TestBox>(200, TestBox{}));
    ASSERT_TRUE(Build());
    const Movie movie = Read();
    EXPECT_EQ(movie.Count(kDefineButton2), 200);
    // One pause, and every box goes on at its label.
    const std::vector<std::string> labels = Labels(movie);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "ac1_1"), 1);
    EXPECT_EQ(movie.Count(kDefineButton), 200);
    EXPECT_TRUE(host.messages.empty());
}

// The first frame's answer is in characters the movie cannot hold, and the second jumps to frame 9
// of a project with two. Both are reported in frame order, and the build still succeeds.
TEST_F(InteractionTest, TextsTheMovieCannotCarryAndMissingFramesAreTold) {
    AddFrameWith({{.type = TObjectKind::TextEntryBox, .answer = "\xE6\x97\xA5\xE6\x9C\xAC"}});
    AddFrameWith({{.action = static_cast<int>(TFrameAction::GoToFrame), .cursor = 9}});
    ASSERT_TRUE(Build());
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0], BuildText("BuildTextNotCarried", 1, "\xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_EQ(host.messages[1], BuildText("BuildBoxFrameMissing", 2, "9"));
}

TEST_F(InteractionTest, ScoringBoxesAreCountedAndOnlyAPackageMovieMarksItsEnd) {
    // Two scoring click boxes, one that does not score, and a scoring text
    // entry box: three questions.
    AddFrameWith({{.attempts = 1}, {.left = 45, .track = false}});
    AddFrameWith({{.type = TObjectKind::TextEntryBox, .answer = "yes"}});
    AddFrameWith({{.attempts = 1}});
    const std::string end = "FSCommand:" + std::string(kLessonEndCommand);
    // The same project is built twice with only the mark changed, so a difference in the end
    // command comes from that setting.
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "package" : "page");
        env.lessonEndMark = mark;
        ASSERT_TRUE(Build());
        // Still 3 after the second build: the count starts anew with each build instead of growing
        // to 6.
        EXPECT_EQ(state.questionCount, 3);
        const Movie movie = Read();
        EXPECT_EQ(Holds(movie, end), mark);
        if (mark) {
            // After the score the end report sends, on the last frame.
            const std::string correct = "FSCommand:correct";
            // Gives the offset of the last occurrence. For a missing text find_end returns the
            // end, so the offset would be the movie's size; the Holds check above has already
            // covered the end command.
            const auto last = [&](const std::string& text) {
                return std::find_end(movie.bytes.begin(), movie.bytes.end(), text.begin(),
                                     text.end()) -
                       movie.bytes.begin();
            };
            EXPECT_GT(last(end), last(correct));
        }
    }
    // A project without questions still marks its end for a package, though no scoring is used.
    Clear();
    AddPlainFrames(2, kStage, 60);
    env.lessonEndMark = true;
    ASSERT_TRUE(Build());
    EXPECT_EQ(state.questionCount, 0);
    EXPECT_FALSE(state.scoringUsed);
    EXPECT_TRUE(Holds(Read(), end));
}

TEST_F(InteractionTest, LinkedMoviesAndPageScripts) {
    AddFrameWith({{.action = static_cast<int>(TFrameAction::GoToMovie), .url = "next.swf"}});
    AddFrameWith({{.action = static_cast<int>(TFrameAction::RunJavaScript)}});
    AddFrameWith({{.action = static_cast<int>(TFrameAction::RunJavaScript)}});
    ASSERT_TRUE(Build());
    // The preview jumps through the player, and links the movie's page.
    EXPECT_EQ(state.linkedMovies, "\r   next.htm, next.swf  (Frame 1)");
    // Each script takes four lines, the function head, the opening brace, the body and the closing
    // brace, so two make 8 and the second starts at index 4. They are numbered by their order
    // among the scripts: rd1 belongs to frame 2 and rd2 to frame 3.
    ASSERT_EQ(state.pageScripts.size(), 8u);
    EXPECT_EQ(state.pageScripts[0], "function rd1()");
    EXPECT_EQ(state.pageScripts[4], "function rd2()");
    const Movie movie = Read();
    EXPECT_TRUE(Holds(movie, "fscommand:rd2"));
    EXPECT_TRUE(Holds(movie, "FSCommand:jumpmovie"));

    TMovieBuildState projector;
    RecordLinkedMovie(projector, "next", true, 4);
    // Recording the same movie for the same frame again adds no second line. For a projector the
    // line names the .exe alone, without a page.
    RecordLinkedMovie(projector, "next", true, 4);
    EXPECT_EQ(projector.linkedMovies, "\r   next.exe  (Frame 4)");
}

// In UTF-8 these Latin capitals differ from their small letters by 0x20 in the second byte: C3 89
// becomes C3 A9. The multiplication sign C3 97 lies among the capitals and must be passed over,
// and a C3 at the very end has no second byte to change.
TEST(LowerCaseAnswer, MapsAsTheMoviesLoopDoes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Hello WORLD 42", "hello world 42"},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // É to é
        {"\xC3\x97\xC3\x9E", "\xC3\x97\xC3\xBE"},    // × stays, Þ to þ
        {"\xD8\xA7\xC3", "\xD8\xA7\xC3"},            // Arabic, and a cut sequence
    };
    for (const auto& [answer, lower] : cases)
        EXPECT_EQ(LowerCaseAnswer(answer), lower) << answer;
}

}  // namespace
}  // namespace vidlomar::testing
