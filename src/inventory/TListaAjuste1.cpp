/*
 * Lays out a count list for one adjustment, once, in the constructor, and leaves the choice of
 * data to Prepara, which stores the number and rewrites the item query. Each print then reads the
 * reason, binds the number and opens Itens in beforePrint, and afterPrint closes it.
 */
#include "inventory/TListaAjuste1.h"

#include "inventory/RelatorioAjuste.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

TListaAjuste1::TListaAjuste1(Transaction &trZelva, TDados *dados)
    : Itens(trZelva), m_tr(trZelva), m_fonte(Itens), m_mobilia(*this, dados)
{
    Itens.setObjectName(QStringLiteral("Itens"));
    Itens.setReadOnly(true);
    printIfEmpty = false;
    title = QStringLiteral("Lista p/ Contagem");
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Código"), .campo = QStringLiteral("CODIGO"), .x = 0, .largura = 20}};
    for (ColunaTabular &c : RelatorioAjuste::ColunasContagem(QStringLiteral("Embalagem")))
        t.colunas.push_back(std::move(c));
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.grupos = {{.campo = QStringLiteral("NUMERO")}};
    t.rodape = QStringLiteral("ListaAjuste1");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // The lambda reads m_motivo when the band prints; here, in the constructor, it is still empty.
    RelatorioAjuste::Cabecalho(*bandas.grupos[0], [this] { return m_motivo; }, true);
    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    beforePrint = [this](Report &) {
        m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
        Itens.setParam(QStringLiteral("NUMERO"), m_numero);
        Itens.open();
    };
    afterPrint = [this](Report &) { Itens.close(); };
    // Gives Itens a select without extra condition until a caller chooses an adjustment.
    Prepara(0, QString());
}

void TListaAjuste1::Prepara(qint64 numero, const QString &condicao)
{
    m_numero = numero;
    // Closed before its text changes, so rows of an earlier choice don't stay open.
    Itens.close();
    Itens.setSelectSql(RelatorioAjuste::Select(condicao, QStringLiteral("ORDER BY AJUSTEITEM.SEQUENCIA")));
}
