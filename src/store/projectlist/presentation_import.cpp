/*
 * Turns a presentation or PDF into a saved project with one frame per page. TImport checks the
 * input and the tools first, has LibreOffice make a PDF unless the document is one, has pdftoppm
 * render the pages into a scratch folder, and then fits each picture to the frame size and adds
 * its table row. The progress callback doubles as the cancel switch. Two guard objects clean up on
 * the way out: one the scratch folder, the other the new project's files unless they were saved.
 * Standard exceptions leave as TImportError, a cancel as an empty result.
 */
#include "projectlist/presentation_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "image/ppm_reader.h"
#include "image/resample.h"
#include "projectlist/converter_process.h"
#include "projectlist/converter_tools.h"
#include "projectlist/project_list.h"
#include "projectlist/project_rename.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFallbackName = "Presentation";

// The last line a failed program wrote, which says what went wrong.
std::string LastLine(const std::string& text) {
    std::string last;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line break; `start` then moves past the end and the loop
        // stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line(Trim(std::string_view(text).substr(start, end - start)));
        if (!line.empty())
            last = line;
        start = end + 1;
    }
    return last;
}

// A fresh folder of the import's own under the system's temporary folder,
// removed with its content however the import ends.
class TScratchFolder {
  public:
    explicit TScratchFolder(const std::string& sourcePath) {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "vidlomar-import-XXXXXX").string();
        // mkdtemp replaces the six X's in `pattern` with a unique ending and creates the folder
        // for this user alone.
        if (error || !::mkdtemp(pattern.data()))
            throw TImportError(sourcePath, "Cannot create a temporary folder for the import");
        path_ = pattern;
    }
    ~TScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy's destructor would remove the folder while the original still uses it.
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Removes the new project's files unless it was completed.
class TNewProjectGuard {
  public:
    // Made only after StartNewProject, so a failure before that deletes nothing. The engine is
    // held by reference and must outlive the guard.
    TNewProjectGuard(TCaptureEngine& engine, std::string projectFile)
        : engine_(engine), projectFile_(std::move(projectFile)) {}
    ~TNewProjectGuard() {
        if (committed_)
            return;
        std::error_code ignored;
        fs::remove(projectFile_, ignored);
        // The companion file with the same stem goes too: for "Tour.vqp" this removes "Tour.dta".
        fs::remove(fs::path(projectFile_).replace_extension(".dta"), ignored);
        try {
            engine_.Folders().ClearProjectFolder();
        } catch (...) {
            // Nothing more to do in a destructor; the clean-up command finds it.
        }
    }
    TNewProjectGuard(const TNewProjectGuard&) = delete;
    TNewProjectGuard& operator=(const TNewProjectGuard&) = delete;
    void Commit() { committed_ = true; }

  private:
    TCaptureEngine& engine_;
    std::string projectFile_;
    bool committed_ = false;
};

// Bytes other than letters, digits and "/-._~" become %XX, one group per byte, so a folder "my
// docs" is written "my%20docs" and the option holds a valid URL.
std::string FileUrl(const fs::path& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// Finds the table entry for a tool that FindProgram missed, so that the message can name its
// package. The reference stays valid because ConverterTools keeps a static list.
const TConverterTool& Tool(const std::string& program) {
    for (const TConverterTool& tool : ConverterTools()) {
        if (tool.Program == program)
            return tool;
    }
    throw std::logic_error("no converter tool " + program);
}

// Centres the page on a white 24-bit picture of the frame size, keeping its proportions. A 640 x
// 480 page in a 640 x 400 frame has scale min(1, 0.833), becomes 533 x 400 and starts at left (640
// - 533) / 2 = 53, top 0.
TBitmap FitOnWhite(const TBitmap& page, int widthPx, int heightPx) {
    const double scale = std::min(static_cast<double>(widthPx) / page.Width,
                                  static_cast<double>(heightPx) / page.Height);
    // Clamped because rounding can reach 0 for a very thin page, such as a height of 1 at scale
    // 0.25.
    const int w = std::clamp(static_cast<int>(std::lround(page.Width * scale)), 1, widthPx);
    const int h = std::clamp(static_cast<int>(std::lround(page.Height * scale)), 1, heightPx);
    const TBitmap scaled = (w == page.Width && h == page.Height)
                               ? page
                               : Resample(page, w, h, TResampleFilter::Lanczos3);
    TBitmap frame(widthPx, heightPx, 24);
    std::fill(frame.Pixels.begin(), frame.Pixels.end(), uint8_t{255});
    const int left = (widthPx - w) / 2;
    const int top = (heightPx - h) / 2;
    for (int y = 0; y < h; ++y)
        std::memcpy(frame.Row(top + y) + static_cast<size_t>(left) * 3, scaled.Row(y),
                    scaled.Stride());
    return frame;
}

// pdftoppm names its pictures prefix-N.ppm, N padded to the page count's width.
std::vector<fs::path> PagePictures(const fs::path& folder) {
    std::vector<std::pair<long, fs::path>> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        const size_t dash = stem.rfind('-');
        if (entry.path().extension() != ".ppm" || dash == std::string::npos)
            continue;
        // Base 10 is needed for padded numbers: "page-08" has to give 8, and a leading zero must
        // not mean octal.
        pages.emplace_back(std::strtol(stem.c_str() + dash + 1, nullptr, 10), entry.path());
    }
    // The directory lists files in no fixed order; sorting by the number puts the pages in
    // document order.
    std::sort(pages.begin(), pages.end());
    std::vector<fs::path> paths;
    for (auto& page : pages)
        paths.push_back(std::move(page.second));
    return paths;
}

// Adds the table row for one page. Pages are numbered without gaps, so the id serves as the frame
// number as well.
void AppendFrameRow(TFrames& table, int frameId) {
    table.Append();
    table.Field(TFrameField::Name).SetString("Frame " + std::to_string(frameId));
    table.Field(TFrameField::FrameID).SetInteger(frameId);
    table.Field(TFrameField::FrameNumber).SetInteger(frameId);
    table.Field(TFrameField::SubFrameID).SetInteger(kFrameRowSubFrameID);
    // A slide has no pointer; it rests in the corner.
    table.Field(TFrameField::MouseX).SetInteger(0);
    table.Field(TFrameField::MouseY).SetInteger(0);
    table.Field(TFrameField::Active).SetBoolean(false);
    table.Field(TFrameField::MouseActive).SetBoolean(false);
    table.Field(TFrameField::Transition).SetString(kFadeInOutName);
    table.Field(TFrameField::FullColor).SetBoolean(false);
    table.Post();
}

// One import, run once by ImportPresentation. Run returns nothing when a Report call between steps
// says stop; a cancel while a program runs comes as TCancelled instead, and ImportPresentation
// gives both the same result.
class TImport {
  public:
    // Thrown where an outside program was cancelled; ends the import quietly.
    struct TCancelled {};

    // `options` is kept by reference and must live until Run returns.
    TImport(const std::string& sourcePath, int widthPx, int heightPx, const TImportOptions& options)
        : source_(sourcePath), widthPx_(widthPx), heightPx_(heightPx), options_(options) {}

    std::optional<TImportedProject> Run() {
        if (widthPx_ <= 0 || heightPx_ <= 0)
            Fail("The frame size " + std::to_string(widthPx_) + " x " + std::to_string(heightPx_) +
                 " is not valid");
        std::error_code error;
        if (!fs::is_regular_file(source_, error))
            Fail("The document \"" + source_ + "\" does not exist");
        // Letters and digits only: the extension names the copy LibreOffice reads.
        std::string extension = ".";
        for (const char c : ToLowerAscii(fs::path(source_).extension().string())) {
            // This drops the dot too, hence the one put in front: ".PPTX" becomes ".pptx", and a
            // name without extension leaves just ".".
            if (std::isalnum(static_cast<unsigned char>(c)))
                extension += c;
        }
        const bool isPdf = extension == ".pdf";

        const char* envPath = std::getenv("PATH");
        // A path in the options takes the place of $PATH entirely; with neither set, no program is
        // found.
        const std::string searchPath =
            options_.searchPath.empty() ? (envPath ? envPath : "") : options_.searchPath;
        std::vector<TConverterTool> missing;
        std::string office;
        if (!isPdf) {
            office = FindProgram("soffice", searchPath);
            if (office.empty())
                office = FindProgram("libreoffice", searchPath);
            if (office.empty())
                missing.push_back(Tool("soffice"));
        }
        const std::string pdftoppm = FindProgram("pdftoppm", searchPath);
        if (pdftoppm.empty())
            missing.push_back(Tool("pdftoppm"));
        // Tested after both look-ups, so one message lists every missing tool, and before the
        // import creates anything on disk.
        if (!missing.empty())
            Fail(MissingConverterMessage(missing));

        TScratchFolder scratch(source_);
        // Made absolute because the converter runs with the scratch folder as its working folder,
        // where a relative path would lead nowhere.
        fs::path pdf = fs::absolute(source_, error);
        if (!isPdf) {
            std::optional<fs::path> converted = ConvertToPdf(office, scratch.Path(), extension);
            if (!converted)
                return std::nullopt;
            pdf = *converted;
        }
        const std::optional<std::vector<fs::path>> pages =
            RenderPages(pdftoppm, pdf, scratch.Path());
        if (!pages)
            return std::nullopt;
        return MakeProject(*pages);
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const { throw TImportError(source_, what); }

    // Passes the progress on and returns whether to continue; with no callback the answer is yes.
    // RunConverterProgram also calls it, on every poll.
    bool Report(TImportStage stage, int done = 0, int total = 0) const {
        return !options_.progress || options_.progress({stage, done, total});
    }

    std::string DocumentName() const { return fs::path(source_).filename().string(); }

    std::optional<fs::path> ConvertToPdf(const std::string& office, const fs::path& scratch,
                                         const std::string& extension) {
        if (!Report(TImportStage::Converting))
            return std::nullopt;
        // A copy under a fixed name: the document's own name can neither be
        // taken for an option nor hold characters LibreOffice reads as a URL.
        const fs::path input = scratch / ("document" + extension);
        std::error_code error;
        fs::copy_file(source_, input, error);
        if (error)
            Fail("Cannot read the document \"" + source_ + "\" (" + error.message() + ")");
        const fs::path outFolder = scratch / "pdf";
        fs::create_directory(outFolder, error);
        // A profile of its own, so that a LibreOffice the user has open does
        // not take the job and return at once without a file.
        const TProcessResult result = RunConverterProgram(
            {office, "-env:UserInstallation=" + FileUrl(scratch / "profile"), "--headless",
             "--invisible", "--norestore", "--nolockcheck", "--convert-to", "pdf", "--outdir",
             outFolder.string(), input.string()},
            scratch.string(), options_.converterTimeout,
            [this] { return Report(TImportStage::Converting); });
        // LibreOffice names its output after the input's stem, which is "document" here.
        const fs::path pdf = outFolder / "document.pdf";
        // Comes before the exit code test, since a cancelled or timed-out program has no exit code
        // of its own.
        CheckEnd(result, "LibreOffice");
        if (result.exitCode != 0 || !fs::is_regular_file(pdf, error))
            Fail("LibreOffice could not convert \"" + DocumentName() + "\" to PDF" +
                 Detail(result));
        return pdf;
    }

    std::optional<std::vector<fs::path>> RenderPages(const std::string& pdftoppm,
                                                     const fs::path& pdf, const fs::path& scratch) {
        if (!Report(TImportStage::Rendering))
            return std::nullopt;
        const fs::path pagesFolder = scratch / "pages";
        std::error_code error;
        fs::create_directory(pagesFolder, error);
        // The longer side at the larger frame side: every page is then only
        // ever shrunk to fit, never enlarged.
        const TProcessResult result = RunConverterProgram(
            {pdftoppm, "-scale-to", std::to_string(std::max(widthPx_, heightPx_)), "--",
             pdf.string(), (pagesFolder / "page").string()},
            scratch.string(), options_.converterTimeout,
            [this] { return Report(TImportStage::Rendering); });
        CheckEnd(result, "pdftoppm");
        if (result.exitCode != 0)
            Fail("The PDF document \"" + DocumentName() + "\" cannot be read" + Detail(result));
        std::vector<fs::path> pages = PagePictures(pagesFolder);
        if (pages.empty())
            Fail("The document \"" + DocumentName() + "\" has no pages");
        return pages;
    }

    // Throws for a program that did not run to its end; a cancel ends the
    // import through TCancelled.
    void CheckEnd(const TProcessResult& result, const std::string& program) const {
        if (result.end == TProcessEnd::NotStarted)
            Fail("Cannot start " + program);
        if (result.end == TProcessEnd::TimedOut)
            Fail(program + " did not finish \"" + DocumentName() + "\" within " +
                 std::to_string(options_.converterTimeout.count()) + " seconds");
        if (result.end == TProcessEnd::Cancelled)
            throw TCancelled();
    }

    // Closes the sentence of a message: ": " and the program's last error line, or a full stop
    // when it wrote none.
    static std::string Detail(const TProcessResult& result) {
        const std::string line = LastLine(result.errorText);
        return line.empty() ? "." : ": " + line;
    }

    // Builds and saves the project on an engine and frames table of its own. The guard is declared
    // after them, so it is destroyed first, while the engine it refers to still exists.
    std::optional<TImportedProject> MakeProject(const std::vector<fs::path>& pages) {
        TFrames table;
        table.Open();
        TCaptureEngine engine;
        engine.Operations().SetFramesTable(&table);
        engine.Settings().SetMovieDefaults(options_.movieDefaults);
        TFrameFiles files(engine);

        // The guard deletes files under this name, so it must be one that is not in use.
        const std::string name = FreeProjectName(
            engine.Folders().ProjectsFolder(),
            options_.projectName.empty() ? ImportedProjectName(source_) : options_.projectName);
        const std::string projectFile = engine.Folders().ProjectsFolder() + name + ".vqp";
        engine.StartNewProject(name);
        engine.ApplyNewRecordingDefaults(widthPx_);
        engine.Settings().Project().Version = kVersionConverted;
        TNewProjectGuard guard(engine, projectFile);

        const int total = static_cast<int>(pages.size());
        for (int i = 0; i < total; ++i) {
            // Returning here leaves the guard uncommitted, so the unfinished project is removed.
            if (!Report(TImportStage::Frames, i, total))
                return std::nullopt;
            const int frameId = i + 1;
            files.WriteCapturedFrame(
                frameId, FitOnWhite(LoadPpmFile(pages[static_cast<size_t>(i)].string()), widthPx_,
                                    heightPx_));
            AppendFrameRow(table, frameId);
        }
        // For 3 pages the ids are 1 to 3, Frames and the last id are 3 and the next frame number
        // is 4.
        engine.Settings().Project().Frames = total;
        engine.Capture().SetLastFrameId(total);
        engine.Capture().SetNextFrameNumber(total + 1);
        engine.ProjectFile().SaveProject(projectFile, table, TProjectFileMode::Replace);
        // Only after the save has returned: if SaveProject throws, the guard still removes the
        // files.
        guard.Commit();
        // The answer is ignored, as the project is complete and a cancel comes too late.
        Report(TImportStage::Frames, total, total);
        return TImportedProject{name, projectFile, total};
    }

    std::string source_;
    int widthPx_;
    int heightPx_;
    const TImportOptions& options_;
};

}  // namespace

std::string ImportedProjectName(const std::string& sourcePath) {
    // stem() drops the folder and the last extension only: "talk.v2.pptx" gives "talk.v2" to
    // clean.
    const std::string name(Trim(CleanProjectName(fs::path(sourcePath).stem().string()).Name));
    return name.empty() ? kFallbackName : name;
}

std::optional<TImportedProject> ImportPresentation(const std::string& sourcePath, int frameWidthPx,
                                                   int frameHeightPx,
                                                   const TImportOptions& options) {
    try {
        // TCancelled does not derive from std::exception, so it needs a handler of its own.
        return TImport(sourcePath, frameWidthPx, frameHeightPx, options).Run();
    } catch (const TImport::TCancelled&) {
        return std::nullopt;
    } catch (const TImportError&) {
        throw;
    } catch (const std::exception& error) {
        // File and table errors carry their own context; the caller sees one type.
        throw TImportError(sourcePath, error.what());
    }
}

}  // namespace vidlomar
