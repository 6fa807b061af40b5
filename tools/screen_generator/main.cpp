// Writes the deterministic test screen as a bitmap file, to look at.
// Usage: screen_generator OUT.bmp [photo] [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/bmp_file.h"
#include "screen_generator.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.bmp [photo] [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    vidlomar::screen::TScreenOptions options;
    int next = 2;
    if (argc > next && std::string(argv[next]) == "photo") {
        options.photo = true;
        ++next;
    }
    if (argc > next + 1) {
        options.width = std::atoi(argv[next]);
        options.height = std::atoi(argv[next + 1]);
    }
    vidlomar::SaveBmpFile(argv[1], vidlomar::screen::MakeScreen(options));
    return 0;
}
