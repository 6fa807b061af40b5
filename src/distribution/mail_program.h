#pragma once
// Hands a message to the desktop's mail program through xdg-email, which
// opens a new message with the subject, body and attachment filled in for
// the user to address and send.

#include <QString>

namespace vidlomar {

struct TMailCompose {
    QString subject;
    QString body;
    QString attachment;  // a file's path
};

// True once xdg-email took the message: it ended without error, or it is
// still running `waitMs` later (it waits on the mail program it started).
// False when xdg-email is missing, fails to start, or reports an error.
// Pumps the event loop while it waits.
bool ComposeWithMailProgram(const TMailCompose& message, int waitMs = 15000);

}  // namespace vidlomar
