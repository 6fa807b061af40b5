#pragma once
// The manifest of a SCORM 1.2 package ("imsmanifest.xml"): one organisation
// with one item, whose one resource is the sharable content object (SCO)
// that the learning management system launches, listing every file of the
// package. Plain C++.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

inline constexpr std::string_view kScormManifestName = "imsmanifest.xml";

struct TScormManifest {
    std::string identifier;   // the package's identifier: letters, digits, "-", "_", "."
    std::string title;        // the project's name, plain text
    std::string description;  // the project's description, plain text (line breaks kept)
    std::string launchFile;   // the page the system opens, one of `files`
    // Every file of the package but the manifest, as paths inside it ("/").
    std::vector<std::string> files;
    // The score (0..100) that passes, when the movie has questions.
    std::optional<int> masteryScore;
};

// `text` as XML character data or a quoted attribute value: & < > " '
// escaped, and the characters XML cannot hold at all (control characters
// other than tab and line breaks, malformed UTF-8) left out. CR becomes a
// character reference, so that a line break survives the parser's
// normalisation.
std::string XmlEscape(std::string_view text);

// A path inside the package as a relative URI: every byte outside the
// unreserved set and "/" percent-encoded.
std::string PackageHref(std::string_view path);

// An identifier for `name`: its letters and digits (ASCII), other bytes as
// "_", prefixed so that it starts with a letter.
std::string ScormIdentifierOf(std::string_view name);

// The manifest's text, UTF-8. The title, description and paths are escaped.
std::string ScormManifestXml(const TScormManifest& manifest);

}  // namespace vidlomar
