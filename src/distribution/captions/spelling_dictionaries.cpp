/*
 * Decides whether a caption word is spelled correctly and suggests others, using Hunspell and a
 * personal word list. The constructor loads at most one dictionary for each script and reads the
 * list. Correct() and Suggestions() then find the dictionary by script and convert the word to its
 * encoding, and suggestions are converted back, so callers deal in UTF-8. AddToPersonalList()
 * first changes the set in memory that Correct() consults, then writes it to disk.
 */
#include "captions/spelling_dictionaries.h"

#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <hunspell/hunspell.hxx>
#include <sstream>

#include "errors.h"
#include "fs/file_bytes.h"
#include "paths/home_folder.h"

namespace vidlomar {
namespace {

constexpr const char* kDefaultDictionaryFolder = "/usr/share/hunspell";

std::vector<std::string> DictionaryFolders() {
    std::vector<std::string> folders;
    // A non-empty DICPATH replaces the default folder rather than adding to it. Empty entries are
    // dropped: "/a::/b" gives two folders.
    if (const char* path = std::getenv("DICPATH"); path && *path) {
        std::stringstream list(path);
        std::string folder;
        while (std::getline(list, folder, ':'))
            if (!folder.empty())
                folders.push_back(folder);
        return folders;
    }
    folders.emplace_back(kDefaultDictionaryFolder);
    return folders;
}

// `text` from encoding `from` to `to`; empty when it has no such form.
std::string Convert(const std::string& text, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = text;
    // Room for four bytes per input byte plus 16, so a 3-byte word gets 28. If that were too
    // little, iconv would report an error and the result would be empty.
    std::string out(text.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (done == static_cast<size_t>(-1))
        return {};
    // outLeft is the unused room: with 28 bytes of room and 25 left, the 3 written are kept.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

struct TSpellingDictionaries::TLoaded {
    TWordScript script;
    std::unique_ptr<Hunspell> hunspell;
    std::string encoding;  // of the dictionary's words
    bool utf8 = true;
    std::string ToDictionary(const std::string& word) const {
        return utf8 ? word : Convert(word, "UTF-8", encoding.c_str());
    }
    std::string FromDictionary(const std::string& word) const {
        return utf8 ? word : Convert(word, encoding.c_str(), "UTF-8");
    }
};

const std::vector<TDictionaryInfo>& WantedDictionaries() {
    static const std::vector<TDictionaryInfo> wanted = {
        {TWordScript::Latin, "en_US", "hunspell-en-us"},
        {TWordScript::Arabic, "ar", "hunspell-ar"},
    };
    return wanted;
}

std::string PersonalWordListPath() {
    return UserConfigFolder() + "Vidlomar.words";
}

TSpellingDictionaries::TSpellingDictionaries(std::string personalListPath)
    : personalListPath_(std::move(personalListPath)) {
    namespace fs = std::filesystem;
    for (const TDictionaryInfo& info : WantedDictionaries()) {
        bool found = false;
        // The first folder that holds both files wins, so the order in DICPATH counts. A folder
        // with only one of the two is passed over.
        for (const std::string& folder : DictionaryFolders()) {
            const fs::path aff = fs::path(folder) / (info.Name + ".aff");
            const fs::path dic = fs::path(folder) / (info.Name + ".dic");
            std::error_code error;
            if (!fs::is_regular_file(aff, error) || !fs::is_regular_file(dic, error))
                continue;
            auto loaded = std::make_unique<TLoaded>();
            loaded->script = info.Script;
            loaded->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
            loaded->encoding = loaded->hunspell->get_dic_encoding();
            loaded->utf8 = loaded->encoding == "UTF-8" || loaded->encoding == "utf-8";
            loaded_.push_back(std::move(loaded));
            found = true;
            break;
        }
        if (!found)
            missing_.push_back(info);
    }
    std::ifstream list(personalListPath_);
    std::string word;
    while (std::getline(list, word)) {
        // getline leaves the "\r" of a list saved with Windows line ends, and the word would then
        // not match.
        if (!word.empty() && word.back() == '\r')
            word.pop_back();
        if (!word.empty())
            personal_.insert(word);
    }
}

// Defined here, where TLoaded is complete: the unique_ptrs in loaded_ need the full type to delete
// it.
TSpellingDictionaries::~TSpellingDictionaries() = default;

bool TSpellingDictionaries::HasAny() const {
    return !loaded_.empty();
}

bool TSpellingDictionaries::Has(TWordScript script) const {
    return Find(script) != nullptr;
}

// The pointer belongs to loaded_, which is filled only in the constructor, so it lasts as long as
// this object. Null means the script has no dictionary.
TSpellingDictionaries::TLoaded* TSpellingDictionaries::Find(TWordScript script) const {
    for (const auto& loaded : loaded_)
        if (loaded->script == script)
            return loaded.get();
    return nullptr;
}

bool TSpellingDictionaries::Correct(const std::string& word, TWordScript script) const {
    const TLoaded* dictionary = Find(script);
    // The personal list is compared byte for byte, so case counts, and it is shared by both
    // scripts.
    if (!dictionary || personal_.contains(word))
        return true;
    const std::string converted = dictionary->ToDictionary(word);
    // A word the dictionary's encoding cannot hold is not in it.
    return !converted.empty() && dictionary->hunspell->spell(converted);
}

std::vector<std::string> TSpellingDictionaries::Suggestions(const std::string& word,
                                                            TWordScript script) const {
    std::vector<std::string> suggestions;
    const TLoaded* dictionary = Find(script);
    if (!dictionary)
        return suggestions;
    const std::string converted = dictionary->ToDictionary(word);
    if (converted.empty())
        return suggestions;
    for (const std::string& suggestion : dictionary->hunspell->suggest(converted)) {
        std::string text = dictionary->FromDictionary(suggestion);
        if (!text.empty() && text != word)
            suggestions.push_back(std::move(text));
    }
    return suggestions;
}

bool TSpellingDictionaries::AddToPersonalList(const std::string& word) {
    if (word.empty() || !personal_.insert(word).second)
        return true;
    std::string bytes;
    // The whole list is rewritten from the set, in its sorted order. A word whose write failed
    // stays in personal_, so the next successful write for another word saves it too.
    for (const std::string& known : personal_)
        bytes += known + "\n";
    try {
        EnsureFolder(std::filesystem::path(personalListPath_).parent_path().string() + "/");
        WriteFileAtomically(personalListPath_, bytes);
        return true;
    } catch (const TFileError&) {
        return false;
    }
}

}  // namespace vidlomar
