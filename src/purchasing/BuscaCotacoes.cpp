/*
 * Builds the search statement from the filters that are set and keeps four datasets in step with
 * it. reabre is the one path that runs the search: Atualizar calls it and may then pass the same
 * period and filters to the listing, while OrdenaPor calls it after changing the order. Itens
 * shows the lines of the row selected in Busca, and Parcelas follows the row selected in AFs. User
 * names are looked up while the calculated fields are filled and are cached until the next search.
 */
#include "purchasing/BuscaCotacoes.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "purchasing/TRel_Autoriza.h"

namespace {

// The order in force until a column title is clicked: highest priority value first, then the
// oldest date.
const QString kOrdemPadrao = QStringLiteral("PEDIDO.PRIORIDADE DESC, PEDIDO.DATA");

// The join with PEDIDOITEM is there for the product and supplier conditions that reabre appends;
// it yields one row per item, which DISTINCT folds back into one per quotation. The cast drops the
// time of day, so a quotation made at 15:00 on the last day still falls in the period. The text
// must end inside the WHERE clause, because reabre continues it with " and ...".
const QString kBusca = QStringLiteral(
    "SELECT DISTINCT PEDIDO.NUMERO, PEDIDO.DATA, PEDIDO.VALIDADE, PEDIDO.PRIORIDADE, CCUSTO.A_NOME AS NOMECCUSTO,\n"
    " PEDIDO.CODIGO, ESTOQUE.A_NOME AS NOMEESTOQUE, PEDIDO.SITUACAO\n"
    "FROM PEDIDO\n"
    " LEFT JOIN CCUSTO ON CCUSTO.CCUSTO = PEDIDO.CCUSTO\n"
    " LEFT JOIN ESTOQUE ON ESTOQUE.ESTOQUE = PEDIDO.ESTOQUE\n"
    " LEFT JOIN PEDIDOITEM ON PEDIDOITEM.PEDIDO = PEDIDO.NUMERO\n"
    "WHERE CAST(PEDIDO.DATA AS DATE) BETWEEN :DATA1 AND :DATA2");

// The source column of each title of the search grid.
QString colunaDoTitulo(const QString &titulo)
{
    // Every column here is also in the select list of kBusca, as an ORDER BY combined with
    // DISTINCT needs. The user and status titles sort by the stored codes, not by the calculated
    // texts on screen. An unknown title gives an empty string, which OrdenaPor takes as nothing to
    // do.
    static const QHash<QString, QString> c{
        {QStringLiteral("Número"), QStringLiteral("PEDIDO.NUMERO")},
        {QStringLiteral("Data"), QStringLiteral("PEDIDO.DATA")},
        {QStringLiteral("Validade"), QStringLiteral("PEDIDO.VALIDADE")},
        {QStringLiteral("Prior."), QStringLiteral("PEDIDO.PRIORIDADE")},
        {QStringLiteral("C. Custo"), QStringLiteral("CCUSTO.A_NOME")},
        {QStringLiteral("Usuário"), QStringLiteral("PEDIDO.CODIGO")},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE.A_NOME")},
        {QStringLiteral("Situação"), QStringLiteral("PEDIDO.SITUACAO")},
    };
    return c.value(titulo);
}

} // namespace

// Prepares statements, titles and formats but opens no dataset; Busca gets its statement only in
// reabre, since that depends on the filters.
BuscaCotacoes::BuscaCotacoes(TDados &dados, QObject *parent)
    : QObject(parent), Busca(dados.sgbd().TransZelva(), this), Itens(dados.sgbd().TransZelva(), this),
      AFs(dados.sgbd().TransZelva(), this), Parcelas(dados.sgbd().TransZelva(), this), m_dados(dados),
      m_ordem(kOrdemPadrao)
{
    Busca.setObjectName(QStringLiteral("Busca"));
    Busca.setReadOnly(true);
    Busca.addCalculatedField(QStringLiteral("USUARIO"), FieldType::String, 60);
    Busca.addCalculatedField(QStringLiteral("NOMESITUACAO"), FieldType::String, 20);
    // Runs per row, so the user name goes through the cache in usuario; a quotation without a user
    // code gets an empty name and no lookup.
    Busca.onCalcFields.add(this, [this](Dataset &d) {
        const Field &codigo = d.fieldByName("CODIGO");
        d.fieldByName("USUARIO").setAsString(codigo.isNull() ? QString() : usuario(codigo.asLargeInt()));
        d.fieldByName("NOMESITUACAO")
            .setAsString(TRel_Autoriza::NomeSituacao(d.fieldByName("SITUACAO").value()));
    });
    Busca.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Busca.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    auto titulos = [](Dataset &d, std::initializer_list<std::pair<const char *, const char *>> t) {
        for (const auto &[campo, titulo] : t)
            d.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    };
    titulos(Busca, {{"NUMERO", "Número"}, {"DATA", "Data"}, {"VALIDADE", "Validade"}, {"PRIORIDADE", "Prior."},
                    {"NOMECCUSTO", "C. Custo"}, {"NOMEESTOQUE", "Estoque"}});
    Busca.fieldByName("USUARIO").setDisplayLabel(QStringLiteral("Usuário"));
    Busca.fieldByName("NOMESITUACAO").setDisplayLabel(QStringLiteral("Situação"));

    Itens.setObjectName(QStringLiteral("Itens"));
    Itens.setReadOnly(true);
    Itens.setSelectSql(QStringLiteral("SELECT PEDIDOITEM.CODIGOMM, PRODUTOS.A_NOME, PEDIDOITEM.QTDE FROM PEDIDOITEM\n"
                                      " LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = PEDIDOITEM.CODIGOMM\n"
                                      "WHERE PEDIDOITEM.PEDIDO = :NUMERO ORDER BY PRODUTOS.A_NOME"));
    // 0 is also what CotacaoSelecionada returns when no quotation is selected.
    Itens.setParam(QStringLiteral("NUMERO"), 0);
    titulos(Itens, {{"CODIGOMM", "Codigo"}, {"A_NOME", "Descrição do Produto"}, {"QTDE", "Quant."}});

    AFs.setObjectName(QStringLiteral("AFs"));
    AFs.setReadOnly(true);
    AFs.setSelectSql(QStringLiteral("SELECT PC1.NUMERO, PC1.TIPO, PC1.CLIFOR, CADASTRO.NOME, PC1.DATA, PC1.TOTAL,\n"
                                    " PC1.LIQUIDO, PC1.COTACAO\n"
                                    "FROM PC1 LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = PC1.CLIFOR\n"
                                    "WHERE PC1.COTACAO = :COTACAO ORDER BY PC1.NUMERO"));
    AFs.setParam(QStringLiteral("COTACAO"), 0);
    AFs.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    titulos(AFs, {{"NUMERO", "Número"}, {"TIPO", "Tipo"}, {"CLIFOR", "Fornecedor"}, {"NOME", "Descrição"},
                  {"DATA", "Data"}, {"TOTAL", "Total"}, {"LIQUIDO", "Líquido"}, {"COTACAO", "Cotação"}});
    for (const char *c : {"TOTAL", "LIQUIDO"})
        AFs.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));

    Parcelas.setObjectName(QStringLiteral("Parcelas"));
    Parcelas.setReadOnly(true);
    Parcelas.setSelectSql(QStringLiteral("SELECT SEQUENCIA, PREVISAO, VENCIMENTO, VALOR FROM PC3 WHERE NUMERO = :NUMERO\n"
                                         "ORDER BY VENCIMENTO, SEQUENCIA"));
    // No code here sets :NUMERO for the instalments; the value comes from the field of the same
    // name in the current AFs row, so that column must stay in the AFs select.
    Parcelas.setMaster(&AFs);
    for (const char *c : {"PREVISAO", "VENCIMENTO"})
        Parcelas.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Parcelas.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    titulos(Parcelas, {{"PREVISAO", "Previsão"}, {"VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});
}

BuscaCotacoes::~BuscaCotacoes() = default;

// " 12 " gives 12 and a blank box gives no value, which leaves the filter out of the search; "12a"
// is refused. The return after the check relies on recusa not coming back.
std::optional<qint64> BuscaCotacoes::Codigo(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    return v;
}

// A code with no user is cached too, as an empty name, so it costs one query per search however
// many rows carry it.
QString BuscaCotacoes::usuario(qint64 codigo)
{
    if (auto it = m_usuarios.constFind(codigo); it != m_usuarios.constEnd())
        return *it;
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
    q.setParam(QStringLiteral("C"), codigo);
    q.open();
    const QString nome = q.eof() ? QString() : q.field(0).asString().trimmed();
    m_usuarios.insert(codigo, nome);
    return nome;
}

// Each optional condition is appended only when its filter is set, and its parameter is bound
// under the same test further down. The two groups of tests must stay matched: a new filter needs
// a line in both.
void BuscaCotacoes::reabre()
{
    Busca.close();
    QString sql = kBusca;
    if (CCusto)
        sql += QStringLiteral(" and pedido.ccusto = :CCUSTO");
    if (Produto)
        sql += QStringLiteral(" and pedidoitem.codigomm = :PRODUTO");
    if (Fornecedor)
        sql += QStringLiteral(" and pedidoitem.fornecedor = :FORNECEDOR");
    if (Situacao)
        sql += QStringLiteral(" and pedido.situacao = :SITUACAO");
    // A column name cannot be a bound parameter, so the order is joined into the text. m_ordem
    // only takes kOrdemPadrao or a column from colunaDoTitulo, never text typed by the user.
    Busca.setSelectSql(sql + QStringLiteral("\nORDER BY ") + m_ordem);
    Busca.setParam(QStringLiteral("DATA1"), DataInicial);
    Busca.setParam(QStringLiteral("DATA2"), DataFinal);
    if (CCusto)
        Busca.setParam(QStringLiteral("CCUSTO"), *CCusto);
    if (Produto)
        Busca.setParam(QStringLiteral("PRODUTO"), *Produto);
    if (Fornecedor)
        Busca.setParam(QStringLiteral("FORNECEDOR"), *Fornecedor);
    if (Situacao)
        Busca.setParam(QStringLiteral("SITUACAO"), *Situacao);
    // Emptied before the open, because the calculated fields fill the cache again with names read
    // for this search.
    m_usuarios.clear();
    Busca.open();
    // Only a closed item list is opened here; one that is already open is left to the master link
    // set by SegueBusca.
    if (!Itens.active()) {
        Itens.setParam(QStringLiteral("NUMERO"), CotacaoSelecionada());
        Itens.open();
    }
}

// The search runs first, so a database error leaves before the listing is touched. The listing
// receives the same dates and filters as the grid.
void BuscaCotacoes::Atualizar()
{
    reabre();
    if (!ImprimirConsulta)
        return;
    TRel_Autoriza &rel = Listagem();
    rel.Periodo(DataInicial, DataFinal);
    rel.Filtra({CCusto, Produto, Fornecedor, Situacao});
    if (mostraListagem)
        mostraListagem(rel);
}

// Created on first use and kept, so later calls return the same object with the period and filters
// last given to it.
TRel_Autoriza &BuscaCotacoes::Listagem()
{
    if (!m_listagem)
        m_listagem = std::make_unique<TRel_Autoriza>(m_dados.sgbd().TransZelva(), &m_dados);
    return *m_listagem;
}

// One direction is shared by all columns. It starts as descending, so a first click on "Data"
// sorts by PEDIDO.DATA ascending, a second adds DESC, and a click on "Número" after that is
// ascending again.
void BuscaCotacoes::OrdenaPor(const QString &titulo)
{
    const QString coluna = colunaDoTitulo(titulo);
    if (coluna.isEmpty())
        return;
    const QString anterior = m_ordem;
    const bool descendente = !m_descendente;
    m_ordem = coluna + (descendente ? QStringLiteral(" DESC") : QString());
    try {
        reabre();
    } catch (const DbError &) {
        // The former order is restored before the search is reopened, and m_descendente is still
        // unchanged, so a failed click does not turn the direction. An error in this second reabre
        // goes on to the caller.
        m_ordem = anterior;
        Prompter::current().warning(QStringLiteral("Não foi possível organizar pelo campo selecionado"));
        reabre();
        return;
    }
    m_descendente = descendente;
}

// The selection may have moved while the list was detached, so attaching it again reloads the
// lines for the current quotation. Detaching leaves the loaded lines in place.
void BuscaCotacoes::SegueBusca(bool segue)
{
    Itens.setMaster(segue ? &Busca : nullptr);
    if (segue && Busca.active()) {
        Itens.close();
        Itens.setParam(QStringLiteral("NUMERO"), CotacaoSelecionada());
        Itens.open();
    }
}

// 0 stands for no selection, whether the search is closed or found nothing.
qint64 BuscaCotacoes::CotacaoSelecionada() const
{
    if (!Busca.active() || Busca.isEmpty())
        return 0;
    return Busca.fieldByName("NUMERO").asLargeInt();
}

// Parcelas is opened on the first call only; after that its master link to AFs brings the
// instalments of the current order.
void BuscaCotacoes::AbreAFs(qint64 cotacao)
{
    AFs.close();
    AFs.setParam(QStringLiteral("COTACAO"), cotacao);
    AFs.open();
    if (!Parcelas.active())
        Parcelas.open();
}

qint64 BuscaCotacoes::CotacaoDaAF() const
{
    if (!AFs.active() || AFs.isEmpty())
        return 0;
    return AFs.fieldByName("COTACAO").asLargeInt();
}
