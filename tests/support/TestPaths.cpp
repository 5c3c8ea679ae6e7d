/*
 * Joins relative to a root fixed at compile time; no separator is added between them.
 */
#include "support/TestPaths.h"

QString SourcePath(const char* relative)
{
    return QStringLiteral(KV_TEST_SOURCE_DIR) + QString::fromUtf8(relative);
}

QString BuildPath(const char* relative)
{
    return QStringLiteral(KV_TEST_BINARY_DIR) + QString::fromUtf8(relative);
}
