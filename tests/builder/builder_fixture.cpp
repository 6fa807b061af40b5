/*
 * Sets up a small project, has it built, and turns the resulting SWF file back into tags that
 * tests can search. AddFrames puts each frame in two places, a table row and a picture file, and
 * the builder needs both. Build writes to `output` and refills the bandwidth rows; ReadMovie then
 * parses the header and the tags after it, and ReadPlacement decodes single placement tags bit by
 * bit.
 */
#include "builder_fixture.h"

#include <random>

namespace vidlomar::testing {

using swfdump::TBitReader;
using swfdump::TSwfTag;

int Movie::Count(int code) const {
    int n = 0;
    for (const TSwfTag& t : tags)
        n += t.code == code;
    return n;
}

int Movie::Find(int code, size_t from) const {
    for (size_t i = from; i < tags.size(); ++i) {
        if (tags[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

// Keeps tag order and includes moves of an object already placed, so one object can appear many
// times.
std::vector<Placement> Movie::Placements(int depth) const {
    std::vector<Placement> out;
    for (const TSwfTag& t : tags) {
        if (t.code != tag::kPlaceObject2)
            continue;
        Placement p = ReadPlacement(t);
        if (p.depth == depth)
            out.push_back(p);
    }
    return out;
}

std::vector<int> Movie::Removals() const {
    std::vector<int> out;
    for (const TSwfTag& t : tags) {
        if (t.code == tag::kRemoveObject2) {
            TBitReader in(t.content);
            out.push_back(static_cast<int>(in.U16()));
        }
    }
    return out;
}

// Throws std::out_of_range when there is no such tag, instead of reading past the list.
std::string Movie::StringTag(size_t index) const {
    TBitReader in(tags.at(index).content);
    return in.String();
}

// The flags tell which parts follow: 1 a move, 2 a character id, 4 a matrix, 8 a colour transform.
// Each part begins where the one before it ended, so even unwanted values must be read. Parts
// after the colour transform are ignored.
Placement ReadPlacement(const TSwfTag& t) {
    TBitReader in(t.content);
    const uint32_t flags = in.U8();
    Placement p;
    p.move = flags & 1;
    p.depth = static_cast<int>(in.U16());
    if (flags & 2)
        p.character = static_cast<int>(in.U16());
    if (flags & 4) {
        // Scale and rotation are optional pairs with their own bit width; they are read just to
        // get past them.
        if (in.Bit()) {
            const int n = static_cast<int>(in.UBits(5));
            in.SBits(n);
            in.SBits(n);
        }
        if (in.Bit()) {
            const int n = static_cast<int>(in.UBits(5));
            in.SBits(n);
            in.SBits(n);
        }
        // A width of 0 means no movement and gives (0, 0), which differs from the empty translate
        // of a tag without a matrix.
        const int n = static_cast<int>(in.UBits(5));
        const int x = n ? in.SBits(n) : 0;
        const int y = n ? in.SBits(n) : 0;
        p.translate = std::make_pair(x, y);
        // The matrix ends on any bit, but the next part starts on a whole byte.
        in.Align();
    }
    if (flags & 8) {
        // The add flag comes first, yet the multiply values are stored before the add values.
        const bool hasAdd = in.Bit();
        const bool hasMult = in.Bit();
        const int n = static_cast<int>(in.UBits(4));
        if (hasMult) {
            for (int i = 0; i < 4; ++i)
                in.SBits(n);
        }
        // Red, green and blue are skipped; the fourth value is alpha.
        if (hasAdd) {
            for (int i = 0; i < 3; ++i)
                in.SBits(n);
            p.alphaAdd = in.SBits(n);
        }
    }
    return p;
}

Movie ReadMovie(const std::string& path) {
    Movie movie;
    const std::string bytes = ReadFileBytes(path);
    // The tags' contents are views into these bytes, so the bytes must be in place before parsing
    // and stay unchanged while the tags are used.
    movie.bytes.assign(bytes.begin(), bytes.end());
    movie.header = swfdump::ReadHeader(movie.bytes);
    movie.tags = swfdump::ReadTags(std::span<const uint8_t>(movie.bytes).subspan(movie.header.size),
                                   movie.header.size);
    return movie;
}

// Each byte is one of 0, 40, up to 240, which makes 7 * 7 * 7 = 343 possible colours. The same
// seed and size give the same picture.
TBitmap NoiseScreen(int width, int height, uint32_t seed) {
    TBitmap screen(width, height);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 6);
    for (size_t i = 0; i < screen.Pixels.size(); ++i)
        screen.Pixels[i] = static_cast<uint8_t>(level(random) * 40);
    return screen;
}

// Works on its own copy, so the caller's screen is unchanged. The 4 by 4 block is cut off at the
// right and bottom edges: at x = 38 on a 40 pixel wide screen it paints columns 38 and 39. Neither
// coordinate may be negative.
TBitmap WithBlock(TBitmap screen, int x, int y, uint8_t value) {
    for (int row = y; row < y + 4 && row < screen.Height; ++row) {
        for (int col = x; col < x + 4 && col < screen.Width; ++col) {
            uint8_t* p = screen.Row(row) + col * 3;
            p[0] = p[1] = p[2] = value;
        }
    }
    return screen;
}

// env is built from the other members, so it must stay declared after them in the class. The
// settings below turn off fades and reuse of cached screens, so that tests start from a plain
// movie.
BuilderTest::BuilderTest()
    : registry(home.Path("Vidlomar.conf")),
      frames([n = 0]() mutable { return ++n; }),
      files(engine),
      env{engine,    frames, files,   TBuildPreferences{}, TBuildMenuOptions{}, state,
          bandwidth, host,   progress} {
    engine.StartNewProject("Builder");
    engine.SetUserRegistry(&registry);
    frames.Open();
    engine.Operations().SetFramesTable(&frames);
    engine.Settings().Project().MouseSpeed = 100;
    engine.Settings().Project().MovieFadeIn = false;
    engine.Settings().Project().MovieFadeOut = false;
    engine.Settings().Project().BackedUp = true;
    env.menu.reuseCachedScreens = false;
    output = home.Path("vidlomar.swf");
}

void BuilderTest::AddFrames(const std::vector<TestFrame>& testFrames) {
    for (const TestFrame& frame : testFrames) {
        // Numbers go on from the project's count, so a second call after two frames starts at 3.
        const int number = ++engine.Settings().Project().Frames;
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(number);
        frames.Field(TFrameField::FrameID).SetInteger(number);
        frames.Field(TFrameField::SubFrameID).SetInteger(1);
        frames.Field(TFrameField::MouseX).SetInteger(frame.mouseX);
        frames.Field(TFrameField::MouseY).SetInteger(frame.mouseY);
        frames.Field(TFrameField::MouseActive).SetBoolean(frame.mouseActive);
        frames.Field(TFrameField::Sounds).SetInteger(frame.sounds);
        frames.Field(TFrameField::Timing).SetInteger(frame.timing);
        frames.Field(TFrameField::Format).SetInteger(frame.format);
        frames.Field(TFrameField::StraightPath).SetBoolean(frame.straightPath);
        frames.Field(TFrameField::Cursor).SetInteger(frame.cursor);
        frames.Post();
        // The picture's file name comes from the same number as the row; a build throws if the
        // file is missing.
        WriteFramePictureFile(FramePath(number, kFramePictureExt), frame.picture);
        engine.Capture().SetLastFrameId(number);
    }
}

void BuilderTest::AddPlainFrames(int count, int width, int height) {
    const TBitmap screen = NoiseScreen(width, height, 1);
    AddFrames(std::vector<TestFrame>(static_cast<size_t>(count), TestFrame{.picture = screen}));
}

void BuilderTest::CopyProgramSounds() {
    for (const char* name : {"mouse.mp3", "keyClick.mp3"}) {
        std::filesystem::copy_file(std::filesystem::path(VIDLOMAR_SHIPPED_BUILD_DIR) / name,
                                   home.Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

bool BuilderTest::Build(TFrameRange range, const std::string& path) {
    // A given path replaces `output` for good, so Read and later builds use it too.
    if (!path.empty())
        output = path;
    bandwidth.clear();
    return BuildMovie(env, output, range, BuildTarget::InternalPreview);
}

// Returns -1 for a frame without a row, such as one after a cancelled build's last frame.
int BuilderTest::FramesOf(int frame) const {
    for (const TBandwidthRow& row : bandwidth) {
        if (row.Frame == frame)
            return row.FrameCount;
    }
    return -1;
}

}  // namespace vidlomar::testing
