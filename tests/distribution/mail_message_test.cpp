/*
 * Writes mail messages with WriteMailMessageFile and checks the result from two sides: a Python
 * script parses the file and reports what it found as key=value lines, and other checks compare
 * the raw bytes with lines worked out by hand. The fixture's Attach puts the attachment in a
 * temporary folder and Message builds the mail around that path, with a fixed date. The remaining
 * tests hold the header encoders, cancelling, failing and a large attachment to their rules.
 */
#include "core/mail_message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/mime_words.h"
#include "distribution/run_program.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

const char* const kReadMail = VIDLOMAR_TESTS_DIR "/distribution/read_mail.py";

// Bytes that differ from place to place, so a piece out of order shows.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // The state must not start at zero: shifts and exclusive ors of zero give zero, and every byte
    // would be the same. The fixed seed gives the same bytes in each run.
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

std::map<std::string, std::string> ReadMail(const std::string& message, const std::string& source) {
    const testing::ProgramRun run =
        testing::RunProgram({"/usr/bin/python3", kReadMail, message, source});
    // A failed script is reported with its output but the map is still returned. Keys it lacks
    // read as empty strings in the callers, so their comparisons fail too.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return testing::KeyValueLines(run.output);
}

class MailMessageTest : public ::testing::Test {
  protected:
    // A second call with the same name replaces the file, which lets the loops below reuse one
    // name for every case.
    std::string Attach(const std::string& name, const std::string& bytes) {
        const std::string path = folder.File(name);
        WriteFileAtomically(path, bytes);
        return path;
    }
    TMailMessage Message(const std::string& path, const std::string& name) const {
        // The subject has quotation marks inside it, so the header must carry them through
        // unchanged. The date is the number the tests pass to MailBoundary and MailDate; change
        // one and the others must follow.
        return {.subject = "فيلم\"فيدلومار\" \"جولة في البرنامج\"",
                .text = "Double click on the attachment \"" + name + "\" to view the movie.",
                .attachmentPath = path,
                .attachmentName = name,
                .attachmentType = "application/zip",
                .date = 1798188000};
    }
    testing::TempFolder folder;
};

// Python's parser reads it as a mail program would: the Arabic subject and
// file names come back as written, the attachment as the same bytes.
TEST_F(MailMessageTest, PythonsParserReadsTheSubjectTheFileNameAndTheSameBytes) {
    struct Case {
        std::string name;
        size_t size;
    };
    // The sizes sit around the base64 line of 57 bytes: 100000 is 1754 full lines and 22 bytes, 57
    // is exactly one line, 57 * 3 + 1 leaves a single byte for the last line, and 0 has no line at
    // all.
    const Case cases[] = {
        {"Tour.zip", 100000},
        {"جولة.zip", 57},
        // Long enough for several encoded parameter lines.
        {"جولة طويلة جداً في البرنامج مع شرح كل نافذة من نوافذه خطوة بخطوة.exe", 57 * 3 + 1},
        {"quote\"and\\slash.zip", 10},
        {"empty.zip", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = Attach("source", Pattern(c.size));
        const std::string eml = folder.File("message.eml");
        ASSERT_TRUE(WriteMailMessageFile(Message(source, c.name), eml));
        std::map<std::string, std::string> mail = ReadMail(eml, source);
        EXPECT_EQ(mail["subject"], "فيلم\"فيدلومار\" \"جولة في البرنامج\"");
        EXPECT_EQ(mail["filename"], c.name);
        EXPECT_EQ(mail["type"], "application/zip");
        EXPECT_EQ(mail["size"], std::to_string(c.size));
        EXPECT_EQ(mail["same"], "True");
        EXPECT_EQ(mail["unsent"], "1");
        EXPECT_EQ(mail["multipart"], "True");
        EXPECT_EQ(mail["defects"], "0");
        EXPECT_EQ(mail["attachments"], "1");
        EXPECT_EQ(mail["text"], Message(source, c.name).text);
        EXPECT_EQ(mail["date"], MailDate(1798188000));
        // Every line of the file is within the MIME limit.
        const std::string bytes = ReadFileBytes(eml);
        size_t start = 0;
        // The CR LF itself is not counted: end is where it begins, and the next line starts two
        // bytes later.
        for (size_t end = bytes.find("\r\n"); end != std::string::npos;
             start = end + 2, end = bytes.find("\r\n", start))
            EXPECT_LE(end - start, 78u) << bytes.substr(start, end - start);
    }
}

// The base64 lines as the format lays them out: 76 characters of 57 bytes,
// CR LF between them, none after the last, then the two empty closing lines.
TEST_F(MailMessageTest, TheAttachmentsLinesEndAsTheFormatLaysThemOut) {
    // The closing line repeats the boundary, so it must be made from the same date as in Message.
    const std::string boundary = MailBoundary(1798188000);
    const std::string closing = "\r\n\r\n--" + boundary + "--\r\n";
    struct Case {
        size_t size;
        std::string tail;  // what follows the attachment's headers
    };
    // Six zero bits encode as 'A', so 57 zero bytes give 76 of them. With 58 bytes one is left
    // over and becomes "AA==" on a line of its own; 114 bytes fill two lines exactly, and no empty
    // third line may follow.
    const Case cases[] = {
        {0, closing},
        {57, std::string(76, 'A') + closing},
        {58, std::string(76, 'A') + "\r\nAA==" + closing},
        {114, std::string(76, 'A') + "\r\n" + std::string(76, 'A') + closing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string source = Attach("zeros", std::string(c.size, '\0'));
        const std::string eml = folder.File("zeros.eml");
        ASSERT_TRUE(WriteMailMessageFile(Message(source, "zeros.bin"), eml));
        const std::string bytes = ReadFileBytes(eml);
        const std::string headersEnd = "filename=\"zeros.bin\"\r\n\r\n";
        // Everything from the end of the attachment's headers to the end of the file is compared,
        // so extra bytes after the closing boundary fail as well.
        const size_t at = bytes.find(headersEnd);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.substr(at + headersEnd.size()), c.tail);
    }
    // The fixed beginning takes 21 of the 31 characters, which leaves 10 that are not checked
    // here.
    EXPECT_EQ(boundary.substr(0, 21), "= Multipart Boundary ");
    EXPECT_EQ(boundary.size(), 31u);
}

TEST_F(MailMessageTest, HeaderTextsAreEncodedWordsThatNeverSplitACharacter) {
    EXPECT_EQ(HeaderText("Tour of the program"), "Tour of the program");
    const std::string arabic = "فيلم فيدلومار عن جولة في البرنامج وكل نوافذه";
    const std::string encoded = HeaderText(arabic);
    EXPECT_EQ(encoded.rfind("=?UTF-8?B?", 0), 0u);
    size_t start = 0;
    // Encoded words are joined by CR LF and a space, three characters to step over. The last word
    // has no such end, so the loop leaves only after checking it. Of the 75 characters allowed, 12
    // go to the "=?UTF-8?B?" and "?=" marks; the other 63 hold at most 60 of base64, or 45 bytes
    // of text.
    for (size_t end = encoded.find("\r\n ");; start = end + 3, end = encoded.find("\r\n ", start)) {
        const std::string word =
            encoded.substr(start, end == std::string::npos ? end : end - start);
        EXPECT_LE(word.size(), 75u);
        EXPECT_EQ(word.rfind("=?UTF-8?B?", 0), 0u) << word;
        if (end == std::string::npos)
            break;
    }
    EXPECT_EQ(ParameterLines("name", "Tour.zip"), "\tname=\"Tour.zip\"");
    // The Arabic letter is the two UTF-8 bytes D9 81, each written as a percent code, while the
    // ASCII rest stays readable. A plain ASCII name keeps the simple quoted form.
    EXPECT_EQ(ParameterLines("name", "ف.zip"), "\tname*0*=UTF-8''%D9%81.zip");
}

// A Cancel or an unreadable attachment leaves the old message as it was and
// nothing else beside it.
TEST_F(MailMessageTest, ACancelOrAMissingAttachmentLeavesTheOldMessageAlone) {
    const std::string eml = folder.File("kept.eml");
    WriteFileAtomically(eml, "old");
    // Three megabytes are enough for the writer to report progress at least twice, which the
    // Cancel below needs.
    const std::string source = Attach("big", Pattern(3 * 1024 * 1024));
    int calls = 0;
    EXPECT_FALSE(
        WriteMailMessageFile(Message(source, "big.zip"), eml, [&](uint64_t done, uint64_t total) {
            EXPECT_LE(done, total);
            // The first call gives 1 < 2 and goes on, the second 2 < 2 and cancels. A count of
            // exactly 2 afterwards shows that no call follows a Cancel.
            return ++calls < 2;
        }));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ReadFileBytes(eml) == "old");
    // A missing attachment throws, while a Cancel returns false, so callers can tell the two
    // apart.
    EXPECT_THROW(WriteMailMessageFile(Message(folder.File("missing"), "x.zip"), eml), TFileError);
    EXPECT_TRUE(ReadFileBytes(eml) == "old");
    // A temporary file left by either attempt would be counted as a third one.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u);  // the message and the attachment
}

// 200 MB are read and encoded piece by piece; the receiver decodes the same
// bytes (the peak memory is measured in bench/distribution_bench).
TEST_F(MailMessageTest, AnAttachmentOf200MegabytesArrivesWhole) {
    const std::string source = folder.File("large");
    const size_t size = 200u * 1024 * 1024;
    {
        // The block is 7 bytes longer than a megabyte and no multiple of 57, so its repeats fall
        // at shifting places in the encoded lines and a swapped or repeated piece would show.
        const std::string block = Pattern(1024 * 1024 + 7);
        std::FILE* file = std::fopen(source.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The last write is cut to fit: 199 whole blocks make 208668017 bytes, and 1047183 more
        // reach the size.
        for (size_t written = 0; written < size; written += block.size())
            std::fwrite(block.data(), 1, std::min(block.size(), size - written), file);
        std::fclose(file);
    }
    const std::string eml = folder.File("large.eml");
    uint64_t last = 0;
    ASSERT_TRUE(
        WriteMailMessageFile(Message(source, "large.zip"), eml, [&](uint64_t done, uint64_t) {
            // Each report must be larger than the one before, and the first larger than zero. The
            // last one must equal the whole size, which is checked after the call.
            EXPECT_GT(done, last);
            last = done;
            return true;
        }));
    EXPECT_EQ(last, size);
    const testing::ProgramRun run =
        testing::RunProgram({"/usr/bin/python3", kReadMail, "--stream", eml, source});
    std::map<std::string, std::string> mail = testing::KeyValueLines(run.output);
    EXPECT_EQ(mail["size"], std::to_string(size));
    EXPECT_EQ(mail["same"], "True");
}

}  // namespace
}  // namespace vidlomar
