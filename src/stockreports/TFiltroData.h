#pragma once

#include "reportkit/FiltroRelatorio.h"
#include "stockreports/CondicoesFiltroData.h"

#include <QVariantList>

#include <functional>
#include <optional>

class TRelRazao;

// The general stock report filter (window caption "Relatório..."): ten report titles of the
// main menu share this one instance for the run, and the title the menu sets as Caption
// decides which boxes show (FormShow, FormActivate) and which report the output buttons build
// (PreparaRelatorio). Choices persist between runs and titles except what the show and
// activation rules set again.
//
// Each report's own code registers the branch of its title (registraRamo); a title without
// a branch says its report is not in this version and outputs nothing. The medication
// control is built in, over the run's product ledger.
//
//   TFiltroData f;  f.FormCreate();
//   f.Caption = TFiltroData::InventarioEstoque;
//   f.FormShow(); f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroData : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString ControleMedicacoes = QStringLiteral("Controle de Medicações/Materiais");
    static inline const QString ListagemResumida = QStringLiteral("Listagem Resumida de Saída");
    static inline const QString ListagemSaldoMaximo = QStringLiteral("Listagem Resumida de Saídas com Saldo Maximo");
    static inline const QString CurvaABC = QStringLiteral("Relatório Curva A-B-C");
    static inline const QString GiroAntiGiro = QStringLiteral("Relatório de Giro/Anti-Giro");
    static inline const QString MediaEstocagem = QStringLiteral("Relatório de Média Estocagem");
    static inline const QString InventarioEstoque = QStringLiteral("Inventário do Estoque");
    static inline const QString LoteValidade = QStringLiteral("Controle de Lote e Validade");
    static inline const QString RelacaoSaidas = QStringLiteral("Relação de Saida de Produtos");
    static inline const QString EntradaConsumo = QStringLiteral("Valores de Entrada x Consumo");
    // The titles in the order the output buttons compare them.
    static const QStringList Titulos;
    static inline const QString CurvaDeSaldo = QStringLiteral("Curva de Saldo");

    // A report's branch: sets up its report from the dialog and returns it for output by the
    // pressed button (null when it has output itself, or refused with its own message).
    using Ramo = std::function<Report *(TFiltroData &filtro, int Tag, OpcoesSaida &opcoes)>;
    static void registraRamo(const QString &titulo, Ramo ramo);
    static void removeRamo(const QString &titulo);

    // What "&Arquivo" hands to the accounting export: its query's line 6 and its seven
    // parameters (data1, data2, custo1, custo2, tipo1, tipo2, stok).
    struct ParametrosExportaContabil {
        QString linha6;
        QVariantList parametros;
    };
    // Set by the accounting export's own code; unset, the button says so.
    static inline std::function<void(const ParametrosExportaContabil &)> AbreExportaContabil;

    TFiltroData(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroData(QObject *parent = nullptr);

    // The running program's settings, which tests replace: a company parameter, the access
    // check (VerificaAcesso's arguments), the current company's type, and the run's product
    // ledger (the screen's registration sets it).
    std::function<QString(const QString &parametro)> Parametro;
    std::function<bool(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo)> Acesso;
    std::function<QString()> TipoEmpresa;
    std::function<TRelRazao &()> RelRazao;

    // ---- period: the exit list's time-of-day window
    bool w_HorasVisiveis = false;
    QString w_hora1 = QStringLiteral("00:00");
    QString w_hora2 = QStringLiteral("23:59");

    // ---- " Tipo ": the exit types (or the ABC measures) and "Todos"
    bool GroupBox1Visivel = false;
    std::vector<EscolhaCondicao::Tipo> CheckListBox2;
    bool w_TodosDepto = true;
    bool CheckListBox2Habilitado() const { return !w_TodosDepto; }
    void w_TodosDeptoClick(bool marcado);
    void CheckListBox2Click(int indice, bool marcado);

    // ---- tab "SQL": the query text a report branch built, for the user to read
    QStringList Memo1;

    // ---- events
    // Once, after the settings above are in place (the screen's factory calls it).
    void FormCreate();
    void FormShow();
    void FormActivate() override;
    void w_IntervaloChange(int indice) override;
    void w_ResumoClick(bool marcado) override;
    void w_TodosEstoquesClick(bool marcado) override;
    void CaixaClick(const QString &nome, bool marcado) override;
    // "&Arquivo".
    void BitBtn1Click();

    // ---- what the reports read
    bool marcada(const QString &caixa) const;
    // The choices the condition builders take.
    EscolhaCondicao Escolha() const;
    // The accounting export's line 6 and parameters; none when no exit type is ticked (after
    // the message).
    std::optional<ParametrosExportaContabil> ExportaContabil();

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void mostra(const QString &caixa, bool visivel);
    void preencheTipos(const QStringList &itens, int marcado);
    bool ValidaTipos();
    QString parametro(const QString &nome) const;
    void registra(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo);
    void ramoControleMedicacoes(int Tag);

    // The summary listings tick "Resumo" and hide it; the user's own choice comes back with
    // the next title, which would otherwise print a summary (and no stripes) unasked.
    bool m_resumoImposto = false;
    bool m_resumoDoUsuario = false;
};
