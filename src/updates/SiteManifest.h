#pragma once
// The update site's manifest: every file a terminal fetches from the site with
// the SHA-256 of its content, one line "HASH PATH" each (the hash in
// lower-case hex, the path as the terminal asks for it: "TUpdater.bz2",
// "query/name.txt"). It is signed like every file of the site
// ("update.manifest.sig"), so a terminal that trusts it fetches only the files
// whose content it does not hold already.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class TSiteManifest {
public:
    static constexpr char FileName[] = "update.manifest";

    // nullopt when a line is not "HASH PATH" or a path comes twice.
    static std::optional<TSiteManifest> Parse(const QByteArray& text);
    // The manifest's text for path -> hash pairs, sorted by path.
    static QByteArray Text(const QHash<QString, QByteArray>& hashes);

    static QByteArray HashOf(const QByteArray& data);
    // Empty when the file cannot be read.
    static QByteArray HashOfFile(const QString& path);

    // The listed hash of path; empty when the site does not list it.
    QByteArray Hash(const QString& path) const;
    // Whether the site lists path with the hash of what the file localFile holds.
    bool Holds(const QString& path, const QString& localFile) const;

private:
    QHash<QString, QByteArray> hashes_;
};
