/*
 * Checks data folder names, and deletes or copies the files directly inside a folder. Removal
 * takes two passes: the first lists the entries and refuses sub-folders, and only the second
 * deletes, so a refusal leaves the files in place. The file system calls report through an
 * error_code, which Fail turns into a TFileError.
 */
#include "project/data_folder.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "errors.h"
#include "paths/plain_name.h"
#include "text/text_utils.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

constexpr std::array<std::string_view, 5> kProgramFolders = {"Projects", "images", "graphics",
                                                             "Preloaders", "Help"};

[[noreturn]] void Fail(const fs::path& path, const std::string& what,
                       const std::error_code& error = {}) {
    throw TFileError(path.string(), error ? what + " (" + error.message() + ")" : what);
}

}  // namespace

bool IsDataFolderName(std::string_view name) {
    if (!IsPlainFileName(name))
        return false;
    for (const std::string_view reserved : kProgramFolders) {
        if (EqualsIgnoreCase(name, reserved))
            return false;
    }
    return true;
}

bool RemoveFolderWithFiles(const std::string& folder) {
    std::error_code error;
    // Does not follow links, so a link to a folder is seen as a link.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::exists(status))
        return false;
    if (fs::is_symlink(status))
        Fail(folder, "The data folder is a link, not a folder; nothing was deleted");
    if (!fs::is_directory(status))
        Fail(folder, "The data folder is not a folder; nothing was deleted");

    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; it != end; it.increment(error)) {
        if (error)
            break;
        // A link to a folder does not count as a directory here; it is listed, and remove later
        // deletes the link, not its target.
        if (it->symlink_status(error).type() == fs::file_type::directory)
            Fail(folder, "The data folder holds sub-folders; nothing was deleted");
        files.push_back(it->path());
    }
    // A failed open or step puts the iterator at its end, so the error is met here, before the
    // first delete.
    if (error)
        Fail(folder, "Cannot read the data folder", error);

    bool madeWritable = false;
    for (const fs::path& file : files) {
        // A false result without an error means the file was already gone, which is as good as
        // deleted.
        if (fs::remove(file, error) || !error)
            continue;
        // Done once for the whole folder; a later file that fails gets no second try.
        if (!madeWritable) {
            madeWritable = true;
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
            if (fs::remove(file, error) || !error)
                continue;
        }
        Fail(file, "Cannot delete file", error);
    }
    if (!fs::remove(folder, error) && error)
        Fail(folder, "Cannot remove the data folder", error);
    return true;
}

void CopyFolderFiles(const std::string& from, const std::string& to) {
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; it != end; it.increment(error)) {
        if (error)
            break;
        if (it->symlink_status(error).type() != fs::file_type::regular)
            continue;
        const fs::path target = fs::path(to) / it->path().filename();
        // The first failure ends the copy, and files already copied stay. The target folder is not
        // created here.
        if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error))
            Fail(target, "Cannot copy file", error);
    }
    if (error)
        Fail(from, "Cannot read the data folder", error);
}

}  // namespace vidlomar
