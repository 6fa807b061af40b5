#pragma once
// What the web engine of the preview needs before the application is made.

namespace vidlomar {

// Shares the OpenGL contexts the engine draws with, and, for a program run
// as root, turns off Chromium's sandbox, which refuses to start as root;
// a user's own setting of the sandbox is kept.
void PrepareWebEngine();

}  // namespace vidlomar
