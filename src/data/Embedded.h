#pragma once

#include <QString>

// Points the embedded engine at the project's configuration folder (SuperClassic, so several
// processes can share one database file) unless the FIREBIRD variable is already set.
// Runs once, before the client library is first used.
void prepareEmbeddedEngine();

// The folder that prepareEmbeddedEngine() chose, empty when the user's FIREBIRD was kept.
QString embeddedConfigFolder();
