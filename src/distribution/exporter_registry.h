#pragma once
// The one registry of the export kinds: RegisterExporters (export_kinds.cpp)
// names the exporter of every kind; a kind with none is not available yet.

#include <map>
#include <memory>

#include "exporter.h"

namespace vidlomar {

class TExporterRegistry {
  public:
    // Replaces an exporter of the same kind.
    void Register(TExportKind kind, std::unique_ptr<TExporter> exporter);
    // Null when no exporter is registered for `kind`.
    TExporter* Find(TExportKind kind) const;

  private:
    std::map<TExportKind, std::unique_ptr<TExporter>> exporters_;
};

// Registers every export kind's exporter: the one place that lists them.
void RegisterExporters(TExporterRegistry& registry);

}  // namespace vidlomar
