#pragma once
// The data grid and the data edit run screen handlers and dataset operations
// from Qt's event handlers, where no exception may pass. These run such a
// call and stop what it throws.
#include <QString>

#include <functional>

class QObject;

// Runs a screen's event handler; an exception is logged as
// "<class>.<name> Error:<message>" and goes no further. False when it threw.
bool RunHandler(const QObject* control, const char* name, const std::function<void()>& handler);

// Runs a dataset operation the staff started (a move, a write, a post); an
// exception is logged as "<class>.<name> Error:<message>" and its message is
// shown to the staff. False when it threw.
bool RunDataOperation(const QObject* control, const char* name, const std::function<void()>& operation);
