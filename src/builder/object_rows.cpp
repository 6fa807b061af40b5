/*
 * Copies the object rows of the frames table into memory and writes their changed build state
 * back. Load has to run first: it fills the rows, then indexes them by frame and by unique id.
 * Lookups lead into that one vector, so a change made through ByUniqueId is seen through Rows as
 * well. Whoever changes a row sets its changed flag, and WriteBack finds the table row again by
 * the bookmark that ReadRow kept.
 */
#include "object_rows.h"

#include <algorithm>

#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

// Values of a caption's FillColour, which for captions tells feedback captions from the others.
constexpr int kFeedbackFailure = 1;
constexpr int kFeedbackSuccess = 2;

bool Interactive(int type) {
    return type == static_cast<int>(TObjectKind::ClickBox) ||
           type == static_cast<int>(TObjectKind::RolloverArea);
}

TObjectRow ReadRow(TFrames& frames) {
    TObjectRow row;
    row.bookmark = frames.GetBookmark();
    auto integer = [&frames](TFrameField field) { return frames.Field(field).AsInteger(); };
    row.type = integer(TFrameField::Type);
    row.frameNumber = integer(TFrameField::FrameNumber);
    row.frameId = integer(TFrameField::FrameID);
    row.subFrameId = integer(TFrameField::SubFrameID);
    row.left = integer(TFrameField::Left);
    row.top = integer(TFrameField::Top);
    row.width = integer(TFrameField::Width);
    row.height = integer(TFrameField::Height);
    row.startTime = integer(TFrameField::StartTime);
    row.endTime = integer(TFrameField::EndTime);
    row.timing = integer(TFrameField::Timing);
    row.transitionText = frames.Field(TFrameField::Transition).AsString();
    row.transition = ReadTransition(row.transitionText);
    row.transparency = integer(TFrameField::Transparency);
    row.fillColour = integer(TFrameField::FillColour);
    row.frameColour = integer(TFrameField::FrameColour);
    row.frameWidth = integer(TFrameField::FrameWidth);
    row.image = frames.Field(TFrameField::Image).AsString();
    row.audioPause = frames.Field(TFrameField::AudioPause).AsBoolean();
    row.fullColor = frames.Field(TFrameField::FullColor).AsBoolean();
    // A null link stays an empty optional, so it can be told from a link of 0.
    const TField link = frames.Field(TFrameField::Link);
    if (!link.IsNull())
        row.link = link.AsInteger();
    row.uniqueId = integer(TFrameField::UniqueID);
    // Cut to the range of TObMode before the cast: 7 is read as Gone and -1 as Waiting.
    row.obMode = static_cast<TObMode>(std::clamp(integer(TFrameField::ObMode), 0, 4));
    row.anim = integer(TFrameField::Anim);
    row.timeAnim = integer(TFrameField::TimeAnim);
    return row;
}

}  // namespace

bool TObjectRow::FadesIn() const {
    // The qualifier is needed, because inside the class the plain name finds this member and not
    // the free function that takes a transition.
    return !Interactive(type) && vidlomar::FadesIn(transition);
}

bool TObjectRow::FadesOut() const {
    return !Interactive(type) && vidlomar::FadesOut(transition);
}

bool TObjectRow::IsCaption() const {
    return type == static_cast<int>(TObjectKind::Caption);
}

bool TObjectRow::IsFeedbackCaption() const {
    return IsCaption() && (fillColour == kFeedbackFailure || fillColour == kFeedbackSuccess);
}

bool TObjectRow::OnMainTimeline() const {
    return !IsFeedbackCaption() && type != static_cast<int>(TObjectKind::RolloverCaption) &&
           type != static_cast<int>(TObjectKind::RolloverImage);
}

void TObjectRows::Load(TFrames& frames) {
    rows_.clear();
    byFrame_.clear();
    byUniqueId_.clear();
    const TBookmark at = frames.GetBookmark();
    for (frames.First(); !frames.Eof(); frames.Next()) {
        // Rows without a Type and the frames' own rows are passed over; the loop's Next still runs
        // after the continue.
        if (frames.Field(TFrameField::Type).IsNull() ||
            frames.Field(TFrameField::SubFrameID).AsInteger() <= kFrameRowSubFrameID)
            continue;
        rows_.push_back(ReadRow(frames));
    }
    if (frames.BookmarkValid(at))
        frames.GotoBookmark(at);
    // Indexes are stored, not pointers, and only once rows_ has stopped growing. Of several rows
    // with the same UniqueID, try_emplace keeps the first in table order.
    for (size_t i = 0; i < rows_.size(); ++i) {
        byFrame_[rows_[i].frameNumber].push_back(i);
        byUniqueId_.try_emplace(rows_[i].uniqueId, i);
    }
    for (auto& [frame, indexes] : byFrame_) {
        // Stable, so rows with equal SubFrameIDs stay in table order: 4, 2, 4 at indexes 0, 1, 2
        // are listed as 1, 0, 2.
        std::stable_sort(indexes.begin(), indexes.end(), [this](size_t a, size_t b) {
            return rows_[a].subFrameId < rows_[b].subFrameId;
        });
    }
}

const std::vector<size_t>& TObjectRows::OfFrame(int frame) const {
    // A shared empty list lets a frame without objects return a reference like any other. Returned
    // references, and the pointers of ByUniqueId, hold only until the next Load.
    static const std::vector<size_t> none;
    const auto found = byFrame_.find(frame);
    return found == byFrame_.end() ? none : found->second;
}

TObjectRow* TObjectRows::ByUniqueId(int32_t uniqueId) {
    const auto found = byUniqueId_.find(uniqueId);
    return found == byUniqueId_.end() ? nullptr : &rows_[found->second];
}

void TObjectRows::WriteBack(TFrames& frames) {
    const TBookmark at = frames.GetBookmark();
    bool moved = false;
    for (TObjectRow& row : rows_) {
        // A row whose bookmark is no longer valid is skipped with its flag still set.
        if (!row.changed || !frames.BookmarkValid(row.bookmark))
            continue;
        row.changed = false;
        moved = true;
        frames.GotoBookmark(row.bookmark);
        frames.Edit();
        frames.Field(TFrameField::ObMode).SetInteger(static_cast<int32_t>(row.obMode));
        frames.Field(TFrameField::Anim).SetInteger(row.anim);
        frames.Field(TFrameField::TimeAnim).SetInteger(row.timeAnim);
        frames.Field(TFrameField::SWFID).SetInteger(row.swfId);
        // Width and height are left alone in the table unless a drawing changed them. A row with
        // only sizeChanged set does not get this far.
        if (row.sizeChanged) {
            row.sizeChanged = false;
            frames.Field(TFrameField::Width).SetInteger(row.width);
            frames.Field(TFrameField::Height).SetInteger(row.height);
        }
        frames.Post();
    }
    // The position needs restoring only if some row was visited.
    if (moved && frames.BookmarkValid(at))
        frames.GotoBookmark(at);
}

}  // namespace vidlomar
