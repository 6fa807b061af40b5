/*
 * Checks how a caption moves between its stored blob, its rich text and its plain text. A blob may
 * be an RTF document or bare code page 1256 text, and LoadFromBlob takes either. Saving and
 * loading again must give an equal caption.
 */
#include "caption/caption.h"

#include <gtest/gtest.h>

#include <string>

namespace vidlomar {
namespace {

TEST(Caption, EmptyCaption) {
    TCaption caption;
    EXPECT_EQ(caption.PlainText(), "");
    caption.LoadFromBlob("");
    EXPECT_EQ(caption.PlainText(), "");
    // An empty caption still stores a valid document, which reads back empty.
    TCaption copy;
    copy.LoadFromBlob(caption.SaveToBlob());
    EXPECT_TRUE(copy.RichText.Paragraphs.empty());
    EXPECT_EQ(copy.PlainText(), "");
}

// The \' escapes are code page 1256 bytes in hex, with digits of either case. \line and the inner
// \par each become CR LF in the plain text, while the closing \par adds nothing.
TEST(Caption, BlobRoundTripAndPlainText) {
    const std::string blob =
        "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl{\\f0\\fnil\\fcharset178 Tahoma;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;}\\viewkind4\\uc1\\pard\\qr\\cf1\\f0\\fs20 "
        "\\'c7\\'e4\\'dE\\'d1 \\b OK\\b0\\line next\\par\\pard second\\par}";
    TCaption caption;
    caption.LoadFromBlob(blob);
    EXPECT_EQ(caption.PlainText(), "انقر OK\r\nnext\r\nsecond");

    TCaption reloaded;
    reloaded.LoadFromBlob(caption.SaveToBlob());
    EXPECT_EQ(reloaded.RichText, caption.RichText);
    EXPECT_EQ(reloaded.SaveToBlob(), caption.SaveToBlob());
}

TEST(Caption, PlainBlobAndClearing) {
    // Imported caption texts replace the rich text with plain code page text.
    TCaption caption;
    caption.Name = "Caption2";
    caption.LoadFromBlob("\xc7\xe4\xde\xd1\r\nline two");
    EXPECT_EQ(caption.PlainText(), "انقر\r\nline two");

    // Clearing removes the text only; the name stays.
    caption.ClearText();
    EXPECT_EQ(caption.PlainText(), "");
    EXPECT_TRUE(caption.RichText.Empty());
    EXPECT_EQ(caption.Name, "Caption2");
}

}  // namespace
}  // namespace vidlomar
