/*
 * Builds a product listing with three nested headers and fills it from one query. The constructor
 * stores the query and hooks the reading to beforePrint, and the derived class lays out the table
 * through Tabela. Each layout copies the query into m_linhas, from which the headers take their
 * text, so the dataset can be closed before any row is printed.
 */
#include "stockreports/ListagemPorClasse.h"

#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

ListagemPorClasse::ListagemPorClasse(Transaction &trZelva, TDados *dados, const QString &titulo,
                                     const QStringList &sql, const QString &extra,
                                     std::function<QVariant(const QVariant &)> formata)
    : Produtos(trZelva), m_dados(dados),
      m_linhas({QStringLiteral("TIPO"), QStringLiteral("NOMECLASSE"), QStringLiteral("GRUPO"),
                QStringLiteral("NOMEGRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("NOMESUBGRUPO"),
                QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("EXTRA")}),
      m_mobilia(*this, dados), m_extra(extra), m_formata(std::move(formata))
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = sql;

    ReportBand &banda = m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    // The old height is where the added strip begins: a band of 20 becomes 26 and the range line
    // sits at 20.
    const double y = banda.height;
    banda.height = y + 6;
    m_mobilia.LinhaIntervalo(banda, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));

    beforePrint = [this](Report &) { Calcula(); };
}

ListagemPorClasse::~ListagemPorClasse() = default;

void ListagemPorClasse::Tabela(std::vector<ColunaTabular> colunas)
{
    // The returned function keeps the two bare pointers, so they must be string literals, which
    // last as long as the program. It reads the row current at print time: code 3 with name X
    // prints "3 - X".
    const auto codigoNome = [this](const char *codigo, const char *nome) {
        return [this, codigo, nome](const PrintContext &) -> QVariant {
            return m_linhas.value(QString::fromLatin1(codigo)).toString() + QStringLiteral(" - ")
                + m_linhas.value(QString::fromLatin1(nome)).toString();
        };
    };
    // The value starts one past its label, so for the class it stands at 0 + 16 + 1 = 17.
    const auto nivel = [&](const char *codigo, const char *nome, const char *rotulo, double x, double larguraRotulo,
                           double larguraValor, double altura, double y) {
        return GrupoTabular{.campo = QString::fromLatin1(codigo),
                            .cabecalho = {altura, {}, {}, {{.texto = QString::fromUtf8(rotulo), .rect = Milimetros::r(x, y, larguraRotulo, 4.5), .negrito = true},
                                                           {.funcao = codigoNome(codigo, nome),
                                                            .rect = Milimetros::r(x + larguraRotulo + 1, y, larguraValor, 4.5),
                                                            .negrito = true}}}};
    };
    RelatorioTabular t;
    t.colunas = std::move(colunas);
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.grupos = {nivel("TIPO", "NOMECLASSE", "Classe:", 0, 16, 170, 7, 1.5), nivel("GRUPO", "NOMEGRUPO", "Grupo:", 4, 16, 165, 6, 1),
                nivel("SUBGRUPO", "NOMESUBGRUPO", "Sub-Grupo:", 8, 22, 155, 6, 1)};
    t.rodape = QStringLiteral("ListaClasseProd");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // Only the outermost group breaks the page; index 0 relies on TIPO coming first in t.grupos.
    t.monta(*this, &m_mobilia).grupos[0]->header().forceNewPage = true;
}

void ListagemPorClasse::Calcula()
{
    // Without this a second layout would print the rows twice.
    m_linhas.clear();
    Produtos.close();
    Produtos.open();
    const auto v = [this](const char *c) { return Produtos.fieldByName(QString::fromLatin1(c)).value(); };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariant extra = Produtos.fieldByName(m_extra).value();
        if (m_formata)
            extra = m_formata(extra);
        // Values go by position, in the column order given to m_linhas in the constructor; change
        // both together.
        m_linhas.addRow({v("TIPO"), v("NOMECLASSE"), v("GRUPO"), v("NOMEGRUPO"), v("SUBGRUPO"), v("NOMESUBGRUPO"),
                         v("NUMERO"), Produtos.fieldByName("A_NOME").asString().trimmed(), extra});
    }
    Produtos.close();
}
