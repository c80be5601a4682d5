#pragma once

#include "data/Dataset.h"
#include "patientcare/FichaGastos.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVariantMap>

#include <functional>

class TDados;
class Transaction;

// "Auditoria de Prontuário": for one patient attendance (or every attendance), what the
// stockroom and pharmacy issued and what came back in a period, side by side, with the
// attendance's prescriptions, clinical notes and treatments, and the patient expense sheet.
// The screen only reads; the drain into the bill (DrenagemConta) is its one writer.
//
// The window writes the filter boxes into the public members below and calls the handlers;
// refusals and messages go through Prompter. Typed numbers (attendance, exit, product) are
// checked to be whole numbers and bound as parameters; a text that is not one is refused and
// nothing is queried. The sort of each stock grid survives new queries for the object's life.
//
//   TAuditConta tela(sgbd.TransZelva(), sgbd.TransFatura(), &dados);
//   tela.Edit1 = "1234";
//   tela.Edit1Exit();
//   tela.w_ProcessaClick();           // ConsultaSaida, ConsultaDevolucao and the two lists
//   tela.w_ImprimeClick();            // RichEdit1 and its output
class TAuditConta : public QObject {
    Q_OBJECT
public:
    TAuditConta(Transaction &zelva, Transaction &fatura, TDados *dados, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TAuditConta(QObject *parent = nullptr);
    ~TAuditConta() override;

    // The attendance, its patient, the stock lines and lists, prescriptions and notes.
    Dataset Paciente, Paciente1;
    Dataset ConsultaSaida, ConsultaDevolucao, RelacaoSaidas, RelacaoDevolucoes;
    Dataset NotaMed, Evolucao;

    // ---- the filter boxes
    QString Edit1;
    QDate w_Inicio, w_Fim;
    QString w_Hora1 = QStringLiteral("00:00"), w_Hora2 = QStringLiteral("23:59");
    int w_Custo1 = 0, w_Custo2 = 0;
    QString w_NotaSaida = QStringLiteral("0");
    bool CheckBox2 = true; // "Todas" exits
    QString w_Prod = QStringLiteral("0");
    QString w_Produtos;    // the product's name beside its code
    bool CheckBox3 = true; // "Todos" products
    bool w_TodasContas = false;
    bool CheckBox1 = false; // "Direto p/ Impressora"
    bool w_folhagasto = false;
    // The treatment the drain chose, to stand on when the treatments reopen.
    QString w_Tratamento;
    // The drain's date (`DataConta`), whether the bill lines take it ("Data") instead of the
    // period's end, and the time they carry.
    QDate DataConta = QDate::currentDate();
    bool CheckBox4 = false;
    QString w_hora = QStringLiteral("10:00");
    // The expense sheet's text area.
    QStringList RichEdit1;

    // ---- state the window shows
    bool ProcessaHabilitado() const;      // "&Processar Consulta" and "&Imprimir Consulta"
    bool ImprimeConsumoHabilitado = false; // "&Imprimir Consumo"
    bool DrenarHabilitado = false;        // "Drenar Itens": plans 3 and 7 only
    bool AbaDrenarVisivel = true;         // hidden by "Bloquear Drenagem para Conta" but for user 1

    enum class Aba { Itens, Drenar, Prescricoes, Evolucao, Listas };
    enum class Grade { Saida, Devolucao };

    // ---- the WHERE line of the four stock queries, from the filter state
    struct Filtro {
        bool todasContas = false;
        qint64 atendimento = 0;
        QDate inicio, fim;
        QTime hora1, hora2;
        int custo1 = 0, custo2 = 0;
        bool todasNotas = true;
        qint64 notaSaida = 0;
        bool todosProdutos = true;
        qint64 produto = 0;
    };
    enum class Consulta { Saida, Devolucao, RelacaoSaidas, RelacaoDevolucoes };
    struct Condicao {
        QString where;
        QVariantMap parametros;
    };
    static Condicao MontaWhere(const Filtro &f, Consulta c);
    // The cost centres of the two range lists, by code.
    QList<QPair<int, QString>> CentrosCusto();
    // The filter of the boxes; a typed number that is not a whole number is refused.
    Filtro FiltroAtual() const;

    // ---- handlers
    // Leaving the attendance box: loads the attendance, or says "Prontuário não Encontrado"
    // and keeps what the screen showed. False when nothing was loaded.
    bool Edit1Exit();
    // Reloads the central data module's shared attendance row (TDados.CPS1) on `numero`;
    // the plan code of that row.
    int PosicionaAtendimento(qint64 numero);
    // "&Processar Consulta".
    void w_ProcessaClick();
    // Leaving the product box: the product's name, or empty.
    void w_ProdExit();
    // A column title clicked in a stock grid: sorts by it, toggling the direction when it is
    // the column sorted last. The field is the grid column's.
    void OrdenaColuna(Grade grade, const QString &campo);
    QString ColunaOrdenada(Grade grade) const;
    bool Descendente(Grade grade) const;
    // The responsibility box of the current exit or return line (also shown).
    QString Responsabilidade(Grade grade);
    void BotaoAuditoriaClick(Grade grade);
    // Whether a line of the exit grid is painted in the billing group's colour.
    static bool AgrupamentoDestacado(const QString &agrupamento);
    // Page changes: opens what the page shows and closes what the page left showed.
    void MudaAba(Aba nova);
    // The inner tab of "Evolução" (1 Enfermagem .. 4 Fisioterapia).
    void MudaEvolucao(int tipo);
    // The current note as plain text and as HTML.
    QString TextoEvolucao() const;
    QString HtmlEvolucao() const;
    // "&Imprimir Prescrição": the current prescription on the prescription sheet (previewed).
    void BitBtn3Click();
    // "Drenar Itens" (DrenagemConta), "&Imprimir Consumo" and "Imprimir Resumo" (the hooks the
    // program sets at start-up).
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

    // ---- the expense sheet
    // Runs the query and fills RichEdit1 with the sheet.
    void MontaFichaGastos();
    // "&Imprimir Consulta": the sheet, then its output by the workstation's printer type
    // (user.ini [impressao] tipoprint; "dos" is the raw printer port), then the closing steps.
    void w_ImprimeClick();
    // The bytes the raw port receives for the sheet now in RichEdit1.
    QByteArray BytesImpressoraTexto(const QDateTime &agora) const;
    // The products of the sheet from the two stock queries as they stand.
    QList<FichaGastos::Produto> ProdutosDaFicha();

    // The banded sheet (TFicha_Gastos): the window previews it, or prints it when `direto`.
    std::function<void(const QStringList &linhas, bool direto)> ImprimeRelatorio;
    // The workstation's printer type and the logged user's name; the program's by default.
    std::function<QString()> TipoImpressora;
    std::function<QString()> NomeUsuario;
    // Takes the place of the drain (DrenagemConta) when set.
    static inline std::function<void(TAuditConta &tela)> Drenagem;
    // "&Imprimir Consumo" and "Imprimir Resumo" (the charged-and-returned report and the
    // consumption summary), set where they are built.
    static inline std::function<void(TAuditConta &tela)> ImprimeConsumo;
    static inline std::function<void(TAuditConta &tela)> ImprimeResumo;

    TDados *dados() const { return m_dados; }
    Transaction &zelva() const { return m_zelva; }
    Transaction &fatura() const { return m_fatura; }

signals:
    // The state above changed (buttons, product name, sheet).
    void alterado();
    // The screen wants this page in front (after loading an attendance, after the sheet).
    void mostraAba(TAuditConta::Aba aba);

private:
    struct Ordem {
        QString campo;
        QString direcao;
    };
    Dataset &consulta(Grade g) { return g == Grade::Saida ? ConsultaSaida : ConsultaDevolucao; }
    static QString OrderBy(Grade g, const QString &campo);
    void abre(Dataset &ds, Consulta c, const Filtro &f);
    void reabreTratamentos();
    QString nomeUsuario(const QVariant &codigo);
    QString rastreabilidade(const QString &codigoBarra, const QString &lote, const QString &validade);
    void saidaImpressoraTexto();
    void iniciaCentrosCusto();

    Transaction &m_zelva;
    Transaction &m_fatura;
    TDados *m_dados;
    Ordem m_ordem[2];
    Aba m_aba = Aba::Itens;
    int m_tipoEvolucao = 1;
};
