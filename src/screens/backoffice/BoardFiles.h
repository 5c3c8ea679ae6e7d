#pragma once
// Where the notice board's attachments live: the head office's file area,
// named by the key BoardFilesAddress of install.ini's [INSTALL] section (an
// https address; anything else, or none, means attachments cannot be
// opened). An attachment's name must be one plain file name before it is
// put after that address.
#include <QString>

// The base address, or empty when none (or no usable one) is set.
QString BoardFilesAddress(const QString& homeDir);

// Whether name is a single file name: no "/", "\", "..", scheme or query.
bool IsPlainFileName(const QString& name);
