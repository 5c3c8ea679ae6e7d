// kv_sign_site SITE_FOLDER KEY_FILE: writes "FILE.sig" beside every file of an
// update site, signed with the key in KEY_FILE (base64 of a 32-byte seed), so
// that any web server can serve the site to the tills. Prints the public key
// the tills' install.ini needs (UpdatePublicKey).
#include "UpdateSite.h"
#include "platform/Signature.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kv_sign_site SITE_FOLDER KEY_FILE\n");
        return 2;
    }
    try {
        QFile key(args.at(1));
        if (!key.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the key file");
        const QString seed = QString::fromLatin1(key.readAll()).trimmed();
        const int count = SignSiteFolder(args.at(0), seed);
        std::printf("signed %d files; UpdatePublicKey=%s\n", count, qPrintable(PublicKeyOf(seed)));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_sign_site: %s\n", e.what());
        return 1;
    }
}
