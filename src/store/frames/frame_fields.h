#pragma once
// The 44 fields of the frames table, in the order of the table and of its file
// columns. A row is a frame row (SubFrameID 1, Type null) or an object placed on
// a frame (SubFrameID 2 and up).

#include <array>
#include <string_view>

#include "table/field_def.h"

namespace vidlomar {

// Positions of the fields, so that code reading by position (the file) and by
// name agree.
enum class TFrameField : int {
    FrameNumber,  // 1-based place of the frame in the movie
    FrameID,      // stable identity of the frame; names its files
    SubFrameID,   // 1 on the frame row; orders the objects, higher in front
    Description,  // caption rich text, correct entry, or the object's name
    Left,
    Top,
    Width,
    Height,
    Timing,
    Transparency,
    FrameColour,
    FillColour,
    FrameWidth,
    Transition,
    MouseX,
    MouseY,
    Name,
    Active,
    StartTime,
    EndTime,
    Image,
    Type,  // object kind (TObjectKind); null on frame rows
    Sounds,
    Action,
    MouseActive,
    Anim,
    ObMode,
    SWFID,
    TimeAnim,
    FullColor,
    URLWin,
    Cursor,
    MP3Time,
    AudioPause,
    StraightPath,
    TextAlign,
    Parameter,
    Format,
    UniqueID,  // identity of the row
    Link,      // UniqueID of the object this one belongs to
    Parameter2,
    URL2,
    Action2,
    URLWin2,
};

inline constexpr int kFrameFieldCount = 44;

constexpr int FrameFieldIndex(TFrameField field) {
    return static_cast<int>(field);
}

struct TFrameFieldInfo {
    std::string_view name;  // as declared; lookups ignore letter case
    TFieldType type;
    int size;  // String fields: most characters kept
};

// In field order. The third field is declared "SubframeID", as old files name it.
inline constexpr std::array<TFrameFieldInfo, kFrameFieldCount> kFrameFields = {{
    {"FrameNumber", TFieldType::Integer, 0},  {"FrameID", TFieldType::Integer, 0},
    {"SubframeID", TFieldType::Integer, 0},   {"Description", TFieldType::Blob, 0},
    {"Left", TFieldType::Integer, 0},         {"Top", TFieldType::Integer, 0},
    {"Width", TFieldType::Integer, 0},        {"Height", TFieldType::Integer, 0},
    {"Timing", TFieldType::Integer, 0},       {"Transparency", TFieldType::Integer, 0},
    {"FrameColour", TFieldType::Integer, 0},  {"FillColour", TFieldType::Integer, 0},
    {"FrameWidth", TFieldType::Integer, 0},   {"Transition", TFieldType::String, 255},
    {"MouseX", TFieldType::Integer, 0},       {"MouseY", TFieldType::Integer, 0},
    {"Name", TFieldType::String, 30},         {"Active", TFieldType::Boolean, 0},
    {"StartTime", TFieldType::Integer, 0},    {"EndTime", TFieldType::Integer, 0},
    {"Image", TFieldType::String, 50},        {"Type", TFieldType::Integer, 0},
    {"Sounds", TFieldType::Integer, 0},       {"Action", TFieldType::Integer, 0},
    {"MouseActive", TFieldType::Boolean, 0},  {"Anim", TFieldType::Integer, 0},
    {"ObMode", TFieldType::Integer, 0},       {"SWFID", TFieldType::Integer, 0},
    {"TimeAnim", TFieldType::Integer, 0},     {"FullColor", TFieldType::Boolean, 0},
    {"URLWin", TFieldType::Integer, 0},       {"Cursor", TFieldType::Integer, 0},
    {"MP3Time", TFieldType::Float, 0},        {"AudioPause", TFieldType::Boolean, 0},
    {"StraightPath", TFieldType::Boolean, 0}, {"TextAlign", TFieldType::Integer, 0},
    {"Parameter", TFieldType::String, 255},   {"Format", TFieldType::Integer, 0},
    {"UniqueID", TFieldType::Integer, 0},     {"Link", TFieldType::Integer, 0},
    {"Parameter2", TFieldType::String, 255},  {"URL2", TFieldType::String, 255},
    {"Action2", TFieldType::Integer, 0},      {"URLWin2", TFieldType::Integer, 0},
}};

constexpr std::string_view FrameFieldName(TFrameField field) {
    return kFrameFields[static_cast<size_t>(field)].name;
}

// `Active` reads and writes as "Y" and "N"; the other Boolean fields as "True"
// and "False".
inline constexpr std::string_view kActiveTrueText = "Y";
inline constexpr std::string_view kActiveFalseText = "N";

// Index and sort field lists the program uses.
inline constexpr std::string_view kByFrameNumber = "FrameNumber";
inline constexpr std::string_view kByFrameID = "FrameID";
inline constexpr std::string_view kByFrameNumberAndSubFrame = "FrameNumber;SubFrameID";
inline constexpr std::string_view kByFrameNumberAndFrameID = "FrameNumber;FrameID";

}  // namespace vidlomar
