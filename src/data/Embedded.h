#pragma once

#include <QString>

// Points the embedded engine at the project's configuration folder (firebird.conf: one process
// at a time opens a database file) unless the FIREBIRD variable is already set, and then,
// unless FIREBIRD_LOCK is set, gives the engine a lock folder of this installation's own (see
// embeddedLockFolder()), so that no other Firebird user of the machine shares its lock files.
// Runs once, before the client library is first used; a lock folder it cannot trust raises
// DataError (see prepareLockFolder), and every database call then fails with that message.
void prepareEmbeddedEngine();

// The folder that prepareEmbeddedEngine() chose, empty when the user's FIREBIRD was kept.
QString embeddedConfigFolder();

// The lock folder that prepareEmbeddedEngine() chose, empty when it set none.
QString embeddedLockFolder();

// The lock folder of this user for the configuration folder `configFolder`: in the user's
// runtime folder (XDG_RUNTIME_DIR) when there is a private one, else in the temporary folder
// under a name that holds the user's id; named after the configuration folder, so the program,
// zelvaro-db and the tests of one installation meet in it.
QString lockFolderFor(const QString &configFolder);

// Makes `folder` fit to hold the engine's lock files: created with mode 0700 when absent; an
// existing one must be a folder (not a link) owned by this user, and is closed to other users.
// Throws DataError, with a message for the user, when it is not.
void prepareLockFolder(const QString &folder);
