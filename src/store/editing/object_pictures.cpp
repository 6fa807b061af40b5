/*
 * Reads picture files of the project folder and brings new ones in without overwriting a different
 * picture. Import and store both end in PlaceObjectPicture, which asks PictureNameFor for a name
 * and writes only if no file has it. Callers must keep the returned name, as it can differ from
 * the one they wanted.
 */
#include "editing/object_pictures.h"

#include <filesystem>

#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/jpeg_reader.h"
#include "image/bmp_file.h"
#include "paths/file_name.h"
#include "paths/plain_name.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The `Image` field's width.
constexpr size_t kMaxImageNameLength = 50;

// Works byte by byte, so a two-byte UTF-8 letter becomes "__". A leading dot gets a stem: ".bmp"
// turns into "image.bmp".
std::string SafeName(std::string_view wanted) {
    std::string name;
    for (const char c : wanted) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        name += keep ? c : '_';
    }
    if (name.empty() || name.front() == '.')
        name.insert(0, "image");
    return name;
}

// `stem` cut so that stem + suffix + extension fits the field.
std::string Fitted(std::string stem, const std::string& suffix, const std::string& extension) {
    // With "-2" and ".bmp" the stem may take 50 - 6 = 44 characters. The min keeps the unsigned
    // subtraction from wrapping and leaves room for at least one.
    const size_t room =
        kMaxImageNameLength - std::min(kMaxImageNameLength - 1, suffix.size() + extension.size());
    if (stem.size() > room)
        stem.resize(room);
    return stem + suffix + extension;
}

bool HoldsBytes(const std::string& path, std::string_view bytes) {
    try {
        return ReadFileBytes(path) == bytes;
    } catch (const TFileError&) {
        // A file that can't be read counts as different, so PictureNameFor moves on to the next
        // number.
        return false;
    }
}

}  // namespace

TBitmap LoadObjectPicture(const std::string& projectFolder, const std::string& imageName) {
    const std::string path = projectFolder + imageName;
    if (!IsPlainFileName(imageName))
        throw TFileError(path, "Not a file of the project folder");
    if (ContainsIgnoreCase(imageName, ".JPG"))
        return LoadJpegFile(path);
    return LoadBmpFile(path);
}

std::string PictureNameFor(const std::string& projectFolder, std::string_view wantedName,
                           std::string_view bytes) {
    const std::string safe = SafeName(wantedName);
    const size_t dot = safe.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? safe : safe.substr(0, dot);
    const std::string extension = stem.size() == safe.size() ? "" : safe.substr(dot);
    // If "photo.bmp" holds other bytes, "photo-2.bmp" is tried next. The stem is cut anew each
    // round because the suffix grows.
    for (int n = 1;; ++n) {
        const std::string name = Fitted(stem, n == 1 ? "" : "-" + std::to_string(n), extension);
        const std::string path = projectFolder + name;
        if (!std::filesystem::exists(path) || HoldsBytes(path, bytes))
            return name;
    }
}

std::string PlaceObjectPicture(const std::string& projectFolder, std::string_view wantedName,
                               std::string_view bytes) {
    const std::string name = PictureNameFor(projectFolder, wantedName, bytes);
    const std::string path = projectFolder + name;
    // An existing file here was matched byte for byte by PictureNameFor, so there is nothing to
    // write.
    if (!std::filesystem::exists(path))
        WriteFileAtomically(path, std::string(bytes));
    return name;
}

std::string ImportObjectPicture(const std::string& projectFolder, const std::string& sourcePath) {
    const std::string bytes = ReadFileBytes(sourcePath);
    // The bytes are copied undecoded; only the name may change. ".jpeg" does not contain ".jpg",
    // so LoadObjectPicture would read such a file as a bitmap.
    std::string wanted = FileNameOf(sourcePath);
    // The movie builder reads a JPEG by its name.
    if (EqualsIgnoreCase(std::filesystem::path(wanted).extension().string(), ".jpeg"))
        wanted = std::filesystem::path(wanted).stem().string() + ".jpg";
    return PlaceObjectPicture(projectFolder, wanted, bytes);
}

std::string StoreObjectPicture(const std::string& projectFolder, std::string_view baseName,
                               const TBitmap& picture) {
    return PlaceObjectPicture(projectFolder, std::string(baseName) + ".bmp", EncodeBmp(picture));
}

}  // namespace vidlomar
