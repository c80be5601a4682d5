#include "inventory/TListaAjuste1.h"

#include "inventory/RelatorioAjuste.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

TListaAjuste1::TListaAjuste1(Transaction &trZelva, TDados *dados)
    : Itens(trZelva), m_tr(trZelva), m_fonte(Itens), m_mobilia(*this, dados)
{
    Itens.setObjectName(QStringLiteral("Itens"));
    Itens.setReadOnly(true);
    printIfEmpty = false;
    title = QStringLiteral("Lista p/ Contagem");
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &titulos = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    titulos.label(QStringLiteral("Código"), {0, 1, 20, 4}).bold();
    titulos.label(QStringLiteral("Contagem"), {21, 1, 30, 4}).bold();
    titulos.label(QStringLiteral("Descrição"), {52, 1, 100, 4}).bold();
    titulos.label(QStringLiteral("Embalagem"), {153, 1, 37, 4}).bold();

    DataBand &itens = detail(&m_fonte, 5);
    RelatorioAjuste::Cabecalho(itens.addGroup(QStringLiteral("NUMERO"), 18), [this] { return m_motivo; }, true);
    ReportBand &linha = itens.band();
    linha.field(QStringLiteral("CODIGO"), {0, 0.5, 20, 4});
    linha.label(RelatorioAjuste::Caixa, {21, 0.5, 30, 4});
    linha.field(QStringLiteral("A_NOME"), {52, 0.5, 100, 4});
    linha.field(QStringLiteral("NOMEMEDIDA"), {153, 0.5, 37, 4});
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    m_mobilia.Rodape(QStringLiteral("ListaAjuste1"));
    beforePrint = [this](Report &) {
        m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
        Itens.setParam(QStringLiteral("NUMERO"), m_numero);
        Itens.open();
    };
    afterPrint = [this](Report &) { Itens.close(); };
    Prepara(0, QString());
}

void TListaAjuste1::Prepara(qint64 numero, const QString &condicao)
{
    m_numero = numero;
    Itens.close();
    Itens.setSelectSql(RelatorioAjuste::Select(condicao, QStringLiteral("ORDER BY AJUSTEITEM.SEQUENCIA")));
}
