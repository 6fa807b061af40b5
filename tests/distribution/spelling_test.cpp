// The spelling check's words and its checker over the installed Hunspell
// dictionaries (hunspell-en-us, hunspell-ar), with answers given by a script
// in place of the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "captions/spell_checker.h"
#include "captions/spell_words.h"
#include "captions/spelling_dictionaries.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Offset and Length count bytes of the UTF-8 text, not letters, so they can be given straight to
// substr.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (const TWordSpan& span : WordsOf(text))
        words.push_back(text.substr(span.Offset, span.Length));
    return words;
}

TEST(SpellWords, LettersOfOneScriptMakeAWord) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // An apostrophe within a word belongs to it, while a hyphen ends it. Digits of either script
    // are no letters, so "x2" gives "x" and amounts give nothing. Arabic vowel marks stay in their
    // word, and the Arabic comma and question mark end it.
    const std::vector<Case> cases = {
        {"Click the customer's name.", {"Click", "the", "customer's", "name"}},
        {"e-mail -dash- 3,685.50 x2", {"e-mail", "dash", "x"}},
        {"المبلغ المستحق: ٣٬٦٨٥٫٥٠", {"المبلغ", "المستحق"}},
        {"مرحباً بكم، وَداعاً؟", {"مرحباً", "بكم", "وَداعاً"}},
        {"Save الفاتورة now", {"Save", "الفاتورة", "now"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(c.text), c.words);
    }
    // Words drops the script, so it is checked here on the spans themselves.
    const std::vector<TWordSpan> mixed = WordsOf("Save الفاتورة");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].Script, TWordScript::Latin);
    EXPECT_EQ(mixed[1].Script, TWordScript::Arabic);
}

TEST(SpellWords, TheSentenceAroundAWord) {
    const std::string text = "First one. Then teh second! Last";
    size_t at = 0;
    // The last argument receives the word's place within the sentence. Here the word is at 16 in
    // the text and the sentence starts at 11, so it becomes 5.
    const std::string sentence = SentenceAround(text, text.find("teh"), 3, at);
    EXPECT_EQ(sentence, "Then teh second!");
    EXPECT_EQ(sentence.substr(at, 3), "teh");
}

// Answers from a list; records what was asked.
class ScriptedAsker final : public TSpellingAsker {
  public:
    explicit ScriptedAsker(std::deque<TSpellAnswer> answers) : answers_(std::move(answers)) {}
    TSpellAnswer Ask(const TMisspelling& misspelling) override {
        // Recorded before an answer is chosen, so words met after the list has run out are seen as
        // well.
        asked.push_back(misspelling);
        // An empty list answers Ignore. Unexpected questions then show in the count of asked
        // words, and front is never called on an empty deque.
        if (answers_.empty())
            return {.Action = TSpellAction::Ignore, .Replacement = {}};
        TSpellAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::vector<TMisspelling> asked;

  private:
    std::deque<TSpellAnswer> answers_;
};

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    // Only the presence of a suggestion matters, as its rank depends on the installed dictionary.
    return std::find(list.begin(), list.end(), item) != list.end();
}

class SpellCheckerTest : public ::testing::Test {
  protected:
    // The user's word list lies in the test's own temporary folder, so no test sees the words
    // another one added.
    std::string ListPath() { return folder.File("config/Vidlomar.words"); }
    testing::TempFolder folder;
};

TEST_F(SpellCheckerTest, EnglishAndArabicMisspellingsGetHunspellsSuggestions) {
    TSpellChecker checker;
    ASSERT_TRUE(checker.Start(ListPath()));
    EXPECT_TRUE(checker.MissingPackages().empty());
    TTextStyle bold{.FontName = "Tahoma", .Bold = true};
    TRichText text =
        RichTextFromPlain("Click teh button. اختر العمبل ثم احفظ", bold, TParagraphAlign::Right);
    // The answers are taken in the order of the questions, so the English word must be asked
    // before the Arabic one. In the other order each would get the wrong replacement.
    ScriptedAsker asker({{TSpellAction::Replace, "the"}, {TSpellAction::Replace, "العميل"}});
    const TSpellCheckResult result = checker.CheckText(text, asker);
    ASSERT_EQ(asker.asked.size(), 2u);
    EXPECT_EQ(asker.asked[0].Word, "teh");
    EXPECT_EQ(asker.asked[0].Sentence, "Click teh button.");
    EXPECT_TRUE(Contains(asker.asked[0].Suggestions, "the"));
    EXPECT_EQ(asker.asked[1].Word, "العمبل");
    EXPECT_EQ(asker.asked[1].Script, TWordScript::Arabic);
    EXPECT_TRUE(Contains(asker.asked[1].Suggestions, "العميل"));
    EXPECT_TRUE(result.Changed);
    EXPECT_EQ(result.Errors, 2);
    EXPECT_EQ(text.PlainText(), "Click the button. اختر العميل ثم احفظ");
    // Both replacements stay within the one bold run: it is neither split nor does it lose its
    // style.
    EXPECT_EQ(text.Paragraphs[0].Runs.size(), 1u);
    EXPECT_EQ(text.Paragraphs[0].Runs[0].Style, bold);
    checker.Stop();
}

TEST_F(SpellCheckerTest, IgnoreAllAndTheUsersListHoldForLaterTexts) {
    TSpellChecker checker;
    ASSERT_TRUE(checker.Start(ListPath()));
    TRichText first = RichTextFromPlain("qwzx and Vidlomar", {}, TParagraphAlign::Left);
    // "qwzx" comes first and gets IgnoreAll, "Vidlomar" second and goes to the list. Neither
    // answer alters the text, so Changed stays false.
    ScriptedAsker asker({{TSpellAction::IgnoreAll, {}}, {TSpellAction::AddToList, {}}});
    EXPECT_FALSE(checker.CheckText(first, asker).Changed);
    TRichText second = RichTextFromPlain("Vidlomar qwzx teh", {}, TParagraphAlign::Left);
    // Only the record of questions is cleared. Both answers are used up by now, so "teh" below
    // gets the default Ignore.
    asker.asked.clear();
    checker.CheckText(second, asker);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_EQ(asker.asked[0].Word, "teh");
    checker.Stop();

    // The added word is on disk and known to the next check; the ignored one is not.
    std::ifstream list(ListPath());
    std::string word;
    // The file holds the bare word on its first line, with no heading before it.
    std::getline(list, word);
    EXPECT_EQ(word, "Vidlomar");
    // A new checker on the same list file stands for a later session: it knows what was saved but
    // not what was ignored in memory.
    TSpellChecker next;
    ASSERT_TRUE(next.Start(ListPath()));
    TRichText third = RichTextFromPlain("Vidlomar qwzx", {}, TParagraphAlign::Left);
    ScriptedAsker again({});
    next.CheckText(third, again);
    ASSERT_EQ(again.asked.size(), 1u);
    EXPECT_EQ(again.asked[0].Word, "qwzx");
}

TEST_F(SpellCheckerTest, CancelStopsTheCheck) {
    TSpellChecker checker;
    ASSERT_TRUE(checker.Start(ListPath()));
    TRichText text = RichTextFromPlain("teh qwzx", {}, TParagraphAlign::Left);
    // The Cancel answers the first misspelling. "qwzx" is wrong too, so a single question shows
    // that the check went no further.
    ScriptedAsker asker({{TSpellAction::Cancel, {}}});
    const TSpellCheckResult result = checker.CheckText(text, asker);
    EXPECT_TRUE(checker.Cancelled());
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(asker.asked.size(), 1u);
}

TEST_F(SpellCheckerTest, MissingDictionariesAreNamedByTheirPackages) {
    // DICPATH makes the checker look in this empty folder, and it is set before the checker is
    // created. The variable belongs to the whole process, which is why the last line of the test
    // unsets it.
    const std::string empty = folder.File("no-dictionaries");
    std::filesystem::create_directories(empty);
    ::setenv("DICPATH", empty.c_str(), 1);
    TSpellChecker none;
    EXPECT_FALSE(none.Start(ListPath()));
    EXPECT_EQ(none.MissingPackages(), (std::vector<std::string>{"hunspell-en-us", "hunspell-ar"}));

    // Only the English one: Arabic words go unchecked.
    const std::string english = folder.File("english");
    std::filesystem::create_directories(english);
    // Hunspell needs both files of a dictionary: the affix rules and the word list.
    for (const char* file : {"en_US.aff", "en_US.dic"})
        std::filesystem::copy_file(std::string("/usr/share/hunspell/") + file,
                                   english + "/" + file);
    ::setenv("DICPATH", english.c_str(), 1);
    TSpellChecker some;
    // One dictionary is enough for Start to succeed; it returns false only in the case above,
    // where both are missing.
    EXPECT_TRUE(some.Start(ListPath()));
    EXPECT_EQ(some.MissingPackages(), std::vector<std::string>{"hunspell-ar"});
    TRichText text = RichTextFromPlain("العمبل teh", {}, TParagraphAlign::Left);
    ScriptedAsker asker({});
    some.CheckText(text, asker);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_EQ(asker.asked[0].Word, "teh");
    ::unsetenv("DICPATH");
}

TEST(ReplaceInParagraph, AWordAcrossRunsTakesTheFirstRunsStyle) {
    TParagraph paragraph;
    TTextStyle plain;
    TTextStyle bold{.Bold = true};
    // The word "teh" starts at byte 4 and covers the "t" of the first run and all of the second.
    // The new text goes into the first run, and the bold one, left empty, is removed, so two runs
    // remain.
    paragraph.Runs = {{"say t", plain}, {"eh", bold}, {" now", plain}};
    ReplaceInParagraph(paragraph, 4, 3, "the");
    ASSERT_EQ(paragraph.Runs.size(), 2u);
    EXPECT_EQ(paragraph.Runs[0].Text, "say the");
    EXPECT_EQ(paragraph.Runs[1].Text, " now");
}

}  // namespace
}  // namespace vidlomar
