#pragma once

#include <QString>

// Points the embedded engine at the project's configuration folder (firebird.conf: one process
// at a time opens a database file) unless the FIREBIRD variable is already set, and then,
// unless FIREBIRD_LOCK is set, gives the engine a lock folder of this installation's own (see
// embeddedLockFolder()), so that no other Firebird user of the machine shares its lock files.
// Runs once, before the client library is first used.
void prepareEmbeddedEngine();

// The folder that prepareEmbeddedEngine() chose, empty when the user's FIREBIRD was kept.
QString embeddedConfigFolder();

// The lock folder that prepareEmbeddedEngine() chose (under the temporary folder, named after
// the configuration folder), empty when it set none.
QString embeddedLockFolder();
