#pragma once
// A handle on one field of an in-memory table: reads the current row, writes
// the row being edited. Cheap to copy; valid as long as its table.

#include <cstdint>
#include <string>
#include <string_view>

#include "table/field_def.h"

namespace vidlomar {

class TMemTable;

class TField {
  public:
    TField(TMemTable& table, int index) : table_(&table), index_(index) {}

    int Index() const { return index_; }
    const TFieldDef& Def() const;
    const std::string& Name() const { return Def().name; }
    TFieldType Type() const { return Def().type; }

    // Reading: a null reads as 0, empty or false. Text that is no number (or no
    // Boolean word) throws TConvertError when read as one.
    bool IsNull() const;
    TValue Value() const;
    int32_t AsInteger() const;
    std::string AsString() const;
    bool AsBoolean() const;
    double AsFloat() const;
    // The bytes of a Blob; other types give their text.
    std::string AsBytes() const { return AsString(); }

    // Writing needs the table in edit or insert state (TTableError otherwise);
    // a value is converted to the field's type (TConvertError when it cannot).
    void SetValue(const TValue& value);
    void SetInteger(int32_t value) { SetValue(value); }
    void SetString(std::string_view value) { SetValue(std::string(value)); }
    void SetBoolean(bool value) { SetValue(value); }
    void SetFloat(double value) { SetValue(value); }
    void SetBytes(std::string_view value) { SetValue(std::string(value)); }
    void Clear() { SetValue(TValue{}); }

  private:
    TMemTable* table_;
    int index_;
};

}  // namespace vidlomar
