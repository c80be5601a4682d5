#pragma once

class ContextoSistema;

// The session every lookup serves: the running program's connections, central data module and
// settings. A lookup opens from any screen through the lookup interface (ui/LookupProvider.h),
// which carries no session, and lists the program's databases whoever asked; the lookup windows
// take the session here, in one place.
ContextoSistema &SessaoConsultas();
// False before the program (or a test) has installed its context.
bool HaSessaoConsultas();
