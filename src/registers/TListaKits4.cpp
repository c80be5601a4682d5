#include "registers/TListaKits4.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

#include <QHash>

TListaKits4::TListaKits4(TDados &dados)
    : m_dados(dados),
      m_linhas({QStringLiteral("PACOTE"), QStringLiteral("NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("CODIGOMM"),
                QStringLiteral("A_NOME"), QStringLiteral("A_LABO"), QStringLiteral("SIMPRO"), QStringLiteral("VALOR")}),
      m_mobilia(*this, &dados)
{
    Hoje = [] { return QDate::currentDate(); };
    m_mobilia.Titulo(QStringLiteral("Lista Pacote por Mat/Med"), MobiliaRelatorio::LinhaData::Nenhuma);

    DataBand &linhas = detail(&m_linhas, 5);
    ReportGroup &material = linhas.addGroup(QStringLiteral("CODIGOMM"), 13);
    ReportBand &g = material.header();
    g.keepTogether = true;
    m_mobilia.ColoreComCorRelatorio(g);
    g.field(QStringLiteral("CODIGOMM"), {0, 2, 18, 4}).bold();
    g.field(QStringLiteral("A_NOME"), {20, 2, 110, 4}).bold();
    g.label(QStringLiteral("Valor"), {150, 2, 14, 4}).bold();
    g.field(QStringLiteral("VALOR"), {164, 2, 26, 4}).format(QStringLiteral("R$ #,##0.00")).bold().alignRight();
    g.label(QStringLiteral("Marca"), {20, 7, 14, 4});
    g.field(QStringLiteral("A_LABO"), {34, 7, 60, 4});
    g.label(QStringLiteral("Simpro"), {100, 7, 14, 4});
    g.field(QStringLiteral("SIMPRO"), {114, 7, 30, 4});

    ReportBand &b = linhas.band();
    b.field(QStringLiteral("NOME"), {20, 0.5, 120, 4});
    b.field(QStringLiteral("PACOTE"), {142, 0.5, 20, 4}).alignRight();
    b.field(QStringLiteral("QUANTIDADE"), {164, 0.5, 26, 4}).alignRight();

    m_mobilia.Rodape(QStringLiteral("ListaKits4"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { leMateriais(); };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TListaKits4::leMateriais()
{
    m_linhas.clear();
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT PACOTE2.PACOTE, Pacote1.NOME, PACOTE2.QUANTIDADE, MatMed.CODIGOMM, MatMed.A_NOME,"
                            " MatMed.A_LABO, MatMed.SIMPRO\n"
                            "FROM PACOTE2 PACOTE2\n"
                            "INNER JOIN Pacote1 Pacote1 ON ( Pacote1.PACOTE = Pacote2.PACOTE )\n"
                            "INNER JOIN MATMED MatMed ON ( MatMed.CODIGOMM = PACOTE2.CODIGO )\n"
                            "WHERE ( ATIVO = 'S' ) OR (ATIVO IS NULL)\n"
                            "ORDER BY MatMed.A_NOME\n"
                            "ASC, MatMed.CODIGOMM"));
    QHash<int, Decimal> precos;
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.field(3).asInteger();
        auto preco = precos.constFind(codigo);
        if (preco == precos.constEnd()) {
            m_dados.MudaMatMed(codigo);
            preco = precos.insert(codigo, m_dados.PrecoMatMedConvenioBasico(codigo, false, Hoje()));
        }
        m_linhas.addRow({q.value(0), q.value(1), q.value(2), codigo, q.value(4), q.value(5), q.value(6),
                         QVariant::fromValue(*preco)});
    }
}
