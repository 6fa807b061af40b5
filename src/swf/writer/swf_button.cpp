/*
 * Collects actions as records that carry their byte offset and length, so branch distances are
 * known before a byte is written. The helpers build a record and hand it to AddAction, which
 * places it at the running total in actionBytes_ and attaches any label or conditions set
 * beforehand. ResolveJumps then turns label names into distances, so it has to run once the
 * labelled actions are in and before a Write method. The Write methods send the stored records to
 * the shared TSWFLowLib as one tag.
 */
#include "writer/swf_button.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "text/codepage1256.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {

namespace a = swf_action;

namespace {

// The length fields are 16 bits and count the string's zero byte (and a
// push's type byte, or both GetURL strings' zero bytes).
constexpr size_t kMaxLengthField = 0xFFFF;

// Cuts after the conversion, since the limit is in written bytes; code page 1256 has one byte per
// character, so the cut cannot split one.
std::string Bytes(std::string_view utf8, size_t limit) {
    std::string bytes = Utf8ToCp1256(utf8);
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

// `extra` is what the length field counts besides the text: 1 for a closing zero byte, 2 for a
// push, whose text may thus have 65535 - 2 = 65533 bytes.
TActionRecord WithText(int code, std::string_view utf8, size_t extra) {
    TActionRecord r;
    r.code = code;
    r.text = Bytes(utf8, kMaxLengthField - extra);
    return r;
}

}  // namespace

TSWFButton::TSWFButton(TSWFLowLib& lowLib, TSwfDiagnostics* diagnostics)
    : lowLib_(lowLib), diagnostics_(diagnostics) {}

void TSWFButton::Report(const std::string& text) {
    if (diagnostics_)
        diagnostics_->ShowMessage(text);
}

// Writes the action into a TSWFLowLib of its own, so the button's output is untouched. The length
// shown is of that whole body, not of the action alone.
void TSWFButton::ReportUnknownLength(const TActionRecord& r) {
    TSWFLowLib scratch;
    scratch.BeginTag(swf_tag::kDoAction);
    WriteAction(scratch, r);
    scratch.WriteU8(0);
    scratch.EndTag();
    char code[16];
    std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(r.code));
    const std::string details = "(length=" + std::to_string(scratch.Body().size()) +
                                ", labeln=" + std::to_string(r.text.size()) +
                                ", url=" + std::to_string(r.url.size()) +
                                ", win=" + std::to_string(r.target.size()) + ")";
    Report(std::string(code) + "***" + details);
    Report("Unknown action length for " + std::string(code) + details);
}

// Each offset is the sum of the lengths before it: after actions of 1 and 5 bytes the next one
// starts at 6. An action of length 0 is still stored and takes its label, which then has the same
// offset as the action after it.
void TSWFButton::AddAction(TActionRecord record) {
    const int length = ActionLength(record);
    if (length == 0)
        ReportUnknownLength(record);
    record.offset = actionBytes_;
    record.length = length;
    if (!pendingLabel_.empty())
        record.label = std::exchange(pendingLabel_, {});
    if (!pendingConditions_.empty())
        record.conditions = std::exchange(pendingConditions_, {});
    actionBytes_ += length;
    actions_.push_back(std::move(record));
}

void TSWFButton::ActionSimple(int code) {
    TActionRecord r;
    r.code = code;
    AddAction(std::move(r));
}

void TSWFButton::ActionPlay() {
    ActionSimple(a::kPlay);
}
void TSWFButton::ActionStop() {
    ActionSimple(a::kStop);
}
void TSWFButton::ActionNextFrame() {
    ActionSimple(a::kNextFrame);
}
void TSWFButton::ActionPreviousFrame() {
    ActionSimple(a::kPreviousFrame);
}
void TSWFButton::ActionStopSounds() {
    ActionSimple(a::kStopSounds);
}
void TSWFButton::ActionToggleQuality() {
    ActionSimple(a::kToggleQuality);
}
void TSWFButton::ActionRestart() {
    ActionGotoFrame(0);
}
void TSWFButton::ActionGotoAndStop() {
    ActionSimple(a::kGotoFrame2);
}
void TSWFButton::ActionGotoAndPlay() {
    ActionSimple(a::kGotoFrame2AndPlay);
}
void TSWFButton::ActionSetTarget2() {
    ActionSimple(a::kSetTarget2);
}
void TSWFButton::ActionGetURL2() {
    ActionSimple(a::kGetURL2);
}

void TSWFButton::ActionGotoFrame(int frame) {
    TActionRecord r;
    r.code = a::kGotoFrame;
    r.value = frame;
    AddAction(std::move(r));
}

void TSWFButton::ActionGotoLabel(std::string_view label) {
    AddAction(WithText(a::kGoToLabel, label, 1));
}

void TSWFButton::ActionSetTarget(std::string_view name) {
    AddAction(WithText(a::kSetTarget, name, 1));
}

void TSWFButton::ActionPush(std::string_view text) {
    AddAction(WithText(a::kPush, text, 2));
}

void TSWFButton::ActionGetURL(std::string_view url, std::string_view target, int windowKind) {
    static constexpr std::string_view kTargets[] = {"_self", "_blank", "_parent", "_top"};
    TActionRecord r;
    r.code = a::kGetURL;
    if (windowKind >= 0 && windowKind < 4)
        r.target = kTargets[windowKind];
    else if (windowKind == 4)
        r.target = Bytes(target, kMaxLengthField - 2);
    // The target is cut first and the URL gets what is left: with "_blank" 65535 - 2 - 6 = 65527
    // bytes. The target has at most 65533, so the subtraction cannot wrap.
    r.url = Bytes(url, kMaxLengthField - 2 - r.target.size());
    AddAction(std::move(r));
}

void TSWFButton::ActionJump(std::string_view label) {
    TActionRecord r;
    r.code = a::kJump;
    r.jumpLabel = Utf8ToCp1256(label);
    AddAction(std::move(r));
}

void TSWFButton::ActionIf(std::string_view label) {
    TActionRecord r;
    r.code = a::kIf;
    r.jumpLabel = Utf8ToCp1256(label);
    AddAction(std::move(r));
}

void TSWFButton::SetPendingLabel(std::string_view label) {
    pendingLabel_ = Utf8ToCp1256(label);
}

void TSWFButton::ResolveJumps() {
    for (TActionRecord& jump : actions_) {
        if (jump.jumpLabel.empty())
            continue;
        const auto target =
            std::find_if(actions_.rbegin(), actions_.rend(),
                         [&](const TActionRecord& r) { return r.label == jump.jumpLabel; });
        if (target == actions_.rend()) {
            // Left as a jump to the next action.
            jump.value = 0;
            Report("Error: Target not found \"" + Cp1256ToUtf8(jump.jumpLabel) + "\"");
            continue;
        }
        // A branch counts from the end of the jump itself. A jump of 5 bytes at offset 10 gets 40
        // - 15 = 25 for a label at 40, and 0 - 15 = -15 for one at 0.
        jump.value = target->offset - (jump.offset + jump.length);
    }
}

// An action of unknown length was reported when added; it is left out, as
// its bytes would not match the lengths and offsets counted.
void TSWFButton::WriteCounted(const TActionRecord& record) {
    if (record.length > 0)
        WriteAction(lowLib_, record);
}

void TSWFButton::WriteDoAction() {
    lowLib_.BeginTag(swf_tag::kDoAction);
    for (const TActionRecord& r : actions_)
        WriteCounted(r);
    lowLib_.WriteU8(0);
    lowLib_.EndTag();
}

void TSWFButton::WriteRecords(bool withColorTransform) {
    for (const TButtonRecord& r : records_) {
        lowLib_.WriteU8((r.up ? 0x01u : 0u) | (r.over ? 0x02u : 0u) | (r.down ? 0x04u : 0u) |
                        (r.hitTest ? 0x08u : 0u));
        lowLib_.WriteU16(r.characterId);
        lowLib_.WriteU16(r.depth);
        lowLib_.WriteU8(0);  // identity matrix
        if (withColorTransform)
            lowLib_.WriteU8(0x04);  // CXFORMWITHALPHA without terms, 1-bit fields
    }
    lowLib_.WriteU8(0);
}

int TSWFButton::WriteDefineButton() {
    lowLib_.BeginTag(swf_tag::kDefineButton);
    characterId_ = lowLib_.NextCharacterId();
    lowLib_.WriteU16(static_cast<uint32_t>(characterId_));
    WriteRecords(false);
    // Counted from here, so the result leaves out the id, the button records and the closing zero
    // byte. This tag has no condition fields, and the actions form one list.
    const int64_t start = lowLib_.BytesWritten();
    for (const TActionRecord& r : actions_)
        WriteCounted(r);
    const int written = static_cast<int>(lowLib_.BytesWritten() - start);
    lowLib_.WriteU8(0);
    lowLib_.EndTag();
    return written;
}

int TSWFButton::WriteDefineButton2() {
    lowLib_.BeginTag(swf_tag::kDefineButton2);
    characterId_ = lowLib_.NextCharacterId();
    lowLib_.WriteU16(static_cast<uint32_t>(characterId_));
    lowLib_.WriteU8(0);  // a push button, not a menu
    // The offset counts itself and the records' end byte; 0 says no actions.
    const size_t recordBytes = 7 * records_.size() + 3;
    // Each record takes 7 bytes: flags 1, id 2, depth 2, matrix 1, colour transform 1. Two records
    // give 14 + 3 = 17. A change to WriteRecords must change this sum too, or the offset misses
    // the actions.
    lowLib_.WriteU16(actions_.empty() ? 0u : static_cast<uint32_t>(recordBytes));
    WriteRecords(true);

    const int64_t start = lowLib_.BytesWritten();
    size_t first = 0;
    while (first < actions_.size()) {
        // A group runs up to the next action that has conditions. The very first action opens a
        // group even without any.
        size_t end = first + 1;
        int groupBytes = actions_[first].length;
        while (end < actions_.size() && actions_[end].conditions.empty())
            groupBytes += actions_[end++].length;
        // A size of 0 tells the player that no group follows. Otherwise 6 bytes of actions give 4
        // + 6 + 1 = 11: size field, conditions, actions and end byte.
        const bool last = end == actions_.size();
        // The distance to the next group's size field.
        lowLib_.WriteU16(last ? 0u : static_cast<uint32_t>(4 + groupBytes + 1));
        WriteButtonConditions(lowLib_, actions_[first].conditions);
        for (size_t i = first; i < end; ++i)
            WriteCounted(actions_[i]);
        if (last)
            break;
        lowLib_.WriteU8(0);
        first = end;
    }
    // Here the count takes in the groups' size and condition fields and the end bytes between
    // groups, but not the last end byte.
    const int written = static_cast<int>(lowLib_.BytesWritten() - start);
    if (!actions_.empty())
        lowLib_.WriteU8(0);
    lowLib_.EndTag();
    return written;
}

}  // namespace vidlomar
