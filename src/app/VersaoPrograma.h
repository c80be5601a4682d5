#pragma once

#include <QString>

// The version this build of the program reports (status bar, About box, audit columns): the
// project's. A test that shows the program as its users see it takes it from here too.
QString VersaoDoPrograma();
