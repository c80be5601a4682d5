/*
 * Prepares and prints the ABC curve, which ranks products by value and classes them by their
 * running share of the total. The constructor builds the query and the layout once; each print
 * then starts in beforePrint, where Calcula reads the class limits, opens Produtos and copies its
 * rows into the memory table m_linhas, from which the bands print. On request the classes are also
 * written back to the product or stock table. The parameters of Produtos, Total, ListaGrupo and
 * TotalGrupo have to be set before printing, since they are only read here.
 */
#include "stockreports/TCurvaABC.h"

#include "stockreports/RelatorioAnalise.h"

#include "base/Prompter.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <optional>

namespace {

// The order is fixed by addRow in preparaLinhas, which passes its 13 values by position.
constexpr const char *const Colunas[] = {"GRUPO",  "CODIGOMM", "A_NOME", "CLASSE", "QUANTIDADE", "VALOR",
                                         "ULTIMACOMPRA", "DATAULTIMACOMPRA", "NOMEGRUPO", "W_CLASSE",
                                         "CEM", "CEMTOTAL", "MEDIDA"};

// A tie rounds away from zero, as the listing has always printed its figures.
QString formata(Decimal v, int casas)
{
    // 2.345 at two places gives 2.35 and -2.345 gives -2.35, where rounding to even would give
    // 2.34.
    return v.rounded(casas, Decimal::Rounding::HalfAwayFromZero).toBrString(casas);
}

// Cuts or pads on the right, which leaves the text at the left edge in spite of the name; together
// with esquerda it makes the fixed-width lines of the summary.
QString direita(const QString &s, int largura) { return s.left(largura).leftJustified(largura, u' '); }
QString esquerda(const QString &s, int largura) { return s.right(largura).rightJustified(largura, u' '); }

} // namespace

// The share is rounded to one place before it is compared, and valorB is added to valorA because
// it is a width, not a limit. With 80 and 15, a running share of 80.04 counts as 80.0 and is A,
// 80.06 counts as 80.1 and is B, and 95.1 is C. A product's own value is part of its share, so the
// one that crosses a limit falls in the next class.
QChar TCurvaABC::Classe(Decimal porcentagemTotal, Decimal valorA, Decimal valorB)
{
    using R = Decimal::Rounding;
    const Decimal acumulado = porcentagemTotal.rounded(1, R::HalfEven);
    if (acumulado <= valorA.rounded(2, R::HalfEven))
        return u'A';
    if (acumulado <= (valorA + valorB).rounded(2, R::HalfEven))
        return u'B';
    return u'C';
}

TCurvaABC::TCurvaABC(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_dados(dados), m_mobilia(*this, dados)
{
    for (const char *c : Colunas)
        m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // The descending order by value gives the running share its meaning: the largest products are
    // added first and so have the lowest shares.
    Produtos.selectSql() = QStringList{
        QStringLiteral("select curvaabc.grupo, curvaabc.codigomm, produtos.a_nome, classes.nome classe, curvaabc.quantidade, "
          "curvaabc.valor, curvaabc.ultimacompra, curvaabc.dataultimacompra from curvaabc_NOVA(:inicio,:fim,"
          ":ccusto01,:ccusto02,:tipo1,:tipo2,:grupo1,:grupo2,:stok,:qtde,:curva, :classeabc) AS curvaabc"),
        QStringLiteral("inner join produtos on (produtos.numero = curvaabc.codigomm) inner join classes on (classes.classe = "
          "produtos.tipo)"),
        QStringLiteral("order by curvaabc.valor desc")};
    montaLayout();
}

TCurvaABC::~TCurvaABC() = default;

// Trimmed and in upper case, so the comparisons with C, T and S hold for a padded or lower-case
// parameter.
QString TCurvaABC::curva()
{
    return Produtos.params().byName(QStringLiteral("curva")).value().toString().trimmed().toUpper();
}

void TCurvaABC::MedidaPorValor(bool valor)
{
    m_porValor = valor;
}

void TCurvaABC::montaLayout()
{
    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal, &x_Classe1, &x_Classe2},
                             true);

    using RelatorioAnalise::Negrito;
    using RelatorioAnalise::Numero;
    const QString moeda = QStringLiteral("#,##0.00");
    RelatorioTabular t;
    // the quantity column and its title hide, and the measure's title changes, as each run prints
    ColunaTabular quantidade = Numero(QStringLiteral("Qtde"), QStringLiteral("QUANTIDADE"), 120, 14, QStringLiteral("0"));
    quantidade.nome = QStringLiteral("QRDBText2");
    quantidade.nomeTitulo = QStringLiteral("QRLabel8");
    ColunaTabular medida = Numero(QStringLiteral("Valor"), QStringLiteral("MEDIDA"), 134, 22, moeda);
    medida.nome = QStringLiteral("w_Unitario5");
    medida.nomeTitulo = QStringLiteral("QRLabel27");
    // CEM and CEMTOTAL arrive as text already rounded by formata, so these two columns get no
    // number format.
    ColunaTabular cem = Numero(QStringLiteral("%"), QStringLiteral("CEM"), 156, 12);
    cem.nome = QStringLiteral("Cem");
    ColunaTabular cemTotal = Numero(QStringLiteral("Acum."), QStringLiteral("CEMTOTAL"), 168, 14);
    cemTotal.nome = QStringLiteral("CemTotal");
    t.colunas = {{.titulo = QStringLiteral("Cód."), .campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 12},
                 // the whole name, on as many lines as it takes
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("A_NOME"), .x = 12, .largura = 58.5,
                  .larguraTitulo = 60, .quebra = true},
                 {.titulo = QStringLiteral("Classe"), .campo = QStringLiteral("W_CLASSE"), .x = 72, .largura = 10,
                  .nome = QStringLiteral("w_Classe")},
                 {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATAULTIMACOMPRA"), .x = 82, .largura = 18,
                  .formato = QStringLiteral("dd/mm/yyyy")},
                 Numero(QStringLiteral("Valor Unit"), QStringLiteral("ULTIMACOMPRA"), 100, 20, moeda),
                 quantidade,
                 medida,
                 cem,
                 cemTotal};
    // captions over the last purchase's date and price, and over the running share
    t.faixaTitulos = {9, {}, {}, {{.texto = QStringLiteral("Ultima Compra"), .rect = Milimetros::r(82, 0.5, 38),
                                   .alinhamento = Qt::AlignHCenter, .negrito = true},
                                  {.texto = QStringLiteral("%"), .rect = Milimetros::r(168, 0.5, 14),
                                   .alinhamento = Qt::AlignRight, .negrito = true}}};
    t.yTitulos = 4.5;
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    t.nomeLinha = QStringLiteral("Lista");
    // the value of the group and of the whole curve, whatever the measure column shows
    const CelulaTabular valor{.campo = QStringLiteral("VALOR"), .rect = Milimetros::r(120, 0.5, 36), .alinhamento = Qt::AlignRight,
                              .formato = moeda, .negrito = true, .soma = true, .coluna = QStringLiteral("MEDIDA"),
                              .tipo = CellKind::Money};
    t.grupos = {{.campo = QStringLiteral("GRUPO"),
                 .nome = QStringLiteral("QRGroup1"),
                 .cabecalho = {5, {}, {}, {Negrito({}, Milimetros::r(0, 0.5, 120), QStringLiteral("NOMEGRUPO"))}},
                 .rodape = {5, QStringLiteral("QRBand3"), {}, {valor}}}};
    t.sumario = {10, {}, {}, {valor}};
    t.rodape = QStringLiteral("CurvaABC");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    m_mobilia.Zebrado(bandas.dados->band(), MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_zebra == 1; });

    ReportBand &fim = *bandas.sumario;
    fim.label(QString(), {0, 5.5, 120, 4}).fontFamily(QStringLiteral("Courier New")).wrap().named(QStringLiteral("QRLabel7"));
    // The text is joined only when this band prints, because preparaLinhas adds a line to QRLabel7
    // for each group.
    fim.beforePrint = [this](ReportBand &b, bool &) { b.element(QStringLiteral("QRLabel7"))->text = QRLabel7.join(u'\n'); };

    beforePrint = [this](Report &) {
        Calcula();
        const bool dividida = curva() == u"C" || curva() == u"T";
        element(QStringLiteral("QRLabel27"))->text = m_porValor ? QStringLiteral("Valor") : QStringLiteral("Qtde");
        // Measured by quantity, the measure column already shows QUANTIDADE, so the separate
        // quantity column is hidden.
        element(QStringLiteral("QRLabel8"))->visible = m_porValor;
        element(QStringLiteral("QRDBText2"))->visible = m_porValor;
        ReportGroup &g = *detail().groups()[0];
        g.header().visible = dividida;
        g.footerBand()->visible = dividida;
    };
    // Closing makes the next print run the query again with its new parameters, because Calcula
    // opens Produtos only when it is not active.
    afterPrint = [this](Report &) { Produtos.close(); };
}

void TCurvaABC::Calcula()
{
    // Has to run first: it sets the limits Classe uses and cuts QRLabel7 back to one line, by
    // which fechaGrupo recognises that its heading is still missing.
    leClasses();
    PorcentagemTotal = Decimal();
    FalhasArmazenamento = 0;
    if (!Produtos.active())
        Produtos.open();
    preparaLinhas();
    if (Armazenar == u"SIM")
        armazena();
}

void TCurvaABC::leClasses()
{
    Query abc(Produtos.transaction());
    abc.setSql(QStringLiteral("select * from CLASSEABC\norder by abc"));
    abc.open();
    // Optional, so a class missing from the table can be told from one stored as zero; the
    // defaults 80, 15 and 5 replace the missing ones alone. A letter that occurs twice keeps the
    // later row.
    std::optional<Decimal> a, b, c;
    for (; !abc.eof(); abc.next()) {
        const QString letra = abc.fieldByName("ABC").asString().trimmed().toUpper();
        const Decimal p = abc.fieldByName("PERCENTUAL").asDecimal();
        if (letra == u"A")
            a = p;
        else if (letra == u"B")
            b = p;
        else if (letra == u"C")
            c = p;
    }
    abc.close();
    ValorA = a.value_or(Decimal(80));
    ValorB = b.value_or(Decimal(15));
    // Whole numbers for the legend alone: 79.5 prints as 80% while Classe keeps working with 79.5.
    const auto pct = [](Decimal v) {
        return QString::number(v.rounded(0, Decimal::Rounding::HalfAwayFromZero).toInt64()) + u'%';
    };
    QRLabel7 = QStringList{QStringLiteral("A = ") + pct(ValorA) + QStringLiteral(" B = ") + pct(ValorB)
                           + QStringLiteral(" C=") + pct(c.value_or(Decimal(5)))};
}

void TCurvaABC::preparaLinhas()
{
    m_linhas.clear();
    const QString tipo = curva();
    const bool dividida = tipo == u"C" || tipo == u"T";
    Query centro(Produtos.transaction());
    centro.setSql(QStringLiteral("select A_NOME from CCUSTO where ccusto = :ccusto"));
    Decimal total = Total;
    // the share so far is taken of the running sum, so the last row of a curve reaches 100%
    Decimal acumulado;
    bool primeiro = true;
    int grupoAnterior = 0;
    Decimal totalGrupoAux;
    QString nomeGrupoAnterior;
    const auto fechaGrupo = [&] {
        // The heading and the rule of 50 signs, 40 for the name and 10 for the value, are added
        // once, ahead of the first group's line.
        if (QRLabel7.size() == 1)
            QRLabel7 << QString() << direita(QStringLiteral("Descricao"), 40) + esquerda(QStringLiteral("Valor"), 10) << QString(50, u'=');
        QRLabel7 << direita(nomeGrupoAnterior, 40) + esquerda(formata(totalGrupoAux, 2), 10);
        totalGrupoAux = Decimal();
    };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int grupo = Produtos.fieldByName("GRUPO").value().toInt();
        const Decimal valor = Produtos.fieldByName("VALOR").asDecimal();
        QString nomeGrupo;
        if (tipo == u"C") {
            centro.close();
            centro.setParam(QStringLiteral("ccusto"), grupo);
            centro.open();
            nomeGrupo = centro.eof() ? QString() : centro.field(0).asString().trimmed();
        } else if (tipo == u"T") {
            nomeGrupo = Produtos.fieldByName("CLASSE").asString().trimmed();
        }
        // A group begins at the first row and wherever the code differs from the row before; the
        // finished one is written to the summary before the sums start over.
        if (dividida && (primeiro || grupo != grupoAnterior)) {
            if (!primeiro)
                fechaGrupo();
            PorcentagemTotal = Decimal();
            acumulado = Decimal();
            // ListaGrupo and TotalGrupo run in parallel: the position of the group's code in one
            // gives its total in the other. A code not found, a short list or an unreadable number
            // leaves a total of zero.
            const qsizetype i = ListaGrupo.indexOf(QString::number(grupo));
            total = i >= 0 && i < TotalGrupo.size() ? Decimal::parse(TotalGrupo.at(i)).value_or(Decimal()) : Decimal();
        }
        primeiro = false;
        grupoAnterior = grupo;
        nomeGrupoAnterior = nomeGrupo;
        totalGrupoAux += valor;
        QString cem = QStringLiteral("0,0");
        // With a total of zero the division is skipped and the row prints 0,0. Otherwise, for a
        // total of 200 and values of 100, 60 and 40, the shares are 50, 30 and 20 and the running
        // shares 50, 80 and 100, which the default limits class as A, A and C.
        if (!total.isZero()) {
            cem = formata(valor * Decimal(100) / total, 1);
            acumulado += valor;
            PorcentagemTotal = acumulado * Decimal(100) / total;
        }
        const QChar classe = Classe(PorcentagemTotal, ValorA, ValorB);
        m_linhas.addRow({grupo, Produtos.fieldByName("CODIGOMM").value(), Produtos.fieldByName("A_NOME").value(),
                         Produtos.fieldByName("CLASSE").value(), Produtos.fieldByName("QUANTIDADE").value(),
                         QVariant::fromValue(valor), Produtos.fieldByName("ULTIMACOMPRA").value(),
                         Produtos.fieldByName("DATAULTIMACOMPRA").value(), nomeGrupo, QString(classe), cem,
                         formata(PorcentagemTotal, 1),
                         m_porValor ? QVariant::fromValue(valor) : Produtos.fieldByName("QUANTIDADE").value()});
    }
    // The loop closes a group only when the next one begins, so the last is closed here; without
    // rows there is none to close.
    if (dividida && !primeiro)
        fechaGrupo();
    centro.close();
}

void TCurvaABC::armazena()
{
    const QString tipo = curva();
    if (tipo == u"C" || tipo == u"T") {
        Prompter::current().information(
            QStringLiteral("A curva agrupada por centro de custo ou por classe não é armazenada: um produto pode "
                           "estar em mais de um grupo. As classes armazenadas não foram alteradas."));
        return;
    }
    const int stok = Produtos.params().byName(QStringLiteral("stok")).value().toInt();
    QString carimbo;
    // Curve S is stamped with today's date, the others with the month and year of the fim
    // parameter. That parameter must hold text as dd/MM/yyyy, or the stamp is empty.
    if (tipo == u"S") {
        carimbo = Hoje().toString(QStringLiteral("dd/MM/yy"));
    } else {
        const QString fim = Produtos.params().byName(QStringLiteral("fim")).value().toString().trimmed();
        carimbo = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("MM/yyyy"));
    }
    // One unit of work: the scope is cleared and classified together or not at all.
    Transaction tr(Produtos.transaction().database());
    // nowait makes a row locked by someone else fail at once instead of holding up the run.
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"), QStringLiteral("write")});
    UnidadeDeTrabalho unidade(tr);
    Query q(tr);
    if (stok != 0) {
        // The whole scope is cleared first, so a product that has left the curve does not keep its
        // old class.
        q.setSql(QStringLiteral("UPDATE prodstok SET classeabc=null, classeabctit=null where stok = :stok and classeabc is not null"));
        q.setParam(QStringLiteral("stok"), stok);
    } else {
        q.setSql(QStringLiteral("UPDATE produtos SET classeabc=null, classeabctit=null where classeabc is not null"));
    }
    q.exec();
    Query u(tr);
    u.setSql(stok != 0 ? QStringLiteral("update prodstok set classeabctit = :tit, classeabc = :classe where produto = :produto and "
                           "stok = :stok")
                       : QStringLiteral("update produtos set classeabctit = :tit, classeabc = :classe where numero = :produto"));
    const int cProduto = m_linhas.indexOf(QStringLiteral("CODIGOMM"));
    const int cClasse = m_linhas.indexOf(QStringLiteral("W_CLASSE"));
    for (int i = 0; i < m_linhas.rowCount(); ++i) {
        u.setParam(QStringLiteral("tit"), carimbo);
        u.setParam(QStringLiteral("classe"), m_linhas.at(i, cClasse).toString());
        u.setParam(QStringLiteral("produto"), m_linhas.at(i, cProduto).toInt());
        if (stok != 0)
            u.setParam(QStringLiteral("stok"), stok);
        // A refused product is left without a class, because its old one was cleared above in the
        // same transaction.
        try {
            u.exec();
        } catch (const DbError &) {
            // one product's refusal must not cost the others their class; counted below
            ++FalhasArmazenamento;
        }
    }
    unidade.confirma();
    // Shown after the confirmation, so the transaction is not held open while the message waits
    // for the user.
    if (FalhasArmazenamento > 0)
        Prompter::current().warning(
            QStringLiteral("A classe de %1 produto(s) não pôde ser armazenada.").arg(FalhasArmazenamento));
}
