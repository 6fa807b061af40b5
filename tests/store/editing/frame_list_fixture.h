#pragma once
// A project of a few frames for the frame list's edits: each frame a row (its
// FrameID given), a picture and a thumbnail in the data folder, objects as
// rows of their own; the frame list and the registry are fakes of the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editing/frame_list_edits.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "image/bmp_file.h"
#include "settings/user_registry.h"
#include "store/fake_frame_list_view.h"
#include "store/project_home.h"

namespace vidlomar::testing {

// A 16 x 12 picture of one grey, telling frames apart by their files.
inline TBitmap Shade(uint8_t shade, int width = 16, int height = 12) {
    TBitmap picture(width, height, 24);
    std::fill(picture.Pixels.begin(), picture.Pixels.end(), shade);
    return picture;
}

class FrameListFixture {
  public:
    FrameListFixture() : frames([n = 0]() mutable { return ++n; }), files(engine) {
        engine.StartNewProject();
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        engine.FrameListEvents().AddListener(&list);
        engine.SetUserRegistry(&registry);
        std::filesystem::create_directories(Folder());
    }
    ~FrameListFixture() { engine.FrameListEvents().RemoveListener(&list); }

    // Frames with these FrameIDs, numbered in order; the picture of id i is Shade(10 i).
    void AddFrames(const std::vector<int>& ids) {
        for (const int id : ids) {
            const int number = engine.Settings().Project().Frames + 1;
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(number);
            frames.Field(TFrameField::FrameID).SetInteger(id);
            frames.Field(TFrameField::SubFrameID).SetInteger(kFrameRowSubFrameID);
            frames.Field(TFrameField::Name).SetString("Frame " + std::to_string(number));
            frames.Field(TFrameField::MouseX).SetInteger(id * 2);
            frames.Field(TFrameField::MouseY).SetInteger(id * 3);
            frames.Field(TFrameField::MP3Time).SetFloat(2.5);
            frames.Post();
            WriteFramePictureFile(File(id, kFramePictureExt), Shade(static_cast<uint8_t>(10 * id)));
            SaveBmpFile(File(id, kThumbnailExt), Shade(static_cast<uint8_t>(10 * id), 68, 60));
            engine.Settings().Project().Frames = number;
            engine.Capture().SetLastFrameId(std::max(engine.Capture().LastFrameId(), id));
        }
        list.FrameListReset(engine.Settings().Project().Frames);
    }
    // An object of `kind` on the frame of FrameID `id`; returns its UniqueID.
    int32_t AddObject(int id, TObjectKind kind, int32_t link = 0) {
        frames.SetIndexFieldNames(kByFrameID);
        frames.FindKey({id});
        const int32_t number = frames.Field(TFrameField::FrameNumber).AsInteger();
        const int sub = engine.Operations().NextSubFrameID(id);
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(number);
        frames.Field(TFrameField::FrameID).SetInteger(id);
        frames.Field(TFrameField::SubFrameID).SetInteger(sub);
        frames.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(kind));
        frames.Field(TFrameField::MP3Time).SetFloat(7);
        if (link != 0)
            frames.Field(TFrameField::Link).SetInteger(link);
        frames.Post();
        return frames.Field(TFrameField::UniqueID).AsInteger();
    }

    // The FrameIDs of the frame rows in frame number order, checking that
    // numbers run 1..N and each object shares its frame row's number.
    std::vector<int> FrameIds() {
        std::vector<int> ids;
        frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
        int32_t lastId = 0;
        for (frames.First(); !frames.Eof(); frames.Next()) {
            const int32_t number = frames.Field(TFrameField::FrameNumber).AsInteger();
            const int32_t id = frames.Field(TFrameField::FrameID).AsInteger();
            if (frames.Field(TFrameField::SubFrameID).AsInteger() == kFrameRowSubFrameID) {
                EXPECT_EQ(number, static_cast<int32_t>(ids.size() + 1));
                ids.push_back(id);
                lastId = id;
            } else {
                EXPECT_EQ(id, lastId) << "an object apart from its frame";
            }
        }
        return ids;
    }
    // The rows of FrameID `id` in SubFrameID order.
    std::vector<std::vector<TValue>> RowsOf(int id) {
        std::vector<std::vector<TValue>> rows;
        frames.SetIndexFieldNames("FrameID;SubFrameID");
        frames.SetRange({id}, {id});
        for (frames.First(); !frames.Eof(); frames.Next()) {
            std::vector<TValue> row;
            for (int i = 0; i < frames.FieldCount(); ++i)
                row.push_back(frames.Field(i).Value());
            rows.push_back(row);
        }
        frames.CancelRange();
        return rows;
    }
    std::string Folder() { return engine.Folders().ProjectFolder(); }
    std::string File(int id, std::string_view ext) { return FrameFileName(Folder(), id, ext); }
    bool Exists(int id, std::string_view ext) { return std::filesystem::exists(File(id, ext)); }

    ProjectHome home;
    TUserRegistry registry{home.Path("registry.ini")};
    TCaptureEngine engine;
    TFrames frames;
    TFrameFiles files;
    FakeListView list;
    TFrameListEdits edits{engine, files};
};

inline TValue Cell(const std::vector<TValue>& row, TFrameField field) {
    return row[static_cast<size_t>(FrameFieldIndex(field))];
}

}  // namespace vidlomar::testing
