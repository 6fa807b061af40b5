/*
 * Derives a base name for the open project and keeps one owned exporter per kind in a map.
 */
#include "exporter_registry.h"

#include "engine/capture_engine.h"
#include "paths/file_name.h"

namespace vidlomar {

std::string TExportContext::ProjectBaseName() {
    const std::string& file = Engine().ProjectFile().Path();
    if (file.empty())
        return Engine().Settings().Project().Name;
    const std::string name = FileNameOf(file);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.c" gives "a.b", while ".demo", whose only dot comes
    // first, stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void TExporterRegistry::Register(TExportKind kind, std::unique_ptr<TExporter> exporter) {
    exporters_[kind] = std::move(exporter);
}

TExporter* TExporterRegistry::Find(TExportKind kind) const {
    const auto found = exporters_.find(kind);
    return found == exporters_.end() ? nullptr : found->second.get();
}

}  // namespace vidlomar
