#pragma once
// The spelling checker the caption spelling check drives, with the four
// operations it needs: start (load the dictionaries; whether it could),
// check a text (ask about each misspelt word, apply the answers; whether
// the text changed and how many errors were found), whether the user
// cancelled, and stop.
//
// The text is a caption's rich text: words are checked within a paragraph,
// and a replacement takes the style of the word's first character, so the
// caption keeps its fonts. "Ignore all" holds until Stop.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "captions/spell_words.h"
#include "rtf/rich_text.h"

namespace vidlomar {

class TSpellingDictionaries;

struct TMisspelling {
    std::string Word;
    TWordScript Script = TWordScript::Latin;
    std::string Sentence;   // the sentence the word stands in
    size_t WordOffset = 0;  // bytes into Sentence
    std::vector<std::string> Suggestions;
};

enum class TSpellAction { Replace, Ignore, IgnoreAll, AddToList, Cancel };

struct TSpellAnswer {
    TSpellAction Action = TSpellAction::Ignore;
    std::string Replacement;  // for Replace
};

// Asks the user about one misspelt word (the spelling dialog).
class TSpellingAsker {
  public:
    virtual ~TSpellingAsker() = default;
    virtual TSpellAnswer Ask(const TMisspelling& misspelling) = 0;
};

struct TSpellCheckResult {
    bool Changed = false;
    int Errors = 0;
};

class TSpellChecker {
  public:
    TSpellChecker();
    ~TSpellChecker();

    // Loads the dictionaries (`personalListPath` empty: the default list).
    // False when none is installed. The missing ones are in Missing().
    bool Start(const std::string& personalListPath = {});
    // The wanted dictionaries' packages that are not installed, after Start.
    std::vector<std::string> MissingPackages() const;
    TSpellCheckResult CheckText(TRichText& text, TSpellingAsker& asker);
    bool Cancelled() const { return cancelled_; }
    void Stop();

  private:
    std::unique_ptr<TSpellingDictionaries> dictionaries_;
    std::set<std::string> ignored_;
    bool cancelled_ = false;
};

// Replaces the bytes [offset, offset + length) of paragraph `paragraph`'s
// text (its runs joined) with `replacement`, in the style of the run where
// the range starts; runs left empty go.
void ReplaceInParagraph(TParagraph& paragraph, size_t offset, size_t length,
                        const std::string& replacement);

}  // namespace vidlomar
