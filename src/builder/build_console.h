#pragma once
// The build's progress and messages for a run without windows (the command
// line, the benchmarks): everything goes to stderr, one line each, starting
// with "[builder]".

#include <cstdio>
#include <string>

#include "movie_builder.h"

namespace vidlomar {

class TStderrProgress : public TFMovieProgress {
  public:
    explicit TStderrProgress(std::FILE* out = stderr) : out_(out) {}
    void SetCaption(const std::string& caption) override;
    void SetStepCount(int count) override;
    void ShowStatus(const std::string& text) override;
    void StepWithStatus(const std::string& text) override;
    void StepProgress() override;

  private:
    std::FILE* out_;
    int steps_ = 0;
    int step_ = 0;
};

class TConsoleBuildHost : public TBuildHost {
  public:
    explicit TConsoleBuildHost(std::FILE* out = stderr) : out_(out) {}
    void ShowMessage(const std::string& text) override;
    void ShowFrameLimitWarning() override;
    void ShowMovieInfo(const std::string& heading, const std::string& text) override;
    bool CommandLineRun() const override { return true; }

  private:
    std::FILE* out_;
};

}  // namespace vidlomar
