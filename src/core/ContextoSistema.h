#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class IniFile;
class TSGBD;
class TDados;
class TExterno;
class TTabFiltro;
class TTabFiltroZelva;
class TTabFiltroFin;

// The run-wide values of the program: written once while it starts (by the main window and
// the central data module), read by every subsystem for the rest of the run. It holds the
// connection module and the central data module too, so screens and routines reach them
// without depending on the main window. Owned by the program's main(); tests build their own.
//
//   ContextoSistema ctx;
//   ctx.EstoqueAtual = "1";
//   ContextoSistema::definirAtual(&ctx);
//   ...
//   LeParametroEmpresa("bdpedido", valor);   // reads ContextoSistema::atual()
class ContextoSistema {
public:
    ContextoSistema();
    ~ContextoSistema();
    ContextoSistema(const ContextoSistema &) = delete;
    ContextoSistema &operator=(const ContextoSistema &) = delete;

    // The context of the running program; throws std::logic_error before one is installed.
    static ContextoSistema &atual();
    static bool existe();
    static void definirAtual(ContextoSistema *ctx);

    // Key of the running module in parameters, login records and program registration.
    QString SistemaAtual = QStringLiteral("estoque");
    // Command-line argument 1 as typed: the stock this copy works for.
    QString EstoqueAtual;
    // Workstation address written into audit columns and the login record.
    QString IPMaquina;
    // "Estoque-" followed by the program's version; written into audit columns.
    QString VersaoSistema;
    QString EnderecoAjuda;
    // "S" when this stock accepts negative balances, as SaldoDocumento::RecusaNegativo decides
    // it from the stock and the installation at start-up.
    QString AceitaSaldoNegativo = QStringLiteral("S");
    // True until the profile thread that follows the login clears it.
    std::atomic<bool> PrimeiraAtivacao{true};
    // Code of the logged user; "1" passes every rights test.
    QString UsuarioEmUso;
    // Key of this run's login row.
    qint64 xxLogUsuario = 0;
    // Company parameters of this system: parallel name and value lists, filled once by the
    // central data module and read without locks afterwards.
    QStringList VetorConfig;
    QStringList VetorConfigVal;
    // The maker's data shown in the About box and report footers.
    QString NomeAplicativo = QStringLiteral("TARNISCO");
    QString NomeEmpresa;
    QString telefone;
    QString endereco;
    QString emailcoorporativo;
    QString sitecoorporativo;

    // The program's folder: config.ini, user.ini and "figuras" lie there.
    QString pastaPrograma;

    IniFile *IniConfig() const { return m_iniConfig.get(); }
    IniFile *IniUsuario() const { return m_iniUsuario.get(); }
    void setIniConfig(std::unique_ptr<IniFile> ini);
    void setIniUsuario(std::unique_ptr<IniFile> ini);

    TSGBD *sgbd = nullptr;
    TDados *dados = nullptr;
    TTabFiltro *tabFiltro = nullptr;
    TTabFiltroZelva *tabFiltroZelva = nullptr;
    TTabFiltroFin *tabFiltroFin = nullptr;

    // The other installation's databases: created on first use, kept for the run.
    TExterno &Externo();

    // Asks the program to end once control returns to the event loop (the message boxes
    // already shown stay answered); the program installs it, tests record the call.
    std::function<void()> Encerrar;
    bool encerramentoPedido = false;
    void pedirEncerramento()
    {
        encerramentoPedido = true;
        if (Encerrar)
            Encerrar();
    }

private:
    std::unique_ptr<TExterno> m_externo;
    std::unique_ptr<IniFile> m_iniConfig;
    std::unique_ptr<IniFile> m_iniUsuario;
};
