// The per-user values: the rebuild flag and the closed-unsaved marks.
#include "engine/user_flags.h"

#include "paths/file_name.h"
#include "settings/user_registry.h"

namespace vidlomar {
namespace {

// The value is named after the project's file name. The registry is an INI
// file, where "=", "[", ";" and "#" in a name, or blanks at its ends, would
// change what the line means; those are written as "%" + two hex digits.
std::string ClosedUnsavedValueName(const std::string& projectFile) {
    const std::string name = FileNameOf(projectFile);
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool blankEnd = (c == ' ' || c == '\t') && (i == 0 || i + 1 == name.size());
        if (c == '%' || c == '=' || c == '[' || c == ']' || c == ';' || c == '#' || c == '\r' ||
            c == '\n' || blankEnd) {
            static const char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void TUserFlags::SetCompleteRebuild(bool rebuild) {
    if (registry_)
        registry_->SetCompleteRebuild(rebuild);
}

bool TUserFlags::CompleteRebuild() const {
    return registry_ ? registry_->CompleteRebuild() : true;
}

void TUserFlags::MarkClosedUnsaved(const std::string& file) {
    if (registry_)
        registry_->WriteBool(ClosedUnsavedValueName(file), true);
}

void TUserFlags::ClearClosedUnsaved(const std::string& file) {
    if (registry_)
        registry_->DeleteValue(ClosedUnsavedValueName(file));
}

bool TUserFlags::WasClosedUnsaved(const std::string& file) const {
    return registry_ && registry_->ReadBool(ClosedUnsavedValueName(file), false);
}

}  // namespace vidlomar
