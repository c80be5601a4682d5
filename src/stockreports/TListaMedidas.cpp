/*
 * Sets up a one-table report entirely in its constructor: a read-only query on MEDIDAS feeds the
 * row source, RelatorioTabular lays out the columns over it, and the data band that comes back is
 * then given its zebra colours. No row is read until a layout starts, when the hooks set at the
 * end open the query.
 */
#include "stockreports/TListaMedidas.h"

#include "reportkit/RelatorioTabular.h"

TListaMedidas::TListaMedidas(Transaction &trZelva, TDados *dados)
    : IBQuery1(trZelva), m_mobilia(*this, dados)
{
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    IBQuery1.selectSql() = QStringList{QStringLiteral("select * from MEDIDAS"), QStringLiteral("ORDER BY UNIDADE"),
                                       QStringLiteral("ASC")};
    ReportBand &topo = pageHeader(0);
    topo.height = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Listagem de Medidas")) + 2;
    title = QStringLiteral("Listagem de Medidas");
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("UNIDADE"), .x = 1, .largura = 20,
                  .alinhamento = Qt::AlignRight, .alinhamentoTitulo = Qt::AlignLeft},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("NOME"), .x = 23, .largura = 120},
                 {.titulo = QStringLiteral("Fator"), .campo = QStringLiteral("FATOR"), .x = 145, .largura = 25,
                  .alinhamento = Qt::AlignRight}};
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.rodape = QStringLiteral("ListaMedidas");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    m_mobilia.Zebrado(t.monta(*this, &m_mobilia).dados->band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
    // Closing before opening makes each run read MEDIDAS again, and the zebra restarts so that a
    // later run of the same object begins with the same colour.
    beforePrint = [this](Report &) {
        m_mobilia.ReiniciaZebrado();
        IBQuery1.close();
        IBQuery1.open();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}
