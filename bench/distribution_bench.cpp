// The exports' file writers on large input: a message file with an
// attachment of 200 MB, a ZIP archive of a 200 MB movie, and a Word document
// of 1 000 pictures, with the memory each takes above what was resident
// before (it should stay near the size of one piece, not of the input).
//
//   build-dir/bin/distribution_bench [benchmark options]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/mail_message.h"
#include "core/word_document.h"
#include "core/zip_package.h"
#include "fs/file_bytes.h"
#include "resident_memory.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

constexpr size_t kLargeBytes = 200u * 1024 * 1024;

// A file of 200 MB of varied bytes, written once.
const std::string& LargeFile() {
    static testing::TempFolder folder;
    static const std::string path = [] {
        const std::string file = folder.File("large.bin");
        std::string block(1024 * 1024, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 2654435761u >> 13);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        for (size_t written = 0; written < kLargeBytes; written += block.size())
            std::fwrite(block.data(), 1, block.size(), out);
        std::fclose(out);
        return file;
    }();
    return path;
}

void ReportPeak(benchmark::State& state, int64_t before) {
    state.counters["peak_MB_above_start"] =
        static_cast<double>(bench::ResidentPeakBytes() - before) / (1024.0 * 1024.0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kLargeBytes));
}

void BM_MailMessageOf200MB(benchmark::State& state) {
    const std::string& source = LargeFile();
    testing::TempFolder out;
    bench::ResetResidentPeak();
    const int64_t before = bench::ResidentBytes();
    for (auto _ : state)
        WriteMailMessageFile({.subject = "فيلم",
                              .text = "hint",
                              .attachmentPath = source,
                              .attachmentName = "large.zip",
                              .attachmentType = "application/zip",
                              .date = 0},
                             out.File("large.eml"));
    ReportPeak(state, before);
}
BENCHMARK(BM_MailMessageOf200MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ZipOf200MB(benchmark::State& state) {
    const std::string& source = LargeFile();
    testing::TempFolder out;
    bench::ResetResidentPeak();
    const int64_t before = bench::ResidentBytes();
    for (auto _ : state)
        WriteZipPackage(
            out.File("large.zip"),
            {{.name = "movie/movie.swf", .sourcePath = source, .bytes = {}, .compress = true}});
    ReportPeak(state, before);
}
BENCHMARK(BM_ZipOf200MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WordDocumentOf1000Pictures(benchmark::State& state) {
    // A picture's bytes stand for a PNG of a frame: the writer only stores them.
    const std::string picture(60 * 1024, 'p');
    for (auto _ : state) {
        testing::TempFolder work;
        bench::ResetResidentPeak();
        const int64_t before = bench::ResidentBytes();
        TWordAutomation document(work.File(""));
        document.NewDocument({.title = "جولة", .description = "", .rightToLeft = true});
        document.InsertTable(1001, 2, true, {216, 266});
        document.NextCell("Fig");
        document.NextCell("Captions");
        for (int n = 1; n <= 1000; ++n) {
            const std::string file = work.File("frame.png");
            WriteFileAtomically(file, picture);
            document.InsertPicture(file, 200, 150);
            document.TypeText("Fig " + std::to_string(n));
            document.NextCell("");
            document.TypeText("انقر على زر التسجيل");
            document.NextCell("");
        }
        document.Finish(work.File("document.docx"));
        state.counters["peak_MB_above_start"] =
            static_cast<double>(bench::ResidentPeakBytes() - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_WordDocumentOf1000Pictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vidlomar

BENCHMARK_MAIN();
