/*
 * Prints, for each material, the kits that use it. The constructor fixes a layout grouped by
 * material and hooks the reading to the start of the run; leMateriais then joins kits and
 * materials, adds a price to each row and stores it in m_linhas, which is emptied after printing.
 * The grouping relies on the order in which the query returns the rows.
 */
#include "registers/TListaKits4.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <QHash>

// leMateriais fills these columns by position, so a change in their order must be made there too.
TListaKits4::TListaKits4(TDados &dados)
    : m_dados(dados),
      m_linhas({QStringLiteral("PACOTE"), QStringLiteral("NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("CODIGOMM"),
                QStringLiteral("A_NOME"), QStringLiteral("A_LABO"), QStringLiteral("SIMPRO"), QStringLiteral("VALOR")}),
      m_mobilia(*this, &dados)
{
    Hoje = [] { return QDate::currentDate(); };
    m_mobilia.Titulo(QStringLiteral("Lista Pacote por Mat/Med"), MobiliaRelatorio::LinhaData::Nenhuma);

    // Each material heads its kits with its price, brand and Simpro code.
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    t.colunas = {{.campo = QStringLiteral("NOME"), .x = 20, .largura = 120},
                 {.campo = QStringLiteral("PACOTE"), .x = 142, .largura = 20, .alinhamento = Qt::AlignRight},
                 {.campo = QStringLiteral("QUANTIDADE"), .x = 164, .largura = 26, .alinhamento = Qt::AlignRight}};
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    // The header shows fields of the row, so each row repeats its material's name, brand, code and
    // price.
    t.grupos = {{.campo = QStringLiteral("CODIGOMM"),
                 .cabecalho = {13,
                               {},
                               {},
                               {{.campo = QStringLiteral("CODIGOMM"), .rect = Milimetros::r(0, 2, 18), .negrito = true},
                                {.campo = QStringLiteral("A_NOME"), .rect = Milimetros::r(20, 2, 110), .negrito = true},
                                {.texto = QStringLiteral("Valor"), .rect = Milimetros::r(150, 2, 14), .negrito = true},
                                {.campo = QStringLiteral("VALOR"), .rect = Milimetros::r(164, 2, 26),
                                 .alinhamento = Qt::AlignRight, .formato = QStringLiteral("R$ #,##0.00"), .negrito = true},
                                {.texto = QStringLiteral("Marca"), .rect = Milimetros::r(20, 7, 14)},
                                {.campo = QStringLiteral("A_LABO"), .rect = Milimetros::r(34, 7, 60)},
                                {.texto = QStringLiteral("Simpro"), .rect = Milimetros::r(100, 7, 14)},
                                {.campo = QStringLiteral("SIMPRO"), .rect = Milimetros::r(114, 7, 30)}}}}};
    t.rodape = QStringLiteral("ListaKits4");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    ReportBand &material = t.monta(*this, &m_mobilia).grupos.front()->header();
    // Keeps the two lines of a material's header from being split across pages.
    material.keepTogether = true;
    m_mobilia.ColoreComCorRelatorio(material);

    beforePrint = [this](Report &) { leMateriais(); };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TListaKits4::leMateriais()
{
    m_linhas.clear();
    Query q(m_dados.sgbd().TransFatura());
    // Ordering by name alone could mix two materials that share one. With codes 10 and 25 under
    // the same name, the second key gives 10, 10, 25 rather than 10, 25, 10, which would open the
    // group for 10 twice.
    q.setSql(QStringLiteral("SELECT PACOTE2.PACOTE, Pacote1.NOME, PACOTE2.QUANTIDADE, MatMed.CODIGOMM, MatMed.A_NOME,"
                            " MatMed.A_LABO, MatMed.SIMPRO\n"
                            "FROM PACOTE2 PACOTE2\n"
                            "INNER JOIN Pacote1 Pacote1 ON ( Pacote1.PACOTE = Pacote2.PACOTE )\n"
                            "INNER JOIN MATMED MatMed ON ( MatMed.CODIGOMM = PACOTE2.CODIGO )\n"
                            "WHERE ( ATIVO = 'S' ) OR (ATIVO IS NULL)\n"
                            "ORDER BY MatMed.A_NOME\n"
                            "ASC, MatMed.CODIGOMM"));
    // Local to the call, so a price is read once per material in a run and afresh in the next.
    QHash<int, Decimal> precos;
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.field(3).asInteger();
        auto preco = precos.constFind(codigo);
        if (preco == precos.constEnd()) {
            // Called with the code before its price is requested; keep this order.
            m_dados.MudaMatMed(codigo);
            preco = precos.insert(codigo, m_dados.PrecoMatMedConvenioBasico(codigo, false, Hoje()));
        }
        m_linhas.addRow({q.value(0), q.value(1), q.value(2), codigo, q.value(4), q.value(5), q.value(6),
                         QVariant::fromValue(*preco)});
    }
}
