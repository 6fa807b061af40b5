/*
 * Turns the frames table into the bytes of its text file and reads such bytes back as appended
 * rows. On the way out ValueText makes one-line text of a field and the result is quoted; on the
 * way in the bytes are split into lines, the lines into values, and SetFromText undoes ValueText
 * by the column's type. Both directions post a pending edit first and then let a TPositionKeeper
 * remember range and row, because the walk moves the table's own cursor.
 */
#include "tablefile/frames_table_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "errors.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "paths/plain_name.h"
#include "tablefile/six_bit_text.h"
#include "tablefile/table_file_error.h"
#include "tablefile/table_text.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

std::string WithExtension(const std::string& path, std::string_view extension) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder's name: "/my.dir/film" becomes
    // "/my.dir/film.dta", and "/my.dir/film.x" gives the same.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + std::string(extension);
    return path.substr(0, dot) + std::string(extension);
}

// The text of one non-null value, before quoting.
std::string ValueText(TField field, bool& lostCharacters) {
    switch (field.Type()) {
        case TFieldType::String:
            // The code page comes first and the escapes second, so the escapes work on the bytes
            // the file will hold; SetFromText undoes the two in the opposite order.
            return EscapeTableString(Utf8ToCp1256(field.AsString(), &lostCharacters));
        case TFieldType::Blob:
            return EncodeSixBitText(field.AsBytes());
        case TFieldType::Integer:
        case TFieldType::Boolean:
        case TFieldType::Float:
            // The table's own conversions are the invariant ones: "." decimal,
            // the field's Boolean words.
            return field.AsString();
    }
    return {};
}

void SetFromText(TField field, const std::string& text, TDescriptionForm form) {
    switch (field.Type()) {
        case TFieldType::String:
            field.SetString(Cp1256ToUtf8(UnescapeTableString(text)));
            return;
        case TFieldType::Blob:
            if (form == TDescriptionForm::Text) {
                // The bytes as the file holds them: a blob is never re-encoded.
                field.SetBytes(UnescapeTableString(text));
            } else if (auto bytes = DecodeSixBitText(text)) {
                field.SetBytes(*bytes);
            } else {
                // ParseFramesTable catches this and adds file, row and column to the message.
                throw TConvertError("'" + text + "' is not a valid 6-bit text value");
            }
            return;
        case TFieldType::Integer:
        case TFieldType::Boolean:
        case TFieldType::Float:
            field.SetString(text);
            return;
    }
}

// Puts the table back where a walk found it, also when the walk fails.
class TPositionKeeper {
  public:
    // Must be built while the range to be kept is still set, as the range is read here. A bookmark
    // is taken only when there is a current row; otherwise row_ stays as constructed and is not
    // used.
    explicit TPositionKeeper(TFrames& table)
        : table_(table), range_(table.Range()), hadRow_(table.HasCurrentRow()) {
        if (hadRow_)
            row_ = table.GetBookmark();
    }
    // Also runs while an exception unwinds the stack, where a second one leaving the destructor
    // would end the program; hence the catch-all.
    ~TPositionKeeper() {
        try {
            // A row still being filled when an exception other than TConvertError ends the load is
            // dropped here.
            if (table_.State() != TTableState::Browse)
                table_.Cancel();
            if (range_)
                table_.SetRange(range_->first, range_->second);
            // The row comes after the range, so that it is the last position set. If the bookmark
            // no longer holds, the table goes to its first row, or stays where SetRange left it
            // when there is a range.
            if (hadRow_ && table_.BookmarkValid(row_))
                table_.GotoBookmark(row_);
            else if (!range_)
                table_.First();
        } catch (...) {
            // The rows are what matters; the position is a courtesy.
        }
    }
    TPositionKeeper(const TPositionKeeper&) = delete;
    TPositionKeeper& operator=(const TPositionKeeper&) = delete;

  private:
    TFrames& table_;
    // Lower and upper bound as SetRange takes them; empty when no range was set.
    std::optional<std::pair<std::vector<TValue>, std::vector<TValue>>> range_;
    bool hadRow_;
    TBookmark row_;
};

}  // namespace

std::string FramesTablePath(const std::string& projectFile) {
    return WithExtension(projectFile, ".dta");
}

std::string FramesBackupPath(const std::string& projectFile) {
    return WithExtension(projectFile, ".bak");
}

std::string FramesTableBytes(TFrames& table, std::vector<std::string>* lostFields) {
    // Declared before the keeper and so destroyed after it: the position is restored while the
    // controls are still disabled.
    TControlsDisabled quiet(table);
    // Has to come before the keeper, whose destructor cancels an open edit instead of posting it.
    table.Post();
    TPositionKeeper keeper(table);
    if (table.RangeActive())
        table.CancelRange();

    const int fieldCount = table.FieldCount();
    std::string out;
    for (int i = 0; i < fieldCount; ++i)
        out += QuoteTableValue(table.FieldDef(i).name) + ",";
    out += "\r\n";

    // One flag per column, set by the first row that loses a character, so a field is named once
    // however many rows are affected.
    std::vector<bool> lost(static_cast<size_t>(fieldCount), false);
    bool anyRow = false;
    for (table.First(); !table.Eof(); table.Next()) {
        if (anyRow)
            out += ",\r\n";  // every line but the last keeps its final comma
        anyRow = true;
        for (int i = 0; i < fieldCount; ++i) {
            const TField field = table.Field(i);
            if (i > 0)
                out += ',';
            // Null writes nothing between its commas, while an empty string writes two quotes;
            // that is how the reader tells them apart.
            if (field.IsNull())
                continue;
            bool lostHere = false;
            out += QuoteTableValue(ValueText(field, lostHere));
            if (lostHere)
                lost[static_cast<size_t>(i)] = true;
        }
    }
    if (anyRow)
        out += "\r\n";

    if (lostFields) {
        lostFields->clear();
        for (int i = 0; i < fieldCount; ++i) {
            if (lost[static_cast<size_t>(i)])
                lostFields->push_back(table.FieldDef(i).name);
        }
    }
    return out;
}

void SaveFramesTable(TFrames& table, const std::string& projectFile,
                     std::vector<std::string>* lostFields) {
    // The bytes are complete before the file is touched, so a walk that throws leaves the old file
    // as it was.
    WriteFileAtomically(FramesTablePath(projectFile), FramesTableBytes(table, lostFields));
}

void ParseFramesTable(TFrames& table, std::string_view bytes, const std::string& sourceName,
                      TDescriptionForm form) {
    TControlsDisabled quiet(table);
    table.Post();
    TPositionKeeper keeper(table);
    const int fieldCount = table.FieldCount();
    const int imageColumn = FrameFieldIndex(TFrameField::Image);
    const std::vector<std::string_view> lines = SplitTableLines(bytes);
    // The first line is the header; the columns are taken by position. A row
    // holds a value for every name of the header, null ones included.
    const size_t headerValues = lines.empty() ? 0 : ReadTableLineValues(lines[0], SIZE_MAX).size();
    for (size_t row = 1; row < lines.size(); ++row) {
        // Checked before Append, so a short row leaves nothing to cancel. If a line breaks off
        // inside its 10th value, nine values are whole, and the error names index 9 as column 10.
        const size_t whole = WholeTableLineValues(lines[row]);
        if (whole < headerValues) {
            const int column = static_cast<int>(whole);
            throw TTableFileError(sourceName, static_cast<int>(row), column + 1,
                                  column < fieldCount ? table.FieldDef(column).name : std::string(),
                                  "the row ends before the " + std::to_string(headerValues) +
                                      " values its header names: the file is cut short or damaged");
        }
        // Values beyond the table's columns are left out, which keeps every index below valid for
        // Field.
        const auto values = ReadTableLineValues(lines[row], static_cast<size_t>(fieldCount));
        table.Append();
        // Lives outside the try so that the handler can tell which column failed.
        int column = 0;
        try {
            // Nulls at the end of a line may be absent from `values`; their fields keep what
            // Append gave them.
            for (; column < static_cast<int>(values.size()); ++column) {
                TField field = table.Field(column);
                const auto& value = values[static_cast<size_t>(column)];
                if (value)
                    SetFromText(field, *value, form);
                else
                    field.Clear();
            }
            // Makes the handler name the image column if the check below fails. A null image reads
            // as empty text and passes.
            column = imageColumn;
            const std::string image = table.Field(imageColumn).AsString();
            if (!image.empty() && !IsPlainFileName(image)) {
                throw TConvertError("'" + image +
                                    "' is not the name of a file in the project's folder");
            }
        } catch (const TConvertError& error) {
            // Only the row in hand is dropped; the rows posted in earlier rounds stay in the
            // table.
            table.Cancel();
            throw TTableFileError(sourceName, static_cast<int>(row), column + 1,
                                  table.FieldDef(column).name, error.what());
        }
        table.Post();
    }
}

void LoadFramesTable(TFrames& table, const std::string& framesFile, TDescriptionForm form) {
    // The bytes live until the call returns, which the views of single lines taken inside it rely
    // on.
    ParseFramesTable(table, ReadFileBytes(framesFile), framesFile, form);
}

void BackupFramesTable(const std::string& projectFile) {
    const std::string table = FramesTablePath(projectFile);
    struct stat info {};
    if (::stat(table.c_str(), &info) != 0)
        return;
    // The copy is read whole before the old backup is replaced.
    WriteFileAtomically(FramesBackupPath(projectFile), ReadFileBytes(table));
}

}  // namespace vidlomar
