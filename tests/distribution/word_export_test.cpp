#include "word_export.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <filesystem>

#include "build_texts.h"
#include "distribution/export_fixture.h"
#include "distribution/run_program.h"
#include "fs/file_bytes.h"
#include "rtf/rich_text.h"
#include "sample_project_writer.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

const char* const kReadDocx = VIDLOMAR_TESTS_DIR "/distribution/read_docx.py";

std::string Rtf(const std::string& plain) {
    return WriteRtf(RichTextFromPlain(plain, {}, TParagraphAlign::Left));
}

sample::TSampleObject Caption(const std::string& text, int left = 10, int type = 4) {
    sample::TSampleObject caption;
    caption.type = type;
    caption.left = left;
    caption.top = 10;
    caption.width = 200;
    caption.height = 60;
    caption.description = Rtf(text);
    return caption;
}

std::map<std::string, std::string> ReadDocx(const std::string& path) {
    const testing::ProgramRun run = testing::RunProgram({"/usr/bin/python3", kReadDocx, path});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return testing::KeyValueLines(run.output);
}

class WordExportTest : public testing::ExportFixture {
  protected:
    // A project of `count` frames of `widthPx` x `heightPx`; the first
    // frames get the objects given.
    void Write(int count, int widthPx, int heightPx,
               std::vector<std::vector<sample::TSampleObject>> objects = {}) {
        sample::TSampleProject project;
        project.name = "جولة البرنامج";
        for (int n = 0; n < count; ++n) {
            sample::TSampleFrame frame;
            frame.picture = TBitmap(widthPx, heightPx, 24);
            std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(),
                      static_cast<uint8_t>(40 + n % 200));
            if (n < static_cast<int>(objects.size()))
                frame.objects = objects[static_cast<size_t>(n)];
            project.frames.push_back(std::move(frame));
        }
        Load(sample::WriteSampleProject(Home(), project));
        engine.Settings().Project().Description = "كيف تسجّل فيلماً وتصدّره";
        options.ExportDirectory = folder.File("out");
    }
    std::string Document() const { return folder.File("out/جولة البرنامج.docx"); }
};

// python-docx reads one picture and one label per frame and the captions'
// texts in order; captions outside the frame and other objects are left
// out, and Arabic text runs right to left.
TEST_F(WordExportTest, EveryFrameHasItsPictureItsLabelAndItsCaptionsInOrder) {
    sample::TSampleObject box;
    box.type = 0;
    box.width = 40;
    box.height = 40;
    Write(3, 640, 480,
          {{Caption("انقر على زر التسجيل"), Caption("Then press Start"), box},
           {},
           {Caption("خارج الإطار", -20), Caption("تلميح عند المرور", 30, 6)}});
    EXPECT_EQ(exports.ExportMovie(TExportKind::Word), "");
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), Document());

    std::map<std::string, std::string> doc = ReadDocx(Document());
    EXPECT_EQ(doc["title"], "جولة البرنامج");
    EXPECT_EQ(doc["title.style"], "Title");
    EXPECT_EQ(doc["core.title"], "جولة البرنامج");
    EXPECT_EQ(doc["description"], "كيف تسجّل فيلماً وتصدّره");
    EXPECT_EQ(doc["page.mm"], "210x297");
    EXPECT_EQ(doc["tables"], "1");
    EXPECT_EQ(doc["rows"], "4");
    EXPECT_EQ(doc["table.rtl"], "True");
    EXPECT_EQ(doc["inline_shapes"], "3");
    // A 640 x 480 frame is 200 x 150 points on paper.
    EXPECT_EQ(doc["picture1.pt"], "200x150");
    EXPECT_EQ(doc["row0.pictures"], "0");
    EXPECT_EQ(doc["row0.label"], Str("WordFigureColumn"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(doc["row" + std::to_string(n) + ".pictures"], "1") << n;
        EXPECT_EQ(doc["row" + std::to_string(n) + ".label"], "Fig " + std::to_string(n));
    }
    EXPECT_EQ(doc["row1.captions"], "انقر على زر التسجيل | Then press Start");
    EXPECT_EQ(doc["row1.direction"], "rtl ltr");
    EXPECT_EQ(doc["row2.captions"], "");
    EXPECT_EQ(doc["row3.captions"], "تلميح عند المرور");
    // Nothing of the work is left beside the document.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.File("out")))
        ++files;
    EXPECT_EQ(files, 1u);
}

// Where LibreOffice is installed it converts the document to PDF, with the
// pages the rows fill.
TEST_F(WordExportTest, LibreOfficeConvertsTheDocumentToPdf) {
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (no soffice on PATH)";
    std::vector<std::vector<sample::TSampleObject>> objects;
    for (int n = 0; n < 12; ++n)
        objects.push_back(
            {Caption("الخطوة " + std::to_string(n + 1) +
                     ": انقر على زر التسجيل ثم اختر النافذة التي تريد تسجيلها"),
             Caption("Step " + std::to_string(n + 1) + " in English, left to right")});
    Write(12, 640, 480, objects);
    exports.ExportMovie(TExportKind::Word);
    ASSERT_TRUE(messages.empty());
    const std::string pdfFolder = folder.File("pdf");
    const testing::ProgramRun convert = testing::RunProgram(
        {office.toStdString(), "-env:UserInstallation=file://" + folder.File("office-profile"),
         "--headless", "--convert-to", "pdf", "--outdir", pdfFolder, Document()});
    ASSERT_EQ(convert.exitCode, 0) << convert.output;
    const std::string pdf = pdfFolder + "/جولة البرنامج.pdf";
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << convert.output;
    const testing::ProgramRun info = testing::RunProgram({"pdfinfo", pdf});
    std::string pages;
    const size_t at = info.output.find("Pages:");
    if (at != std::string::npos)
        pages = info.output.substr(at + 6, info.output.find('\n', at) - at - 6);
    pages.erase(0, pages.find_first_not_of(' '));
    // Three rows of a 200 x 150 point picture fit an A4 page, also under the title.
    EXPECT_EQ(pages, "4");
}

// A project of 1 000 frames steps its progress once a frame; a Cancel half
// way leaves no document, and the whole export holds all 1 000 pictures.
TEST_F(WordExportTest, AThousandFramesShowProgressAndCancelLeavesNoDocument) {
    Write(1000, 64, 48);
    progress.cancelAfterSteps = 500;
    EXPECT_EQ(exports.ExportMovie(TExportKind::Word), "");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(Document()));
    EXPECT_EQ(progress.steps, 500);

    progress = {};
    exports.ExportMovie(TExportKind::Word);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(progress.steps, 1001);
    std::map<std::string, std::string> doc = ReadDocx(Document());
    EXPECT_EQ(doc["inline_shapes"], "1000");
    EXPECT_EQ(doc["rows"], "1001");
    EXPECT_EQ(doc["row1000.label"], "Fig 1000");
}

// A document that cannot be written is told by its path; nothing is opened
// and what was there stays.
TEST_F(WordExportTest, AnUnwritableDocumentIsToldAndNothingIsOpened) {
    Write(2, 64, 48);
    std::filesystem::create_directories(Document());
    exports.ExportMovie(TExportKind::Word);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), BuildText("BuildCannotSave", Document()));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Document()));
}

}  // namespace
}  // namespace vidlomar
