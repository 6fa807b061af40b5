// The operations on the frames table.
#include "engine/frame_operations.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "table/table_error.h"

namespace vidlomar {
namespace {

// Caption has no column behind it, so it gives nullopt, as does a value outside the enumeration.
// There is no default case, which lets a compiler warn when a new selector is not handled here.
std::optional<TFrameField> SelectedField(TFrameSelector selector) {
    switch (selector) {
        case TFrameSelector::MouseX:
            return TFrameField::MouseX;
        case TFrameSelector::MouseY:
            return TFrameField::MouseY;
        case TFrameSelector::Active:
            return TFrameField::Active;
        case TFrameSelector::Transition:
            return TFrameField::Transition;
        case TFrameSelector::Timing:
            return TFrameField::Timing;
        case TFrameSelector::FrameID:
            return TFrameField::FrameID;
        case TFrameSelector::Sounds:
            return TFrameField::Sounds;
        case TFrameSelector::MouseActive:
            return TFrameField::MouseActive;
        case TFrameSelector::Caption:
            break;
    }
    return std::nullopt;
}

// The text the Caption selector reads.
std::string FrameCaption(int frameNumber) {
    return "Frame " + std::to_string(frameNumber);
}

// The rows of the walk, first to last, with the fields an operation needs;
// taken before anything is written, so that rows moving under the index do
// not disturb it.
struct TWalkedRow {
    TBookmark row;
    int32_t frameNumber;
    int32_t frameId;
    int32_t subFrameId;
};

// Rows come in the order of the table's current index and within any range set on it, so the
// caller chooses the order before calling. The table is left past its last row, and code that
// still needs a current row must move back to one.
std::vector<TWalkedRow> Walk(TFrames& table) {
    std::vector<TWalkedRow> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        rows.push_back({table.GetBookmark(), table.Field(TFrameField::FrameNumber).AsInteger(),
                        table.Field(TFrameField::FrameID).AsInteger(),
                        table.Field(TFrameField::SubFrameID).AsInteger()});
    }
    return rows;
}

// Leaves `row` as the current row. Each call is an edit and post of its own, so an error partway
// through a series leaves the earlier rows already changed.
void WriteInteger(TFrames& table, TBookmark row, TFrameField field, int32_t value) {
    table.GotoBookmark(row);
    table.Edit();
    table.Field(field).SetInteger(value);
    table.Post();
}

// Writes the new frame numbers where they differ.
void WriteFrameNumbers(TFrames& table, const std::vector<TWalkedRow>& rows,
                       const std::vector<int32_t>& numbers) {
    // numbers[i] is the new number of rows[i], so both vectors must have the same length and
    // order.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].frameNumber != numbers[i]) {
            WriteInteger(table, rows[i].row, TFrameField::FrameNumber, numbers[i]);
        }
    }
}

// The target must already be appending or editing. Fields are matched by name, so the two tables
// may differ in field order, and a source field the target lacks is skipped. FrameID, FrameNumber
// and SubFrameID are copied like the rest, which is why callers set their own values afterwards.
void CopyFieldsByName(TFrames& source, TFrames& target) {
    for (int i = 0; i < source.FieldCount(); ++i) {
        if (auto field = target.FindField(source.FieldDef(i).name))
            field->SetValue(source.Field(i).Value());
    }
}

}  // namespace

TFrames& TFrameOperations::Table() const {
    if (!frames_)
        throw TTableError("the engine was handed no frames table");
    return *frames_;
}

// Changes both the index and the current row, even when called for a mere lookup. Callers read the
// found row directly from the table, so nothing may move it in between.
bool TFrameOperations::LocateFrame(int frameNumber) {
    TFrames& table = Table();
    table.SetIndexFieldNames(kByFrameNumber);
    return table.FindKey({frameNumber});
}

std::string TFrameOperations::FrameValue(int frameNumber, TFrameSelector selector) {
    if (!LocateFrame(frameNumber))
        return "Error";
    // Tested after the lookup, so the caption of a missing frame reads "Error" and not "Frame n".
    if (selector == TFrameSelector::Caption)
        return FrameCaption(frameNumber);
    const auto field = SelectedField(selector);
    return field ? Table().Field(*field).AsString() : std::string();
}

int TFrameOperations::FrameValueAsInteger(int frameNumber, TFrameSelector selector) {
    if (!LocateFrame(frameNumber))
        return -1;
    const auto field = SelectedField(selector);
    return field ? Table().Field(*field).AsInteger() : 0;
}

void TFrameOperations::SetFrameValue(int frameNumber, TFrameSelector selector,
                                     std::string_view text) {
    if (!LocateFrame(frameNumber))
        return;
    const auto field = SelectedField(selector);
    // Leaves before Edit, so a selector without a field does not put the table into editing.
    if (!field)
        return;
    TFrames& table = Table();
    table.Edit();
    table.Field(*field).SetString(text);
    table.Post();
}

double TFrameOperations::FrameFloat(int frameNumber, std::string_view fieldName) {
    TFrames& table = Table();
    // HasCurrentRow comes first because the field is read from the current row. When the row
    // already fits, neither the index nor the position changes, so a caller walking a frame's
    // objects keeps its place.
    const bool onFrame =
        table.HasCurrentRow() && table.Field(TFrameField::FrameNumber).AsInteger() == frameNumber;
    if (!onFrame && !LocateFrame(frameNumber))
        return 0;
    return table.FieldByName(fieldName).AsFloat();
}

int TFrameOperations::NextSubFrameID(int frameId) {
    TFrames& table = Table();
    table.SetIndexFieldNames(kByFrameID);
    // Limits the walk to the rows of this frame; the range works on the FrameID index set just
    // before.
    table.SetRange({frameId}, {frameId});
    int32_t largest = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        largest = std::max(largest, table.Field(TFrameField::SubFrameID).AsInteger());
    }
    // Without this, later walks would see only the rows of this one frame.
    table.CancelRange();
    // Object ids start at 2. A frame with only a row of 0 gives 2, and one with 0, 2 and 3 gives
    // 4. Gaps left by deleted objects below the highest are not filled.
    return largest == 0 ? 2 : largest + 1;
}

int TFrameOperations::CountFrames() {
    TFrames& table = Table();
    int count = 1;
    int32_t previous = 1;
    for (table.First(); !table.Eof(); table.Next()) {
        const int32_t number = table.Field(TFrameField::FrameNumber).AsInteger();
        // Only neighbouring rows are compared, so the rows of a frame must lie together: 1, 1, 2,
        // 3, 3 counts 3, but 1, 2, 1 also counts 3.
        if (number != previous)
            ++count;
        previous = number;
    }
    return count;
}

void TFrameOperations::ScanHighest() {
    TFrames& table = Table();
    // Starting from 0 makes an empty table set both the last frame id and the frame count to 0.
    int32_t highestId = 0;
    int32_t highestNumber = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        highestId = std::max(highestId, table.Field(TFrameField::FrameID).AsInteger());
        highestNumber = std::max(highestNumber, table.Field(TFrameField::FrameNumber).AsInteger());
    }
    capture_.SetLastFrameId(highestId);
    settings_.Project().Frames = highestNumber;
}

void TFrameOperations::RenumberByFrame() {
    TFrames& table = Table();
    TControlsDisabled quiet(table);
    const std::vector<TWalkedRow> rows = Walk(table);
    std::vector<int32_t> numbers(rows.size());
    int32_t number = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A lower SubFrameID marks a new frame even when two frames in a row share a FrameID. The
        // rows (7,0), (7,2), (7,0), (9,0) are numbered 1, 1, 2, 3.
        if (i > 0 && (rows[i].frameId != rows[i - 1].frameId ||
                      rows[i].subFrameId < rows[i - 1].subFrameId)) {
            ++number;
        }
        numbers[i] = number;
    }
    WriteFrameNumbers(table, rows, numbers);
}

void TFrameOperations::RenumberByFrameID() {
    TFrames& table = Table();
    TControlsDisabled quiet(table);
    const std::vector<TWalkedRow> rows = Walk(table);
    std::vector<int32_t> numbers(rows.size());
    int32_t number = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        // SubFrameID plays no part here, so neighbouring frames with the same FrameID merge into
        // one number. An id that returns later starts a new one: 7, 7, 9, 7 becomes 1, 1, 2, 3.
        if (i > 0 && rows[i].frameId != rows[i - 1].frameId)
            ++number;
        numbers[i] = number;
    }
    WriteFrameNumbers(table, rows, numbers);
}

int TFrameOperations::CloseFrameNumberGaps() {
    TFrames& table = Table();
    TControlsDisabled quiet(table);
    const std::vector<TWalkedRow> rows = Walk(table);
    std::vector<int32_t> used;
    used.reserve(rows.size());
    for (const TWalkedRow& row : rows)
        used.push_back(row.frameNumber);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    const int frameCount = static_cast<int>(used.size());
    // The numbers are sorted and distinct, so a first of 1 and a last equal to their count leave
    // no room for a gap. Nothing is written then, nor for an empty table, which returns 0.
    if (used.empty() || (used.front() == 1 && used.back() == frameCount))
        return frameCount;
    std::vector<int32_t> numbers(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The new number is the 1-based place among the numbers in use. Rows numbered 2, 2, 5, 7
        // have 2, 5 and 7 in use and become 1, 1, 2, 3.
        numbers[i] = static_cast<int32_t>(
            std::lower_bound(used.begin(), used.end(), rows[i].frameNumber) - used.begin() + 1);
    }
    WriteFrameNumbers(table, rows, numbers);
    return frameCount;
}

void TFrameOperations::DeleteFrame() {
    TFrames& table = Table();
    if (!table.HasCurrentRow())
        throw TTableError("no current frame to delete");
    TControlsDisabled quiet(table);
    // Read before the delete, since afterwards the current row is another one or none.
    const int32_t deleted = table.Field(TFrameField::FrameNumber).AsInteger();
    table.Delete();
    listEvents_->FramesRenumbered();
    // Taken after the first delete, so it holds only rows that still exist, among them the other
    // rows of the deleted frame.
    const std::vector<TWalkedRow> rows = Walk(table);
    for (const TWalkedRow& row : rows) {
        if (row.frameNumber == deleted) {
            table.GotoBookmark(row.row);
            table.Delete();
        }
    }
    int32_t highestRemaining = 0;
    for (const TWalkedRow& row : rows) {
        // Rows of the deleted frame are skipped because their bookmarks no longer stand for a row.
        // With frame 3 deleted, 4 becomes 3 and 5 becomes 4.
        if (row.frameNumber > deleted) {
            WriteInteger(table, row.row, TFrameField::FrameNumber, row.frameNumber - 1);
        }
        if (row.frameNumber != deleted)
            highestRemaining = std::max(highestRemaining, row.frameId);
    }
    --settings_.Project().Frames;
    // Lowering the id gives it back only when no remaining frame uses it: a
    // reused id would write the next frame over another frame's files.
    capture_.SetLastFrameId(
        std::max(capture_.LastFrameId() - 1, static_cast<int>(highestRemaining)));
}

void TFrameOperations::RepairSubFrameIDs() {
    TFrames& table = Table();
    TControlsDisabled quiet(table);
    table.SetIndexFieldNames(kByFrameNumberAndFrameID);
    // The keys compare as text, so a null differs from 0.
    struct TKeyText {
        TBookmark row;
        std::string frameNumber;
        std::string subFrameId;
        int32_t subFrameValue;
    };
    std::vector<TKeyText> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        const TField subFrameId = table.Field(TFrameField::SubFrameID);
        rows.push_back({table.GetBookmark(), table.Field(TFrameField::FrameNumber).AsString(),
                        subFrameId.AsString(), subFrameId.AsInteger()});
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        const TKeyText& previous = rows[i - 1];
        TKeyText& row = rows[i];
        if (row.frameNumber != previous.frameNumber || row.subFrameId != previous.subFrameId)
            continue;
        // The repaired value is what the next row compares with.
        row.subFrameValue = previous.subFrameValue + 1;
        row.subFrameId = std::to_string(row.subFrameValue);
        WriteInteger(table, row.row, TFrameField::SubFrameID, row.subFrameValue);
    }
}

bool TFrameOperations::CopyObjectFrom(TFrames& source, const std::string& sourceFolder) {
    TFrames& table = Table();
    if (!source.HasCurrentRow())
        return false;
    if (!LocateFrame(source.Field(TFrameField::FrameNumber).AsInteger()))
        return false;
    // Must be read before NextSubFrameID, which changes the index and moves the current row away
    // from the frame.
    const int32_t frameId = table.Field(TFrameField::FrameID).AsInteger();
    const int subFrameId = NextSubFrameID(frameId);
    // The file first: when it cannot be copied no row points at it.
    CopyObjectPicture(source, sourceFolder);
    table.Append();
    CopyFieldsByName(source, table);
    // Set after the copy, which brought in the source project's own ids.
    table.Field(TFrameField::FrameID).SetInteger(frameId);
    table.Field(TFrameField::SubFrameID).SetInteger(subFrameId);
    table.Post();
    return true;
}

void TFrameOperations::CopyRowFrom(TFrames& source, const std::string& sourceFolder) {
    TFrames& table = Table();
    if (!source.HasCurrentRow())
        return;
    if (source.Field(TFrameField::SubFrameID).AsInteger() == kFrameRowSubFrameID) {
        // The files are copied before the counters go up, so a failed copy leaves the last frame
        // id, the frame count and the table as they were.
        copier_->CopyFrameFiles(sourceFolder, source.Field(TFrameField::FrameID).AsInteger(),
                                capture_.LastFrameId() + 1);
        capture_.SetLastFrameId(capture_.LastFrameId() + 1);
        ++settings_.Project().Frames;
    } else {
        CopyObjectPicture(source, sourceFolder);
    }
    table.Append();
    CopyFieldsByName(source, table);
    // Object rows take the ids of the frame row copied last, so a frame row must come before its
    // objects. With last id 7 and 5 frames, a frame row gets FrameID 8 and FrameNumber 6, and so
    // do the objects after it. Their SubFrameID stays that of the source.
    table.Field(TFrameField::FrameID).SetInteger(capture_.LastFrameId());
    table.Field(TFrameField::FrameNumber).SetInteger(settings_.Project().Frames);
    table.Post();
}

void TFrameOperations::CopyObjectPicture(TFrames& source, const std::string& sourceFolder) {
    // Rollover images carry a picture of their own, as images do.
    const int32_t kind = source.Field(TFrameField::Type).AsInteger();
    if (kind == static_cast<int32_t>(TObjectKind::Image) ||
        kind == static_cast<int32_t>(TObjectKind::RolloverImage)) {
        copier_->CopyImageFile(sourceFolder, source.Field(TFrameField::Image).AsString());
    }
}

void TFrameOperations::ClampMousePositions(int widthPx, int heightPx) {
    // A size of 0 would make the upper limit -1, below the lower limit of 0, which std::clamp does
    // not allow.
    if (widthPx <= 0 || heightPx <= 0)
        return;
    TFrames& table = Table();
    TControlsDisabled quiet(table);
    std::vector<TBookmark> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.GetBookmark());
    for (const TBookmark row : rows) {
        table.GotoBookmark(row);
        // The last valid position is one less than the size: at a width of 640, 700 becomes 639
        // and -5 becomes 0.
        const std::pair<TFrameField, int32_t> limits[] = {{TFrameField::MouseX, widthPx - 1},
                                                          {TFrameField::MouseY, heightPx - 1}};
        for (const auto& [field, limit] : limits) {
            TField value = table.Field(field);
            if (value.IsNull())
                continue;
            const int32_t clamped = std::clamp(value.AsInteger(), 0, limit);
            if (clamped != value.AsInteger()) {
                table.Edit();
                table.Field(field).SetInteger(clamped);
            }
        }
        table.Post();
    }
}

}  // namespace vidlomar
