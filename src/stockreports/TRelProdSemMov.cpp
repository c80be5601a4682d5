#include "stockreports/TRelProdSemMov.h"

#include "core/TDados.h"
#include "data/Query.h"

#include <cstdlib>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

} // namespace

TRelProdSemMov::TRelProdSemMov(Transaction &TransZelva, TDados *dados)
    : IBQuery1(TransZelva), m_dados(dados), m_mobilia(*this, dados)
{
    for (const char *c : {"PRODUTO", "A_NOME", "SALDO", "NOME", "UNITARIO", "QTD"})
        m_linhas.addColumn(n(c));
    IBQuery1.setObjectName(n("IBQuery1"));
    IBQuery1.setReadOnly(true);
    IBQuery1.selectSql() = QStringList{
        n("SELECT  ITENS_SEMMOV.produto, produtos.a_nome, ITENS_SEMMOV.SALDO, classes.nome  FROM ITENS_SEMMOV(:inicio, "
          ":final, :stok)"),
        n("left join produtos on ITENS_SEMMOV.produto = produtos.numero"),
        n("left join classes on produtos.tipo=classes.classe"), n("group by 4,3,2,1"), n("order by  4,2")};
    Estoque = [this] { return m_dados ? m_dados->w_NumFarmacia : 0; };

    font.pointSize = 7;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.label(QStringLiteral("Estoque"), {0, titulo.height, 16, 4}).bold();
    titulo.label(QString(), {16, titulo.height, 20, 4}).bold().named(n("Numero"));
    titulo.height += 5;
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        b.element(n("w_Titulo"))->text = w_Titulo;
        b.element(n("w_DataInicial"))->text = w_DataInicial;
        b.element(n("w_DataFinal"))->text = w_DataFinal;
        b.element(n("Numero"))->text = QString::number(Estoque());
    };
    ReportBand &cab = columnHeader(6);
    cab.label(QStringLiteral("Código"), {0, 1, 16, 4}).bold();
    cab.label(QStringLiteral("Produto"), {16, 1, 100, 4}).bold();
    cab.label(QStringLiteral("Valor"), {116, 1, 22, 4}).bold().alignRight();
    cab.label(QStringLiteral("Dias sem Mov"), {138, 1, 24, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saldo"), {162, 1, 20, 4}).bold().alignRight();
    DataBand &corpo = detail(&m_linhas, 4);
    ReportGroup &grupo = corpo.addGroup(n("NOME"), 6);
    grupo.name = n("QRGroup1");
    grupo.header().label(QStringLiteral("Classe:"), {0, 1, 14, 4}).bold();
    grupo.header().field(n("NOME"), {14, 1, 120, 4}).bold();
    ReportBand &linha = corpo.band();
    linha.field(n("PRODUTO"), {0, 0, 16, 4});
    linha.field(n("A_NOME"), {16, 0, 100, 4});
    linha.field(n("UNITARIO"), {116, 0, 22, 4}).format(n("#,##0.00")).alignRight();
    linha.field(n("QTD"), {138, 0, 24, 4}).alignRight();
    linha.field(n("SALDO"), {162, 0, 20, 4}).alignRight();

    beforePrint = [this](Report &) {
        IBQuery1.close();
        IBQuery1.setParam(n("inicio"), w_Data1.toString(n("dd/MM/yyyy")));
        IBQuery1.setParam(n("final"), w_Data2.toString(n("dd/MM/yyyy")));
        IBQuery1.setParam(n("stok"), Estoque());
        IBQuery1.open();
        preparaLinhas();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}

TRelProdSemMov::~TRelProdSemMov() = default;

void TRelProdSemMov::preparaLinhas()
{
    m_linhas.clear();
    Query saida(IBQuery1.transaction());
    saida.setSql(n("select first 1 s1.data from saida2 s2 join saida1 s1 on s1.codsaida = s2.codsaida\n"
                   "where s2.codigomm = :produto and s2.movstok = :stok\norder by 1 desc"));
    Query entrada(IBQuery1.transaction());
    entrada.setSql(n("SELECT first 1 entra2.unitario FROM entra2\nwhere entra2.numero = :produto\norder by sequencia desc"));
    const QString stok = QString::number(Estoque());
    const QDate hoje = Hoje();
    for (IBQuery1.first(); !IBQuery1.eof(); IBQuery1.next()) {
        const int produto = IBQuery1.fieldByName(n("PRODUTO")).value().toInt();
        saida.close();
        saida.setParam(n("produto"), produto);
        saida.setParam(n("stok"), stok);
        saida.open();
        const QString qtd = saida.eof() ? n("Sem Mov")
                                        : QString::number(std::abs(saida.field(0).asDate().daysTo(hoje)));
        entrada.close();
        entrada.setParam(n("produto"), produto);
        entrada.open();
        const QVariant unitario = entrada.eof() ? QVariant() : QVariant(entrada.field(0).asFloat());
        m_linhas.addRow({produto, IBQuery1.fieldByName(n("A_NOME")).value(), IBQuery1.fieldByName(n("SALDO")).value(),
                         IBQuery1.fieldByName(n("NOME")).value(), unitario, qtd});
    }
    saida.close();
    entrada.close();
}
