#pragma once
// The fixed parts of the Word export's package: our own template (styles,
// page, footer) and the package's bookkeeping (content types, relations,
// properties).

#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

// `text` with the XML specials escaped and characters XML cannot hold dropped.
std::string XmlText(std::string_view text);

std::string WordContentTypes();
std::string WordPackageRelations();
std::string WordCoreProperties(const std::string& title, const std::string& description);
std::string WordAppProperties();
std::string WordStyles();
std::string WordSettings();
std::string WordFooter();
// The document's relations: styles, settings, footer, then the pictures as
// "rIdPicture1"... with their part names ("media/picture1.png", ...).
std::string WordDocumentRelations(const std::vector<std::string>& pictureParts);
// The document part around its body.
std::string WordDocumentStart();
std::string WordDocumentEnd();

}  // namespace vidlomar
