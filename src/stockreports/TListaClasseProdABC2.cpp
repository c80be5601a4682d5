/*
 * Prints a landscape product list whose billing columns are looked up product by product through a
 * second transaction. ListagemAlfabetica receives five extra column names, and linhaLida appends
 * five values to the row it is given. The lookup query is created on first use and kept for the
 * following rows.
 */
#include "stockreports/TListaClasseProdABC2.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/FormatoCatalogo.h"

#include <QStringList>

// The five names must stay in the order in which linhaLida appends its values, since only the
// position ties them together.
TListaClasseProdABC2::TListaClasseProdABC2(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, true,
                         {QStringLiteral("NOMEFAT"), QStringLiteral("TISSBRAS"), QStringLiteral("SIMPRO"),
                          QStringLiteral("PRECO"), QStringLiteral("VIA")})
{
    page.orientation = PageOrientation::Landscape;
    TituloComClasses(QStringLiteral("Listagem de Produtos - Outras Informações"));
    struct Coluna {
        const char *titulo, *campo;
        double x, largura;
    };
    const Coluna cols[] = {{"Produto", "NUMERO", 0, 14},         {"Descrição", "A_NOME", 15, 70},
                           {"Nome Fat.", "NOMEFAT", 86, 50},     {"Princípio Ativo", "SUBSTANCIA", 137, 35},
                           {"Ativo", "ATIVO", 173, 8},           {"CCIH", "CCIH", 182, 8},
                           {"Antib.", "ANTIBIOTICO", 191, 9},    {"Pad.", "PADRAO", 201, 8},
                           {"Control.", "CONTROLADO", 210, 11},  {"Tiss", "TISSBRAS", 222, 18},
                           {"Simpro", "SIMPRO", 241, 14},        {"Preço Fat.", "PRECO", 256, 14},
                           {"Via", "VIA", 271, 6}};
    RelatorioTabular t;
    for (const Coluna &c : cols) {
        // QByteArray makes these comparisons look at the characters; comparing the char pointers
        // directly would compare addresses.
        const bool numero = QByteArray(c.campo) == "PRECO" || QByteArray(c.campo) == "NUMERO";
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo), .campo = QString::fromLatin1(c.campo), .x = c.x,
                             .largura = c.largura, .alinhamento = numero ? Qt::AlignRight : Qt::AlignLeft,
                             .alinhamentoTitulo = Qt::AlignLeft});
    }
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.rodape = QStringLiteral("ListaClasseProdABC2");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
}

TListaClasseProdABC2::~TListaClasseProdABC2() = default;

QString TListaClasseProdABC2::Via(const QString &vadm)
{
    static const QStringList vias{QStringLiteral("Auricular"), QStringLiteral("Nasal"),   QStringLiteral("Ocular"),
                                  QStringLiteral("Oral"),      QStringLiteral("I.M."),    QStringLiteral("I.V."),
                                  QStringLiteral("Retal"),     QStringLiteral("Sub-Cutânea"),
                                  QStringLiteral("Vaginal"),   QStringLiteral("Vulvar")};
    const QString c = vadm.trimmed();
    // Only a single digit passes, which keeps the index within the ten entries: "3" gives Oral and
    // " 5 " gives I.V. after trimming, while "12" or "A" gives an empty string.
    if (c.size() != 1 || !c.at(0).isDigit())
        return {};
    return vias.at(c.at(0).digitValue());
}

void TListaClasseProdABC2::linhaLida(QVariantList &valores)
{
    // Without m_dados there is no catalogue to ask, yet five values are still appended so that the
    // row keeps its width.
    if (!m_dados) {
        valores << QVariant() << QVariant() << QVariant() << QVariant() << QString();
        return;
    }
    if (!m_IBQuery2) {
        // The left join keeps a catalogue item that has no price, and the descending date with
        // "first 1" picks the newest price.
        m_IBQuery2 = std::make_unique<Query>(m_dados->sgbd().TransFatura());
        m_IBQuery2->setSql(QStringLiteral("select first 1 matmed.a_nome, matmed.tissbras, matmed.simpro, matmedp.preco from matmed\n"
                                          "LEFT join matmedp on (matmed.codigomm = matmedp.codigomm)\n"
                                          "where matmed.codigomm = :produto\n"
                                          "order by matmedp.data desc"));
    }
    Query &q = *m_IBQuery2;
    q.close();
    q.setParam(QStringLiteral("produto"), valores.at(0));
    q.open();
    // Without a catalogue row all five values stay blank, the route included.
    if (q.eof()) {
        valores << QVariant() << QVariant() << QVariant() << QVariant() << QString();
    } else {
        // A null price becomes empty text, which keeps it distinct from a real price of zero.
        const Field &preco = q.fieldByName("PRECO");
        valores << q.value(0) << q.value(1) << q.value(2)
                << (preco.isNull() ? QString() : FormatoCatalogo::Valor(preco.asDecimal()))
                << Via(valores.at(m_linhas.indexOf(QStringLiteral("VADM"))).toString());
    }
    q.close();
}
