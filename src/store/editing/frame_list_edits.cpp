// The frame list's operations on whole frames.
#include "editing/frame_list_edits.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "audio/audio_file_names.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "fs/file_status.h"
#include "table/table_error.h"

namespace vidlomar {
namespace {

// Anything that doesn't hold an int32_t, null included, reads as 0, so callers can't tell a
// missing value from a stored 0.
int32_t IntegerOf(const TValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value))
        return *number;
    return 0;
}

// Every row's bookmark and frame number along the table order.
struct TNumberedRow {
    TBookmark row;
    int32_t frameNumber;
};

// Copies bookmarks and numbers out before the caller changes any of them. Renumbering rows while
// walking the table would let the walk depend on the values being written. The cursor is left past
// the last row.
std::vector<TNumberedRow> RowsInTableOrder(TFrames& table) {
    table.SetIndexFieldNames("");
    std::vector<TNumberedRow> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back({table.GetBookmark(), table.Field(TFrameField::FrameNumber).AsInteger()});
    return rows;
}

// Moves the cursor to the row and leaves it there, so a caller that needs its own position must
// bookmark it first.
void SetFrameNumber(TFrames& table, TBookmark row, int32_t number) {
    table.GotoBookmark(row);
    table.Edit();
    table.Field(TFrameField::FrameNumber).SetInteger(number);
    table.Post();
}

}  // namespace

// Read from the first row alone, on the premise that all rows belong to one frame. With no rows
// the result is 0.
int32_t TFrameRows::FrameId() const {
    if (rows.empty())
        return 0;
    return IntegerOf(rows.front()[FrameFieldIndex(TFrameField::FrameID)]);
}

TFrameListEdits::TFrameListEdits(TCaptureEngine& engine, TFrameFiles& files)
    : engine_(engine), files_(files) {}

// Throws rather than returning null, so the methods here use the reference without checking it.
TFrames& TFrameListEdits::Table() {
    TFrames* table = engine_.Operations().FramesTable();
    if (!table)
        throw TTableError("the engine was handed no frames table");
    return *table;
}

int TFrameListEdits::FrameCount() const {
    return engine_.Settings().Project().Frames;
}

void TFrameListEdits::SetCompleteRebuild() {
    engine_.UserFlags().SetCompleteRebuild(true);
}

bool TFrameListEdits::LocateSelectedFrame(int selectedFrameNumber) {
    if (selectedFrameNumber <= 0)
        return false;
    TFrameOperations& operations = engine_.Operations();
    // A renumbering is tried only after a failed lookup and only once, so a number that still
    // matches no frame ends in false.
    if (operations.LocateFrame(selectedFrameNumber))
        return true;
    Table().SetIndexFieldNames("");
    operations.RenumberByFrameID();
    return operations.LocateFrame(selectedFrameNumber);
}

// The count sent to the list is the project's stored one, so whoever adds or removes a frame must
// have that count right before calling this.
void TFrameListEdits::Resorted() {
    TFrames& table = Table();
    table.SortOn(kByFrameNumberAndSubFrame);
    engine_.FrameListEvents().FrameListReset(FrameCount());
}

int TFrameListEdits::DeleteFrames(std::vector<int> frameNumbers) {
    // Highest number first, because each deletion moves the later frames up. For 2 and 5, deleting
    // 5 leaves 2 where it was; deleting 2 first would turn the old 5 into 4, and the next pass
    // would hit the old 6.
    std::sort(frameNumbers.begin(), frameNumbers.end(), std::greater<>());
    // A number given twice would otherwise delete a second frame, the one that moved up into the
    // gap. Sorting has put equal numbers side by side, as unique needs.
    frameNumbers.erase(std::unique(frameNumbers.begin(), frameNumbers.end()), frameNumbers.end());
    int deleted = 0;
    TFrames& table = Table();
    {
        TControlsDisabled quiet(table);
        for (const int frameNumber : frameNumbers) {
            // Numbers without a frame are skipped and not counted. If none match, neither the
            // rebuild flag nor the list is touched.
            if (!engine_.Operations().LocateFrame(frameNumber))
                continue;
            SetCompleteRebuild();
            engine_.Operations().DeleteFrame();
            ++deleted;
        }
    }
    if (deleted > 0)
        Resorted();
    return deleted;
}

TFrameRows TFrameListEdits::FrameRowsOf(int frameNumber) {
    TFrames& table = Table();
    TFrameRows result;
    // This index lets the range select by FrameNumber and brings the rows out by SubFrameID. It
    // stays set after the call.
    table.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    table.SetRange({frameNumber}, {frameNumber});
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<TValue> values;
        values.reserve(static_cast<size_t>(table.FieldCount()));
        for (int i = 0; i < table.FieldCount(); ++i)
            values.push_back(table.Field(i).Value());
        result.rows.push_back(std::move(values));
    }
    // With the range still on, later walks such as the one in FreshFrameId would see this frame's
    // rows only.
    table.CancelRange();
    return result;
}

// Starts one above the highest FrameID in the table and steps past ids that still have files. With
// 7 as the highest and a thumbnail left over for 8, the result is 9. The walk moves the cursor, so
// call this before positioning on a row.
int32_t TFrameListEdits::FreshFrameId() {
    TFrames& table = Table();
    int32_t highest = 0;
    for (table.First(); !table.Eof(); table.Next())
        highest = std::max(highest, table.Field(TFrameField::FrameID).AsInteger());
    const std::string folder = engine_.Folders().ProjectFolder();
    const int version = engine_.Settings().Project().Version;
    int32_t id = highest + 1;
    const auto taken = [&](int32_t candidate) {
        for (const std::string_view ext : {kFramePictureExt, kThumbnailExt, kKeystrokeExt})
            if (PathExists(FrameFileName(folder, candidate, ext)))
                return true;
        // Audio is looked up separately from the extensions above because its file name also
        // depends on the project version.
        return FrameAudioFile(FrameAudioBase(folder, candidate, candidate, version)).has_value();
    };
    while (taken(id))
        ++id;
    return id;
}

std::optional<int> TFrameListEdits::PasteFrame(int copiedFrameNumber, int selectedFrameNumber,
                                               bool atEnd) {
    if (copiedFrameNumber <= 0)
        return std::nullopt;
    // The rows are copied out before anything is renumbered, so the source may itself be among the
    // frames that shift.
    const TFrameRows rows = FrameRowsOf(copiedFrameNumber);
    if (rows.rows.empty())
        return std::nullopt;
    const int32_t sourceId = rows.FrameId();
    return PasteRows(rows, selectedFrameNumber, atEnd, [&](int32_t newId) {
        files_.CopyFrameFiles(engine_.Folders().ProjectFolder(), sourceId, newId);
    });
}

int TFrameListEdits::PasteRows(const TFrameRows& rows, int selectedFrameNumber, bool atEnd,
                               const std::function<void(int32_t newFrameId)>& writeFiles) {
    if (rows.rows.empty())
        throw TTableError("no rows to paste");
    const int32_t newId = FreshFrameId();
    // Files come before rows: if writing throws, PlaceRows is never reached and the table keeps
    // its contents.
    writeFiles(newId);
    return PlaceRows(rows, newId, selectedFrameNumber, atEnd);
}

int TFrameListEdits::PlaceRows(const TFrameRows& rows, int32_t newId, int selectedFrameNumber,
                               bool atEnd) {
    TFrames& table = Table();
    const int count = FrameCount();
    // With 5 frames, selecting 3 gives the copy number 3 and turns the old 3 to 5 into 4 to 6.
    // Selecting 5, or nothing, gives it number 6 and shifts no row.
    const bool append = atEnd || selectedFrameNumber <= 0 || selectedFrameNumber >= count;
    const int32_t number = append ? count + 1 : selectedFrameNumber;
    // The copy's objects get UniqueIDs of their own, and links among them
    // follow: two rows of one UniqueID would tie the copy's objects to the
    // original's.
    std::unordered_map<int32_t, int32_t> newUniqueIds;
    // The whole map is built before any row is written, so a link to an object that comes later in
    // the copy is also found. Rows with a null or 0 UniqueID get no entry and keep what they have.
    for (const std::vector<TValue>& row : rows.rows) {
        const int32_t old = IntegerOf(row[FrameFieldIndex(TFrameField::UniqueID)]);
        if (old != 0)
            newUniqueIds[old] = table.UniqueIdSource()();
    }
    {
        TControlsDisabled quiet(table);
        if (!append) {
            for (const TNumberedRow& row : RowsInTableOrder(table))
                if (row.frameNumber >= number)
                    SetFrameNumber(table, row.row, row.frameNumber + 1);
        }
        for (const std::vector<TValue>& values : rows.rows) {
            table.Append();
            // Bounded by both counts, so a row with fewer values than the table has fields is not
            // read past its end.
            for (int i = 0; i < table.FieldCount() && i < static_cast<int>(values.size()); ++i)
                table.Field(i).SetValue(values[static_cast<size_t>(i)]);
            // Fields that identify the copy are overwritten only after all values are in, since
            // the loop above has just filled them with the source frame's. SubFrameID is kept and
            // becomes the second part of the name, as in Frame12.3.
            const int32_t subFrameId = table.Field(TFrameField::SubFrameID).AsInteger();
            table.Field(TFrameField::FrameNumber).SetInteger(number);
            table.Field(TFrameField::FrameID).SetInteger(newId);
            // The copied MP3Time survives only on text entry boxes. A null Type counts as not
            // being one.
            if (table.Field(TFrameField::Type).IsNull() ||
                table.Field(TFrameField::Type).AsInteger() !=
                    static_cast<int32_t>(TObjectKind::TextEntryBox))
                table.Field(TFrameField::MP3Time).SetFloat(-1);
            table.Field(TFrameField::Name)
                .SetString("Frame" + std::to_string(newId) + "." + std::to_string(subFrameId));
            if (auto id = newUniqueIds.find(table.Field(TFrameField::UniqueID).AsInteger());
                id != newUniqueIds.end())
                table.Field(TFrameField::UniqueID).SetInteger(id->second);
            // If objects 40 and 41 became 90 and 91, a link to 40 becomes 90. A link to an object
            // outside the copied rows is not in the map and stays as it is.
            if (auto link = newUniqueIds.find(table.Field(TFrameField::Link).AsInteger());
                link != newUniqueIds.end() && !table.Field(TFrameField::Link).IsNull())
                table.Field(TFrameField::Link).SetInteger(link->second);
            table.Post();
        }
        // Raised before Resorted below, which reports this count to the list.
        ++engine_.Settings().Project().Frames;
        engine_.Capture().SetLastFrameId(std::max(engine_.Capture().LastFrameId(), int{newId}));
    }
    SetCompleteRebuild();
    Resorted();
    return number;
}

bool TFrameListEdits::MoveFrame(int source, int target) {
    const int count = FrameCount();
    // Refused moves return before the flag is set or a row is touched.
    if (source == target || source < 1 || target < 1 || source > count || target > count)
        return false;
    SetCompleteRebuild();
    TFrames& table = Table();
    {
        TControlsDisabled quiet(table);
        // Object rows carry their frame's number, so they move with it. Moving 5 to 2 turns 2, 3,
        // 4 into 3, 4, 5; moving 2 to 5 turns 3, 4, 5 into 2, 3, 4. Rows outside that span are not
        // written.
        for (const TNumberedRow& row : RowsInTableOrder(table)) {
            const int32_t n = row.frameNumber;
            int32_t moved = n;
            if (n == source)
                moved = target;
            else if (source > target && n >= target && n < source)
                moved = n + 1;
            else if (source < target && n > source && n <= target)
                moved = n - 1;
            if (moved != n)
                SetFrameNumber(table, row.row, moved);
        }
    }
    Resorted();
    return true;
}

int TFrameListEdits::InsertPictureFrame(const TBitmap& picture, int beforeFrameNumber,
                                        TInsertedPicture kind) {
    TFrames& table = Table();
    const int count = FrameCount();
    const bool atEnd = beforeFrameNumber <= 0 || beforeFrameNumber > count;
    // An empty project gets its first frame; otherwise the new frame goes
    // before a frame row in table order, which must be frame order.
    table.SortOn(kByFrameNumberAndSubFrame);
    // Before positioning: it walks the table.
    files_.insertionId = FreshFrameId();
    // For the end, the frame is first placed before the last one and swapped afterwards. In an
    // empty project this is 0, and the lookup below is skipped.
    const int before = atEnd ? count : beforeFrameNumber;
    TPoint pointer;
    if (before > 0 && engine_.Operations().LocateFrame(before)) {
        pointer = {table.Field(TFrameField::MouseX).AsInteger(),
                   table.Field(TFrameField::MouseY).AsInteger()};
        // The bookmark brings the cursor back to the frame row after the index change, so the
        // picture is stored with that row current.
        const TBookmark frameRow = table.GetBookmark();
        table.SetIndexFieldNames("");
        table.GotoBookmark(frameRow);
    } else {
        table.SetIndexFieldNames("");
        table.Last();
    }
    files_.lastMousePosition = pointer;
    const bool blank = kind == TInsertedPicture::Blank || kind == TInsertedPicture::Coloured;
    const int format = kind == TInsertedPicture::JpegPicture ? 1 : 0;
    {
        TControlsDisabled quiet(table);
        files_.StoreFramePicture(picture, -1, blank, format);
    }
    engine_.Capture().SetLastFrameId(
        std::max(engine_.Capture().LastFrameId(), int{files_.insertionId}));
    SetCompleteRebuild();
    // The new frame takes the number of the frame it was put before, or 1 in an empty project.
    int number = before > 0 ? before : 1;
    // With 4 frames, the new one stands at 4 and the old last at 5 until the move swaps them.
    // MoveFrame refuses targets above the project's frame count, so the count must already include
    // the new frame here. It also calls Resorted itself, hence the else.
    if (atEnd && count > 0) {
        // Inserted before the last frame, it trades places with it.
        MoveFrame(count, count + 1);
        number = count + 1;
    } else {
        Resorted();
    }
    return number;
}

bool TFrameListEdits::ReplaceFramePicture(int frameNumber, const TBitmap& picture) {
    if (!engine_.Operations().LocateFrame(frameNumber))
        return false;
    files_.StoreFramePicture(picture, frameNumber, false, 0);
    // Reached only when storing did not throw. No numbers change, so the list is not reset.
    SetCompleteRebuild();
    return true;
}

bool TFrameListEdits::SetFrameFormat(int frameNumber, TFrameFormatChoice choice) {
    if (!engine_.Operations().LocateFrame(frameNumber))
        return false;
    TFrames& table = Table();
    table.Edit();
    switch (choice) {
        // These two share Format 0 and differ in FullColor alone. The other choices leave
        // FullColor as it was, which FrameFormat ignores for formats 1 and 2.
        case TFrameFormatChoice::Standard:
        case TFrameFormatChoice::OptimisedColours:
            table.Field(TFrameField::FullColor)
                .SetBoolean(choice == TFrameFormatChoice::OptimisedColours);
            table.Field(TFrameField::Format).SetInteger(0);
            break;
        case TFrameFormatChoice::Jpeg:
            table.Field(TFrameField::Format).SetInteger(1);
            break;
        case TFrameFormatChoice::HighQuality:
            table.Field(TFrameField::Format).SetInteger(2);
            break;
    }
    table.Post();
    SetCompleteRebuild();
    return true;
}

std::optional<TFrameFormatChoice> TFrameListEdits::FrameFormat(int frameNumber) {
    if (!engine_.Operations().LocateFrame(frameNumber))
        return std::nullopt;
    TFrames& table = Table();
    switch (table.Field(TFrameField::Format).AsInteger()) {
        case 1:
            return TFrameFormatChoice::Jpeg;
        case 2:
            return TFrameFormatChoice::HighQuality;
        // Any Format other than 1 or 2 is treated like 0, and FullColor then decides.
        default:
            return table.Field(TFrameField::FullColor).AsBoolean()
                       ? TFrameFormatChoice::OptimisedColours
                       : TFrameFormatChoice::Standard;
    }
}

}  // namespace vidlomar
