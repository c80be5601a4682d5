#pragma once

class ContextoSistema;
class QWidget;
class Report;

// The lists of users and rights on the screen or the printer, and the three lists the users
// register starts (each created on first use and kept for the run, on the main database of
// `ctx`, the register's session).

// Lays the report out with the installation's paper ([relatorios] of config.ini) and sends it
// to the default printer, or to the preview (returning when the preview is closed). A print
// that fails is shown.
void MostraListaUsuarios(Report &relatorio, bool impressora, QWidget *dono);

// "Lista de Aniversariantes".
void AbreListaAniversariantes(ContextoSistema &ctx, QWidget *dono);
// "Lista por Departamentos": the filter window "Filtro por Departamentos".
void AbreListaPorDepartamentos(ContextoSistema &ctx, QWidget *dono);
// "Lista de Log": the filter window "Filtro Log de Usuário" for the user `codUsuario`.
void AbreListaLog(ContextoSistema &ctx, QWidget *dono, int codUsuario);
