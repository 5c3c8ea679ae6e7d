#pragma once
// What the stand-in adds to the plain files of the update site:
// - a terminal asks for a procedure script as "/query/NAME.txt" (lower case)
//   and its signature as "/query/NAME.txt.sig"; the site keeps them as
//   "query/NAME.sql" and "query/NAME.sql.sig" in the letter case of its name;
// - every file is signed on request ("FILE.sig", updates/SiteSignature.h:
//   bound to its path and the site's version) with the site's signing key,
//   when the stand-in has one;
// - the head office's list of local procedures (procedure_local) names every
//   script of the site's "query" folder;
// - the site's manifest ("/update.manifest", updates/SiteManifest.h) is made
//   from the folder as it is at the request, and signed like a file.
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <string>

// The site file a request names (SiteFile's rules), or the script behind a
// "/query/NAME.txt" request.
std::optional<QString> UpdateSiteFile(const QString& siteFolder, const std::string& requestPath);

// The manifest of every file of the site (signature files left out) under
// the path a terminal asks for it by.
QByteArray UpdateSiteManifest(const QString& siteFolder);
bool IsManifestRequest(const std::string& requestPath);

// The site's version: the time (seconds since the epoch) of its newest file
// or folder, signature files and the manifest file left out.
qint64 UpdateSiteVersion(const QString& siteFolder);

// The signature file's text for a "FILE.sig" request of an existing site
// file or of the manifest, when signingSeed (base64) is given; nothing
// otherwise.
std::optional<QByteArray> UpdateSiteSignature(const QString& siteFolder, const std::string& requestPath,
                                              const QString& signingSeed);

// Writes the manifest file into the site folder and "FILE.sig" beside every
// file of it and its subfolders (the signature files themselves left out),
// for a site that is served without a key; returns how many were signed. Throws std::runtime_error
// when a file cannot be read or written, std::invalid_argument for a bad seed.
int SignSiteFolder(const QString& siteFolder, const QString& signingSeed);

// Makes procedure_local list exactly the scripts of siteFolder/query (state
// "1"), in one transaction; throws std::runtime_error.
void SyncProcedureList(QSqlDatabase& db, const QString& siteFolder);
