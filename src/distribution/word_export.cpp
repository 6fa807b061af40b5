/*
 * Writes the project as a Word document. Run reads the frame table through ReadWordFrames into
 * plain structs, then drives a TWordAutomation from top to bottom: title, description, and a table
 * with one row per frame. Each frame's picture passes through a PNG in a temporary folder. The
 * target path is first handed to the document in Finish, after the last row, so a cancel during
 * the rows ends before that.
 */
#include "word_export.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "build_texts.h"
#include "core/word_document.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/qt_bitmap.h"
#include "image/bitmap.h"
#include "mail_export.h"
#include "page_export.h"
#include "paths/home_folder.h"
#include "rtf/rich_text.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

// The picture's width on paper, in points, and in pixels (twice as fine, for print).
constexpr int kPictureWidthPt = 200;
constexpr int kPictureWidthPx = 400;
// The table's columns on an A4 page with margins of 2 cm (482 points wide).
constexpr int kPictureColumnPt = 216;
constexpr int kCaptionColumnPt = 266;

// Keeps the table on its index while the frames are read.
class TIndexKept {
  public:
    explicit TIndexKept(TFrames& frames) : frames_(frames), names_(frames.IndexFieldNames()) {}
    // Runs on an exception too, so the caller finds the table ordered as before.
    ~TIndexKept() { frames_.SetIndexFieldNames(names_); }

  private:
    TFrames& frames_;
    std::string names_;
};

// The frame's picture, scaled to the document's width with a black line
// along its edges, saved as PNG at `path`; its height in points.
int WritePicture(const TBitmap& bitmap, const QString& path) {
    const QImage frame = ToQImage(bitmap);
    // An 800 x 600 bitmap gives 600 * 400 / 800 = 300 pixels here and 600 * 200 / 800 = 150 points
    // below. The product is taken in 64 bits against overflow, and a very flat bitmap still gets
    // one row. The width must not be 0; Run turns empty bitmaps away before the call.
    const int heightPx = std::max(
        1, static_cast<int>(static_cast<int64_t>(bitmap.Height) * kPictureWidthPx / bitmap.Width));
    QImage picture =
        frame.scaled(kPictureWidthPx, heightPx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so without the
    // - 1 they would fall outside the picture.
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    painter.end();
    if (!picture.save(path, "PNG"))
        throw TFileError(path.toStdString(), "Cannot write picture");
    return static_cast<int>(static_cast<int64_t>(bitmap.Height) * kPictureWidthPt / bitmap.Width);
}

// An empty name or the literal "untitled" counts as no title, and the project's base name stands
// in.
std::string TitleOf(TExportContext& context) {
    const std::string& name = context.Engine().Settings().Project().Name;
    return name.empty() || name == "untitled" ? context.ProjectBaseName() : name;
}

}  // namespace

// Walks the table once and relies on the index: the row with SubFrameID 1 opens a frame, and the
// rows after it add their captions to the last frame in the list.
std::vector<TWordFrame> ReadWordFrames(TFrames& frames) {
    const TIndexKept kept(frames);
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    std::vector<TWordFrame> out;
    for (frames.First(); !frames.Eof(); frames.Next()) {
        const int number = frames.Field(TFrameField::FrameNumber).AsInteger();
        if (frames.Field(TFrameField::SubFrameID).AsInteger() == 1) {
            out.push_back({.frameNumber = number, .captions = {}});
            continue;
        }
        // A row whose frame had no opening row is dropped instead of landing under the previous
        // frame: with rows (3, 1), (3, 2), (4, 2), the last one is skipped.
        if (out.empty() || out.back().frameNumber != number)
            continue;
        const TField type = frames.Field(TFrameField::Type);
        if (type.IsNull())
            continue;
        const auto kind = static_cast<TObjectKind>(type.AsInteger());
        if ((kind != TObjectKind::Caption && kind != TObjectKind::RolloverCaption) ||
            frames.Field(TFrameField::Left).AsInteger() < 0)
            continue;
        std::string text = ReadRtf(frames.Field(TFrameField::Description).AsString()).PlainText();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // A line break inside a caption stays one inside its paragraph.
        std::string lines;
        // Drops the carriage returns and keeps the line feeds, so "One\r\nTwo\r\n" ends as
        // "One\nTwo".
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r')
                continue;
            lines += text[i];
        }
        out.back().captions.push_back(lines);
    }
    return out;
}

std::string WordDocumentPath(TExportContext& context) {
    const std::string folder = context.ExportFolder();
    return ExportFolderOf(folder.empty() ? context.Engine().Folders().ProjectsFolder() : folder) +
           MailFileNameOf(context.ProjectBaseName()) + ".docx";
}

TExportResult TWordExporter::Run(TExportContext& context) {
    std::unique_ptr<TFMovieProgress> progress = context.MakeProgress();
    progress->SetCaption(Str("ExportEntryWord"));
    progress->Show();
    progress->ShowStatus(Str("WordStarting"));
    const std::vector<TWordFrame> frames = ReadWordFrames(context.Frames());
    const TProjectSettings& project = context.Engine().Settings().Project();
    const std::string title = TitleOf(context);
    bool rightToLeft = HasArabic(title) || HasArabic(project.Description);
    for (const TWordFrame& frame : frames) {
        for (const std::string& caption : frame.captions)
            rightToLeft = rightToLeft || HasArabic(caption);
    }
    const std::string docxPath = WordDocumentPath(context);
    const std::string folder = docxPath.substr(0, docxPath.rfind('/') + 1);
    // Removes its folder when it leaves scope; declared outside the try block, it outlives the
    // document that works in it.
    QTemporaryDir work;
    if (!EnsureFolder(folder) || !work.isValid()) {
        progress->Hide();
        context.ShowMessage(BuildText("BuildCannotSave",
                                      EnsureFolder(folder) ? work.path().toStdString() : folder));
        return {};
    }
    // Each frame is a step, and packing the document one more.
    progress->SetStepCount(static_cast<int>(frames.size()) + 1);
    try {
        TWordAutomation document(work.path().toStdString());
        document.NewDocument(
            {.title = title, .description = project.Description, .rightToLeft = rightToLeft});
        document.UseStyle(TWordStyle::Title);
        document.AlignLeft();
        document.TypeText(title);
        document.NewParagraph();
        if (!project.Description.empty()) {
            document.UseStyle(TWordStyle::Description);
            document.TypeText(project.Description);
            document.NewParagraph();
        }
        // One row more than there are frames, for the two headings. The cells are then filled in
        // reading order, so the NextCell calls must match the two columns.
        document.InsertTable(static_cast<int>(frames.size()) + 1, 2, true,
                             {kPictureColumnPt, kCaptionColumnPt});
        document.UseStyle(TWordStyle::TableHeading);
        document.NextCell(Str("WordFigureColumn"));
        document.UseStyle(TWordStyle::TableHeading);
        document.NextCell(Str("WordCaptionsColumn"));
        progress->ShowStatus(Str("WordExporting"));
        const QString pictureFile = work.filePath("frame.png");
        for (const TWordFrame& frame : frames) {
            progress->StepProgress();
            if (progress->cancelled) {
                progress->Hide();
                return {};
            }
            TBitmap bitmap;
            context.FrameFiles().LoadFramePicture(frame.frameNumber, bitmap);
            // Must come before WritePicture, which divides by the bitmap's width.
            if (bitmap.Empty())
                throw TFileError(context.FrameFiles().FramePicturePath(frame.frameNumber),
                                 "Empty picture");
            // Each frame overwrites the same PNG, so InsertPicture has to be done with the file
            // before the next round.
            const int heightPt = WritePicture(bitmap, pictureFile);
            document.InsertPicture(pictureFile.toStdString(), kPictureWidthPt, heightPt);
            document.UseStyle(TWordStyle::FigureLabel);
            document.BoldOn();
            document.TypeText(BuildText("WordFigure", frame.frameNumber));
            document.BoldOff();
            document.AlignCentre();
            document.NextCell("");
            document.UseStyle(TWordStyle::CaptionText);
            // The break goes between captions, so the last one leaves no empty paragraph behind
            // it.
            for (size_t i = 0; i < frame.captions.size(); ++i) {
                if (i > 0)
                    document.NewParagraph();
                document.TypeText(frame.captions[i]);
            }
            document.NextCell("");
        }
        // Packing pumps the events now and then, so its Cancel is heard.
        int shownPercent = 0;
        // The callback cuts the share done to a whole percent (0.257 gives 25) and shows the
        // status again when that number grows. Returning false asks Finish to stop, and its own
        // false then ends the export without a message.
        const bool written = document.Finish(docxPath, [&](double done) {
            if (static_cast<int>(done * 100) > shownPercent) {
                shownPercent = static_cast<int>(done * 100);
                progress->ShowStatus(Str("WordExporting"));
            }
            return !progress->cancelled;
        });
        progress->StepProgress();
        progress->Hide();
        if (!written)
            return {};
    } catch (const TFileError& failure) {
        progress->Hide();
        context.ShowMessage(BuildText("BuildCannotSave", failure.Path()));
        return {};
    } catch (const std::runtime_error& failure) {
        // A frame picture that cannot be decoded says which and why.
        progress->Hide();
        context.ShowMessage(failure.what());
        return {};
    }
    // The document exists by now, so failing to open it is told but the export still counts as
    // made.
    if (!context.OpenFile(docxPath))
        context.ShowMessage(BuildText("WordNotOpened", LeftToRightPath(docxPath)));
    return {.made = true, .pagePath = {}};
}

}  // namespace vidlomar
