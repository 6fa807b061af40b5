/*
 * Walks the words of a caption's rich text, asks about each one that the dictionaries do not know,
 * and applies the answers in place. Start must come before CheckText, which can then be called for
 * one caption after another. The ignored words and the cancelled state are shared by these calls,
 * so an answer given in one caption holds in the next. Offsets are bytes into a paragraph's joined
 * runs, and ReplaceInParagraph maps them back to the single runs.
 */
#include "captions/spell_checker.h"

#include "captions/spelling_dictionaries.h"

namespace vidlomar {
namespace {

// Joining the runs lets a word that changes style in the middle be checked as one word.
std::string ParagraphText(const TParagraph& paragraph) {
    std::string text;
    for (const TTextRun& run : paragraph.Runs)
        text += run.Text;
    return text;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares
// TSpellingDictionaries, and unique_ptr needs the full type to delete it.
TSpellChecker::TSpellChecker() = default;
TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::Start(const std::string& personalListPath) {
    // A new start clears the cancelled state and the ignored words of the session before.
    cancelled_ = false;
    ignored_.clear();
    dictionaries_ = personalListPath.empty()
                        ? std::make_unique<TSpellingDictionaries>()
                        : std::make_unique<TSpellingDictionaries>(personalListPath);
    return dictionaries_->HasAny();
}

std::vector<std::string> TSpellChecker::MissingPackages() const {
    std::vector<std::string> packages;
    if (dictionaries_)
        for (const TDictionaryInfo& info : dictionaries_->Missing())
            packages.push_back(info.Package);
    return packages;
}

// `cancelled_` is kept, so Cancelled() still gives the right answer after Stop, until the next
// Start.
void TSpellChecker::Stop() {
    dictionaries_.reset();
    ignored_.clear();
}

TSpellCheckResult TSpellChecker::CheckText(TRichText& text, TSpellingAsker& asker) {
    TSpellCheckResult result;
    // Before Start, after Stop or once the user has cancelled, the text is left alone and the
    // result is empty.
    if (!dictionaries_ || cancelled_)
        return result;
    for (TParagraph& paragraph : text.Paragraphs) {
        std::string plain = ParagraphText(paragraph);
        size_t from = 0;  // words before this were answered
        // Each round asks about one word at most and then splits the paragraph anew, because a
        // replacement shifts the offsets of the words after it. The loop ends when a round finds
        // nothing to ask.
        while (!cancelled_) {
            bool asked = false;
            for (const TWordSpan& span : WordsOf(plain)) {
                if (span.Offset < from)
                    continue;
                const std::string word = plain.substr(span.Offset, span.Length);
                // The ignored words are compared exactly, so another capitalisation of the same
                // word is asked about again.
                if (ignored_.contains(word) || dictionaries_->Correct(word, span.Script))
                    continue;
                ++result.Errors;
                TMisspelling misspelling;
                misspelling.Word = word;
                misspelling.Script = span.Script;
                misspelling.Sentence =
                    SentenceAround(plain, span.Offset, span.Length, misspelling.WordOffset);
                misspelling.Suggestions = dictionaries_->Suggestions(word, span.Script);
                const TSpellAnswer answer = asker.Ask(misspelling);
                // This moves past the word for every answer, so an ignored word is not asked about
                // again in the next round.
                from = span.Offset + span.Length;
                switch (answer.Action) {
                    case TSpellAction::Replace:
                        if (!answer.Replacement.empty() && answer.Replacement != word) {
                            ReplaceInParagraph(paragraph, span.Offset, span.Length,
                                               answer.Replacement);
                            plain = ParagraphText(paragraph);
                            // The replacement itself is not checked. If "alot" at offset 0 becomes
                            // "a lot", `from` is 5, and "lot" at offset 2 is skipped.
                            from = span.Offset + answer.Replacement.size();
                            result.Changed = true;
                        }
                        break;
                    case TSpellAction::Ignore:
                        break;
                    case TSpellAction::IgnoreAll:
                        ignored_.insert(word);
                        break;
                    case TSpellAction::AddToList:
                        dictionaries_->AddToPersonalList(word);
                        break;
                    case TSpellAction::Cancel:
                        cancelled_ = true;
                        break;
                }
                asked = true;
                break;  // the words after it are found again in the new text
            }
            if (!asked)
                break;
        }
        // Replacements made before the cancel stay in the text, and `Changed` still reports them.
        if (cancelled_)
            break;
    }
    return result;
}

void ReplaceInParagraph(TParagraph& paragraph, size_t offset, size_t length,
                        const std::string& replacement) {
    size_t runStart = 0;
    bool placed = false;
    size_t remaining = length;
    for (TTextRun& run : paragraph.Runs) {
        // Taken before the run is edited, so positions keep counting in the old text that `offset`
        // refers to.
        const size_t runEnd = runStart + run.Text.size();
        // An offset on the border of two runs belongs to the later one. For the runs "te" and "h
        // cat" with offset 0, length 3 and "the", the first run becomes "the" and the second loses
        // its "h", leaving " cat".
        if (!placed && offset < runEnd) {
            const size_t at = offset - runStart;
            const size_t cut = std::min(remaining, run.Text.size() - at);
            run.Text.replace(at, cut, replacement);
            remaining -= cut;
            placed = true;
        } else if (placed && remaining > 0) {
            const size_t cut = std::min(remaining, run.Text.size());
            run.Text.erase(0, cut);
            remaining -= cut;
        }
        runStart = runEnd;
        if (placed && remaining == 0)
            break;
    }
    // An offset at or past the end of the text falls in no run, so the replacement joins the last
    // one. A paragraph without runs stays as it is.
    if (!placed && !paragraph.Runs.empty())
        paragraph.Runs.back().Text += replacement;
    std::erase_if(paragraph.Runs, [](const TTextRun& run) { return run.Text.empty(); });
}

}  // namespace vidlomar
