#pragma once
// Files of the update site. A request path names a regular file inside the
// site folder or nothing: no directory listing, no "." or ".." step, no
// absolute path, no backslash, and no link that leads out of the folder.
#include <QString>

#include <optional>
#include <string>

// The canonical path of the file the (decoded) request path names.
std::optional<QString> SiteFile(const QString& siteFolder, const std::string& requestPath);
// The content type by the file's extension; unknown ones are bytes.
const char* SiteContentType(const QString& filePath);
