#pragma once
// A value of the frames table file that cannot be taken: text that is no
// number of an Integer column, a 6-bit blob with a foreign character, a file
// name that leads out of its folder. It names the file, the row (1 = the first
// row after the header line) and the column (1 = FrameNumber).

#include <string>

#include "errors.h"

namespace vidlomar {

class TTableFileError : public TConvertError {
  public:
    TTableFileError(std::string path, int row, int column, std::string field,
                    const std::string& what)
        : TConvertError("Frames table file \"" + path + "\", row " + std::to_string(row) +
                        ", column " + std::to_string(column) + " (\"" + field + "\"): " + what),
          path_(std::move(path)),
          row_(row),
          column_(column),
          field_(std::move(field)) {}

    const std::string& Path() const { return path_; }
    int Row() const { return row_; }
    int Column() const { return column_; }
    const std::string& Field() const { return field_; }

  private:
    std::string path_;
    int row_;
    int column_;
    std::string field_;
};

}  // namespace vidlomar
