#pragma once
// The name edits of the options pages (project name, export file name): the
// characters a file name cannot hold are taken out when the edit is left, and
// the user is told.

#include <QString>

class QLineEdit;
class QWidget;

namespace vidlomar {

// Removes " * . / : ; < > ? \ and |; every other character stays. True when
// something was removed.
bool RemoveInvalidNameCharacters(QString& text);

// Cleans `edit` each time it is left, with the invalid-characters message
// when something was removed.
void CleanNameWhenLeft(QLineEdit* edit);

// A message of an options page, in the program's message box with one OK.
void ShowPageMessage(QWidget* parent, const QString& text);

}  // namespace vidlomar
