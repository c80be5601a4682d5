#pragma once

#include "report/ExportResult.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class Report;
class TDados;
class TTabFiltro;
class TTabFiltroFin;
class TTabFiltroZelva;
struct ReportDocument;

// One row of a lookup combo: the key it hands on and the text it shows.
struct ItemLookup {
    QVariant chave;
    QString nome;

    friend bool operator==(const ItemLookup &, const ItemLookup &) = default;
};

// Where a filter dialog sends a laid-out report. The program installs the widgets
// implementation (SaidaRelatorioQt, beside the dialog base); tests install one that records.
class SaidaRelatorio {
public:
    virtual ~SaidaRelatorio() = default;
    // The preview; returns when the user closes it.
    virtual void tela(const ReportDocument &documento) = 0;
    // The default printer.
    virtual ExportResult impressora(const ReportDocument &documento) = 0;
    // A PDF file, replaced when it exists.
    virtual ExportResult pdf(const ReportDocument &documento, const QString &arquivo) = 0;
    // A new spreadsheet with the report's rows, shown to the user.
    virtual ExportResult planilha(const ReportDocument &documento) = 0;
};

// One "from"/"to" range picker of a filter dialog: a check box "Todos", two lookup combos over
// a pair of datasets of a filter-table module (the lower one listing the rows, the upper one
// giving the last key) and a code edit beside each combo. Keys are the table's integer codes.
//
// The combos hold a key even when no row of the list has it (a code typed into an edit that
// the table lacks); `chave1`/`chave2` are then that value and the combo shows no selection.
// A text that is no number is kept as typed, and inteiro1()/inteiro2() refuse it, so typed
// text never reaches an SQL statement. Owned by its FiltroRelatorio.
class FaixaFiltro {
public:
    enum class Tipo { Custos, Classe, Grupo, SubGrupo, Depto, Natureza, Contas, CliFor, Convenio, Medicos };

    // Object names of the picker's controls, which dialogs may rename to their own.
    struct Nomes {
        QString grupo, combo1, combo2, edit1, edit2, todos;
        // The captions before the two code edits.
        QString rotulo1 = QStringLiteral("Inicial"), rotulo2 = QStringLiteral("Final");
    };

    // `abre` reopens the pair in its module (false when the module has no datasets);
    // `chavesSoAoMarcar`: a click on "Todos" presets the keys only when it leaves the box
    // checked (the product-group pickers), instead of at every click.
    FaixaFiltro(Tipo tipo, Dataset *inferior, Dataset *superior, const QString &campoChave,
                const QString &campoNome, std::function<bool()> abre, bool chavesSoAoMarcar);

    Tipo tipo() const { return m_tipo; }
    Dataset *inferior() const { return m_inferior; }
    Dataset *superior() const { return m_superior; }
    const QString &campoChave() const { return m_campoChave; }

    QString Legenda;
    Nomes nomes;
    bool visivel = true;
    // Presets the range again at every activation of the dialog.
    bool presetNaAtivacao = true;

    // The check box, as the user left it.
    bool Todos = true;
    bool comTodos() const { return m_comTodos; }
    // A picker without the "Todos" box (its range is always the one chosen).
    void semTodos()
    {
        m_comTodos = false;
        Todos = false;
    }
    // The four controls are enabled while "Todos" is unchecked, or as the last click on a box
    // that shares the range's handler left them.
    bool habilitada() const { return m_habilitadaPor.value_or(!Todos); }
    QVariant chave1, chave2;
    QString codigo1, codigo2;

    // The rows of the lower dataset, read by Abre().
    const std::vector<ItemLookup> &itens() const { return m_itens; }
    // Position of the combo's key in itens(); -1 when the list lacks it.
    int indice1() const { return indiceDe(chave1); }
    int indice2() const { return indiceDe(chave2); }

    // Reopens the pair and reads the list again; false when the module has no datasets.
    bool Abre();
    // The first key into the "from" combo and edit, the last into the "to" ones.
    void Preenche();
    // A click on "Todos" that leaves it `marcado`.
    void TodosClick(bool marcado);
    // A click on another box that a dialog sends through the range's "Todos" handler (a
    // layout option): the range is preset as a click on "Todos" would, and the controls are
    // enabled only while that box is unticked; "Todos" itself keeps its tick.
    void CaixaDoHandlerClick(bool marcado);
    // Leaving a code edit: its combo takes the text typed as its key.
    void SaiCodigo1(const QString &texto);
    void SaiCodigo2(const QString &texto);
    // Picking a row of a combo: the edit takes its key.
    void EscolheItem1(int indice);
    void EscolheItem2(int indice);

    QVariant primeiraChave() const;
    QVariant ultimaChave() const;
    // The keys the report gets: with "Todos", the first and the last key of the table.
    QVariant chaveInicial() const { return Todos ? primeiraChave() : chave1; }
    QVariant chaveFinal() const { return Todos ? ultimaChave() : chave2; }
    // The same as integers; DataError (the conversion's message) when the key is empty or not
    // a whole number.
    int inteiro1() const { return inteiro(chaveInicial()); }
    int inteiro2() const { return inteiro(chaveFinal()); }

    // "'abc' não é um valor inteiro válido" for anything but a whole number.
    static int inteiro(const QVariant &chave);
    static QVariant chaveDoTexto(const QString &texto);

private:
    int indiceDe(const QVariant &chave) const;
    QVariant chaveDe(Dataset *ds, bool ultima) const;

    Tipo m_tipo;
    Dataset *m_inferior;
    Dataset *m_superior;
    QString m_campoChave;
    QString m_campoNome;
    std::function<bool()> m_abre;
    bool m_chavesSoAoMarcar;
    bool m_comTodos = true;
    std::optional<bool> m_habilitadaPor;
    std::vector<ItemLookup> m_itens;
};

class ExportaRelatorioTxt;

// What a dialog asks of one output besides the report.
struct OpcoesSaida {
    // The name the PDF save dialog proposes.
    QString arquivoPdf;
    // The report's text export of this run, written once the report is laid out (its
    // summary band printed); null when the report takes no part in it.
    ExportaRelatorioTxt *exportaTexto = nullptr;
};

// A check box of a filter dialog beyond the common ones, placed in the group box whose object
// name is `grupo` (a range picker's, "w_Datas", "Grupo", "w_Outras", or one the dialog adds).
struct CaixaFiltro {
    QString nome;
    QString grupo;
    QString caption;
    bool marcado = false;
    bool visivel = true;
    bool habilitado = true;
};

// The logic every report filter dialog shares (QtCore; its window derives from
// FiltroRelatorioDialog): the period with its presets, the range pickers over the filter-table
// modules, the product and stock pickers, the zebra and summary options and the output
// buttons, which all call BotaoSaidaClick() with their `Tag`. A dialog derives from it, adds
// its own options and implements PreparaRelatorio(): validate, choose the report by Caption,
// set its query lines, parameters and labels, and hand it back for output.
//
// One instance per dialog for the whole run; controls keep their state between showings
// except what FormActivate() presets again. Handlers throw what they meet (database errors,
// SilentAbort); the window hands that to the program's error handler. After a handler changes
// state that the window shows, `alterado` is emitted; `focoPedido` names the control that
// should take the focus (a refused validation).
//
//   class TFiltroClasse : public FiltroRelatorio {
//       Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;   // fills the chosen report
//   };
//   filtro.adicionaFaixa(FaixaFiltro::Tipo::Classe);
//   filtro.FormActivate();
//   filtro.BotaoSaidaClick(TagPDF);
class FiltroRelatorio : public QObject {
    Q_OBJECT
public:
    static constexpr int TagTela = 0;
    static constexpr int TagImpressora = 1;
    static constexpr int TagPDF = 2;
    static constexpr int TagExcel = 9;

    // The items of `w_Intervalo`, in the order of DataInicialIntervalo's indexes.
    static const QStringList ItensIntervalo;
    static inline const QString FiltroPDF = QStringLiteral("Arquivo PDF|*.PDF");

    // The modules may be null (the dialog then offers only what needs none of them).
    FiltroRelatorio(TDados &dados, TTabFiltroZelva *tabFiltroZelva, TTabFiltroFin *tabFiltroFin,
                    QObject *parent = nullptr);
    // With the running program's central data module and filter-table modules.
    explicit FiltroRelatorio(QObject *parent = nullptr);
    ~FiltroRelatorio() override;

    TDados &dados() const { return m_dados; }
    // The main database's filter tables (the insurer picker); the running program's by default.
    void setTabFiltro(TTabFiltro *tabFiltro) { m_tab = tabFiltro; }

    // The dialog's caption: the title of the report it will produce.
    QString Caption;

    // ---- period " Intervalo de Data "
    bool w_DatasVisivel = true;
    // The period box's title, which some dialogs name after what the dates bound.
    QString w_DatasCaption = QStringLiteral(" Intervalo de Data ");
    // The two date pickers alone (a preset without dates hides them).
    bool w_DatasEditVisiveis = true;
    QStringList w_IntervaloItens = ItensIntervalo;
    // The preset the box shows: the first, "Hoje", when the dialog opens, over the initial
    // dates; only a choice moves the dates, and the period printed is always the two dates.
    // -1 leaves the box blank.
    int w_Intervalo = -1;
    QDate w_Data1;
    QDate w_Data2;
    // The workstation's date; tests fix it.
    std::function<QDate()> Hoje;
    // The first day of the current month and today plus 30 days, under no preset.
    void DatasIniciais();
    // Picking a preset: both dates from DataInicialIntervalo/DataFinalIntervalo.
    virtual void w_IntervaloChange(int indice);

    // ---- range pickers
    // Adds the picker of that table (once; later calls return the same one).
    FaixaFiltro &adicionaFaixa(FaixaFiltro::Tipo tipo);
    // Null when the dialog has no such picker.
    FaixaFiltro *faixa(FaixaFiltro::Tipo tipo) const;
    const std::vector<std::unique_ptr<FaixaFiltro>> &faixas() const { return m_faixas; }
    // The range's first (or last) key as a whole number, for a condition the database runs;
    // anything else is refused with a message naming the range, the focus on its code box.
    int InteiroFaixa(const FaixaFiltro &faixa, bool primeiro);

    // ---- product " Produto " over the central data module's product dataset
    bool GrupoVisivel = false;
    // The dialog lays out a code group "Grupo" of its own (a supplier or a product by title,
    // with its own "Todos"): the window then builds no product group, so the object names
    // `Grupo`, `w_Codigo`, `w_CodInicial` and `CheckBox4` are the dialog's. Read once, when
    // the window is made.
    bool GrupoProprio = false;
    bool CheckBox4 = true;
    QString w_Codigo;
    QVariant w_CodInicial;
    bool produtoHabilitado() const { return !CheckBox4; }
    void CheckBox4Click(bool marcado);
    // Leaving the code edit: the product dataset is reopened on that product alone.
    void w_CodigoExit(const QString &texto);
    // Picking a product in the combo: its code goes into the edit.
    void w_CodInicialClick(int indice);
    // The rows the product combo lists (the product dataset as it stands).
    const std::vector<ItemLookup> &itensProduto() const { return m_itensProduto; }
    int indiceProduto() const;
    void AtualizaProdutos();
    // "Favor selecionar um produto" when "Todos" is unchecked and no code is typed.
    bool ValidaProduto();

    // ---- stock " Unidade de Estoque "
    bool GrupoUnidadeEstoqueVisivel = false;
    QVariant w_Estoque;
    bool w_TodosEstoques = false;
    bool w_TodosEstoquesVisivel = true;
    QString w_TodosEstoquesCaption = QStringLiteral("Todos os Estoques?");
    // The dialog's query of active stocks.
    Dataset &Estoques();
    const std::vector<ItemLookup> &itensEstoque() const { return m_itensEstoque; }
    int indiceEstoque() const;
    void w_EstoqueClick(int indice);
    // 0 for all stocks; else the stock chosen while its group is shown; else this copy's stock.
    int EstoqueEscolhido() const;

    // ---- options " Outras Opções"
    bool w_OutrasVisivel = false;
    bool w_Zebra = true;
    bool w_Resumo = false;
    QString w_ZebraCaption = QStringLiteral("Zebrado");
    bool w_ZebraVisivel = true;
    bool w_ResumoVisivel = true;
    bool w_ZebraHabilitado() const { return !w_Resumo; }
    int x_Zebra() const { return w_Zebra ? 1 : 0; }
    virtual void w_ResumoClick(bool marcado);
    virtual void w_TodosEstoquesClick(bool marcado);

    // ---- the dialog's own check boxes, in the order added
    CaixaFiltro &adicionaCaixa(const QString &grupo, const QString &nome, const QString &caption, bool marcado = false,
                               bool visivel = true);
    // Null when the dialog has no such box.
    CaixaFiltro *caixa(const QString &nome) const;
    const std::vector<std::unique_ptr<CaixaFiltro>> &caixas() const { return m_caixas; }
    // A click that leaves the box `marcado`; dialogs add their rules.
    virtual void CaixaClick(const QString &nome, bool marcado);

    // ---- events
    // Each time the dialog becomes the active window: reopens the lookup datasets of the
    // pickers, presets every range to its first and last key and the stock to this copy's.
    virtual void FormActivate();
    // The handler of every output button.
    void BotaoSaidaClick(int Tag);
    // Validates, fills the report chosen by Caption and returns it; null ends the click
    // without output (after the dialog's own message). Options for the output go to `opcoes`.
    virtual Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes);

    // Lays the report out once and sends it where `Tag` says: 0 preview, 2 PDF file (after the
    // save dialog; cancelling outputs nothing), 9 spreadsheet and preview, any other the
    // printer. A failed file or print is shown and false is returned; so is a cancelled PDF.
    bool Saida(Report &relatorio, int Tag, const OpcoesSaida &opcoes = {});

    void setSaida(SaidaRelatorio *saida) { m_saida = saida; }
    SaidaRelatorio *saida() const { return m_saida; }

    // A date as the report labels show it: "dd/mm/yyyy".
    static QString DataCurta(const QDate &data);

    // The rows of a pick list: each row's `chave` and `nome` columns, the dataset reopened.
    static std::vector<ItemLookup> LeItens(Dataset &ds, const QString &chave, const QString &nome);

signals:
    void alterado();
    void focoPedido(const QString &controle);

private:
    void leEstoques();

    TDados &m_dados;
    TTabFiltroZelva *m_tabZelva;
    TTabFiltroFin *m_tabFin;
    TTabFiltro *m_tab = nullptr;
    std::vector<std::unique_ptr<FaixaFiltro>> m_faixas;
    std::vector<std::unique_ptr<CaixaFiltro>> m_caixas;
    std::unique_ptr<Dataset> m_estoques;
    std::vector<ItemLookup> m_itensEstoque;
    std::vector<ItemLookup> m_itensProduto;
    SaidaRelatorio *m_saida = nullptr;
};
