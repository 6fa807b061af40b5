#pragma once
// The installed Hunspell dictionaries the spelling check uses, one for each
// script of the captions (US English for Latin words, Arabic for Arabic
// ones), and the user's own word list in the per-user config folder.
//
// Dictionaries are looked for in the folders of $DICPATH (separated by ":",
// as Hunspell's own tools take it) and else in /usr/share/hunspell.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "captions/spell_words.h"

class Hunspell;

namespace vidlomar {

struct TDictionaryInfo {
    TWordScript Script;
    std::string Name;     // the file name without extension: "en_US", "ar"
    std::string Package;  // the Debian package that installs it
};

// The dictionaries the check wants, in the order they are loaded.
const std::vector<TDictionaryInfo>& WantedDictionaries();

// "Vidlomar.words" in UserConfigFolder(): one UTF-8 word a line.
std::string PersonalWordListPath();

class TSpellingDictionaries {
  public:
    // Loads the wanted dictionaries that are installed and the personal word
    // list (a missing or unreadable list is an empty one).
    explicit TSpellingDictionaries(std::string personalListPath = PersonalWordListPath());
    ~TSpellingDictionaries();
    TSpellingDictionaries(const TSpellingDictionaries&) = delete;
    TSpellingDictionaries& operator=(const TSpellingDictionaries&) = delete;

    // The wanted dictionaries that were not found.
    const std::vector<TDictionaryInfo>& Missing() const { return missing_; }
    bool HasAny() const;
    bool Has(TWordScript script) const;

    // True for a word of a script without a dictionary, a word of the user's
    // list and a word the dictionary knows.
    bool Correct(const std::string& word, TWordScript script) const;
    std::vector<std::string> Suggestions(const std::string& word, TWordScript script) const;
    // Adds `word` to the user's list, on disk and for this check. False when
    // the list could not be written (the word is known for this check still).
    bool AddToPersonalList(const std::string& word);

  private:
    struct TLoaded;
    TLoaded* Find(TWordScript script) const;

    std::vector<std::unique_ptr<TLoaded>> loaded_;
    std::vector<TDictionaryInfo> missing_;
    std::string personalListPath_;
    std::set<std::string> personal_;
};

}  // namespace vidlomar
