#include "synthetic_recording.h"

#include <map>
#include <utility>

#include "screen_generator.h"

namespace vidlomar::bench {

namespace {

constexpr uint32_t kTypingSeed = 5;

// Frames 4 and 5 of every ten show the menu; typing pauses meanwhile.
// Frame numbers count from 1, as in the project.
bool MenuOpen(int frameNumber) {
    return frameNumber % 10 == 4 || frameNumber % 10 == 5;
}

}  // namespace

std::vector<TRecordedFrame> MakeSyntheticRecording(int frameCount, int widthPx, int heightPx) {
    // The list window moves left and down by one step on every tenth frame
    // (10, 20, …); the screens of each position are drawn once.
    std::map<int, TBitmap> screens;
    std::vector<TRecordedFrame> frames;
    frames.reserve(static_cast<size_t>(frameCount));
    int typed = 0;
    for (int number = 1; number <= frameCount; ++number) {
        const int step = number / 10;
        const screen::TScreenOptions options{.width = widthPx,
                                             .height = heightPx,
                                             .listShiftX = -24 * step,
                                             .listShiftY = 10 * step};
        TBitmap& base = screens[step];
        if (base.Empty()) {
            base = screen::MakeScreen(options);
        }
        TRecordedFrame frame{base, 0, 0};
        if (!MenuOpen(number)) {
            typed += 1 + number % 2;
        }
        // Long lines start again, before the editor's edge at 800 pixels.
        const int shown = 1 + (typed - 1) % 40;
        const screen::TScreenArea text = screen::TypeText(frame.picture, shown, kTypingSeed);
        if (MenuOpen(number)) {
            const screen::TScreenArea menu =
                screen::OpenMenu(frame.picture, 1 + step % 3, static_cast<uint32_t>(step));
            frame.mouseX = menu.left + 40 + number % 10;
            frame.mouseY = menu.top + 30 + 20 * (number % 10 - 4);
        } else if (number % 10 == 0) {
            // Just dropped the list window by its title bar.
            const screen::TScreenArea list = screen::ListWindowArea(options);
            frame.mouseX = list.left + 200 + number % 7;
            frame.mouseY = list.top + 14;
        } else {
            // Beside the caret, trembling a little.
            frame.mouseX = text.right + 30 + number % 5;
            frame.mouseY = text.bottom + 8 + number % 3;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace vidlomar::bench
