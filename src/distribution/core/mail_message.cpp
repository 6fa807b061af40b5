/*
 * Writes a complete MIME message file: headers, a text part and one base64 attachment.
 * WriteMailMessageFile() fixes the date and boundary once, writes everything up to the
 * attachment's data as one block, then reads, encodes and writes the data in pieces and ends with
 * the closing boundary. Commit() comes last; a cancel or an exception leaves before it. The
 * attachment's size is taken once and holds for the whole run.
 */
#include "core/mail_message.h"

#include <algorithm>
#include <cstdio>

#include "core/base64.h"
#include "core/mime_words.h"
#include "core/streamed_file.h"
#include "errors.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

// 57 input bytes make one line of 76 base64 characters.
constexpr uint64_t kLineBytes = 57;
// Read and encoded at a time: about 1 MB.
constexpr uint64_t kPieceBytes = kLineBytes * 18000;

std::tm LocalTime(std::time_t date) {
    std::tm local{};
    localtime_r(&date, &local);
    return local;
}

// A line break is outside the range IsPlainAscii() accepts, so text of several lines takes the
// base64 branch and 7bit is left for a single line.
std::string TextPart(const std::string& text) {
    if (IsPlainAscii(text) || text.empty())
        return "Content-Type: text/plain;\r\n\tcharset=\"us-ascii\"\r\n"
               "Content-Transfer-Encoding: 7bit\r\n\r\n" +
               text + "\r\n";
    std::string out =
        "Content-Type: text/plain;\r\n\tcharset=\"utf-8\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n";
    const std::string encoded = Base64Encode(text);
    for (size_t at = 0; at < encoded.size(); at += 76)
        out += encoded.substr(at, 76) + "\r\n";
    return out;
}

}  // namespace

// The boundary contains spaces, so the header has to quote it. Base64 has no space, so the
// attachment's data cannot contain the boundary.
std::string MailBoundary(std::time_t date) {
    const std::tm local = LocalTime(date);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100, local.tm_hour, local.tm_min);
    return std::string("= Multipart Boundary ") + stamp;
}

std::string MailDate(std::time_t date) {
    // The header needs the English names, whereas strftime would follow the locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm local = LocalTime(date);
    const long offsetMin = local.tm_gmtoff / 60;
    // The sign is kept apart because the division would lose it for small offsets: -30 minutes
    // gives "-0030", and -210 gives "-0330".
    const long absMin = offsetMin < 0 ? -offsetMin : offsetMin;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld",
                  kDays[local.tm_wday], local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, offsetMin < 0 ? '-' : '+', absMin / 60,
                  absMin % 60);
    return text;
}

bool WriteMailMessageFile(const TMailMessage& message, const std::string& messagePath,
                          const TMailProgress& progress) {
    const std::time_t date = message.date ? message.date : std::time(nullptr);
    const std::string boundary = MailBoundary(date);
    const TReadableFile attachment(message.attachmentPath);
    TStreamedFile out(messagePath);

    out.Write("Subject: " + HeaderText(message.subject) + "\r\n" + "Date: " + MailDate(date) +
              "\r\n" +
              "MIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed;\r\n"
              "\tboundary=\"" +
              boundary +
              "\"\r\n"
              "X-Priority: 3\r\n"
              "X-Unsent: 1\r\n"
              "\r\n"
              "This is a multi-part message in MIME format.\r\n"
              "\r\n"
              "--" +
              boundary + "\r\n" + TextPart(message.text) + "\r\n\r\n--" + boundary + "\r\n" +
              "Content-Type: " + message.attachmentType + ";\r\n" +
              ParameterLines("name", message.attachmentName) + "\r\n" +
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Disposition: attachment;\r\n" +
              ParameterLines("filename", message.attachmentName) + "\r\n\r\n");

    const uint64_t total = attachment.Size();
    std::string lines;
    // Each piece but the last is a multiple of 57 bytes, hence of 3, so its lines are full and "="
    // padding can come only at the very end. An empty attachment skips the loop, and `progress` is
    // then not called.
    for (uint64_t at = 0; at < total; at += kPieceBytes) {
        const uint64_t wanted = std::min(kPieceBytes, total - at);
        const std::string piece = attachment.Read(at, wanted);
        if (piece.size() != wanted)
            throw TFileError(message.attachmentPath, "File changed while it was read");
        const std::string encoded = Base64Encode(piece);
        lines.clear();
        lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
        for (size_t line = 0; line < encoded.size(); line += 76) {
            // The break goes before each line except the attachment's first, so pieces join up
            // without a missing or doubled break.
            if (at > 0 || line > 0)
                lines += "\r\n";
            lines.append(encoded, line, 76);
        }
        out.Write(lines);
        // A false after the last piece, with both numbers equal, still cancels.
        if (progress && !progress(at + piece.size(), total))
            return false;
    }
    out.Write("\r\n\r\n--" + boundary + "--\r\n");
    out.Commit();
    return true;
}

}  // namespace vidlomar
