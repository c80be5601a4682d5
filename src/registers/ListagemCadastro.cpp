/*
 * Assembles a table listing once in the constructor, with the middle line of its statement left
 * blank for defineCondicao(). Set the condition first, then call prepara(), which runs the report
 * over Consulta. Consulta and Relatorio are declared before the row source and the furniture,
 * which are built on them.
 */
#include "registers/ListagemCadastro.h"

#include "report/ReportDocument.h"

ListagemCadastro::ListagemCadastro(Transaction &tr, const QString &titulo, const QString &nome, const QString &tabela,
                                   const QString &ordem, const std::vector<Coluna> &colunas, TDados *dados)
    : Consulta(tr), m_fonte(Consulta), m_mobilia(Relatorio, dados)
{
    Consulta.setObjectName(nome);
    Consulta.setReadOnly(true);
    Consulta.selectSql() = {QStringLiteral("Select * from ") + tabela, QString(), QStringLiteral("ORDER BY ") + ordem};
    Relatorio.title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cabecalho = Relatorio.columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    ReportBand &linha = Relatorio.detail(&m_fonte, 5).band();
    double x = 0;
    // Heading and value share the same x, with a gap of 2 after each column: widths 20 and 60
    // start at 0 and 22, and a third column would start at 84.
    for (const Coluna &c : colunas) {
        cabecalho.label(c.titulo, {x, 1, c.largura, 4});
        linha.field(c.campo, {x, 0.5, c.largura, 4}).cell(c.tipo);
        x += c.largura + 2;
    }
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    m_mobilia.Rodape(nome, MobiliaRelatorio::CorRodape::CorRelatorio);
    Relatorio.afterPrint = [this](Report &) { Consulta.close(); };
}

ListagemCadastro::~ListagemCadastro() = default;

void ListagemCadastro::defineCondicao(const QString &condicao)
{
    Consulta.close();
    Consulta.selectSql()[1] = condicao;
}

ReportDocument ListagemCadastro::prepara()
{
    // A failed run may not reach afterPrint, so the query is closed here before the error goes on.
    try {
        return Relatorio.prepare();
    } catch (...) {
        Consulta.close();
        throw;
    }
}
