#pragma once
// The mail message file: an unsent draft with a text part and one attached
// file in base64, which the desktop's mail program opens for the user to
// address and send. The attachment is read and encoded piece by piece, so a
// file of any size takes bounded memory.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace vidlomar {

struct TMailMessage {
    std::string subject;         // UTF-8
    std::string text;            // UTF-8, the text part
    std::string attachmentPath;  // the file attached
    std::string attachmentName;  // UTF-8, the name the receiver sees
    std::string attachmentType = "application/octet-stream";
    std::time_t date = 0;  // when written; 0: now
};

// After each piece of the attachment: bytes encoded so far and the whole
// size; false cancels.
using TMailProgress = std::function<bool(uint64_t done, uint64_t total)>;

// The boundary of a message written at `date` (local time): "= Multipart
// Boundary " and the date as mmddyyhhnn.
std::string MailBoundary(std::time_t date);
// `date` as a message's Date header value (RFC 5322, local time and offset).
std::string MailDate(std::time_t date);

// Writes the message file at `messagePath` (replacing a file of that name
// only once it is whole). False when `progress` cancelled it, leaving no
// file. Throws TFileError when the attachment cannot be read or the message
// cannot be written; an old file of that name is then unchanged.
bool WriteMailMessageFile(const TMailMessage& message, const std::string& messagePath,
                          const TMailProgress& progress = {});

}  // namespace vidlomar
