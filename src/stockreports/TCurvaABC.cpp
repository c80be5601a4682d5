#include "stockreports/TCurvaABC.h"

#include "stockreports/RelatorioAnalise.h"

#include "base/Prompter.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <optional>

namespace {

constexpr const char *const Colunas[] = {"GRUPO",  "CODIGOMM", "A_NOME", "CLASSE", "QUANTIDADE", "VALOR",
                                         "ULTIMACOMPRA", "DATAULTIMACOMPRA", "NOMEGRUPO", "W_CLASSE",
                                         "CEM", "CEMTOTAL", "MEDIDA"};

// A tie rounds away from zero, as the listing has always printed its figures.
QString formata(Decimal v, int casas)
{
    return v.rounded(casas, Decimal::Rounding::HalfAwayFromZero).toBrString(casas);
}

QString direita(const QString &s, int largura) { return s.left(largura).leftJustified(largura, u' '); }
QString esquerda(const QString &s, int largura) { return s.right(largura).rightJustified(largura, u' '); }

} // namespace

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

    ReportBand &cab = columnHeader(9);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Cód."), {0, 4.5, 12, 4}).bold();
    cab.label(QStringLiteral("Produto"), {12, 4.5, 60, 4}).bold();
    cab.label(QStringLiteral("Classe"), {72, 4.5, 10, 4}).bold();
    cab.label(QStringLiteral("Ultima Compra"), {82, 0.5, 38, 4}).bold().alignCenter();
    cab.label(QStringLiteral("Data"), {82, 4.5, 18, 4}).bold();
    cab.label(QStringLiteral("Valor Unit"), {100, 4.5, 20, 4}).bold().alignRight();
    cab.label(QStringLiteral("Qtde"), {120, 4.5, 14, 4}).bold().alignRight().named(QStringLiteral("QRLabel8"));
    cab.label(QStringLiteral("Valor"), {134, 4.5, 22, 4}).bold().alignRight().named(QStringLiteral("QRLabel27"));
    cab.label(QStringLiteral("%"), {156, 4.5, 12, 4}).bold().alignRight();
    cab.label(QStringLiteral("%"), {168, 0.5, 14, 4}).bold().alignRight();
    cab.label(QStringLiteral("Acum."), {168, 4.5, 14, 4}).bold().alignRight();

    DataBand &dados = detail(&m_linhas, 4);
    ReportGroup &grupo = dados.addGroup(QStringLiteral("GRUPO"), 5);
    grupo.name = QStringLiteral("QRGroup1");
    grupo.header().field(QStringLiteral("NOMEGRUPO"), {0, 0.5, 120, 4}).bold();
    ReportBand &linha = dados.band();
    linha.name = QStringLiteral("Lista");
    linha.field(QStringLiteral("CODIGOMM"), {0, 0, 12, 4});
    linha.field(QStringLiteral("A_NOME"), {12, 0, 58.5, 4});
    linha.field(QStringLiteral("W_CLASSE"), {72, 0, 10, 4}).named(QStringLiteral("w_Classe"));
    linha.field(QStringLiteral("DATAULTIMACOMPRA"), {82, 0, 18, 4}).format(QStringLiteral("dd/mm/yyyy"));
    linha.field(QStringLiteral("ULTIMACOMPRA"), {100, 0, 20, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    linha.field(QStringLiteral("QUANTIDADE"), {120, 0, 14, 4}).format(QStringLiteral("0")).alignRight().named(QStringLiteral("QRDBText2"));
    linha.field(QStringLiteral("MEDIDA"), {134, 0, 22, 4}).format(QStringLiteral("#,##0.00")).alignRight().named(QStringLiteral("w_Unitario5"));
    linha.field(QStringLiteral("CEM"), {156, 0, 12, 4}).alignRight().named(QStringLiteral("Cem"));
    linha.field(QStringLiteral("CEMTOTAL"), {168, 0, 14, 4}).alignRight().named(QStringLiteral("CemTotal"));
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_zebra == 1; });

    ReportBand &rodapeGrupo = grupo.footer(5);
    rodapeGrupo.name = QStringLiteral("QRBand3");
    rodapeGrupo.sum(QStringLiteral("VALOR"), {120, 0.5, 36, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();

    ReportBand &fim = summary(10);
    fim.sum(QStringLiteral("VALOR"), {120, 0.5, 36, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    fim.label(QString(), {0, 5.5, 120, 4}).fontFamily(QStringLiteral("Courier New")).wrap().named(QStringLiteral("QRLabel7"));
    fim.beforePrint = [this](ReportBand &b, bool &) { b.element(QStringLiteral("QRLabel7"))->text = QRLabel7.join(u'\n'); };
    m_mobilia.Rodape(QStringLiteral("CurvaABC"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        Calcula();
        const bool dividida = curva() == u"C" || curva() == u"T";
        element(QStringLiteral("QRLabel27"))->text = m_porValor ? QStringLiteral("Valor") : QStringLiteral("Qtde");
        element(QStringLiteral("QRLabel8"))->visible = m_porValor;
        element(QStringLiteral("QRDBText2"))->visible = m_porValor;
        ReportGroup &g = *detail().groups()[0];
        g.header().visible = dividida;
        g.footerBand()->visible = dividida;
    };
    afterPrint = [this](Report &) { Produtos.close(); };
}

void TCurvaABC::Calcula()
{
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
        if (dividida && (primeiro || grupo != grupoAnterior)) {
            if (!primeiro)
                fechaGrupo();
            PorcentagemTotal = Decimal();
            acumulado = Decimal();
            const qsizetype i = ListaGrupo.indexOf(QString::number(grupo));
            total = i >= 0 && i < TotalGrupo.size() ? Decimal::parse(TotalGrupo.at(i)).value_or(Decimal()) : Decimal();
        }
        primeiro = false;
        grupoAnterior = grupo;
        nomeGrupoAnterior = nomeGrupo;
        totalGrupoAux += valor;
        QString cem = QStringLiteral("0,0");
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
    if (tipo == u"S") {
        carimbo = Hoje().toString(QStringLiteral("dd/MM/yy"));
    } else {
        const QString fim = Produtos.params().byName(QStringLiteral("fim")).value().toString().trimmed();
        carimbo = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("MM/yyyy"));
    }
    // One unit of work: the scope is cleared and classified together or not at all.
    Transaction tr(Produtos.transaction().database());
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"), QStringLiteral("write")});
    UnidadeDeTrabalho unidade(tr);
    Query q(tr);
    if (stok != 0) {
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
        try {
            u.exec();
        } catch (const DbError &) {
            // one product's refusal must not cost the others their class; counted below
            ++FalhasArmazenamento;
        }
    }
    unidade.confirma();
    if (FalhasArmazenamento > 0)
        Prompter::current().warning(
            QStringLiteral("A classe de %1 produto(s) não pôde ser armazenada.").arg(FalhasArmazenamento));
}
