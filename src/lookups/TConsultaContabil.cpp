#include "lookups/TConsultaContabil.h"

#include "data/DbError.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/ConsultaPorTipos.h"
#include "lookups/TConsultaFin.h"

#include <QHash>

namespace {

// Ties a property name accepted by le() to the column it reads and the type it returns; descreve()
// uses the same rows to find a kind's key column.
struct ResultadoContabil {
    const char *propriedade;
    const char *campo;
    TipoResultado tipo;
    bool fecha;
};

// CODIGO appears twice on purpose: the referential code is read as text, the user code as an
// integer.
const ResultadoContabil resultadosContabil[] = {
    {"Contas", "CONTAS", TipoResultado::Inteiro, false},
    {"Resumido", "CODIGOCONTABIL", TipoResultado::Inteiro, false},
    {"Historico", "HISTORICO", TipoResultado::Inteiro, false},
    {"CCusto", "CENTROCUSTO", TipoResultado::Inteiro, false},
    {"Referencial", "CODIGO", TipoResultado::Texto, false},
    {"CodigoPatrim", "PRODUTO", TipoResultado::Inteiro, true},
    {"CodigoUser", "CODIGO", TipoResultado::Inteiro, true},
};

// The show operations, the kind each builds and whether it builds whatever Label3 holds.
struct MetodoContabil {
    const char *metodo;
    const char *rotulo;
    // When false, a Label3 that differs from rotulo makes Show() build nothing and display the
    // list already loaded.
    bool sempre;
};

const MetodoContabil metodosContabil[] = {
    {"ShowResumido", "Resumido", true},   {"ShowContas", "Contas", false},
    {"ShowHistorico", "Historico", true}, {"ShowCentroCusto", "CENTROCUSTO", true},
    {"ShowREFERENCIAL", "REFERENCIAL", true}, {"ShowPatrim", "Patrim", false},
    {"ShowUsuario", "Usuário", false},
};

// The position of each SQL line matters, since later steps replace lines by index: 1 is the
// condition, and 2 is the group filter for accounts or the ordering for a sortable kind.
std::vector<TipoConsultaContabil> criaTipos()
{
    const QList<ColunaConsulta> colunasContas{
        {"CODIGOCONTABIL", "Cod. Resumido"}, {"NOME", "Descrição", 450}, {"CONTAS", "Cod. Contábil"}};
    std::vector<TipoConsultaContabil> t;
    // Both labels list the same accounts. They stay separate kinds because the label decides which
    // code is returned, CODIGOCONTABIL or CONTAS.
    for (const char *rotulo : {"Resumido", "Contas"}) {
        t.push_back({
            .rotulo = QString::fromLatin1(rotulo),
            .titulo = QStringLiteral("Selecione um Conta Contábil"),
            .linhas = {QStringLiteral("SELECT CODIGOCONTABIL, NOME, CONTAS FROM PLANOCONTAS"),
                       QStringLiteral("WHERE NOME>='A'"), QString(), QStringLiteral("ORDER BY NOME")},
            .ativacao = QStringLiteral("WHERE NOME>='A'"),
            .cabecaBusca = QStringLiteral("WHERE UPPER(NOME) "),
            .contas = true,
            .memo = true,
            .colunas = colunasContas,
        });
        // This variant also selects FUNCAO, the column textoMemo() reads.
        t.push_back({
            .rotulo = QString::fromLatin1(rotulo),
            .variante = QStringLiteral("ModalParts"),
            .titulo = QStringLiteral("Selecione um Conta Contábil"),
            .linhas = {QStringLiteral("SELECT CODIGOCONTABIL, NOME, CONTAS, FUNCAO FROM PLANOCONTAS"),
                       QStringLiteral("WHERE NOME>='A'"), QStringLiteral(" "), QStringLiteral("ORDER BY NOME")},
            .ativacao = QStringLiteral("WHERE NOME>='A'"),
            .cabecaBusca = QStringLiteral("WHERE UPPER(NOME) "),
            .contas = true,
            .memo = true,
            .colunas = colunasContas,
        });
    }
    t.push_back({
        .rotulo = QStringLiteral("Historico"),
        .titulo = QStringLiteral("Selecione um Historico Padronizado"),
        .linhas = {QStringLiteral("SELECT HISTORICO, NOME FROM HISTORICO"), QStringLiteral("WHERE NOME >= 'A'"),
                   QStringLiteral("ORDER BY NOME"), QStringLiteral("ASC")},
        .ativacao = QStringLiteral("WHERE NOME>='A'"),
        .historicos = true,
        .colunas = {{"HISTORICO", "Codigo"}, {"TRADUCAO", "Descrição"}},
    });
    // Unlike the kind above, this one leaves historicos false, so it runs on Query1 and shows NOME
    // directly instead of the calculated TRADUCAO.
    t.push_back({
        .rotulo = QStringLiteral("Historico"),
        .variante = QStringLiteral("ModalParts"),
        .titulo = QStringLiteral("Selecione um Historico Padronizado"),
        .linhas = {QStringLiteral("SELECT HISTORICO, NOME FROM HISTORICO"), QStringLiteral("WHERE NOME>='A'"),
                   QStringLiteral("ORDER BY NOME")},
        .ativacao = QStringLiteral("WHERE NOME>='A'"),
        .colunas = {{"HISTORICO", "Codigo"}, {"NOME", "Descrição"}},
    });
    t.push_back({
        .rotulo = QStringLiteral("CENTROCUSTO"),
        .titulo = QStringLiteral("Selecione um Centro Custo"),
        .linhas = {QStringLiteral("SELECT CENTROCUSTO, NOME FROM CENTROCUSTO"), QStringLiteral("WHERE NOME>='A'"),
                   QStringLiteral("ORDER BY NOME")},
        .ativacao = QStringLiteral("WHERE NOME>='A'"),
        .cabecaBusca = QStringLiteral("WHERE UPPER(NOME) "),
        .colunas = {{"CENTROCUSTO", "C. Custo"}, {"NOME", "Descrição Centro de Custo"}},
    });
    t.push_back({
        .rotulo = QStringLiteral("CENTROCUSTO"),
        .variante = QStringLiteral("ModalParts"),
        .titulo = QStringLiteral("Selecione um Centro de Custo"),
        .linhas = {QStringLiteral("SELECT CENTROCUSTO, NOME FROM CENTROCUSTO"), QStringLiteral("WHERE NOME>='A'"),
                   QStringLiteral("ORDER BY NOME")},
        .ativacao = QStringLiteral("WHERE NOME>='A'"),
        .cabecaBusca = QStringLiteral("WHERE UPPER(NOME) "),
        .colunas = {{"CENTROCUSTO", "Codigo"}, {"NOME", "Descrição do Centro de Custo"}},
    });
    t.push_back({
        .rotulo = QStringLiteral("REFERENCIAL"),
        .titulo = QStringLiteral("Selecione uma Conta Referencial"),
        .linhas = {QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO, DATAINICIAL, DATAFINAL FROM PLANOREFERENCIA"),
                   QStringLiteral("WHERE DESCRICAO>='A'"), QStringLiteral("ORDER BY CODIGO")},
        .cabecaBusca = QStringLiteral("WHERE UPPER(DESCRICAO) "),
        .memo = true,
        .colunas = {{"CODIGO", "Codigo"}, {"DESCRICAO", "Descrição da Conta", 300}, {"TIPO", "Tipo"},
                    {"DATAINICIAL", "Inicio", 74}, {"DATAFINAL", "Fim", 74}},
    });
    // Column names are qualified because the query joins two tables. The LEFT JOIN keeps assets
    // that have no matching sector.
    t.push_back({
        .rotulo = QStringLiteral("Patrim"),
        .titulo = QStringLiteral("Selecione um Equipamento"),
        .banco = BancoContabil::Patrim,
        .linhas = {QStringLiteral("SELECT PATRIMONIO.PRODUTO, PATRIMONIO.NOME, SETOR.DESCRICAO FROM PATRIMONIO LEFT "
                                  "JOIN SETOR ON SETOR.SETOR = PATRIMONIO.SETOR"),
                   QStringLiteral("WHERE PATRIMONIO.NOME>='A'"), QStringLiteral("ORDER BY PATRIMONIO.NOME")},
        .ativacao = QStringLiteral("WHERE PATRIMONIO.NOME>='A'"),
        .cabecaBusca = QStringLiteral("WHERE UPPER(PATRIMONIO.NOME) "),
        .colunas = {{"PRODUTO", "Codigo"}, {"NOME", "Equipamento", 300}, {"DESCRICAO", "Setor"}},
    });
    t.push_back({
        .rotulo = QStringLiteral("Usuário"),
        .titulo = QStringLiteral("Selecione um Usuários"),
        .banco = BancoContabil::Fatura,
        .linhas = {QStringLiteral("SELECT CODIGO, A_NOME from USUARIOS"), QStringLiteral("WHERE A_NOME>='A'"),
                   QStringLiteral("ORDER BY A_NOME")},
        .ativacao = QStringLiteral("WHERE A_NOME>='A'"),
        .cabecaBusca = QStringLiteral("WHERE UPPER(A_NOME) "),
        .memo = true,
        .ordenavel = true,
        .colunas = {{"CODIGO", "Codigo"}, {"A_NOME", "Nome do Usuário"}},
    });
    return t;
}

} // namespace

// The order follows the Grupo enum, so a name's index equals its group value.
QStringList TConsultaContabil::nomesGrupos()
{
    return {QStringLiteral("Ativo"), QStringLiteral("Passivo"), QStringLiteral("Receita"), QStringLiteral("Despesas"),
            QStringLiteral("Tudo")};
}

// The bounds compare CONTAS as text by its leading digit: "2.1.01" is at least '2' and below '3',
// so it falls under Passivo. Tudo returns an empty string, which blanks the filter line.
QString TConsultaContabil::filtroGrupo(Grupo grupo)
{
    switch (grupo) {
    case Ativo: return QStringLiteral("AND CONTAS < '2'");
    case Passivo: return QStringLiteral("AND CONTAS >= '2' AND CONTAS < '3'");
    case Receita: return QStringLiteral("AND CONTAS >= '3' AND CONTAS < '4'");
    case Despesas: return QStringLiteral("AND CONTAS >= '4' AND CONTAS < '5'");
    case Tudo: break;
    }
    return {};
}

// Without an accounting transaction the datasets are constructed on the billing one, as they need
// some transaction to exist. That does not redirect accounting lists: transacao() still refuses
// them when monta() asks for their database.
TConsultaContabil::TConsultaContabil(Transaction *TransContabil, Transaction &TransFatura, Transaction *TransPatrim,
                                     QObject *parent)
    : ConsultaIncremental(TransContabil ? *TransContabil : TransFatura, IntervaloTimer, parent),
      Historic(TransContabil ? *TransContabil : TransFatura), m_transContabil(TransContabil),
      m_transFatura(TransFatura), m_transPatrim(TransPatrim)
{
    Historic.setReadOnly(true);
    Historic.selectSql() = tipo(QStringLiteral("Historico"))->linhas;
    // The field size and the cut in the rule below are both 200 and should stay equal.
    Historic.addCalculatedField(QStringLiteral("TRADUCAO"), FieldType::String, 200);
    Historic.onCalcFields.addRule([](Dataset &d) {
        d.fieldByName("TRADUCAO").setValue(d.fieldByName("NOME").asString().left(200));
    });
}

TConsultaContabil::~TConsultaContabil() = default;

const std::vector<TipoConsultaContabil> &TConsultaContabil::tipos()
{
    // Built once and kept for the life of the program, so the pointers held in m_tipo remain
    // valid.
    static const std::vector<TipoConsultaContabil> t = criaTipos();
    return t;
}

const TipoConsultaContabil *TConsultaContabil::tipo(const QString &rotulo, const QString &variante)
{
    return TipoDoRotulo(tipos(), rotulo, variante);
}

QString TConsultaContabil::propriedadeDoTipo(const QString &rotulo)
{
    static const QHash<QString, QString> p{
        {"Resumido", "Resumido"}, {"Contas", "Contas"},   {"Historico", "Historico"},  {"CENTROCUSTO", "CCusto"},
        {"REFERENCIAL", "Referencial"}, {"Patrim", "CodigoPatrim"}, {"Usuário", "CodigoUser"},
    };
    // An unknown label yields an empty string, which matches no row of resultadosContabil;
    // descreve() relies on this to return nothing.
    return p.value(rotulo);
}

QString TConsultaContabil::metodoDoTipo(const QString &rotulo)
{
    for (const MetodoContabil &m : metodosContabil)
        if (rotulo == QString::fromUtf8(m.rotulo))
            return QString::fromLatin1(m.metodo);
    return QStringLiteral("ShowModalParts");
}

// Returns the transaction for a kind's database, or throws DataError when the optional accounting
// or asset database was not supplied. The billing one is a reference and needs no check.
Transaction &TConsultaContabil::transacao(BancoContabil banco)
{
    switch (banco) {
    case BancoContabil::Fatura: return m_transFatura;
    case BancoContabil::Patrim:
        if (!m_transPatrim)
            throw DataError(QStringLiteral("O banco de dados de patrimônio não está configurado"));
        return *m_transPatrim;
    case BancoContabil::Contabil: break;
    }
    if (!m_transContabil)
        throw DataError(QStringLiteral("O banco de dados contábil não está configurado"));
    return *m_transContabil;
}

// Gives the built kind only while Label3 still names it. A null result tells callers to reopen the
// list without touching its SQL.
const TipoConsultaContabil *TConsultaContabil::tipoDoRotulo() const
{
    if (m_tipo && m_tipo->rotulo == Label3)
        return m_tipo;
    return nullptr;
}

int TConsultaContabil::Show(const QString &metodo)
{
    const TipoConsultaContabil *t = nullptr;
    if (metodo == QLatin1String("ShowModalParts")) {
        static const QStringList servidos{QStringLiteral("Usuário"), QStringLiteral("CENTROCUSTO"),
                                          QStringLiteral("Contas"), QStringLiteral("Resumido"),
                                          QStringLiteral("Historico")};
        if (servidos.contains(Label3))
            t = tipo(Label3, QStringLiteral("ModalParts"));
    } else {
        // With Label3 "Contas", ShowResumido still builds the "Resumido" kind because it is marked
        // sempre, whereas ShowContas with Label3 "Resumido" builds nothing.
        for (const MetodoContabil &m : metodosContabil)
            if (metodo == QLatin1String(m.metodo) && (m.sempre || Label3 == QString::fromUtf8(m.rotulo)))
                t = tipo(QString::fromUtf8(m.rotulo));
    }
    // With no kind found, the previous list and its title stay, and the dialog is shown all the
    // same.
    if (t)
        monta(*t);
    // Without a dialog callback the result is 0, which callers do not take as a choice.
    return exibeModal ? exibeModal() : 0;
}

void TConsultaContabil::abre(Dataset &ds)
{
    AbreLista(ds, {{QStringLiteral("BUSCA"), m_valorBusca}});
}

void TConsultaContabil::monta(const TipoConsultaContabil &tipo)
{
    emit montando();
    // Must be set before grade() is called, since the kind decides between Historic and Query1.
    m_tipo = &tipo;
    m_titulo = tipo.titulo;
    m_colunas = tipo.colunas;
    Dataset &ds = *grade();
    PreparaLista(ds, transacao(tipo.banco), tipo.linhas);
    m_valorBusca.clear();
    abre(ds);
    emit montado();
}

// Stores the text without setting BuscaAlterada, so the preset alone starts nothing; a later group
// click does search with it.
void TConsultaContabil::setTextoBusca(const QString &texto)
{
    m_texto = texto;
    emit textoBuscaDefinido(texto);
}

void TConsultaContabil::FormActivate()
{
    Timer1.start();
    const TipoConsultaContabil *t = tipoDoRotulo();
    // The label is tested as well because the ModalParts history kind has historicos false and
    // would otherwise show the search box.
    m_buscaVisivel = !(t && t->historicos) && Label3 != QLatin1String("Historico");
    m_memoVisivel = t && t->memo;
    Dataset &ds = *grade();
    // Before any kind is built, Query1 may have no SQL, and there is nothing to open.
    if (!ds.selectSql().join(QString()).trimmed().isEmpty()) {
        ds.close();
        if (t) {
            QStringList &linhas = ds.selectSql();
            if (!t->ativacao.isEmpty() && linhas.size() > 1)
                linhas[1] = t->ativacao;
            if (t->contas && linhas.size() > 2)
                linhas[2] = filtroGrupo(GrupodeContas);
            m_valorBusca.clear();
        }
        abre(ds);
    }
    // The list was just opened in its current state, so any search armed earlier is cancelled.
    ContaTicks = 0;
    BuscaAlterada = false;
}

// Each change restarts the count, so a search waits for a pause in typing.
void TConsultaContabil::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaContabil::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar, true);
}

void TConsultaContabil::GrupodeContasClick(Grupo grupo)
{
    GrupodeContas = grupo;
    // At the next tick; an empty box keeps the list until a text is typed.
    ContaTicks = 1000;
    BuscaAlterada = true;
}

// The search runs on the first tick past TicksAteBuscar. Emptying the box therefore does not bring
// the full list back; BuscaAlterada simply stays set.
void TConsultaContabil::Timer1Timer()
{
    ++ContaTicks;
    if (ContaTicks > TicksAteBuscar && BuscaAlterada && !m_texto.isEmpty())
        busca();
}

void TConsultaContabil::busca()
{
    const TipoConsultaContabil *t = tipoDoRotulo();
    CondicaoBusca c = MontaBusca(m_texto, false);
    // A partial search compares the text as typed: no blank becomes a wildcard here.
    if (c.executa && BuscaParcial && c.operador == QLatin1String(">=")) {
        // For example, a value CAIXA compared with >= becomes LIKE '%CAIXA%'. Other operators
        // returned by MontaBusca are left as they are.
        c.operador = QStringLiteral("LIKE");
        c.valor = u'%' + c.valor + u'%';
    }
    Dataset &ds = *grade();
    ExecutaBusca(ContaTicks, BuscaAlterada, &ds, [&] {
        ds.close();
        // If one of these conditions fails, the dataset is reopened with its present SQL and
        // value.
        if (t && c.executa && !t->cabecaBusca.isEmpty() && ds.selectSql().size() > 1) {
            QStringList &linhas = ds.selectSql();
            linhas[1] = AplicaModeloBusca(t->cabecaBusca + QStringLiteral("{op} {busca}"), c.operador);
            // GrupodeContasClick() only records the group, so this is where a new choice reaches
            // the SQL of an open dialog.
            if (t->contas && linhas.size() > 2)
                linhas[2] = filtroGrupo(GrupodeContas);
            m_valorBusca = c.valor;
        }
        abre(ds);
    });
}

void TConsultaContabil::w_BuscaKeyDown(bool paraCima)
{
    // Only announces the text of the row reached; this method neither stores it nor arms a search.
    if (const auto texto = TextoAposMover(*grade(), paraCima))
        emit textoBuscaDefinido(*texto);
}

void TConsultaContabil::DBGrid1TitleClick(const QString &campo)
{
    const TipoConsultaContabil *t = tipoDoRotulo();
    Dataset &ds = *grade();
    Field *f = ds.findField(campo);
    ds.close();
    // Calculated fields are excluded because they do not exist in the SQL. Clicking CODIGO in the
    // user list gives "ORDER BY CODIGO"; for kinds that are not sortable, the click just reopens
    // the list unchanged.
    if (t && t->ordenavel && f && f->kind() == Field::Kind::Data && ds.selectSql().size() > 2)
        ds.selectSql()[2] = QStringLiteral("ORDER BY ") + f->fieldName();
    abre(ds);
}

// The dataset is left open here because le() reads the chosen row after the dialog has ended.
void TConsultaContabil::FormClose()
{
    Timer1.stop();
}

QString TConsultaContabil::textoMemo()
{
    Dataset &ds = *grade();
    if (!ds.active() || ds.isEmpty())
        return {};
    Field *f = ds.findField("FUNCAO");
    // Kinds whose SELECT lacks FUNCAO, such as the user list, give an empty text even though their
    // memo flag is set.
    return f ? f->asString() : QString();
}

QVariant TConsultaContabil::le(const QString &propriedade)
{
    const ResultadoContabil *r = nullptr;
    for (const ResultadoContabil &c : resultadosContabil)
        if (propriedade == QLatin1String(c.propriedade))
            r = &c;
    if (!r)
        throw DataError(QStringLiteral("Propriedade desconhecida: %1").arg(propriedade));
    // The history list read is the one shown, whichever show operation built it.
    Dataset &ds = propriedade == QLatin1String("Historico") ? *grade() : Query1;
    return LeResultado(ds, QString::fromLatin1(r->campo), r->tipo, r->fecha);
}

// Looks up one row by key without building the kind or touching the displayed list. An unknown
// label gives nullopt, but a kind whose database is not configured throws through transacao().
std::optional<QVariantMap> TConsultaContabil::descreve(const QString &rotulo, const QVariant &chave,
                                                       const QString &campo)
{
    const TipoConsultaContabil *t = tipo(rotulo);
    const QString propriedade = propriedadeDoTipo(rotulo);
    const ResultadoContabil *r = nullptr;
    for (const ResultadoContabil &c : resultadosContabil)
        if (propriedade == QLatin1String(c.propriedade))
            r = &c;
    if (!t || !r)
        return std::nullopt;
    QString coluna =
        ColunaDaChave(rotulo, QString::fromLatin1(r->campo), campo, t->colunas, QStringLiteral("TRADUCAO"));
    // The asset query joins SETOR, so the key is tied to its table: PRODUTO becomes
    // PATRIMONIO.PRODUTO.
    if (t->banco == BancoContabil::Patrim)
        coluna.prepend(QStringLiteral("PATRIMONIO."));
    return TConsultaFin::descreveLinha(transacao(t->banco), t->linhas.value(0), coluna, chave);
}
