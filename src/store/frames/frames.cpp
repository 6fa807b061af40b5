/*
 * Builds the frames table's fields from kFrameFields and gives new rows their defaults and
 * UniqueID.
 */
#include "frames/frames.h"

#include <memory>
#include <random>

namespace vidlomar {

TUniqueIdSource RandomUniqueIdSource() {
    // Copies of the returned function share this engine, so tables sharing a source continue one
    // sequence.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine]() {
        return std::uniform_int_distribution<int32_t>(kMinUniqueID, kMaxUniqueID)(*engine);
    };
}

TFrames::TFrames(TUniqueIdSource uniqueIds) : uniqueIds_(std::move(uniqueIds)) {
    // The order matters: Field(TFrameField) finds a field by its position.
    for (const TFrameFieldInfo& info : kFrameFields) {
        TFieldDef def;
        def.name = std::string(info.name);
        def.type = info.type;
        def.size = info.size;
        if (info.name == FrameFieldName(TFrameField::Active)) {
            def.trueText = std::string(kActiveTrueText);
            def.falseText = std::string(kActiveFalseText);
        }
        AddField(std::move(def));
    }
}

void TFrames::OnNewRow() {
    Field(TFrameField::MouseActive).SetBoolean(true);
    Field(TFrameField::FullColor).SetBoolean(false);
    // Runs before the test below, so that an id set there is kept.
    TMemTable::OnNewRow();
    TField uniqueId = Field(TFrameField::UniqueID);
    if (uniqueId.AsInteger() == 0)
        uniqueId.SetInteger(uniqueIds_());
}

}  // namespace vidlomar
