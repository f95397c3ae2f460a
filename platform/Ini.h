#pragma once
// Private-profile INI files: [section] key=value, read with a default, written back
// in place. Keys and sections match case-insensitively; values are trimmed.
#include <QString>

namespace velmo::ini {

// Returns the value, or def when the file, section or key is missing. A value is cut
// at maxLen characters (the profile services' buffer size; 254 for language texts).
QString read(const QString& file, const QString& section, const QString& key, const QString& def = QString(),
             int maxLen = 254);
// Writes or replaces the key, creating the file and section when missing.
// False when the file cannot be written.
bool write(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace velmo::ini
