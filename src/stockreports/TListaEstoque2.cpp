#include "stockreports/TListaEstoque2.h"

#include "core/TDados.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

namespace {

const char *const kSql = "SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.FABRICANTE, Produtos.TIPO, Produtos.GRUPO, "
                         "Produtos.SUBGRUPO, Classes.NOME AS NOMECLASSE, Grupo1.A_NOME AS NOMEGRUPO, Grupo2.A_NOME as "
                         "NOMESUBGRUPO, Produtos.MARCA,  ProdStok.SaldoAnterior ProdSAnterior, ProdStok.Entrada "
                         "ProdEntrada, ProdStok.Saida ProdSaida, ProdStok.Devolucao ProdDevolucao, ProdStok.Saldo "
                         "ProdSaldo, Produtos.CODPUBLICO\n"
                         "FROM PRODUTOS Produtos\n"
                         "INNER JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)\n"
                         "LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)\n"
                         "LEFT JOIN GRUPO2 Grupo2  ON  ( (Produtos.GRUPO = Grupo2.a_vinculo ) AND ( Produtos.SUBGRUPO = "
                         "Grupo2.CODIGOANT ) )\n"
                         "LEFT JOIN PRODSTOK ON (ProdStok.Produto = Produtos.Numero)\n"
                         "\n"
                         "ORDER BY Classes.CLASSE, Grupo1.A_NOME, Grupo2.A_NOME, Produtos.A_NOME\n"
                         "ASC";

QString geral(const Decimal &d)
{
    return d.toString().replace(u'.', u',');
}

} // namespace

TListaEstoque2::TListaEstoque2(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), m_dados(dados),
      m_linhas({QStringLiteral("NOMECLASSE"), QStringLiteral("NOMEGRUPO"), QStringLiteral("NOMESUBGRUPO"),
                QStringLiteral("NUMERO"), QStringLiteral("DESCRICAO"), QStringLiteral("ANTERIOR"),
                QStringLiteral("ENTRADAS"), QStringLiteral("SAIDAS"), QStringLiteral("DEVOL"),
                QStringLiteral("SALDO")}),
      m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.setSelectSql(QString::fromUtf8(kSql));

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Estoque"), MobiliaRelatorio::LinhaData::Nenhuma);
    const double y = titulo.height;
    titulo.height = y + 6;
    m_mobilia.LinhaIntervalo(titulo, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"));
    titulo.label(QStringLiteral("Estoque:"), {130, y, 18, 4.5}).bold();
    titulo.label(QString(), {149, y, 30, 4.5}).named(QStringLiteral("w_Far"));

    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Conta"), {0, 1, 14, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {15, 1, 85, 4}).bold();
    const char *titulos[] = {"Anterior", "Entradas", "Saidas", "Devol.", "Saldo"};
    for (int i = 0; i < 5; ++i)
        cab.label(QString::fromUtf8(titulos[i]), {101.0 + i * 18, 1, 17, 4}).bold().alignRight();

    DataBand &detalhe = detail(&m_linhas, 4.5);
    ReportGroup &classe = detalhe.addGroup(QStringLiteral("NOMECLASSE"), 6);
    classe.name = QStringLiteral("QRGroup1");
    classe.header().label(QStringLiteral("Classe:"), {0, 1, 16, 4.5}).bold();
    classe.header().field(QStringLiteral("NOMECLASSE"), {17, 1, 160, 4.5}).bold();
    // each class starts its rows in the alternate colour again
    classe.header().beforePrint = [this](ReportBand &, bool &) { m_mobilia.ReiniciaZebrado(); };
    QRGroup2 = &detalhe.addGroup(QStringLiteral("NOMEGRUPO"), 6);
    QRGroup2->name = QStringLiteral("QRGroup2");
    QRGroup2->header().label(QStringLiteral("Grupo:"), {4, 1, 16, 4.5}).bold();
    QRGroup2->header().field(QStringLiteral("NOMEGRUPO"), {21, 1, 160, 4.5}).bold();
    ReportGroup &sub = detalhe.addGroup(QStringLiteral("NOMESUBGRUPO"), 6);
    sub.name = QStringLiteral("QRGroup3");
    sub.header().label(QStringLiteral("Sub-Grupo:"), {8, 1, 22, 4.5}).bold();
    sub.header().field(QStringLiteral("NOMESUBGRUPO"), {31, 1, 150, 4.5}).bold();

    ReportBand &linha = detalhe.band();
    linha.field(QStringLiteral("NUMERO"), {0, 0.25, 14, 4});
    linha.field(QStringLiteral("DESCRICAO"), {15, 0.25, 85, 4});
    const char *colunas[] = {"ANTERIOR", "ENTRADAS", "SAIDAS", "DEVOL", "SALDO"};
    for (int i = 0; i < 5; ++i)
        linha.field(QString::fromUtf8(colunas[i]), {101.0 + i * 18, 0.25, 17, 4}).alignRight();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    m_mobilia.Rodape(QStringLiteral("ListaEstoque2"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) {
        if (ReportElement *e = element(QStringLiteral("x_Classe1")))
            e->text = x_Classe1;
        if (ReportElement *e = element(QStringLiteral("x_Classe2")))
            e->text = x_Classe2;
        if (ReportElement *e = element(QStringLiteral("w_Far")))
            e->text = QString::number(Estoque);
        Calcula();
    };
}

QString TListaEstoque2::Descricao(const QString &nome, const QString &codPublico, const QString &marca)
{
    QString d = nome.trimmed();
    const QString codigo = codPublico.trimmed();
    if (!codigo.isEmpty() && !codigo.startsWith(u'.') && !codigo.startsWith(QStringLiteral("XXXX")))
        d += QStringLiteral(" (") + codPublico + u')';
    if (!marca.trimmed().isEmpty())
        d += QStringLiteral(", ") + marca.trimmed();
    return d;
}

void TListaEstoque2::Calcula()
{
    m_linhas.clear();
    if (m_dados && !m_dados->Grupo1().active())
        m_dados->Grupo1().open();
    Produtos.close();
    Produtos.open();
    const auto figura = [this](int produto, const char *coluna) {
        return m_dados ? geral(m_dados->produtodados(produto, Estoque, QString::fromLatin1(coluna))) : QStringLiteral("0");
    };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int numero = Produtos.fieldByName("NUMERO").asInteger();
        m_linhas.addRow({Produtos.fieldByName("NOMECLASSE").asString(),
                         Produtos.fieldByName("NOMEGRUPO").value(),
                         Produtos.fieldByName("NOMESUBGRUPO").value(), numero,
                         Descricao(Produtos.fieldByName("A_NOME").asString(),
                                   Produtos.fieldByName("CODPUBLICO").asString(),
                                   Produtos.fieldByName("MARCA").asString()),
                         figura(numero, "SALDOANTERIOR"), figura(numero, "ENTRADA"), figura(numero, "SAIDA"),
                         figura(numero, "DEVOLUCAO"), figura(numero, "SALDO")});
    }
    Produtos.close();
}
