/*
 * Passes each access through to the table with the stored field index, so a handle keeps no value
 * and follows the cursor; the typed reads convert what Value returns by the field's definition.
 */
#include "table/field.h"

#include "table/mem_table.h"
#include "table/value_convert.h"

namespace vidlomar {

const TFieldDef& TField::Def() const {
    return table_->FieldDef(index_);
}

TValue TField::Value() const {
    return table_->ReadCell(index_);
}

bool TField::IsNull() const {
    // Qualified because the member of the same name hides the free function.
    return vidlomar::IsNull(Value());
}

int32_t TField::AsInteger() const {
    return ValueAsInteger(Def(), Value());
}

std::string TField::AsString() const {
    return ValueAsString(Def(), Value());
}

bool TField::AsBoolean() const {
    return ValueAsBoolean(Def(), Value());
}

double TField::AsFloat() const {
    return ValueAsFloat(Def(), Value());
}

void TField::SetValue(const TValue& value) {
    table_->WriteCell(index_, value);
}

}  // namespace vidlomar
