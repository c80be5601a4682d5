#pragma once

#include <QString>

// Points the embedded engine at the project's configuration folder (SuperClassic, so several
// processes can share one database file) unless the FIREBIRD variable is already set, and
// then, unless FIREBIRD_LOCK is set, gives the engine a lock folder of this installation's own
// (see embeddedLockFolder()). Runs once, before the client library is first used.
//
// Every process that opens the same database files at the same time must use the same lock
// folder: isql or gfix run on them while the program works need FIREBIRD and FIREBIRD_LOCK set
// as the program sets them.
void prepareEmbeddedEngine();

// The folder that prepareEmbeddedEngine() chose, empty when the user's FIREBIRD was kept.
QString embeddedConfigFolder();

// The lock folder that prepareEmbeddedEngine() chose (under the temporary folder, named after
// the configuration folder), empty when it set none.
QString embeddedLockFolder();
