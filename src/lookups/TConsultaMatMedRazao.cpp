#include "lookups/TConsultaMatMedRazao.h"

#include "data/Transaction.h"

TConsultaMatMedRazao::TConsultaMatMedRazao(Transaction &TransZelva, TDados *dados)
    : Razao(TransZelva), m_linhas(Razao), m_mobilia(m_relatorio, dados)
{
    Razao.setReadOnly(true);
    m_mobilia.Titulo(QStringLiteral("Razão de Produtos Estoque"));
    ReportBand &cabecalho = m_relatorio.columnHeader(11);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    m_produto = &cabecalho.label(QString(), {0, 0.5, 190, 4.5});
    m_produto->bold();
    const struct {
        const char *titulo;
        double x, largura;
        bool direita;
    } colunas[] = {{"Data", 0, 20, false},      {"Hora", 21, 12, false},     {"Tipo", 34, 10, false},
                   {"Mov.", 45, 10, false},     {"Documento", 56, 22, true}, {"C.Custo", 79, 18, true},
                   {"Atend.", 98, 20, true},    {"Usuário", 119, 15, true},  {"Quantidade", 135, 27, true},
                   {"Unitário", 163, 27, true}};
    for (const auto &c : colunas) {
        ReportElement &e = cabecalho.label(QString::fromUtf8(c.titulo), {c.x, 6, c.largura, 4.5});
        e.bold();
        if (c.direita)
            e.alignRight();
    }
    ReportBand &linha = m_relatorio.detail(&m_linhas, 4.5).band();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    linha.field(QStringLiteral("DATA"), {0, 0, 20, 4.5}).format(QStringLiteral("dd/mm/yyyy"));
    linha.field(QStringLiteral("HORA"), {21, 0, 12, 4.5}).format(QStringLiteral("hh:nn"));
    linha.field(QStringLiteral("TIPO"), {34, 0, 10, 4.5});
    linha.field(QStringLiteral("TIPOMOV"), {45, 0, 10, 4.5});
    linha.field(QStringLiteral("INDICE"), {56, 0, 22, 4.5}).alignRight();
    linha.field(QStringLiteral("CCUSTO"), {79, 0, 18, 4.5}).alignRight();
    linha.field(QStringLiteral("CPS"), {98, 0, 20, 4.5}).alignRight();
    linha.field(QStringLiteral("USUARIO"), {119, 0, 15, 4.5}).alignRight();
    linha.field(QStringLiteral("QUANTIDADE"), {135, 0, 27, 4.5}).format(QStringLiteral("#,##0.####")).alignRight();
    linha.field(QStringLiteral("UNITARIO"), {163, 0, 27, 4.5}).format(QStringLiteral("#,##0.0000")).alignRight();
    m_mobilia.Rodape(QStringLiteral("RazaoProdutos"));
}

ReportDocument TConsultaMatMedRazao::prepara(TConsultaMatMed &consulta, const TConsultaMatMed::Razao &razao)
{
    consulta.abreRazao(Razao, razao);
    m_relatorio.title = razao.titulo;
    if (ReportElement *t = m_relatorio.element(QStringLiteral("w_Titulo")))
        t->text = razao.titulo;
    if (ReportElement *d = m_relatorio.element(QStringLiteral("w_DataInicial")))
        d->text = razao.data1;
    if (ReportElement *d = m_relatorio.element(QStringLiteral("w_DataFinal")))
        d->text = razao.data2;
    m_produto->text = QStringLiteral("Produto: %1 - %2").arg(razao.produto).arg(razao.nome);
    ReportDocument doc = m_relatorio.prepare();
    Razao.close();
    return doc;
}
