#include "stockreports/ListagemPorClasse.h"

#include "report/ReportGroup.h"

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
    const double y = banda.height;
    banda.height = y + 6;
    m_mobilia.LinhaIntervalo(banda, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));

    DataBand &d = detail(&m_linhas, 4.5);
    const auto codigoNome = [this](const char *codigo, const char *nome) {
        return [this, codigo, nome](const PrintContext &) -> QVariant {
            return m_linhas.value(QString::fromLatin1(codigo)).toString() + QStringLiteral(" - ")
                + m_linhas.value(QString::fromLatin1(nome)).toString();
        };
    };
    ReportGroup &classe = d.addGroup(QStringLiteral("TIPO"), 7);
    classe.header().forceNewPage = true;
    classe.header().label(QStringLiteral("Classe:"), {0, 1.5, 16, 4.5}).bold();
    classe.header().expression(codigoNome("TIPO", "NOMECLASSE"), {17, 1.5, 170, 4.5}).bold();
    ReportGroup &grupo = d.addGroup(QStringLiteral("GRUPO"), 6);
    grupo.header().label(QStringLiteral("Grupo:"), {4, 1, 16, 4.5}).bold();
    grupo.header().expression(codigoNome("GRUPO", "NOMEGRUPO"), {21, 1, 165, 4.5}).bold();
    ReportGroup &sub = d.addGroup(QStringLiteral("SUBGRUPO"), 6);
    sub.header().label(QStringLiteral("Sub-Grupo:"), {8, 1, 22, 4.5}).bold();
    sub.header().expression(codigoNome("SUBGRUPO", "NOMESUBGRUPO"), {31, 1, 155, 4.5}).bold();
    m_mobilia.Rodape(QStringLiteral("ListaClasseProd"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) { Calcula(); };
}

ListagemPorClasse::~ListagemPorClasse() = default;

void ListagemPorClasse::Calcula()
{
    m_linhas.clear();
    Produtos.close();
    Produtos.open();
    const auto v = [this](const char *c) { return Produtos.fieldByName(QString::fromLatin1(c)).value(); };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariant extra = Produtos.fieldByName(m_extra).value();
        if (m_formata)
            extra = m_formata(extra);
        m_linhas.addRow({v("TIPO"), v("NOMECLASSE"), v("GRUPO"), v("NOMEGRUPO"), v("SUBGRUPO"), v("NOMESUBGRUPO"),
                         v("NUMERO"), Produtos.fieldByName("A_NOME").asString().trimmed(), extra});
    }
    Produtos.close();
}
