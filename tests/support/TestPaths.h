#pragma once
// Paths of the source tree and the build folder, for tests that read files of
// the tree (schemas, procedures, goldens) or start built programs. They are
// compiled into one source file only, so that checkouts at other places share
// the compiler cache for everything else.
#include <QString>

// The source tree's root followed by relative ("/headoffice/schema").
QString SourcePath(const char* relative);
// The build folder followed by relative ("/KV_ROVPos", "/dll/EnTavro.Dll").
QString BuildPath(const char* relative);
