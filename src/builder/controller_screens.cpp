// The loading screen that fades in before the first frame, and the info
// screen the controller's info button opens.

#include <optional>

#include "build_sprites.h"
#include "build_texts.h"
#include "controller_pictures.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "fs/file_status.h"
#include "gfx/gfx_lib.h"
#include "image/bmp_file.h"
#include "paths/home_folder.h"
#include "paths/plain_name.h"
#include "playback_controller.h"
#include "text/codepage1256.h"
#include "writer/swf_button.h"

namespace vidlomar {
namespace {

constexpr int kMaxScreenPictureSidePx = 4096;
constexpr int kLoadingWidthPx = 64;
constexpr int kLoadingHeightPx = 14;
constexpr int kInfoWidthPx = 188;
constexpr int kInfoHeightPx = 172;

// The picture at `path`, or nothing when it cannot be read or is too large.
// Throws nothing.
std::optional<TBitmap> ReadPicture(const std::string& path) {
    try {
        TBitmap picture = As24Bit(LoadBmpFile(path));
        // Exactly 4096 still passes. A picture that is too large gives the same empty result as a
        // damaged one, so callers treat both alike.
        if (picture.Width > kMaxScreenPictureSidePx || picture.Height > kMaxScreenPictureSidePx)
            return std::nullopt;
        return picture;
    } catch (const TFileError&) {
        return std::nullopt;
    }
}

// The custom loading picture the project names, when it can be shown; the
// user is told why one cannot.
std::optional<TBitmap> PreloaderPicture(TBuildContext& context, const std::string& name) {
    const std::string folder = HomeFolder() + "Preloaders/";
    // Done before the name is looked at, so the folder is asked for even when the project names no
    // picture.
    EnsureFolder(folder);
    if (name.empty())
        return std::nullopt;
    // The name comes from the project and is joined to the folder below, so one that is not a
    // plain file name is reported and not opened.
    if (!IsPlainFileName(name)) {
        context.env.host.ShowMessage(BuildText("BuildPreloaderNotPlain", name));
        return std::nullopt;
    }
    // A missing file ends here without a message; only one that exists but cannot be used is
    // reported below.
    if (!IsRegularFile(folder + name))
        return std::nullopt;
    std::optional<TBitmap> picture = ReadPicture(folder + name);
    if (!picture)
        context.env.host.ShowMessage(BuildText("BuildPreloaderDamaged", folder + name));
    return picture;
}

// A picture of the program's "graphics" folder at (x, y), or a plain panel
// of its size when the file is missing or damaged.
int BuiltInPicture(TBuildContext& context, TGFXLib& gfx, const std::string& name, int x, int y,
                   int width, int height) {
    TSWFLib& swf = context.output.swf;
    // A picture that loads is shown at its own size; the width and height passed in serve only the
    // panel. Both start at the same pixel, as DefinePictureShape adds 1 to the position too.
    if (const auto picture = ReadPicture(context.env.engine.Folders().GraphicsFolder() + name))
        return DefinePictureShape(swf, gfx, *picture, x, y, false).id;
    return swf.AddRectangle(x + 1, y + 1, width, height, 0xF4F4F4, 0x808080, 1, 100, 100);
}

std::string LinkAddress(const std::string& address) {
    return address.rfind("www.", 0) == 0 ? "http://" + address : address;
}

// An invisible rectangle that opens `url` in a new window, or runs the
// actions `close` gives it.
int LinkButton(TSWFLib& swf, int x, int y, int width, int height, const std::string& url) {
    const int area = swf.AddRectangle(x + 1, y + 1, width, height, 0xFFFFFF, 0xFFFFFF, 1, 0, -1);
    TSWFButton button(swf.LowLib());
    swf.AddButtonRecord(button, true, true, true, true, area, 1);
    // An empty address makes the close button: going back one frame from the open info screen
    // leads to the clip's stopped first frame.
    if (url.empty())
        button.ActionPreviousFrame();
    else
        button.ActionGetURL(url, "_blank", 1);
    button.WriteDefineButton();
    return button.CharacterId();
}

}  // namespace

// Picks the project's own picture or the built-in one, defines it once and places it again on each
// frame of the fade with a new alpha term. The frames go into the main timeline and so lengthen
// the movie.
void TPlaybackController::LoadingScreen(TBuildContext& context) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    TSWFLib& swf = context.output.swf;
    const int width = context.plan.movieWidthPx;
    const int height = context.plan.movieHeightPx;
    int shapeId = 0;
    if (const auto picture = PreloaderPicture(context, project.Preloader)) {
        // Centred with whole-number halves: a picture 101 wide in a movie 640 wide starts at 320 -
        // 50 = 270.
        shapeId = DefinePictureShape(swf, *gfx_, *picture, width / 2 - picture->Width / 2,
                                     height / 2 - picture->Height / 2, false)
                      .id;
    } else {
        shapeId = BuiltInPicture(context, *gfx_, "loading.bmp", width / 2 - 24, height / 2 - 7,
                                 kLoadingWidthPx, kLoadingHeightPx);
    }
    const int depth = context.plan.LoadingScreenDepth();
    // Seventeen frames: the alpha term climbs in steps of 16 from -256, fully transparent, through
    // -128 at k = 8 to 0, the picture as it is. Nothing here removes the picture afterwards.
    for (int k = 0; k <= 16; ++k) {
        swf.PlaceWithColorTransform(shapeId, depth, true, false, k != 1,
                                    MakeColorTerms(0, 0, 0, 16 * k - 256), TColorTerms{});
        swf.ShowFrame();
    }
}

// Defines the picture, texts and buttons in the movie first, then builds a two-state clip that
// only places them: a stopped, empty first frame and a second one with the screen. A sprite can
// hold no definitions of its own, which is why the two writers are kept apart.
void TPlaybackController::InfoScreen(TBuildContext& context) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    TSWFLib& swf = context.output.swf;
    const int width = context.plan.movieWidthPx;
    const int height = context.plan.movieHeightPx;
    const int n = context.plan.lastFrame;
    // In a 640 by 480 movie the corner is at 320 - 94 = 226 and 240 - 86 = 154.
    const int x0 = width / 2 - kInfoWidthPx / 2;
    const int y0 = height / 2 - kInfoHeightPx / 2;

    const int picture =
        BuiltInPicture(context, *gfx_, "info.bmp", x0, y0, kInfoWidthPx, kInfoHeightPx);
    // The details in the player's own sans-serif font, black on the picture.
    struct TLine {
        // Refers to the project's own string, so the table must not outlive the settings.
        const std::string& text;
        int y;
        int sizePx;
    };
    const TLine lines[] = {{project.Author, 30, 11},
                           {project.Company, 42, 11},
                           {project.Email, 54, 11},
                           {project.Website, 66, 11},
                           {project.Copyright, 78, 8}};
    std::vector<int> texts;
    int fontId = 0;
    for (const TLine& line : lines) {
        if (line.text.empty())
            continue;
        // The font is defined with the first line that has text, so a project without details adds
        // none; 0 means not defined yet.
        if (fontId == 0) {
            fontId = swf.NextCharacterId();
            swf.AddDeviceFont(fontId, "_sans", false, false);
        }
        // An empty line keeps its gap on the screen, since each y is fixed, but takes no slot in
        // the list. The text is converted from UTF-8 to code page 1256 for the field.
        texts.push_back(swf.AddTextField(fontId, x0 + 8, y0 + line.y - 2, kInfoWidthPx - 14,
                                         line.sizePx + 5, line.sizePx, 0x000000,
                                         Utf8ToCp1256(line.text)));
    }
    // An id of 0 stands for no button and is tested again before placing.
    const int email = project.Email.empty()
                          ? 0
                          : LinkButton(swf, x0 + 10, y0 + 56, 170, 12, "mailto:" + project.Email);
    const int website = project.Website.empty() ? 0
                                                : LinkButton(swf, x0 + 10, y0 + 68, 120, 12,
                                                             LinkAddress(project.Website));
    // Measured from the movie's centre, this is x0 + 169 and y0 + 1, the top right corner of the
    // info picture.
    const int close = LinkButton(swf, width / 2 + 75, height / 2 - 85, 18, 18, {});
    const std::string& product = context.env.preferences.ProductWebSite;
    const int productLink =
        product.empty() ? 0 : LinkButton(swf, x0 + 40, y0 + 154, 120, 15, LinkAddress(product));

    TSWFLib clip;
    clip.AddSingleAction(0x07);  // Stop: closed until the info button opens it
    clip.ShowFrame();
    // Depths decide what covers what, not the order of these calls. With n = 100 the picture lies
    // lowest at 11295, the buttons take 11296 to 11299 and the texts start at 11300.
    clip.PlaceCharacter(picture, n + 11195);
    for (size_t i = 0; i < texts.size(); ++i)
        clip.PlaceCharacter(texts[i], n + 11200 + static_cast<int>(i));
    // Written after the clip's first ShowFrame, so the sound starts when the screen opens and not
    // when the clip is placed.
    if (context.output.infoSound)
        context.output.infoSound->WriteStartSound(clip.LowLib());
    if (email != 0)
        clip.PlaceCharacter(email, n + 11197);
    if (website != 0)
        clip.PlaceCharacter(website, n + 11198);
    clip.PlaceCharacter(close, n + 11196);
    if (productLink != 0)
        clip.PlaceCharacter(productLink, n + 11199);
    clip.ShowFrame();
    // Taken after the last ShowFrame; the tags that follow end no further frame.
    const int frames = clip.FrameCount();
    clip.RemoveObject(n + 11195);
    clip.RemoveObject(n + 11196);
    clip.AddSingleAction(0x05);  // PreviousFrame
    // AddSprite adds no End tag, so it has to be written before the body is handed over.
    clip.WriteEnd();
    // Placed at the origin because the clip's contents already use the movie's coordinates. The
    // instance name lets scripts address the clip.
    swf.PlaceNamed("INFO", swf.AddSprite(clip.Body(), frames), context.plan.InfoScreenDepth(),
                   Twips(0), Twips(0));
}

}  // namespace vidlomar
