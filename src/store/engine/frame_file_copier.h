#pragma once
// File copies that go with rows copied from another project's frames table.
// The engine calls these; the destination is the open project's data folder.
// Failures throw TFileError.

#include <string>

namespace vidlomar {

class TFrameFileCopier {
  public:
    virtual ~TFrameFileCopier() = default;
    // The picture of an image object, named as its `Image` field.
    virtual void CopyImageFile(const std::string& sourceFolder, const std::string& imageName) = 0;
    // The image files of frame `sourceFrameId`, copied to the names of `newFrameId`.
    virtual void CopyFrameFiles(const std::string& sourceFolder, int sourceFrameId,
                                int newFrameId) = 0;
};

// Copies nothing: the engine's copier until one is handed in.
class TNoFrameFileCopier final : public TFrameFileCopier {
  public:
    void CopyImageFile(const std::string&, const std::string&) override {}
    void CopyFrameFiles(const std::string&, int, int) override {}
};

}  // namespace vidlomar
