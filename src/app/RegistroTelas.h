#pragma once

class TPrincipalWindow;

// Everything the program plugs in before its main window exists: the factory of every screen,
// dialog and report its menu opens, the lookups, and the hooks by which one subsystem's screens
// open another's. main() calls it once at start-up; a test calls it to have exactly what the
// program has. Calling it again only replaces the same entries. It ends by checking that the
// hooks screens call unguarded are all set, and throws std::logic_error naming any left unset.
void RegistraTodasAsTelas();
// That check alone.
void ConfereGanchos();

// The main window's own links to the screens: the toolbar buttons that open a screen of their
// own, the password change and the letters read after login.
void InstalaNaJanelaPrincipal(TPrincipalWindow &principal);

// The windows and reports the registrations keep for the whole run, freed as the program ends:
// the first before the main window goes, the second after it and before the data modules and
// connections. The lookup provider is unset with them.
void DescartaTelasAntesDaPrincipal();
void DescartaTelasDepoisDaPrincipal();
