// The one place where the export kinds meet their exporters.

#include "captions/caption_texts_export.h"
#include "exporter_registry.h"
#include "ftp/ftp_export.h"
#include "mail_export.h"
#include "movie_files_export.h"
#include "scorm_export.h"
#include "word_export.h"

namespace vidlomar {

// Fills a registry that the caller owns. Each kind gets an exporter object of its own, even where
// two share a class: FlashMovie and Exe both use TMovieFilesExporter and differ only in its flag,
// as the two mail kinds differ in their TMailSender. A kind listed twice would keep the later
// exporter.
void RegisterExporters(TExporterRegistry& registry) {
    registry.Register(TExportKind::FlashMovie, std::make_unique<TMovieFilesExporter>(false));
    registry.Register(TExportKind::Exe, std::make_unique<TMovieFilesExporter>(true));
    registry.Register(TExportKind::Captions, std::make_unique<TCaptionTextsExporter>(false));
    registry.Register(TExportKind::OutlookExpress,
                      std::make_unique<TMailExporter>(TMailSender::MessageFile));
    registry.Register(TExportKind::Outlook,
                      std::make_unique<TMailExporter>(TMailSender::MailProgram));
    registry.Register(TExportKind::Word, std::make_unique<TWordExporter>());
    registry.Register(TExportKind::Scorm, std::make_unique<TScormExporter>());
    registry.Register(TExportKind::FtpUpload, std::make_unique<TFtpExporter>());
}

}  // namespace vidlomar
