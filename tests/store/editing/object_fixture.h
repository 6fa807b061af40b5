/*
 * Prepares a started project whose open frame table already holds its frame rows, and adds objects
 * to it by calling AddObject. The constructor starts the project, opens the table and hands it to
 * the engine's operations before it posts a row. The Add helpers then work through those
 * operations, while the lookups read the same table, so a test sees at once what an operation
 * changed.
 */
#pragma once
// A project with three bare frames (FrameIDs 10, 20, 30) in a program folder
// of its own, for the object operations.

#include <string>
#include <vector>

#include "editing/frame_object_rows.h"
#include "editing/object_creation.h"
#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "store/project_home.h"

namespace vidlomar::testing {

class ObjectFixture {
  public:
    // The generator increments before it returns, so the numbers the table draws from it run 1001,
    // 1002 and so on, distinct and repeatable.
    ObjectFixture() : frames([n = 1000]() mutable { return ++n; }) {
        engine.StartNewProject();
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        // SubFrameID 1 marks the frame's own row; its objects follow from 2. FrameID is ten times
        // the number, so code that confuses the two shows up: frame 2 has id 20.
        for (int n = 1; n <= 3; ++n) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(n);
            frames.Field(TFrameField::FrameID).SetInteger(n * 10);
            frames.Field(TFrameField::SubFrameID).SetInteger(1);
            frames.Field(TFrameField::Name).SetString("Frame " + std::to_string(n * 10));
            frames.Post();
        }
        // The rows were posted straight into the table, so the project's frame count is set by
        // hand to match.
        engine.Settings().Project().Frames = 3;
    }

    TFrameOperations& Ops() { return engine.Operations(); }
    std::string Folder() { return engine.Folders().ProjectFolder(); }

    std::string Add(TObjectKind kind, int frameNumber = 2) {
        TNewObject object;
        object.kind = kind;
        return AddObject(Ops(), frameNumber, object, preferences);
    }
    std::string AddAt(TObjectKind kind, int left, int top, int frameNumber = 2) {
        TNewObject object;
        object.kind = kind;
        object.at = TObjectPosition{left, top};
        return AddObject(Ops(), frameNumber, object, preferences);
    }
    // A caption linked to `parent` with FillColour `fill`.
    std::string AddLinked(TObjectKind kind, const std::string& parent, int fill = 0,
                          int frameNumber = 2) {
        TNewObject object;
        object.kind = kind;
        object.captionFill = fill;
        // The link holds the parent's unique id, not its name, because restacking can rename the
        // parent.
        object.link = Object(parent).uniqueId;
        return AddObject(Ops(), frameNumber, object, preferences);
    }
    TPlacedObject Object(const std::string& name) { return FindObject(frames, name).value(); }
    // The Names of frame `frameId`'s objects, back to front.
    std::vector<std::string> Names(int frameId = 20) {
        std::vector<std::string> names;
        for (const TPlacedObject& o : FrameObjects(frames, frameId))
            names.push_back(o.name);
        return names;
    }
    int RowCount() { return frames.RecordCount(); }

    ProjectHome home;
    TCaptureEngine engine;
    TFrames frames;
    THighlightDefaults preferences{
        .FrameColour = 0x0000FF, .Transparency = 40, .FrameWidth = 3, .FillColour = 0x123456};
};

}  // namespace vidlomar::testing
