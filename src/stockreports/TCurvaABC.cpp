#include "stockreports/TCurvaABC.h"

#include "stockreports/RelatorioAnalise.h"

#include "base/Prompter.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QLocale>

#include <optional>


namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

constexpr const char *const Colunas[] = {"GRUPO",  "CODIGOMM", "A_NOME", "CLASSE", "QUANTIDADE", "VALOR",
                                         "ULTIMACOMPRA", "DATAULTIMACOMPRA", "NOMEGRUPO", "W_CLASSE",
                                         "CEM", "CEMTOTAL", "MEDIDA"};

QString formata(double v, const char *formato)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', qstrcmp(formato, "0.0") == 0 ? 1 : 2);
}

QString direita(const QString &s, int largura) { return s.left(largura).leftJustified(largura, u' '); }
QString esquerda(const QString &s, int largura) { return s.right(largura).rightJustified(largura, u' '); }

double textoParaDouble(const QString &s)
{
    QString t = s.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    return t.toDouble();
}

} // namespace

double TCurvaABC::ArredondaPar(long double valor, int casas)
{
    return RelatorioAnalise::ArredondaPar(valor, casas);
}

QChar TCurvaABC::Classe(double porcentagemTotal, double valorA, double valorB)
{
    const double acumulado = ArredondaPar(porcentagemTotal, 1);
    if (acumulado <= ArredondaPar(valorA, 2))
        return u'A';
    if (acumulado <= ArredondaPar((long double)valorA + valorB, 2))
        return u'B';
    return u'C';
}

TCurvaABC::TCurvaABC(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_dados(dados), m_mobilia(*this, dados)
{
    for (const char *c : Colunas)
        m_linhas.addColumn(n(c));
    Produtos.setObjectName(n("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = QStringList{
        n("select curvaabc.grupo, curvaabc.codigomm, produtos.a_nome, classes.nome classe, curvaabc.quantidade, "
          "curvaabc.valor, curvaabc.ultimacompra, curvaabc.dataultimacompra from curvaabc_NOVA(:inicio,:fim,"
          ":ccusto01,:ccusto02,:tipo1,:tipo2,:grupo1,:grupo2,:stok,:qtde,:curva, :classeabc) AS curvaabc"),
        n("inner join produtos on (produtos.numero = curvaabc.codigomm) inner join classes on (classes.classe = "
          "produtos.tipo)"),
        n("order by curvaabc.valor desc")};
    montaLayout();
}

TCurvaABC::~TCurvaABC() = default;

QString TCurvaABC::curva()
{
    return Produtos.params().byName(n("curva")).value().toString().trimmed().toUpper();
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
    cab.label(QStringLiteral("Qtde"), {120, 4.5, 14, 4}).bold().alignRight().named(n("QRLabel8"));
    cab.label(QStringLiteral("Valor"), {134, 4.5, 22, 4}).bold().alignRight().named(n("QRLabel27"));
    cab.label(QStringLiteral("%"), {156, 4.5, 12, 4}).bold().alignRight();
    cab.label(QStringLiteral("%"), {168, 0.5, 14, 4}).bold().alignRight();
    cab.label(QStringLiteral("Acum."), {168, 4.5, 14, 4}).bold().alignRight();

    DataBand &dados = detail(&m_linhas, 4);
    ReportGroup &grupo = dados.addGroup(n("GRUPO"), 5);
    grupo.name = n("QRGroup1");
    grupo.header().field(n("NOMEGRUPO"), {0, 0.5, 120, 4}).bold();
    ReportBand &linha = dados.band();
    linha.name = n("Lista");
    linha.field(n("CODIGOMM"), {0, 0, 12, 4});
    linha.field(n("A_NOME"), {12, 0, 58.5, 4});
    linha.field(n("W_CLASSE"), {72, 0, 10, 4}).named(n("w_Classe"));
    linha.field(n("DATAULTIMACOMPRA"), {82, 0, 18, 4}).format(n("dd/mm/yyyy"));
    linha.field(n("ULTIMACOMPRA"), {100, 0, 20, 4}).format(n("#,##0.00")).alignRight();
    linha.field(n("QUANTIDADE"), {120, 0, 14, 4}).format(n("0")).alignRight().named(n("QRDBText2"));
    linha.field(n("MEDIDA"), {134, 0, 22, 4}).format(n("#,##0.00")).alignRight().named(n("w_Unitario5"));
    linha.field(n("CEM"), {156, 0, 12, 4}).alignRight().named(n("Cem"));
    linha.field(n("CEMTOTAL"), {168, 0, 14, 4}).alignRight().named(n("CemTotal"));
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_zebra == 1; });

    ReportBand &rodapeGrupo = grupo.footer(5);
    rodapeGrupo.name = n("QRBand3");
    rodapeGrupo.sum(n("VALOR"), {120, 0.5, 36, 4}).format(n("#,##0.00")).alignRight().bold();

    ReportBand &fim = summary(10);
    fim.sum(n("VALOR"), {120, 0.5, 36, 4}).format(n("#,##0.00")).alignRight().bold();
    fim.label(QString(), {0, 5.5, 120, 4}).fontFamily(n("Courier New")).wrap().named(n("QRLabel7"));
    fim.beforePrint = [this](ReportBand &b, bool &) { b.element(n("QRLabel7"))->text = QRLabel7.join(u'\n'); };
    m_mobilia.Rodape(QStringLiteral("CurvaABC"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        Calcula();
        const bool dividida = curva() == u"C" || curva() == u"T";
        element(n("QRLabel27"))->text = m_porValor ? QStringLiteral("Valor") : QStringLiteral("Qtde");
        element(n("QRLabel8"))->visible = m_porValor;
        element(n("QRDBText2"))->visible = m_porValor;
        ReportGroup &g = *detail().groups()[0];
        g.header().visible = dividida;
        g.footerBand()->visible = dividida;
    };
    afterPrint = [this](Report &) { Produtos.close(); };
}

void TCurvaABC::Calcula()
{
    leClasses();
    PorcentagemTotal = 0;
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
    abc.setSql(n("select * from CLASSEABC\norder by abc"));
    abc.open();
    std::optional<double> a, b, c;
    for (; !abc.eof(); abc.next()) {
        const QString letra = abc.fieldByName(n("ABC")).asString().trimmed().toUpper();
        const double p = abc.fieldByName(n("PERCENTUAL")).asFloat();
        if (letra == u"A")
            a = p;
        else if (letra == u"B")
            b = p;
        else if (letra == u"C")
            c = p;
    }
    abc.close();
    ValorA = a.value_or(80);
    ValorB = b.value_or(15);
    const auto pct = [](double v) { return QString::number(qRound64(v)) + u'%'; };
    QRLabel7 = QStringList{QStringLiteral("A = ") + pct(ValorA) + QStringLiteral(" B = ") + pct(ValorB)
                           + QStringLiteral(" C=") + pct(c.value_or(5))};
}

void TCurvaABC::preparaLinhas()
{
    m_linhas.clear();
    const QString tipo = curva();
    const bool dividida = tipo == u"C" || tipo == u"T";
    Query centro(Produtos.transaction());
    centro.setSql(n("select A_NOME from CCUSTO where ccusto = :ccusto"));
    double total = Total;
    bool primeiro = true;
    int grupoAnterior = 0;
    double totalGrupoAux = 0;
    QString nomeGrupoAnterior;
    const auto fechaGrupo = [&] {
        if (QRLabel7.size() == 1)
            QRLabel7 << QString() << direita(n("Descricao"), 40) + esquerda(n("Valor"), 10) << QString(50, u'=');
        QRLabel7 << direita(nomeGrupoAnterior, 40) + esquerda(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(totalGrupoAux, 'f', 2), 10);
        totalGrupoAux = 0;
    };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int grupo = Produtos.fieldByName(n("GRUPO")).value().toInt();
        const double valor = Produtos.fieldByName(n("VALOR")).asFloat();
        QString nomeGrupo;
        if (tipo == u"C") {
            centro.close();
            centro.setParam(n("ccusto"), grupo);
            centro.open();
            nomeGrupo = centro.eof() ? QString() : centro.field(0).asString().trimmed();
        } else if (tipo == u"T") {
            nomeGrupo = Produtos.fieldByName(n("CLASSE")).asString().trimmed();
        }
        if (dividida && (primeiro || grupo != grupoAnterior)) {
            if (!primeiro)
                fechaGrupo();
            PorcentagemTotal = 0;
            const qsizetype i = ListaGrupo.indexOf(QString::number(grupo));
            total = i >= 0 && i < TotalGrupo.size() ? textoParaDouble(TotalGrupo.at(i)) : 0;
        }
        primeiro = false;
        grupoAnterior = grupo;
        nomeGrupoAnterior = nomeGrupo;
        totalGrupoAux += valor;
        QString cem = n("0,0");
        if (total != 0) {
            cem = formata(valor * 100 / total, "0.0");
            PorcentagemTotal += valor * 100 / total;
        }
        const QChar classe = Classe(PorcentagemTotal, ValorA, ValorB);
        m_linhas.addRow({grupo, Produtos.fieldByName(n("CODIGOMM")).value(), Produtos.fieldByName(n("A_NOME")).value(),
                         Produtos.fieldByName(n("CLASSE")).value(), Produtos.fieldByName(n("QUANTIDADE")).value(),
                         valor, Produtos.fieldByName(n("ULTIMACOMPRA")).value(),
                         Produtos.fieldByName(n("DATAULTIMACOMPRA")).value(), nomeGrupo, QString(classe), cem,
                         formata(PorcentagemTotal, "0.0"),
                         m_porValor ? QVariant(valor) : Produtos.fieldByName(n("QUANTIDADE")).value()});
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
    const int stok = Produtos.params().byName(n("stok")).value().toInt();
    QString carimbo;
    if (tipo == u"S") {
        carimbo = Hoje().toString(n("dd/MM/yy"));
    } else {
        const QString fim = Produtos.params().byName(n("fim")).value().toString().trimmed();
        carimbo = QDate::fromString(fim, n("dd/MM/yyyy")).toString(n("MM/yyyy"));
    }
    // One unit of work: the scope is cleared and classified together or not at all.
    Transaction tr(Produtos.transaction().database());
    tr.setParams({n("read_committed"), n("rec_version"), n("nowait"), n("write")});
    Query q(tr);
    if (stok != 0) {
        q.setSql(n("UPDATE prodstok SET classeabc=null, classeabctit=null where stok = :stok and classeabc is not null"));
        q.setParam(n("stok"), stok);
    } else {
        q.setSql(n("UPDATE produtos SET classeabc=null, classeabctit=null where classeabc is not null"));
    }
    q.exec();
    Query u(tr);
    u.setSql(stok != 0 ? n("update prodstok set classeabctit = :tit, classeabc = :classe where produto = :produto and "
                           "stok = :stok")
                       : n("update produtos set classeabctit = :tit, classeabc = :classe where numero = :produto"));
    const int cProduto = m_linhas.indexOf(n("CODIGOMM"));
    const int cClasse = m_linhas.indexOf(n("W_CLASSE"));
    for (int i = 0; i < m_linhas.rowCount(); ++i) {
        u.setParam(n("tit"), carimbo);
        u.setParam(n("classe"), m_linhas.at(i, cClasse).toString());
        u.setParam(n("produto"), m_linhas.at(i, cProduto).toInt());
        if (stok != 0)
            u.setParam(n("stok"), stok);
        try {
            u.exec();
        } catch (const DbError &) {
            // one product's refusal must not cost the others their class; counted below
            ++FalhasArmazenamento;
        }
    }
    tr.commit();
    if (FalhasArmazenamento > 0)
        Prompter::current().warning(
            QStringLiteral("A classe de %1 produto(s) não pôde ser armazenada.").arg(FalhasArmazenamento));
}
