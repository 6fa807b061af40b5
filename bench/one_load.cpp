/*
 * Writes a project with a given number of rows to disk and, in a separate call, measures the time
 * and resident memory that loading a project takes. RunOneLoad prints its figures as one line of
 * four key and value pairs, and ParseLoadFigures expects the same keys in the same order, so the
 * two must change together. Failures are reported on standard error, apart from the figures.
 */
#include "one_load.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>

#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "resident_memory.h"
#include "tablefile/frames_table_file.h"

namespace vidlomar::bench {

std::string WriteRowsProject(const std::string& home, int rows) {
    std::filesystem::create_directories(home + "/Projects");
    std::filesystem::create_directories(home + "/rows");
    const std::string project = home + "/Projects/Rows.vqp";
    WriteFileAtomically(project, "[Main]\r\nFrames=" + std::to_string(rows) +
                                     "\r\n[Project]\r\nName=Rows\r\nFolder=rows\r\nVersion=4\r\n");
    // The lambda keeps a reference to `next`, which is declared first so that it outlives the
    // table; the numbers handed out start at 1.
    int32_t next = 0;
    TFrames frames([&next] { return ++next; });
    frames.Open();
    for (int n = 1; n <= rows; ++n) {
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(n);
        frames.Field(TFrameField::FrameID).SetInteger(n);
        frames.Field(TFrameField::SubFrameID).SetInteger(1);
        frames.Field(TFrameField::Transition).SetString("Fade In & Out");
        // Positions wrap to stay within 0 to 799 and 0 to 599: row 1000 gets x 200 and y 400.
        frames.Field(TFrameField::MouseX).SetInteger(n % 800);
        frames.Field(TFrameField::MouseY).SetInteger(n % 600);
        frames.Field(TFrameField::Name).SetString("Frame " + std::to_string(n));
        frames.Field(TFrameField::Active).SetString("N");
        frames.Field(TFrameField::Sounds).SetInteger(0);
        frames.Post();
    }
    SaveFramesTable(frames, project);
    return project;
}

int RunOneLoad(const std::string& home, const std::string& projectFile) {
    try {
        ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
        TFrames frames;
        frames.Open();
        TCaptureEngine engine;
        engine.Operations().SetFramesTable(&frames);
        TouchMappedFiles();
        ResetResidentPeak();
        TLoadFigures f;
        // Read after the engine and the empty table exist, so their own memory is not charged to
        // the load.
        const int64_t before = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        if (!engine.ProjectFile().LoadProject(projectFile, frames)) {
            std::fprintf(stderr, "[bench] cannot open %s\n", projectFile.c_str());
            return 1;
        }
        // The clock stops before /proc is read, which keeps those reads out of the time.
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.peakBytes = ResidentPeakBytes() - before;
        // Taken while the table and the engine are still alive; with 50 MB before, a peak of 90
        // and 70 now, the peak figure is 40 MB and this one 20.
        f.heldBytes = ResidentBytes() - before;
        f.rows = frames.RecordCount();
        std::printf("seconds %.17g rows %lld peak %lld held %lld\n", f.seconds,
                    static_cast<long long>(f.rows), static_cast<long long>(f.peakBytes),
                    static_cast<long long>(f.heldBytes));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[bench] the load of %s failed: %s\n", projectFile.c_str(), e.what());
        return 1;
    }
}

std::optional<TLoadFigures> ParseLoadFigures(const std::string& output) {
    std::istringstream in(output);
    TLoadFigures f;
    std::string seconds, rows, peak, held;
    // A short line or a value that is no number fails the extraction, a wrong key the comparison;
    // text after the fourth value is ignored.
    if (in >> seconds >> f.seconds >> rows >> f.rows >> peak >> f.peakBytes >> held >>
            f.heldBytes &&
        seconds == "seconds" && rows == "rows" && peak == "peak" && held == "held") {
        return f;
    }
    return std::nullopt;
}

}  // namespace vidlomar::bench
