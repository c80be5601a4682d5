#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"
#include "data/Query.h"
#include "lookups/TipoConsulta.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class TDados;
class Transaction;

// The generic lookup: one modal pick-list that serves every kind of TiposConsulta. The caller
// writes the kind label into Label3, may preset a result, a start text and the kind's values
// (Label6, CodigoAMB, ...), calls the kind's show method and, on modal result 1, reads the
// chosen code once through le() with the kind's result property.
//
// The search box drives an incremental search: each change arms it, and the eleventh tick of
// the 75 ms timer after the last change runs one query (MontaBusca gives the rule). Up and
// Down page through the list from the search box; a click on a column title sorts kinds that
// have a sort line. Every value that reaches SQL (typed text, sector, procedure codes, the
// current patient's state) is a bound parameter; identifiers come from the kind table only.
//
// Lives for the run with its window (TConsultaWindow installs exibeModal and shows what the
// logic exposes); tests install their own exibeModal. Refers to the main database's
// transaction, the optional assets database's one and the central data module (patients,
// price list, SUS table, colours), which must outlive it.
//
//   consulta.Label3 = "MatMed";
//   if (consulta.Show("ShowMatMed") == 1)
//       codigo = consulta.le("CodigoMM");
class TConsulta : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;

    TConsulta(Transaction &TransFatura, Transaction *TransPatrim = nullptr, TDados *dados = nullptr,
              QObject *parent = nullptr);
    ~TConsulta() override;

    // --- calling contract
    QString Label3; // the kind label, compared exactly
    QString Label6; // sector of the asset kind
    QString TeclaInicial;
    bool Incluir = false;
    QString CodigoAMB;
    QString CodAMBGrupo;
    QString x_CodigoAMB;
    // Values of the kinds' parameters that override those taken from the shared datasets
    // (UF, CONVENIO, A_MEDICOS, CPS2_CODIGOAMB, SETOR, ...).
    QVariantMap Parametros;
    // Quantity of kits (the kit panel's edit).
    QString edKit = QStringLiteral("1");
    bool BuscaParcial = false;
    // The active-only box: shown and checked.
    bool SoAtivoVisivel = false;
    bool SoAtivo = false;

    // Shows the window modally and returns its modal result.
    std::function<int()> exibeModal;

    // A show method by name ("ShowMatMed", "ShowModalParts", ...): builds the kind (always, or
    // only when Label3 names the method's kind) and shows the window. An unknown name builds
    // nothing.
    int Show(const QString &metodo);
    int ShowModalParts() { return Show(QStringLiteral("ShowModalParts")); }

    // Reads a result property from the current row of its dataset: NULL when the list is
    // empty (the caller keeps its value); properties that close their list close it, and a
    // second read then fails. Throws DataError for an unknown property or a closed list.
    QVariant le(const QString &propriedade);
    // Writes a result property: the price-list and SUS-table codes position their list;
    // the others are ignored.
    void escreve(const QString &propriedade, const QVariant &valor);

    // The columns of the row of kind `rotulo` whose key (the kind's result column, or `campo`)
    // is `chave`, from the kind's tables without its list conditions; nothing when there is no
    // such row or the key does not fit the column. The dialog's own lists are not touched.
    std::optional<QVariantMap> descreve(const QString &rotulo, const QVariant &chave, const QString &campo = {});

    // --- what the window shows
    TDados *dados() const { return m_dados; }
    Transaction &transFatura() const { return m_transFatura; }
    const TipoConsulta *tipoMontado() const { return m_tipo; }
    const QString &titulo() const { return m_titulo; }
    const QList<ColunaConsulta> &colunas() const { return m_colunas; }
    bool edicao() const { return m_tipo && m_tipo->edicao; }
    // The dataset the grid shows.
    Dataset *grade();
    bool incluirVisivel() const { return m_incluirVisivel; }
    bool kitVisivel() const { return m_kitVisivel; }
    bool irParaTelaVisivel() const { return m_irParaTelaVisivel; }
    // Once a kind that asks for capitals was built, the search box keeps them for the run.
    bool maiusculas() const { return m_maiusculas; }
    const QString &textoBusca() const { return m_texto; }

    // --- events of the window
    void FormActivate();
    void w_BuscaChange(const QString &texto);
    // A character typed in the search box; true when it was Esc (the window closes with 2).
    bool w_BuscaKeyPress(QChar tecla);
    // Up (true) or Down (false) in the search box.
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void DBGrid1TitleClick(const QString &campo);
    // "&Ok": the patient kind makes the chosen patient the shared current one.
    void BitBtn1Click();
    void btnIncluirClick();
    void FormClose();
    // Row (0-based) of the kit list whose kit holds an inactive product.
    bool kitComProdutoInativo(int linha);

    // The value a kind's ":NAME" parameter takes now.
    QVariant valorParametro(const QString &nome) const;
    // The kind the label names: the one built when it is of that kind, else its first row.
    const TipoConsulta *tipoDoRotulo() const;

    Dataset Query2;
    Query ConsultaKit;

signals:
    // A kind is about to be built: views let go of the dataset and columns they show.
    void montando();
    // A kind was built: caption, columns and the dataset of the grid changed.
    void montado();
    // The logic writes the search box (the start text, a row reached with Up or Down).
    void textoBuscaDefinido(const QString &texto);

private:
    void monta(const TipoConsulta &tipo);
    void Busca();
    bool buscaPeloIndice(const TipoConsulta &tipo, Dataset &ds, const QString &valor);
    void abre(Dataset &ds);
    // Opens a shared dataset that is closed, its parameters bound as the kinds' are.
    void abreCompartilhado(Dataset &ds);
    void escreveSoAtivo(const TipoConsulta &tipo, QStringList &linhas) const;
    bool ordemAlternativa(const TipoConsulta &tipo, const Dataset &ds) const;
    Dataset *dataset(FonteConsulta fonte);
    Transaction &transacao(BancoConsulta banco);

    Transaction &m_transFatura;
    Transaction *m_transPatrim;
    TDados *m_dados;
    const TipoConsulta *m_tipo = nullptr;
    QString m_titulo;
    QList<ColunaConsulta> m_colunas;
    QString m_texto;
    QVariant m_valorBusca;
    // The search line of the last search, as the SQL alone would run it (empty: as listed).
    QString m_linhaBusca;
    UsoIndiceNomes m_indice;
    bool m_incluirVisivel = false;
    bool m_kitVisivel = false;
    bool m_irParaTelaVisivel = false;
    bool m_maiusculas = false;
    QHash<qlonglong, bool> m_kitsInativos;
};
