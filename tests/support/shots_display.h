#pragma once
// The start of a screenshot tool: its screen size from the first two
// arguments, and an Xvfb of that size as the display of the Qt application
// the tool makes next (xcb, not offscreen, so that the shots are real).

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/xvfb_server.h"

namespace vidlomar::testing {

class ShotsDisplay {
  public:
    // `argc` must be `arguments` + 1; else `usage` is printed.
    ShotsDisplay(int argc, char** argv, int arguments, const char* usage) {
        if (argc != arguments + 1) {
            std::fprintf(stderr, "usage: %s\n", usage);
            exitCode_ = 2;
            return;
        }
        widthPx_ = std::atoi(argv[1]);
        heightPx_ = std::atoi(argv[2]);
        server_ = std::make_unique<XvfbServer>(widthPx_, heightPx_);
        if (!server_->Running()) {
            exitCode_ = 1;
            return;
        }
        ::setenv("DISPLAY", server_->Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // 0 when the display runs; else what the tool exits with.
    int ExitCode() const { return exitCode_; }
    int WidthPx() const { return widthPx_; }
    int HeightPx() const { return heightPx_; }

  private:
    std::unique_ptr<XvfbServer> server_;
    int exitCode_ = 0;
    int widthPx_ = 0;
    int heightPx_ = 0;
};

}  // namespace vidlomar::testing
