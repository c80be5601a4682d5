/*
 * Prints what was charged and returned in one attendance, with purchase cost, billed price and
 * margin per product. Imprime() is the way in: Prepara() reads the attendance from the screen,
 * sets the heading texts and opens IBQuery1, and prepare() then builds the document. Before
 * printing, Calcula() walks the query, looks up cost and price for each product, and fills both
 * the printed rows in m_linhas and the sums per type, class and group. Each row carries the
 * numbers of its groups, and the footers use them to find their sums. Prepara() has to come first,
 * since it supplies the insurer and the query parameter.
 */
#include "patientcare/TLista_Cobrado_Dev_CPS.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "patientcare/TAuditConta.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Ties go to the even digit: 2.345 becomes 2.34 and 2.355 becomes 2.36.
Decimal arredonda(Decimal v)
{
    return v.rounded(2, Decimal::Rounding::HalfEven);
}

QString valor(Decimal v)
{
    return v.toBrString(2);
}

// Only S reads as an exit; any other code prints as a return.
QString tipo(const QString &t)
{
    return t.trimmed() == u"S" ? QStringLiteral("Saída") : QStringLiteral("Devolução");
}

} // namespace

// `preco` and `unitario` add up unit values whatever the quantity, and Margem() compares these two
// sums. The quantity enters only `custo` and `faturado`, whose row values are already multiplied.
void TLista_Cobrado_Dev_CPS::Somas::soma(const Linha &l)
{
    preco += l.preco;
    unitario += l.unitario;
    custo += l.total;
    faturado += l.totalFat;
}

// Gives how far the price lies above the cost, as a percentage, and an empty text when either sum
// is not positive. A row in Calcula() prints a zero margin in that case instead.
QString TLista_Cobrado_Dev_CPS::Margem(const Somas &s, bool percentual)
{
    // Products that never entered the stock have no cost to compare the price with.
    if (s.preco <= Decimal() || s.unitario <= Decimal())
        return {};
    // The factor -100 turns the sign so that a gain is positive: price 15 on cost 10 gives (1 -
    // 1.5) × -100 = 50, and price 8 gives -20. The test above keeps the divisor from being zero.
    const Decimal m = (Decimal(1) - s.preco / s.unitario) * Decimal(-100);
    if (percentual)
        return m.rounded(0, Decimal::Rounding::HalfAwayFromZero).toBrString(0) + u'%';
    return m.toBrString(2);
}

// The column names given to m_linhas are the ones the report columns and groups refer to, and
// their order is the order in which Calcula() passes values to addRow(). GT, GC and GG hold the
// group numbers.
TLista_Cobrado_Dev_CPS::TLista_Cobrado_Dev_CPS(Transaction &zelva, Transaction &fatura, TDados *dados)
    : IBQuery1(zelva), m_zelva(zelva), m_fatura(fatura), m_dados(dados),
      m_linhas({QStringLiteral("GT"), QStringLiteral("GC"), QStringLiteral("GG"), QStringLiteral("TIPO"),
                QStringLiteral("CLASSE"), QStringLiteral("GRUPO"), QStringLiteral("PRODUTO"), QStringLiteral("NOMEPRODUTO"),
                QStringLiteral("QTD"), QStringLiteral("UNITARIO"), QStringLiteral("TOTAL"), QStringLiteral("w_Preco"),
                QStringLiteral("w_TotalFat"), QStringLiteral("margemlucro")}),
      m_mobilia(*this, dados)
{
    // The inner joins leave out products without a product record or class, while a product
    // without a group stays, with an empty group name. The blank line between the joins and the
    // GROUP BY is where Prepara() puts the WHERE clause; adding a line above it would shift its
    // index. Calcula() reads the class as NOME and the group as A_NOME.
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    // The procedure gives a row per day so that line 4 can keep a period; the rows are added
    // up per product and movement type.
    IBQuery1.setSelectSql(
        QStringLiteral("select cobrado_devolvido.produto, max(cobrado_devolvido.nomeproduto) as nomeproduto, "
                       "cobrado_devolvido.tipo, sum(cobrado_devolvido.qtd) as qtd, classes.nome, grupo1.a_nome  "
                       "from cobrado_devolvido(:cps)\n"
                       "inner join produtos on (produtos.numero = cobrado_devolvido.produto)\n"
                       "inner join classes on (classes.classe = produtos.tipo)\n"
                       "left join grupo1 on (grupo1.a_grupo = produtos.grupo)\n"
                       "\n"
                       "group by classes.nome, grupo1.a_nome, cobrado_devolvido.tipo, cobrado_devolvido.produto\n"
                       "ORDER BY classes.nome, grupo1.a_nome , cobrado_devolvido.tipo desc, cobrado_devolvido.produto"));

    title = QStringLiteral("Lista_Cobrado_Dev_CPS");
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(15, 10, 7, 15);
    // An attendance without movements produces no pages.
    printIfEmpty = false;
    const double w = page.contentRect().width();

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Consumo e Devolução CPS:"), MobiliaRelatorio::LinhaData::Nenhuma);
    // This label and the empty ones below it receive their text by name in beforePrint, so a
    // renamed label stays blank without an error.
    titulo.label(QString(), {w - 35, 23, 35, 7}).named(QStringLiteral("w_cps")).fontSize(12).bold();
    ReportBand &paciente = titulo.child(16);
    paciente.label(QStringLiteral("Nome:"), {0, 1, 14, 4.5}).bold();
    paciente.label(QString(), {15, 1, 120, 4.5}).named(QStringLiteral("Nome"));
    paciente.label(QStringLiteral("Nasc:"), {140, 1, 12, 4.5}).bold();
    paciente.label(QString(), {153, 1, 30, 4.5}).named(QStringLiteral("Nasc"));
    paciente.label(QStringLiteral("Mãe:"), {0, 6, 14, 4.5}).bold();
    paciente.label(QString(), {15, 6, 120, 4.5}).named(QStringLiteral("Mae"));
    paciente.label(QStringLiteral("Prontuário"), {140, 6, 40, 4.5}).bold();
    paciente.label(QString(), {0, 11, w, 4.5}).named(QStringLiteral("w_Custo"));

    const auto coluna = [](const char *titulo, const char *campo, double x, double largura, bool direita) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo),
                             .campo = QLatin1String(campo),
                             .x = x,
                             .largura = largura,
                             .alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft};
    };
    RelatorioTabular t;
    // The last column takes what is left of the width: A4's 210 less the margins of 15 and 7
    // leaves 188, so the margin column gets 17. The footers repeat these positions and have to
    // move with them.
    t.colunas = {coluna("Produto", "PRODUTO", 0, 14, false),          coluna("Descrição", "NOMEPRODUTO", 15, 62, false),
                 coluna("Qtde", "QTD", 78, 12, true),                  coluna("Ult. Compra", "UNITARIO", 91, 17, true),
                 coluna("Total (Custo)", "TOTAL", 109, 20, true),      coluna("Prç Fat (Unit)", "w_Preco", 130, 19, true),
                 coluna("Total", "w_TotalFat", 150, 20, true),         coluna("Margem", "margemlucro", 171, w - 171, true)};
    t.yTitulos = 1;
    // The rows are read from m_linhas, not from the query, because cost, price and margin are
    // worked out in Calcula().
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;

    // A footer prints the sums of the level its last row belongs to.
    using Soma = std::function<Somas(const PrintContext &)>;
    // Builds a footer whose cells call `soma` only as they print. The sums do not exist yet when
    // the constructor runs, so they cannot be taken here as values.
    const auto rodape = [w](double altura, const QString &legenda, Soma soma, bool percentual) {
        FaixaTabular f{altura, {}, {}, {{.texto = legenda, .rect = Milimetros::r(15, 1, 62, 4.5), .negrito = true}}};
        const struct {
            double x, largura;
            Decimal Somas::*membro;
        } valores[] = {{91, 17, &Somas::unitario}, {109, 20, &Somas::custo}, {130, 19, &Somas::preco}, {150, 20, &Somas::faturado}};
        // The member pointer is copied into the lambda because `valores` is gone by the time the
        // footer prints.
        for (const auto &v : valores)
            f.celulas.push_back({.funcao = [soma, membro = v.membro](const PrintContext &ctx) { return valor(soma(ctx).*membro); },
                                 .rect = Milimetros::r(v.x, 1, v.largura, 4.5),
                                 .alinhamento = Qt::AlignRight,
                                 .negrito = true});
        // The margin is worked out from the level's sums; it is not an average of the row margins.
        f.celulas.push_back({.funcao = [soma, percentual](const PrintContext &ctx) { return Margem(soma(ctx), percentual); },
                             .rect = Milimetros::r(171, 1, w - 171, 4.5),
                             .alinhamento = Qt::AlignRight,
                             .negrito = true});
        return f;
    };
    // The hash is held by reference, so the footer sees what Calcula() puts in later. That works
    // because the hashes are members of the report and are cleared and refilled, not replaced by
    // other objects. A number without an entry yields empty sums.
    const auto nivel = [](const char *coluna, const QHash<int, Somas> &somas) {
        return [coluna, &somas](const PrintContext &ctx) { return somas.value(ctx.value(QString::fromLatin1(coluna)).toInt()); };
    };
    const auto grupo = [&](const char *campo, const char *nome, const char *rotulo, double x, double larguraRotulo,
                           const char *nomeValor, double largura, const QString &legenda, const QHash<int, Somas> &somas) {
        GrupoTabular g = GrupoRotulado(QLatin1String(campo), QLatin1String(rotulo), x, larguraRotulo, largura,
                                       QLatin1String(nomeValor));
        g.nome = QLatin1String(nome);
        g.rodape = rodape(6, legenda, nivel(campo, somas), true);
        return g;
    };
    // Listed from the outer group to the inner one, in the same nesting Calcula() uses for its
    // numbering.
    t.grupos = {grupo("GT", "QRGroup1", "Tipo:", 0, 12, "TIPO", 60, QStringLiteral("Total Tipo:"), m_tipos),
                grupo("GC", "QRGroup2", "CLASSE:", 4, 18, "CLASSE", 150, QStringLiteral("SubTotal Classe Produto:"), m_classes),
                grupo("GG", "QRGroup3", "GRUPO:", 8, 18, "GRUPO", 150, QStringLiteral("SubTotal Grupo:"), m_grupos)};
    // The grand total shows its margin with two decimals and no percent sign, unlike the group
    // footers.
    t.sumario = rodape(7, QStringLiteral("Total:"), [this](const PrintContext &) { return m_geral; }, false);
    t.rodape = QStringLiteral("Lista_Cobrado_Dev_CPS");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia).grupos.front()->header().background = QColor(255, 251, 240); // cream
    beforePrint = [this](Report &) {
        const std::pair<const char *, QString> textos[] = {
            {"w_Titulo", w_Titulo}, {"w_cps", w_cps}, {"w_Custo", w_Custo}, {"Nome", Nome}, {"Mae", Mae},
            {"Nasc", Nasc.isValid() ? Nasc.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
        };
        // A name without a label is skipped. An invalid birth date becomes an empty text above.
        for (const auto &[nome, texto] : textos)
            if (ReportElement *e = element(QString::fromLatin1(nome)))
                e->text = texto;
        // Has to finish before the bands ask for rows, since it fills m_linhas and the sums.
        Calcula();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}

// Rebuilds rows and sums from nothing, so printing again does not double them. The query is opened
// only if Prepara() has not left it open, which also covers a repeat after afterPrint closed it.
void TLista_Cobrado_Dev_CPS::Calcula()
{
    m_lista.clear();
    m_tipos.clear();
    m_classes.clear();
    m_grupos.clear();
    m_geral = {};
    m_linhas.clear();
    if (!IBQuery1.active())
        IBQuery1.open();

    Query lista(m_fatura), custo(m_zelva), convenio(m_fatura);
    // Newest list price of a product. The left join returns a row with a null price when the
    // product has none, hence the null test where it is read.
    lista.setSql(QStringLiteral("select first 1 matmed.a_nome, matmed.tissbras, matmed.simpro, cast(matmedp.preco as double "
                                "precision) preco from matmed\n"
                                "left join matmedp on (matmedp.codigomm = matmed.codigomm)\n"
                                "where matmed.codigomm = :produto\n"
                                "order by matmedp.data desc"));
    // Newest purchase first; `primeiro` reads only the top row. The insurer query below works the
    // same way, by date.
    custo.setSql(QStringLiteral("SELECT  entra2.unitario FROM entra2\n"
                                "where entra2.numero = :produto \n"
                                "order by sequencia desc"));
    convenio.setSql(QStringLiteral("SELECT VALOR \nFROM MATMEDCONV\nWHERE CODIGOMM=:CODIGOMM AND CONVENIO=:CONVENIO\n"
                                   "ORDER BY DATA DESC"));
    // Returns the first column of the first row, or an invalid QVariant when there is no row or
    // the value is null. It closes the query so that the next product can bind new parameters.
    const auto primeiro = [](Query &q) {
        q.open();
        const QVariant v = q.eof() || q.field(0).isNull() ? QVariant() : q.field(0).value();
        q.close();
        return v;
    };

    QString tipoAnterior, classeAnterior, grupoAnterior;
    bool primeiraLinha = true;
    int nTipo = 0, nClasse = 0, nGrupo = 0;
    for (IBQuery1.first(); !IBQuery1.eof(); IBQuery1.next()) {
        Linha l;
        l.produto = IBQuery1.fieldByName("PRODUTO").asLargeInt();
        l.nome = IBQuery1.fieldByName("NOMEPRODUTO").asString();
        l.tipo = IBQuery1.fieldByName("TIPO").asString().trimmed();
        l.classe = IBQuery1.fieldByName("NOME").asString();
        l.grupo = IBQuery1.fieldByName("A_NOME").asString();
        l.qtd = IBQuery1.fieldByName("QTD").asInteger();

        custo.setParam(QStringLiteral("produto"), l.produto);
        const Decimal unitario = Convert::toDecimal(primeiro(custo));
        convenio.setParam(QStringLiteral("CODIGOMM"), l.produto);
        convenio.setParam(QStringLiteral("CONVENIO"), Convenio);
        // The insurer's own price goes before the list price. A stored price of zero is still a
        // valid value and is used; only a missing or null one falls back to the list.
        const QVariant proprio = primeiro(convenio);
        Decimal preco;
        if (proprio.isValid()) {
            preco = Convert::toDecimal(proprio);
        } else {
            lista.setParam(QStringLiteral("produto"), l.produto);
            lista.open();
            // Without a list price either, the product is billed at zero.
            preco = lista.eof() || lista.fieldByName("PRECO").isNull()
                ? Decimal()
                : lista.fieldByName("PRECO").asDecimal();
            lista.close();
        }
        // Totals multiply the unrounded unit value and are rounded once. With 10 units at 0.125
        // the row shows 0.12 and a total of 1.25, not 1.20.
        l.unitario = arredonda(unitario);
        l.total = arredonda(Decimal(l.qtd) * unitario);
        l.preco = arredonda(preco);
        l.totalFat = arredonda(Decimal(l.qtd) * preco);
        // The margin compares the price the row prints with its cost.
        l.margem = l.preco > Decimal() && l.unitario > Decimal()
            ? ((Decimal(1) - l.preco / l.unitario) * Decimal(-100)).toBrString(2)
            : Decimal().toBrString(2);

        // Inner groups break with the outer ones.
        const bool novoTipo = primeiraLinha || l.tipo != tipoAnterior;
        const bool novaClasse = novoTipo || l.classe != classeAnterior;
        const bool novoGrupo = novaClasse || l.grupo != grupoAnterior;
        // Each break adds one, as true counts as 1. The first row gets 1/1/1, a new group in the
        // same class 1/1/2, and a new type after that 2/2/3. The numbers count breaks, not
        // distinct names, so a type that comes back later gets a new number and its own subtotal.
        nTipo += novoTipo;
        nClasse += novaClasse;
        nGrupo += novoGrupo;
        primeiraLinha = false;
        tipoAnterior = l.tipo;
        classeAnterior = l.classe;
        grupoAnterior = l.grupo;
        l.nTipo = nTipo;
        l.nClasse = nClasse;
        l.nGrupo = nGrupo;

        // The sums take the rounded row values, so a footer agrees with the figures printed above
        // it.
        m_tipos[nTipo].soma(l);
        m_classes[nClasse].soma(l);
        m_grupos[nGrupo].soma(l);
        m_geral.soma(l);
        m_lista << l;
        // The values must follow the column order set in the constructor. Amounts go in as
        // formatted text, while m_lista keeps the row with its numbers.
        m_linhas.addRow({nTipo, nClasse, nGrupo, tipo(l.tipo), l.classe, l.grupo, l.produto, l.nome, l.qtd,
                         valor(l.unitario), valor(l.total), valor(l.preco), valor(l.totalFat), l.margem});
    }
}

// Returns false after showing the error when preparing fails, and true otherwise, even if `mostra`
// is empty and nothing is shown.
bool TLista_Cobrado_Dev_CPS::Imprime(TAuditConta &tela, const std::function<void(ReportDocument)> &mostra)
{
    ReportDocument doc;
    try {
        Prepara(tela);
        doc = prepare();
    } catch (const SilentAbort &) {
        // Passed on to the caller without the error message that other exceptions get.
        throw;
    } catch (const std::exception &e) {
        Prompter::current().error(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
    // Called outside the try block, so an exception from the viewer reaches the caller and is not
    // reported here.
    if (mostra)
        mostra(std::move(doc));
    return true;
}

void TLista_Cobrado_Dev_CPS::Prepara(TAuditConta &tela)
{
    // The reads below need a current row in the screen's patient dataset.
    if (!tela.Paciente.active() || tela.Paciente.isEmpty())
        recusa(Prompter::Kind::Warning, QStringLiteral("Carregue o atendimento antes de imprimir o consumo."));
    const qint64 atendimento = tela.Paciente.fieldByName("CODIGOCPS").asLargeInt();
    const QString paciente = tela.Paciente.fieldByName("CODIGOPAC").asString();
    // Cleared first, so that the previous patient's details do not stay in the heading when
    // m_dados is null or the patient is not found.
    Nome.clear();
    Mae.clear();
    Nasc = {};
    if (m_dados) {
        m_dados->FixaPaciente(paciente);
        Dataset &p = m_dados->Paciente();
        if (p.active() && !p.isEmpty()) {
            Nome = p.fieldByName("A_NOME").asString();
            Mae = p.fieldByName("MAE").asString();
            Nasc = p.fieldByName("NASC").asDate();
        }
    }
    // The attendance's own insurer, whatever attendance the shared row stands on now.
    Convenio = tela.Paciente.fieldByName("CONVENIO").asInteger();

    IBQuery1.close();
    IBQuery1.setParam(QStringLiteral("cps"), atendimento);
    // The filter of an earlier print is removed before the question is asked; answering no
    // therefore lists the whole attendance.
    IBQuery1.selectSql()[LinhaFiltro].clear();
    // Both days of the screen's period are included. The dates are written month first: 5 March
    // begins 03/05. The clause lands before the GROUP BY, so it limits the daily rows before they
    // are added up.
    if (Prompter::current().confirm(QStringLiteral("Deseja Filtrar por data?")))
        IBQuery1.selectSql()[LinhaFiltro] = QStringLiteral(" WHERE( DATA >= '") + tela.w_Inicio.toString(QStringLiteral("MM/dd/yyyy"))
            + QStringLiteral("' AND DATA <= '") + tela.w_Fim.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("')");
    // Opened here, so a failing query is reported by Imprime(), and Calcula() finds it already
    // active.
    IBQuery1.open();

    w_cps = QString::number(atendimento);
    QString nome1, nome2;
    // Two separate tests, because both ends of the range may be the same cost centre. A code that
    // is not in the list leaves its name empty, and only the number prints.
    for (const auto &[codigo, nome] : tela.CentrosCusto()) {
        if (codigo == tela.w_Custo1)
            nome1 = nome.trimmed();
        if (codigo == tela.w_Custo2)
            nome2 = nome.trimmed();
    }
    w_Custo = QStringLiteral("Centro de Custos:") + QString::number(tela.w_Custo1) + u'-' + nome1 + QStringLiteral(" até ")
        + QString::number(tela.w_Custo2) + u'-' + nome2;
    w_Titulo = tela.w_folhagasto ? QStringLiteral("Folha de Gasto CPS:") : QStringLiteral("Consumo e Devolução CPS:");
}
