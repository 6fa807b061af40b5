/*
 * Turns the rows of one frame into the objects the canvas draws, and box positions back into row
 * values. Load sorts a frame's rows into stacking order and builds an object from each, while
 * Reload, WriteGeometry and ObjectType find a single row through LocateObject. They all share the
 * table's one cursor: whoever reads or writes a field must have put the cursor on the right row
 * first, and it stays where the last call left it. Caption drawings go through a least recently
 * used store, which DrawAhead fills in advance without posting to a row.
 */
#include "main_window/canvas_rows.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "canvas/bitmap_image.h"
#include "caption/caption_margins.h"
#include "caption/qt_caption_renderer.h"
#include "editing/object_kinds.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_picture_file.h"
#include "frames/caption_row.h"
#include "frames/frame_codes.h"
#include "frames/frame_fields.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "gfx/gfx_errors.h"
#include "gfx/jpeg_reader.h"
#include "image/bmp_file.h"
#include "main_window/frame_read_ahead.h"
#include "paths/plain_name.h"
#include "strings/ui_text.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The colour fields hold red in the lowest byte, so 0x336699 gives red 0x99, green 0x66 and blue
// 0x33.
QColor ColourOf(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

bool IsKind(int type, TObjectKind kind) {
    return type == static_cast<int>(kind);
}

// ObjectOfCurrentRow and DrawAhead both choose by this test, so the captions drawn ahead are the
// kinds Load will ask for.
bool DrawnByCaptionRenderer(int type) {
    return IsKind(type, TObjectKind::Caption) || IsKind(type, TObjectKind::RolloverCaption) ||
           IsKind(type, TObjectKind::TextEntryBox);
}

// Binary mode keeps picture bytes unaltered. A file that cannot be opened throws TFileError, which
// DrawImage turns into a labelled box.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TFileError(path, "Cannot read the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TCanvasRows::TCanvasRows(TCaptureEngine& engine, TFrames& frames, TQtCaptionRenderer& captions)
    : engine_(engine), frames_(frames), captions_(captions) {}

std::vector<TCanvasObject> TCanvasRows::Load(int frameNumber) {
    // Set before the lookup, so LocateObject searches this frame from now on, even when the frame
    // is not found and the list comes back empty.
    frameNumber_ = frameNumber;
    // Styles added to the images folder since the last frame are found.
    captions_.DropStyleCache();
    std::vector<TCanvasObject> objects;
    if (!engine_.Operations().LocateFrame(frameNumber))
        return objects;
    // The frame's rows lie together in the "FrameNumber" walk.
    std::vector<std::pair<int, TBookmark>> rows;
    // LocateFrame leaves the cursor on the frame's first row. The walk ends at the first row of
    // another frame or at the end of the table.
    for (; !frames_.Eof() && frames_.Field(TFrameField::FrameNumber).AsInteger() == frameNumber;
         frames_.Next()) {
        const int subFrameId = frames_.Field(TFrameField::SubFrameID).AsInteger();
        if (subFrameId > kFrameRowSubFrameID)
            rows.emplace_back(subFrameId, frames_.GetBookmark());
    }
    // SubFrameID gives the stacking order, lowest at the bottom. The stable sort leaves rows with
    // equal numbers in the order the walk met them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<int, int> kindCount;
    for (const auto& [subFrameId, bookmark] : rows) {
        frames_.GotoBookmark(bookmark);
        const int type = frames_.Field(TFrameField::Type).AsInteger();
        TCanvasObject object = ObjectOfCurrentRow();
        // An image's box is its picture's size; the row learns it now.
        if (object.pictureSized &&
            (frames_.Field(TFrameField::Width).AsInteger() != object.rect.width() ||
             frames_.Field(TFrameField::Height).AsInteger() != object.rect.height())) {
            // Posted only when the size differs, so opening a frame whose image sizes are already
            // right leaves those rows alone.
            frames_.Edit();
            frames_.Field(TFrameField::Width).SetInteger(object.rect.width());
            frames_.Field(TFrameField::Height).SetInteger(object.rect.height());
            frames_.Post();
        }
        // Numbers the objects of each type separately, from the bottom up: with two captions and
        // an image between them, the captions get 1 and 2 and the image gets 1.
        object.hint =
            QString::fromStdString(ObjectKindName(type)) + " " + QString::number(++kindCount[type]);
        objects.push_back(std::move(object));
    }
    return objects;
}

std::optional<TCanvasObject> TCanvasRows::Reload(const QString& name) {
    // A successful LocateObject has already put the cursor on the row to draw. The hint is not set
    // here, since its number comes from Load's count over the whole frame.
    if (!LocateObject(name))
        return std::nullopt;
    return ObjectOfCurrentRow();
}

TCanvasObject TCanvasRows::ObjectOfCurrentRow() {
    auto integer = [this](TFrameField field) { return frames_.Field(field).AsInteger(); };
    TCanvasObject object;
    const int type = integer(TFrameField::Type);
    object.name = QString::fromStdString(frames_.Field(TFrameField::Name).AsString());
    // A row without a Name gets a made-up one, such as "Frame12.3" for FrameID 12 and SubFrameID
    // 3. LocateObject takes this form apart again, so the two must change together.
    if (object.name.isEmpty()) {
        object.name = QString("Frame%1.%2")
                          .arg(integer(TFrameField::FrameID))
                          .arg(integer(TFrameField::SubFrameID));
    }
    object.rect = QRect(integer(TFrameField::Left), integer(TFrameField::Top),
                        integer(TFrameField::Width), integer(TFrameField::Height));
    object.frameColour = ColourOf(integer(TFrameField::FrameColour));
    // At least one pixel here; the highlight box branch below sets its own width, where 0 is
    // allowed.
    object.frameWidthPx = std::max(integer(TFrameField::FrameWidth), 1);
    if (DrawnByCaptionRenderer(type)) {
        DrawCaption(object);
    } else if (IsKind(type, TObjectKind::Image) || IsKind(type, TObjectKind::RolloverImage)) {
        DrawImage(object);
    } else if (IsKind(type, TObjectKind::HighlightBox)) {
        // As the movie draws it: the fill at 100 - Transparency percent.
        object.look = TObjectLook::Highlight;
        object.fillColour = ColourOf(integer(TFrameField::FillColour));
        // Transparency 30 gives an opacity of 0.7. Values outside 0 to 100 are clamped first.
        object.fillOpacity = (100 - std::clamp(integer(TFrameField::Transparency), 0, 100)) / 100.0;
        object.frameWidthPx = std::clamp(integer(TFrameField::FrameWidth), 0, 12);
    } else if (IsKind(type, TObjectKind::ClickBox)) {
        // A click box is labelled with its transition's name, or with a general text when the
        // field is empty or holds the name for no transition.
        const std::string label = frames_.Field(TFrameField::Transition).AsString();
        object.label = label.empty() || label == kNoTransitionName ? Text("ClickBoxLabel")
                                                                   : QString::fromStdString(label);
    } else if (IsKind(type, TObjectKind::RolloverArea)) {
        object.label = Text("RolloverAreaLabel");
    }
    return object;
}

void TCanvasRows::DrawCaption(TCanvasObject& object) {
    object.look = TObjectLook::Picture;
    object.passiveFrame = false;
    TCaption caption =
        CaptionFromRow(frames_, engine_.Settings().Project().Indent, TCaptionUse::Editor);
    const TDrawnCaption& drawn = Drawn(caption);
    // The new size goes to the row here and not in Drawn, because DrawAhead also calls Drawn and
    // must not write. The flag is kept with the drawing, so a caption first drawn ahead still gets
    // its size written when its frame is loaded.
    if (drawn.sizeChanged) {
        caption.WidthPx = drawn.widthPx;
        caption.HeightPx = drawn.heightPx;
        caption.StyleImage = drawn.styleImage;
        WriteCaptionToRow(frames_, caption, false);
        object.rect.setSize(QSize(caption.WidthPx, caption.HeightPx));
    }
    object.picture = drawn.picture;
}

std::string TCanvasRows::CaptionKey(const TCaption& caption) const {
    // A style changed on disk, or one added to the folder, is drawn anew.
    const auto stamp = [](const std::string& path) {
        // A missing file counts as "-", so the key changes when the file appears or goes away.
        const std::optional<TFileStamp> found = TFileStamp::Of(path);
        return found ? found->Text() : std::string("-");
    };
    const std::string& folder = captions_.ImagesFolder();
    std::string key = caption.SaveToBlob();
    // Whatever else comes to affect a caption's drawing has to join this list, or an outdated
    // picture will be reused. The three flags pack into one number without clashing: AutoSize and
    // BeingEdited alone give 2 + 4 = 6.
    for (const std::string& part :
         {caption.StyleImage, std::to_string(static_cast<int>(caption.TextAlign)),
          std::to_string(caption.IndentPx), std::to_string(caption.WidthPx),
          std::to_string(caption.HeightPx),
          std::to_string(caption.NeedsPlainTextConversion + 2 * caption.AutoSize +
                         4 * caption.BeingEdited),
          stamp(folder), stamp(folder + caption.StyleImage),
          stamp(folder + MarginFileOf(caption.StyleImage))}) {
        // The separator keeps neighbouring numbers apart: width 12 and height 3 would otherwise
        // read the same as width 1 and height 23.
        key += '\0';
        key += part;
    }
    return key;
}

// On a hit `caption` is left untouched, so callers must take size and style from the result. Use
// the returned reference before the next call, which may drop the entry.
const TCanvasRows::TDrawnCaption& TCanvasRows::Drawn(TCaption& caption) {
    // Taken before rendering, which may change the caption's size and style; the next lookup
    // starts from the row's values again.
    const std::string key = CaptionKey(caption);
    if (const auto found = keptByKey_.find(key); found != keptByKey_.end()) {
        // Moving a list node keeps its iterator valid, so the map needs no update.
        kept_.splice(kept_.begin(), kept_, found->second);
        return found->second->second;
    }
    const TRenderedCaption rendered = captions_.RenderCaption(caption);
    ++captionsRendered_;
    TDrawnCaption drawn{.widthPx = caption.WidthPx,
                        .heightPx = caption.HeightPx,
                        .styleImage = caption.StyleImage,
                        .sizeChanged = caption.SizeChanged};
    if (rendered.Drawn && !rendered.Bitmap.Empty())
        drawn.picture =
            KeyedImage(TQtCaptionRenderer::ToImage(rendered), rendered.TransparentColor);
    // Counted before the move below empties `drawn`.
    keptBytes_ += drawn.Bytes();
    kept_.emplace_front(key, std::move(drawn));
    keptByKey_[key] = kept_.begin();
    // Drops the longest unused drawings until the total fits. The newest one always stays, even if
    // it is over the limit by itself, because a reference to it is returned.
    while (keptBytes_ > kKeptCaptionBytes && kept_.size() > 1) {
        keptBytes_ -= kept_.back().second.Bytes();
        // The map entry goes first, as its key is read from the list node about to be removed.
        keptByKey_.erase(kept_.back().first);
        kept_.pop_back();
    }
    return kept_.front().second;
}

// Moves the table's cursor but leaves frameNumber_ alone, so LocateObject still searches the frame
// last loaded.
void TCanvasRows::DrawAhead(int frameNumber) {
    if (!engine_.Operations().LocateFrame(frameNumber))
        return;
    std::vector<TBookmark> rows;
    for (; !frames_.Eof() && frames_.Field(TFrameField::FrameNumber).AsInteger() == frameNumber;
         frames_.Next()) {
        if (frames_.Field(TFrameField::SubFrameID).AsInteger() > kFrameRowSubFrameID &&
            DrawnByCaptionRenderer(frames_.Field(TFrameField::Type).AsInteger()))
            rows.push_back(frames_.GetBookmark());
    }
    for (const TBookmark row : rows) {
        frames_.GotoBookmark(row);
        TCaption caption =
            CaptionFromRow(frames_, engine_.Settings().Project().Indent, TCaptionUse::Editor);
        // The result is dropped on purpose; the call is made to fill the store.
        Drawn(caption);
    }
}

void TCanvasRows::DrawImage(TCanvasObject& object) {
    object.look = TObjectLook::Picture;
    object.passiveFrame = false;
    // For images a higher Transparency means more opaque: 30 gives 0.3 here, where a highlight box
    // would get 0.7.
    object.opacity =
        std::clamp(frames_.Field(TFrameField::Transparency).AsInteger(), 0, 100) / 100.0;
    const std::string image = frames_.Field(TFrameField::Image).AsString();
    const std::string path = engine_.Folders().ProjectFolder() + image;
    try {
        // Other names are not read from disk. The object then keeps the box from its row and has
        // no picture, and Load leaves Width and Height as they are.
        if (!IsPlainFileName(image))
            return;
        const std::string bytes = ReadWholeFile(path);
        // The decoder is chosen by name alone: a name containing JPG in upper or lower case is
        // read as JPEG, any other as BMP.
        const TBitmap picture = ToUpperAscii(image).find("JPG") != std::string::npos
                                    ? DecodeJpeg(bytes, path)
                                    : To24Bit(DecodeBmp(bytes, path));
        QImage shown = ImageOfBitmap(picture);
        // A transparent background keys out the top-left pixel, as the movie does.
        if (frames_.Field(TFrameField::AudioPause).AsBoolean() && !shown.isNull()) {
            // For images the AudioPause field serves as the transparency switch. The key colour is
            // packed with red lowest, as in ColourOf: a corner of red 10, green 20, blue 30
            // becomes 0x1E140A.
            const QRgb corner = shown.pixel(0, 0);
            shown = KeyedImage(shown, static_cast<uint32_t>(qRed(corner) | (qGreen(corner) << 8) |
                                                            (qBlue(corner) << 16)));
        }
        object.picture = shown;
        // Set only once the picture is decoded, so a failed read never makes Load overwrite the
        // row's size.
        object.pictureSized = true;
        object.rect.setSize(shown.size());
    } catch (const TFileError&) {
        // A missing picture shows as an empty labelled box; the build names it.
        object.look = TObjectLook::LabelledBox;
        object.label = QString::fromStdString(image);
    } catch (const TGfxError&) {
        // Same box as for a missing file; catching it here lets Load go on with the frame's other
        // objects.
        object.look = TObjectLook::LabelledBox;
        object.label = QString::fromStdString(image);
    }
}

bool TCanvasRows::LocateObject(const QString& name) {
    if (name.isEmpty())
        return false;
    const std::string wanted = name.toStdString();
    // The Name is looked for in the open frame only, and the first match wins if two rows share
    // it.
    if (frameNumber_ > 0 && engine_.Operations().LocateFrame(frameNumber_)) {
        for (;
             !frames_.Eof() && frames_.Field(TFrameField::FrameNumber).AsInteger() == frameNumber_;
             frames_.Next()) {
            if (frames_.Field(TFrameField::Name).AsString() == wanted)
                return true;
        }
    }
    // "FrameI.S": FrameID I and SubFrameID S.
    if (!name.startsWith("Frame"))
        return false;
    // "Frame12.3" splits into 12 and 3. For "Frame12" the second part is missing, value() gives an
    // empty string, toInt fails and the name is refused.
    const QStringList parts = name.mid(5).split('.');
    bool idOk = false;
    bool subOk = false;
    const int frameId = parts.value(0).toInt(&idOk);
    const int subFrameId = parts.value(1).toInt(&subOk);
    if (parts.size() != 2 || !idOk || !subOk)
        return false;
    // FindKey takes its values in the order of these index fields. Unlike the search by Name, this
    // one covers the whole table.
    frames_.SetIndexFieldNames("FrameID;SubFrameID");
    if (!frames_.FindKey({frameId, subFrameId}))
        return false;
    // With the Name stored, the next lookup finds the row by the first search.
    frames_.Edit();
    frames_.Field(TFrameField::Name).SetString(wanted);
    frames_.Post();
    return true;
}

// False also means nothing was posted, so a caller can use the result to tell whether the row
// really changed.
bool TCanvasRows::WriteGeometry(const QString& name, QRect rect) {
    if (!LocateObject(name))
        return false;
    auto integer = [this](TFrameField field) { return frames_.Field(field).AsInteger(); };
    if (integer(TFrameField::Left) == rect.x() && integer(TFrameField::Top) == rect.y() &&
        integer(TFrameField::Width) == rect.width() &&
        integer(TFrameField::Height) == rect.height())
        return false;
    frames_.Edit();
    frames_.Field(TFrameField::Left).SetInteger(rect.x());
    frames_.Field(TFrameField::Top).SetInteger(rect.y());
    frames_.Field(TFrameField::Width).SetInteger(rect.width());
    frames_.Field(TFrameField::Height).SetInteger(rect.height());
    frames_.Post();
    return true;
}

int TCanvasRows::ObjectType(const QString& name) {
    return LocateObject(name) ? frames_.Field(TFrameField::Type).AsInteger() : -1;
}

}  // namespace vidlomar
