// The thumbnail list, capture writes, storing and inserting pictures, copying
// frame files and removing keystrokes.
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/captured_frame.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "fs/file_bytes.h"
#include "fs/staged_file.h"
#include "image/bmp_file.h"
#include "table/table_error.h"

namespace vidlomar {
namespace fs = std::filesystem;
namespace {

// Through a new file renamed over the target: copying into the old file
// would also change the copies that undo keeps as links to it.
void CopyFile(const fs::path& from, const fs::path& to) {
    // The process id in the name keeps two running programs from staging into the same file.
    const std::string staged = TemporaryPathOf(to.string(), ".tmp" + std::to_string(::getpid()));
    std::error_code error;
    fs::copy_file(from, staged, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(staged, to, error);
    // One test serves both steps, since the rename is tried only after a good copy. The cleanup
    // has its own error code, so the message still gives the reason of the first failure.
    if (error) {
        std::error_code ignored;
        fs::remove(staged, ignored);
        throw TFileError(to.string(),
                         "Cannot copy " + from.string() + " (" + error.message() + ")");
    }
}

// Used for pictures stored or repaired outside a capture, where the slower Lanczos filter is
// affordable; captured frames get the triangle filter.
TBitmap LaterThumbnail(const TBitmap& picture) {
    return MakeThumbnail(To24Bit(picture), TResampleFilter::Lanczos3);
}

// A frame's picture and thumbnail, both or neither: each is staged beside its
// file and both are renamed into place once both were written, so a full disk
// leaves the old picture with its old thumbnail.
void WriteFramePictureFiles(const std::string& picturePath, const std::string& thumbnailPath,
                            const TBitmap& picture, const TBitmap& thumbnail) {
    const std::vector<uint8_t> pictureBytes = EncodeFramePicture(picture);
    TStagedFile pictureFile(
        picturePath,
        std::string_view(reinterpret_cast<const char*>(pictureBytes.data()), pictureBytes.size()));
    TStagedFile thumbnailFile(thumbnailPath, EncodeBmp(thumbnail));
    pictureFile.Commit();
    thumbnailFile.Commit();
}

}  // namespace

// Additions to the thumbnail images go through here, so that the count stays equal to the number
// of images held. The slots handed out for awaited thumbnails are taken from that count.
void TFrameFiles::AddThumbnailImage(const TBitmap& thumbnail) {
    if (!thumbnails_)
        return;
    thumbnails_->Add(thumbnail);
    ++thumbnailCount_;
}

void TFrameFiles::AddThumbnail(int frameNumber) {
    if (!thumbnails_)
        return;
    const std::string path = ThumbnailPath(frameNumber);
    TBitmap thumbnail;
    try {
        thumbnail = LoadBmpFile(path);
    } catch (const TFileError&) {
        try {
            thumbnail = LaterThumbnail(ReadFramePictureFile(FramePicturePath(frameNumber)));
            // Saved so that the next rebuild of the list can load the thumbnail instead of
            // decoding the full picture again.
            SaveBmpFile(path, thumbnail);
        } catch (const TFileError&) {
            // An item without a picture rather than no item: the list keeps
            // one image per frame.
            thumbnail = TBitmap();
        }
    }
    AddThumbnailImage(thumbnail);
}

void TFrameFiles::ClearThumbnails() {
    if (thumbnails_)
        thumbnails_->Clear();
    thumbnailCount_ = 0;
    // Makes the slots handed out earlier stale, even when the list is filled again and their index
    // exists once more.
    ++thumbnailClears_;
}

// Adds the frames in order from 1, which gives frame n the image at index n - 1. WriteThumbnail
// relies on this.
void TFrameFiles::FrameListReset(int frameCount) {
    ClearThumbnails();
    for (int n = 1; n <= frameCount; ++n)
        AddThumbnail(n);
}

// Called through the engine's event, also for frames this object announced itself. The flag tells
// the two cases apart, since the event carries nothing but the frame number.
void TFrameFiles::FrameAppended(int frameNumber) {
    if (awaitingThumbnail_)
        AddThumbnailImage(TBitmap());  // the capture places the thumbnail when it is made
    else
        AddThumbnail(frameNumber);
}

void TFrameFiles::AddThumbnailItem(int frameNumber) {
    engine_.FrameListEvents().FrameAppended(frameNumber);
}

TThumbnailSlot TFrameFiles::AddFrameItemAwaitingThumbnail(int frameNumber) {
    const TThumbnailSlot slot{thumbnailCount_, thumbnailClears_};
    awaitingThumbnail_ = true;
    try {
        engine_.FrameListEvents().FrameAppended(frameNumber);
    } catch (...) {
        // Without this reset a listener that throws would leave the flag set, and later frames
        // would get empty thumbnails although their files are there.
        awaitingThumbnail_ = false;
        throw;
    }
    awaitingThumbnail_ = false;
    return slot;
}

void TFrameFiles::PlaceThumbnail(TThumbnailSlot slot, const TBitmap& thumbnail) {
    // A slot with index 12 from clear count 3 is dropped once the count is 4, so a late thumbnail
    // cannot land on a frame of a newly filled list.
    if (thumbnails_ && slot.clears == thumbnailClears_ && slot.index >= 0 &&
        slot.index < thumbnailCount_)
        thumbnails_->Replace(slot.index, thumbnail);
}

// The number of frames comes from the project settings, so a caller that adds a frame must raise
// that number first. The thumbnails are all loaded again, which makes this costly for long
// projects.
void TFrameFiles::RebuildThumbnailList() {
    // This object hears the event too, for its thumbnails.
    engine_.FrameListEvents().FrameListReset(engine_.Settings().Project().Frames);
}

void TFrameFiles::WriteThumbnail(int frameNumber, const TBitmap& picture) {
    const TBitmap thumbnail = MakeThumbnail(To24Bit(picture), TResampleFilter::Triangle);
    // The file comes first: when it cannot be written the exception leaves the image in the list
    // as it was. The list must already hold an image for this frame.
    SaveBmpFile(ThumbnailPath(frameNumber), thumbnail);
    if (thumbnails_)
        thumbnails_->Replace(frameNumber - 1, thumbnail);
}

TCapturedFramePaths TFrameFiles::CapturedFramePaths(int fileNumber) {
    return {FileName(fileNumber, kFramePictureExt), FileName(fileNumber, kThumbnailExt),
            FileName(fileNumber, kKeystrokeExt), FileName(fileNumber, kKeystrokeCountExt)};
}

TBitmap TFrameFiles::WriteCapturedFrame(int fileNumber, const TBitmap& picture) {
    TCapturedFrameFiles files = EncodeCapturedFrame(picture);
    // Throws before the thumbnail is added, so a failed write leaves the list unchanged. No frame
    // list event is sent from here.
    WriteCapturedFrameFiles(CapturedFramePaths(fileNumber), files);
    AddThumbnailImage(files.thumbnail);
    // A member of a local object is not moved on return by itself; without the move the bitmap
    // would be copied.
    return std::move(files.thumbnail);
}

void TFrameFiles::StoreFramePicture(const TBitmap& picture, int frameNumber, bool fullColor,
                                    int format) {
    if (frameNumber == -1) {
        InsertFramePicture(picture, fullColor, format);
        return;
    }
    WriteFramePictureFiles(FramePicturePath(frameNumber), ThumbnailPath(frameNumber), picture,
                           LaterThumbnail(picture));
    RebuildThumbnailList();
}

void TFrameFiles::InsertFramePicture(const TBitmap& picture, bool fullColor, int format) {
    // Checked before anything is written, so a missing table leaves no files behind.
    TFrames* table = engine_.Operations().FramesTable();
    if (!table)
        throw TTableError("the engine was handed no frames table");
    const TBitmap thumbnail = LaterThumbnail(picture);
    // The files first: when they cannot be written no row points at them.
    WriteFramePictureFiles(FileName(insertionId, kFramePictureExt),
                           FileName(insertionId, kThumbnailExt), picture, thumbnail);
    AddThumbnailImage(thumbnail);
    // Must be raised before RebuildThumbnailList below, which reads it to know how many thumbnails
    // to load.
    ++engine_.Settings().Project().Frames;

    // Inserts before the current row, so the caller has to have located that row. The frame number
    // set here is only provisional; the renumbering below gives the final one.
    table->Insert();
    table->Field(TFrameField::Name).SetString("Frame " + std::to_string(insertionId));
    table->Field(TFrameField::MouseX).SetInteger(lastMousePosition.x);
    table->Field(TFrameField::MouseY).SetInteger(lastMousePosition.y);
    table->Field(TFrameField::FrameID).SetInteger(insertionId);
    table->Field(TFrameField::FrameNumber).SetInteger(insertionId);
    table->Field(TFrameField::Active).SetBoolean(false);
    table->Field(TFrameField::MouseActive).SetBoolean(false);
    table->Field(TFrameField::SubFrameID).SetInteger(kFrameRowSubFrameID);
    table->Field(TFrameField::Transition).SetString(kFadeInOutName);
    table->Field(TFrameField::Format).SetInteger(format);
    table->Field(TFrameField::FullColor).SetBoolean(fullColor);
    table->Post();

    // Numbered in table order, where the new row was inserted; an index on
    // FrameNumber would put it last. Bookmarks first: writing the numbers
    // moves rows under an index.
    table->SetIndexFieldNames("");
    // A row to be changed and the number it should get, collected during the walk and written
    // after it.
    struct TRowNumber {
        TBookmark row;
        int32_t number;
    };
    std::vector<TRowNumber> rows;
    int32_t number = 0;
    for (table->First(); !table->Eof(); table->Next()) {
        // A row with a SubFrameID below 2 starts a new frame, and the rows after it with higher
        // ones share its number. SubFrameIDs 1, 2, 3, 1 are numbered 1, 1, 1, 2. The first row
        // gets 1 whatever its SubFrameID is.
        if (number == 0 || table->Field(TFrameField::SubFrameID).AsInteger() < 2)
            ++number;
        // Rows that already have the right number are left out, so an insertion near the end
        // rewrites few rows.
        if (table->Field(TFrameField::FrameNumber).AsInteger() != number)
            rows.push_back({table->GetBookmark(), number});
    }
    for (const TRowNumber& row : rows) {
        table->GotoBookmark(row.row);
        table->Edit();
        table->Field(TFrameField::FrameNumber).SetInteger(row.number);
        table->Post();
    }
    // Comes after the numbers are written and before the rebuild, which finds each thumbnail file
    // by looking up its frame number in the table.
    engine_.FrameListEvents().FramesRenumbered();
    RebuildThumbnailList();
}

int TFrameFiles::CopyFrameFiles(int sourceFrameId) {
    TCaptureState& capture = engine_.Capture();
    const int newId = capture.LastFrameId() + 1;
    // The id is taken before the copying starts, so a copy that throws leaves it used and the next
    // call gets a fresh one. With a last id of 41 the new frame gets 42, and the next call 43.
    capture.SetLastFrameId(newId);
    capture.SetNextFrameNumber(capture.NextFrameNumber() + 1);
    CopyFrameFiles(engine_.Folders().ProjectFolder(), sourceFrameId, newId);
    return newId;
}

void TFrameFiles::CopyFrameFiles(const std::string& sourceFolder, int sourceFrameId,
                                 int newFrameId) {
    const std::string folder = engine_.Folders().ProjectFolder();
    // The cache file is not among the copied kinds. A file the source frame lacks, such as
    // keystrokes it never had, is skipped without an error.
    for (const std::string_view ext :
         {kFramePictureExt, kKeystrokeExt, kKeystrokeCountExt, kThumbnailExt}) {
        // An empty folder gives the bare name, such as frame7.vqz, and the path join adds the
        // separator. The target name is joined as plain text instead, so the project folder must
        // end in a slash.
        const fs::path from = fs::path(sourceFolder) / FrameFileName("", sourceFrameId, ext);
        std::error_code error;
        if (fs::is_regular_file(from, error))
            CopyFile(from, FrameFileName(folder, newFrameId, ext));
    }
}

void TFrameFiles::CopyImageFile(const std::string& sourceFolder, const std::string& imageName) {
    // The name is a file of the data folder; anything else would copy from
    // or to places outside it.
    if (imageName.empty())
        return;
    if (imageName.find('/') != std::string::npos || imageName == "." || imageName == "..")
        throw TFileError(imageName, "Not a picture name of the data folder");
    const fs::path from = fs::path(sourceFolder) / imageName;
    std::error_code error;
    // A missing source image is skipped silently. An image of the same name in the project folder
    // is replaced.
    if (fs::is_regular_file(from, error))
        CopyFile(from, engine_.Folders().ProjectFolder() + imageName);
}

void TFrameFiles::RemoveKeystrokes(int frameNumber) {
    // The path is worked out once, before the question is asked, so the file checked here is the
    // same one that is deleted after the answer.
    const std::string records = KeystrokePath(frameNumber);
    std::error_code error;
    if (!fs::exists(records, error)) {
        ShowMessage("ليس هناك ضربات رئيسية على هذا الإطار");
        return;
    }
    const TQuestion question{
        "تحذير", "إزالة الضربات الرئيسية",
        "هل تريد إزالة الضربة الرئيسية  لهذا الإطار؟ هذه ستحذف أيّ ضربات رئيسية", "موافق",
        "إلغاء الأمر"};
    // With no confirmation set the question cannot be asked, and that counts as a refusal: nothing
    // is deleted.
    if (!confirmation_ || !confirmation_->Confirm(question))
        return;
    fs::remove(records, error);
    if (fs::remove(KeystrokeCountPath(frameNumber), error))
        ShowMessage("تم إزالة الضربات الرئيسية بكل نجــاح");
}

}  // namespace vidlomar
