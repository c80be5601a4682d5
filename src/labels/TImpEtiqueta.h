#pragma once

#include "data/Dataset.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ProgramasEPL2.h"
#include "labels/ProgramasTSPL.h"
#include "labels/ProgramasZPL.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

class TDados;
class TRelatorioEtiqueta2;
class Transaction;
struct ReportDocument;

// The label printing screen's logic: the grid of products, batches or kits with the number of
// labels wanted for each, the three ways it is opened (its caption tells which), the size boxes,
// the printer-settings table of the "Configuração" tab and the label programs of its buttons.
// One instance for the whole run (the window keeps it); the grid's content survives closing.
//
//   TImpEtiqueta t(sgbd.TransZelva(), ctx.dados);
//   t.FormCreate();
//   t.AbrePelaEntrada("1", entrada.LinhasEtiqueta());
//   t.BitBtn2Click();                 // three columns, to user.ini [impressao] portprint
class TImpEtiqueta : public QObject {
    Q_OBJECT
public:
    static constexpr int Linhas = 400;
    static const QString CaptionEntrada; // "Impressão de Etiqueta": lines of a stock entry, traceable
    static const QString CaptionMenu;    // "Impressão de Etiqueta não Rastreável"
    static const QString CaptionPacote;  // "Impressão de Etiqueta - Pacote"

    // `dados` (the central data module) gives the logged user, the company row and the shared
    // stock row; it may be null in tests of the programs alone.
    TImpEtiqueta(Transaction &trZelva, TDados *dados, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TImpEtiqueta(QObject *parent = nullptr);
    ~TImpEtiqueta() override;

    QString Caption = CaptionEntrada;
    // Rows 0 (titles) to 399, columns 0 to 7.
    GradeEtiqueta StringGrid1;

    // The boxes of the group " Configuração da Etiqueta " and the left margin "Mg Esq.".
    QString Altura = QStringLiteral("230");
    QString MargemEsquerda = QStringLiteral("5");
    QString MargemTopo = QStringLiteral("10");
    QString MgEsq4Via = QStringLiteral("0");
    bool TresColunas = true;
    // "Enviar etiqueta direto para a impressora": the "ARGOX" sheets go to the default printer
    // rather than to the preview.
    bool EnviaDireto = true;
    QString HintBitBtn2;
    QString HintBitBtn3;

    // What the window shows; set at creation and activation from the installation options.
    struct Visiveis {
        bool quatroColunas = true;
        bool tresColunas = true;
        bool zplSegundaPorta = true;
        bool caixaTresColunas = true;
        bool grupoConfiguracao = true;
        bool margemQuatroColunas = false;
        bool tamanhos = true;
    } Mostra;

    // The printer settings of the "Configuração" tab.
    Dataset ConfigEtiqueta;
    // The "ARGOX" button's rows, appended to the workstation's ETIQUETA table.
    Dataset Etiqueta;

    // Where an "ARGOX" sheet goes: the window prints it or previews it as EnviaDireto says.
    std::function<void(ReportDocument &&folha, bool direto)> SaidaRelatorio;
    // The pause the TSPL printer needs before its print command; tests give one that only counts.
    std::function<void(int milissegundos)> Espera;

    void FormCreate();
    void FormActivate();
    void FormClose();

    // The three openers: each empties columns 1 to 7 of every row, writes the titles and fills
    // what it hands over.
    void AbrePeloMenu();
    // The lines of a stock entry as its screen lists them (titles first); `estoque` is the entry's
    // stock, which the shared stock row moves to so its BARRAS decides the pharmacist line. A
    // longer entry than the grid holds is told so.
    void AbrePelaEntrada(const QString &estoque, const QList<QStringList> &linhas);
    void AbrePeloPacote(qint64 pacote, const QString &nome);

    // The "3 Colunas" box.
    void CheckBox1Click(bool marcado);
    // Where the focus goes after a click on a cell: entry lines only take "Quantidade" and "Tipo".
    int ColunaDoClique(int coluna) const;
    // F1 or space on the grid: the lookup kind to open ("Kits" or "MatMed").
    QString TipoConsulta() const;
    // What the lookup chose lands on row `linha`; a cancelled lookup leaves the row as it was.
    void ConsultaEscolhida(int linha, const QVariant &chave);
    void ZerarQuantidadesClick();
    // Four columns (EPL2, one job per row of four).
    void BitBtn1Click();
    // Three columns with the installation's layout, or two columns with "3 Colunas" cleared.
    void BitBtn2Click();
    // ZPL: three (or two) columns with "3 Colunas" ticked, the two-column walk with it cleared.
    void BitBtn3Click();
    // ZPL to the second port (user.ini [impressao] portprint2).
    void BitBtn4Click();
    // Driver-printed sheets of three labels ("ARGOX").
    void BitBtn5Click();
    // Zebra ZD230: ZPL, or EPL2 with the company parameter modeloZD230 "S".
    void BitBtn6Click();
    // TSPL, one job per row of three, with the "QUIRSEL" printer settings.
    void BotaoQuirselClick();
    void BotaoDicaClick();
    // Selecting a tab re-reads the printer settings.
    void PageControl1Change();

    // The three-column layout that the settings choose now (the hint changes for some).
    LayoutTresColunas LayoutEscolhido();

signals:
    void gradeMudou();
    void hintsMudaram();

private:
    QString parametro(const QString &nome) const;
    QString iniUsuario(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    void limpaColunas(const QStringList &titulos);
    void escreve(const QString &chave, const QList<QStringList> &trabalhos, const QString &padrao = {});
    AjustesZPL ajustesZPL();
    // The pharmacist and operator settings the programs share.
    void leFarmaceuticoEUsuario(QString &farmaceutico, bool &mostraFarmaceutico, QString &usuario);
    QString numeroDoProduto(const QString &sequencia);
    AjustesTSPL ajustesQuirsel();
    void imprimeFolha();
    bool cnpjEntre(const QString &chaveConfig) const;
    QString linhaLargura(const QString &anterior) const;

    Transaction &m_trZelva;
    TDados *m_dados;
    QString m_etiquetaPadrao2;
    std::unique_ptr<TRelatorioEtiqueta2> m_relatorio;
};
