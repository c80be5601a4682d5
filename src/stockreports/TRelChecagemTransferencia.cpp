/*
 * Lists the transfers that still wait to be received at their destination. Before each output the
 * select runs with the parameters the caller has bound, and its rows are copied into a memory
 * source, where a user name read through a second transaction is added to each. The groups and
 * detail rows of the layout, built once in the constructor, read that memory source and not the
 * dataset, so the dataset can be closed after printing while the rows stay available.
 */
#include "stockreports/TRelChecagemTransferencia.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/ReportGroup.h"

namespace {

const char *const Colunas[] = {"CODSAIDA", "PEDIDO",     "CCUSTO",     "DATAHORA",       "CODIGO",        "IMPRESSO",
                               "STOK",     "A_NOME",     "OBSERVACAO", "ESTOQUEDESTINO", "Ususario_Nome"};

} // namespace

// Exit 123 counts as received once an ENTRA1 row has EMPENHO 'TR123'; the cast to integer keeps
// decimals out of that text. The 10 in the order is the tenth selected column, EstoqueDestino, so
// a column inserted before it changes the sort. STOK has to stay the first sort key because the
// report's group breaks on it.
const QStringList TRelChecagemTransferencia::LinhasSaidaTransf{
    QStringLiteral("SELECT a.CODSAIDA, a.PEDIDO, a.CCUSTO, cast(a.DATA as date)+cast(a.HORA as time) as datahora, a.CODIGO, "
      "a.IMPRESSO, a.STOK, e.A_NOME, a.OBSERVACAO,"),
    QStringLiteral("(select estoque || ' - ' || a_nome as EstoqueDestino from estoque where ccusto = a.CCUSTO)"),
    QStringLiteral("FROM SAIDA1 a"),
    QStringLiteral("INNER JOIN ESTOQUE e ON (a.STOK = e.ESTOQUE)"),
    QStringLiteral("WHERE (a.DATA between :data1 and :data2) and (a.TIPOSAIDA= '4')"),
    QStringLiteral("and ((SELECT entra1.NUMERO from ENTRA1 where (empenho = 'TR'||CAST(a.CODSAIDA AS INTEGER))) is null)"),
    QStringLiteral("order by stok, 10, codsaida")};

TRelChecagemTransferencia::TRelChecagemTransferencia(Transaction &TransZelva, Transaction &TransFatura,
                                                     TDados *dados)
    : SaidaTransf(TransZelva), m_fatura(TransFatura), m_mobilia(*this, dados)
{
    // The same array names the columns here and fills each row in beforePrint, so a name added to
    // it must be a field of the select or get its own branch there, as Ususario_Nome has.
    for (const char *c : Colunas)
        m_linhas.addColumn(QString::fromLatin1(c));
    SaidaTransf.setObjectName(QStringLiteral("SaidaTransf"));
    SaidaTransf.setReadOnly(true);
    SaidaTransf.selectSql() = LinhasSaidaTransf;
    printIfEmpty = false;

    font.pointSize = 7;
    // The addresses are passed because the period labels are still empty at this point; the caller
    // fills them after construction.
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    const auto coluna = [](const QString &titulo, const QString &campo, double x, double largura, const QString &formato = {}) {
        return ColunaTabular{.titulo = titulo, .campo = campo, .x = x, .largura = largura, .formato = formato};
    };
    RelatorioTabular t;
    t.colunas = {coluna(QStringLiteral("Cód. Saída"), QStringLiteral("CODSAIDA"), 0, 16, QStringLiteral("0")),
                 coluna(QStringLiteral("Cód. Pedido"), QStringLiteral("PEDIDO"), 16, 16, QStringLiteral("0")),
                 coluna(QStringLiteral("Data/Hora"), QStringLiteral("DATAHORA"), 32, 26, QStringLiteral("dd/mm/yyyy hh:nn")),
                 coluna(QStringLiteral("Usuário"), QStringLiteral("Ususario_Nome"), 58, 36),
                 coluna(QStringLiteral("Imp."), QStringLiteral("IMPRESSO"), 94, 8),
                 coluna(QStringLiteral("Estoque Destino"), QStringLiteral("ESTOQUEDESTINO"), 102, 44),
                 coluna(QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"), 146, 44)};
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    using RelatorioAnalise::Negrito;
    const FaixaTabular estoque{6, {}, {}, {Negrito(QStringLiteral("Estoque:"), Milimetros::r(0, 1, 16)),
                                           Negrito({}, Milimetros::r(16, 1, 10), QStringLiteral("STOK")),
                                           Negrito({}, Milimetros::r(26, 1, 120), QStringLiteral("A_NOME"))}};
    t.grupos = {{.campo = QStringLiteral("STOK"), .nome = QStringLiteral("QRGroup1"), .cabecalho = estoque}};
    t.rodape = QStringLiteral("RelChecagemTransferencia");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // each stock on a page of its own
    t.monta(*this, &m_mobilia).grupos[0]->forceNewPage = true;

    beforePrint = [this](Report &) {
        // A dataset the caller has already opened is used as it stands, with the parameters it was
        // opened with.
        if (!SaidaTransf.active())
            SaidaTransf.open();
        m_linhas.clear();
        for (SaidaTransf.first(); !SaidaTransf.eof(); SaidaTransf.next()) {
            QVariantList linha;
            for (const char *c : Colunas) {
                if (QByteArray(c) == "Ususario_Nome")
                    linha << nomeUsuario(SaidaTransf.fieldByName("CODIGO").value());
                else
                    linha << SaidaTransf.fieldByName(c).value();
            }
            m_linhas.addRow(linha);
        }
    };
    // Closing makes the next output run the select again, with the parameters set by then.
    afterPrint = [this](Report &) { SaidaTransf.close(); };
}

TRelChecagemTransferencia::~TRelChecagemTransferencia() = default;

QString TRelChecagemTransferencia::nomeUsuario(const QVariant &codigo)
{
    // Both cases return before a query is built, so an unconfigured main database leaves the names
    // blank and the listing still prints.
    if (codigo.isNull() || m_fatura.database().path().isEmpty())
        return {};
    Query q(m_fatura);
    q.setSql(QStringLiteral("select a_nome from usuarios where codigo = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo.toInt());
    q.open();
    return q.eof() ? QString() : q.value(QStringLiteral("A_NOME")).toString().trimmed();
}
