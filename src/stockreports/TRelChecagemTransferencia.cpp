#include "stockreports/TRelChecagemTransferencia.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

const char *const Colunas[] = {"CODSAIDA", "PEDIDO",     "CCUSTO",     "DATAHORA",       "CODIGO",        "IMPRESSO",
                               "STOK",     "A_NOME",     "OBSERVACAO", "ESTOQUEDESTINO", "Ususario_Nome"};

} // namespace

const QStringList TRelChecagemTransferencia::LinhasSaidaTransf{
    n("SELECT a.CODSAIDA, a.PEDIDO, a.CCUSTO, cast(a.DATA as date)+cast(a.HORA as time) as datahora, a.CODIGO, "
      "a.IMPRESSO, a.STOK, e.A_NOME, a.OBSERVACAO,"),
    n("(select estoque || ' - ' || a_nome as EstoqueDestino from estoque where ccusto = a.CCUSTO)"),
    n("FROM SAIDA1 a"),
    n("INNER JOIN ESTOQUE e ON (a.STOK = e.ESTOQUE)"),
    n("WHERE (a.DATA between :data1 and :data2) and (a.TIPOSAIDA= '4')"),
    n("and ((SELECT entra1.NUMERO from ENTRA1 where (empenho = 'TR'||CAST(a.CODSAIDA AS INTEGER))) is null)"),
    n("order by stok, 10, codsaida")};

TRelChecagemTransferencia::TRelChecagemTransferencia(Transaction &TransZelva, Transaction &TransFatura,
                                                     TDados *dados)
    : SaidaTransf(TransZelva), m_fatura(TransFatura), m_mobilia(*this, dados)
{
    for (const char *c : Colunas)
        m_linhas.addColumn(n(c));
    SaidaTransf.setObjectName(n("SaidaTransf"));
    SaidaTransf.setReadOnly(true);
    SaidaTransf.selectSql() = LinhasSaidaTransf;
    printIfEmpty = false;

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    const struct {
        const char *titulo, *campo;
        double x, w;
    } colunas[] = {{"Cód. Saída", "CODSAIDA", 0, 16},         {"Cód. Pedido", "PEDIDO", 16, 16},
                   {"Data/Hora", "DATAHORA", 32, 26},         {"Usuário", "Ususario_Nome", 58, 36},
                   {"Imp.", "IMPRESSO", 94, 8},               {"Estoque Destino", "ESTOQUEDESTINO", 102, 44},
                   {"Observação", "OBSERVACAO", 146, 44}};
    for (const auto &c : colunas)
        cab.label(QString::fromUtf8(c.titulo), {c.x, 1, c.w, 4}).bold();

    DataBand &corpo = detail(&m_linhas, 4);
    ReportGroup &estoque = corpo.addGroup(n("STOK"), 6);
    estoque.name = n("QRGroup1");
    estoque.forceNewPage = true;
    estoque.header().label(n("Estoque:"), {0, 1, 16, 4}).bold();
    estoque.header().field(n("STOK"), {16, 1, 10, 4}).bold();
    estoque.header().field(n("A_NOME"), {26, 1, 120, 4}).bold();
    ReportBand &linha = corpo.band();
    for (const auto &c : colunas) {
        ReportElement &e = linha.field(n(c.campo), {c.x, 0, c.w, 4});
        if (QByteArray(c.campo) == "DATAHORA")
            e.format(n("dd/mm/yyyy hh:nn"));
        else if (QByteArray(c.campo) == "CODSAIDA" || QByteArray(c.campo) == "PEDIDO")
            e.format(n("0"));
    }
    m_mobilia.Rodape(n("RelChecagemTransferencia"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        if (!SaidaTransf.active())
            SaidaTransf.open();
        m_linhas.clear();
        for (SaidaTransf.first(); !SaidaTransf.eof(); SaidaTransf.next()) {
            QVariantList linha;
            for (const char *c : Colunas) {
                if (QByteArray(c) == "Ususario_Nome")
                    linha << nomeUsuario(SaidaTransf.fieldByName(n("CODIGO")).value());
                else
                    linha << SaidaTransf.fieldByName(n(c)).value();
            }
            m_linhas.addRow(linha);
        }
    };
    afterPrint = [this](Report &) { SaidaTransf.close(); };
}

TRelChecagemTransferencia::~TRelChecagemTransferencia() = default;

QString TRelChecagemTransferencia::nomeUsuario(const QVariant &codigo)
{
    if (codigo.isNull() || m_fatura.database().path().isEmpty())
        return {};
    Query q(m_fatura);
    q.setSql(n("select a_nome from usuarios where codigo = :CODIGO"));
    q.setParam(n("CODIGO"), codigo.toInt());
    q.open();
    return q.eof() ? QString() : q.value(n("A_NOME")).toString().trimmed();
}
