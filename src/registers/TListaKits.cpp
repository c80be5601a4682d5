/*
 * Builds the kit listing in memory and prints it from there. The constructor fixes the layout;
 * Prepara stores the options and must precede the run. When the run starts, leKits reads the kits,
 * and for each one the four section methods append lines to a Kit buffer and add to its total. The
 * finished buffer is copied to m_linhas, whose columns are addressed by position in several
 * places. The prepared queries and the price cache are shared by the sections.
 */
#include "registers/TListaKits.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

namespace {

// Service kinds that take no assistants' or anaesthesia share.
const QString TiposSemAuxilio = QStringLiteral("ADGNTEQRUM");

// The whole trimmed text must be a number: " 4 " gives 4, while "4A", an empty text or null gives
// 0, which the callers treat as no match.
int inteiro(const QVariant &v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The statements of one run, prepared once and reopened for each kit.
struct TListaKits::Consultas {
    explicit Consultas(Transaction &tr)
        : tabela(tr), servico(tr), valorTabela(tr), convenio(tr), valorConvenio(tr), materiais(tr), extras(tr)
    {
    }
    // All seven share one transaction. Each is closed before its parameters change for the next
    // kit or line.
    Query tabela, servico, valorTabela, convenio, valorConvenio, materiais, extras;
    // The fee-table standard of the chosen plan.
    QString padrao;
};

// Buffers the lines of one kit, because the total repeated on each row is known only after the
// last section has run.
struct TListaKits::Kit {
    QVariant pacote;
    QVariant nome;
    QVariant plano;
    QString nomePlano;
    // Number of the last line added; it runs on across the sections, so the second one does not
    // restart at 1.
    int item = 0;
    Decimal total;
    std::vector<QVariantList> linhas;
};

// The order of these columns is a contract: linha fills them by position, leKits writes the total
// at index 4, and the print handler reads ITEM at 5 and VERMELHO at 12. Adding or moving one means
// changing all of those places and the size 13 in leKits.
TListaKits::TListaKits(TDados &dados)
    : m_dados(dados),
      m_linhas({QStringLiteral("PACOTE"), QStringLiteral("NOME"), QStringLiteral("PLANOCODIGO"), QStringLiteral("PLANONOME"),
                QStringLiteral("TOTALKIT"), QStringLiteral("ITEM"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                QStringLiteral("CONVNOME"), QStringLiteral("QUANT"), QStringLiteral("UNITARIO"), QStringLiteral("TOTAL"),
                QStringLiteral("VERMELHO")}),
      m_mobilia(*this, &dados)
{
    // Called whenever a price is read, so a replacement set before a run applies to that run.
    Hoje = [] { return QDate::currentDate(); };
    page.orientation = PageOrientation::Landscape;
    m_mobilia.Titulo(QStringLiteral("Listagem de Pacotes"), MobiliaRelatorio::LinhaData::Nenhuma);

    const QString moeda = QStringLiteral("#,##0.00");
    RelatorioTabular t;
    // The last column ends at 251 + 26 = 277, the length of the line drawn in the group footer.
    // The names starting with w_ are looked up later by Prepara and by the print handler, so they
    // must stay in step.
    t.colunas = {
        {.titulo = QStringLiteral("Item"), .campo = QStringLiteral("ITEM"), .x = 0, .largura = 12},
        // a procedure's code or a product's number: an identifier, never a figure
        {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGO"), .x = 13, .largura = 22, .tipo = CellKind::Identifier},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DESCRICAO"), .x = 36, .largura = 120},
        {.campo = QStringLiteral("CONVNOME"), .x = 157, .largura = 50},
        {.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("QUANT"), .x = 208, .largura = 16, .alinhamento = Qt::AlignRight,
         .nome = QStringLiteral("w_Quant")},
        {.titulo = QStringLiteral("Unitário"), .campo = QStringLiteral("UNITARIO"), .x = 225, .largura = 25,
         .alinhamento = Qt::AlignRight, .formato = moeda, .nome = QStringLiteral("w_Unitario"),
         .nomeTitulo = QStringLiteral("w_TituloUnitario")},
        {.titulo = QStringLiteral("Total PCT"), .campo = QStringLiteral("TOTAL"), .x = 251, .largura = 26,
         .alinhamento = Qt::AlignRight, .formato = moeda, .nome = QStringLiteral("w_Total"),
         .nomeTitulo = QStringLiteral("w_TituloTotal")},
    };
    // The titles open each kit, under its header.
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    // One row per line, each carrying its kit; a kit without lines has one row that prints
    // nothing but its header and footer.
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    // Grouping by PACOTE works because leKits adds the rows of a kit one after another. The footer
    // prints TOTALKIT as stored and sums nothing, so every row of the kit must carry the same
    // total.
    t.grupos = {{.campo = QStringLiteral("PACOTE"),
                 .cabecalho = {17,
                               {},
                               {},
                               {{.texto = QStringLiteral("Pacote:"), .rect = Milimetros::r(0, 2, 16, 5), .negrito = true},
                                {.campo = QStringLiteral("PACOTE"), .rect = Milimetros::r(16, 2, 18, 5), .negrito = true},
                                {.campo = QStringLiteral("NOME"), .rect = Milimetros::r(35, 2, 150, 5), .negrito = true},
                                {.texto = QStringLiteral("Código de Barra"), .rect = Milimetros::r(200, 0, 50),
                                 .nome = QStringLiteral("w_TituloBarra")},
                                {.texto = QStringLiteral("Convenio:"), .rect = Milimetros::r(0, 10, 20)},
                                {.campo = QStringLiteral("PLANOCODIGO"), .rect = Milimetros::r(20, 10, 14)},
                                {.campo = QStringLiteral("PLANONOME"), .rect = Milimetros::r(35, 10, 100)}}},
                 .rodape = {7,
                            {},
                            {QLineF(0, 6.5, 277, 6.5)},
                            {{.texto = QStringLiteral("Total:"), .rect = Milimetros::r(208, 1.5, 42), .alinhamento = Qt::AlignRight,
                              .negrito = true, .nome = QStringLiteral("w_TituloTotalKit")},
                             {.campo = QStringLiteral("TOTALKIT"), .rect = Milimetros::r(251, 1.5, 26), .alinhamento = Qt::AlignRight,
                              .formato = moeda, .negrito = true, .nome = QStringLiteral("w_TotalKit")}}}}};
    t.rodape = QStringLiteral("xListaKits");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);

    ReportBand &k = bandas.grupos.front()->header();
    k.keepTogether = true;
    k.barcode(BarcodeType::Code128A, QStringLiteral("PACOTE"), {200, 4, 50, 12}).named(QStringLiteral("w_Barra"));
    // The column titles sit in a child band of the kit header, so they print under it for each
    // kit.
    ReportBand &titulos = k.child(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    t.titulosEm(titulos);

    // A null ITEM marks the filler row of a kit without lines, whose detail band is suppressed
    // while its header and footer still print. The colour is set on every row, since the same
    // elements serve all rows and a red one would otherwise tint those after it.
    bandas.dados->band().beforePrint = [this](ReportBand &band, bool &imprime) {
        imprime = !m_linhas.value(5).isNull();
        const QColor cor = m_linhas.value(12).toBool() ? QColor(Qt::red) : QColor(Qt::black);
        for (const char *nome : {"w_Quant", "w_Unitario", "w_Total"})
            band.element(QString::fromLatin1(nome))->color = cor;
    };

    beforePrint = [this](Report &) { leKits(); };
    // Frees the rows and the prepared queries once printed. The price cache stays until leKits
    // clears it at the start of the next run.
    afterPrint = [this](Report &) {
        m_linhas.clear();
        m_consultas.reset();
    };
}

// Defined here, where Consultas is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TListaKits::~TListaKits() = default;

// Sets visibility both ways, so options hidden for one run come back in the next. The quantity
// column is left alone, as it prints with or without values.
void TListaKits::Prepara(const OpcoesPacotes &opcoes)
{
    m_opcoes = opcoes;
    for (const char *nome : {"w_TituloBarra", "w_Barra"})
        element(QString::fromLatin1(nome))->visible = opcoes.codigoBarras;
    for (const char *nome : {"w_TituloUnitario", "w_TituloTotal", "w_Unitario", "w_Total", "w_TituloTotalKit", "w_TotalKit"})
        element(QString::fromLatin1(nome))->visible = opcoes.valor;
}

QString TListaKits::ColunaPadrao(const QString &padrao)
{
    // The position in the list is the standard's number, counted from 1: "1" gives AMB90, "5"
    // gives CBHPM03, "7" gives SUS, and "8" or a blank gives an empty name. Reordering the list
    // would change which column the code is read from.
    static const QStringList colunas{QStringLiteral("AMB90"),   QStringLiteral("AMB92"),   QStringLiteral("AMB96"),
                                     QStringLiteral("AMB99"),   QStringLiteral("CBHPM03"), QStringLiteral("CBHPM04"),
                                     QStringLiteral("SUS")};
    const int n = inteiro(padrao);
    return n >= 1 && n <= colunas.size() ? colunas.at(n - 1) : QString();
}

// A null or unknown plan comes back as an empty Plano, with a null code and tabhon 0;
// procedimentosTabela takes that 0 to mean no fee table.
TListaKits::Plano TListaKits::lePlano(const QVariant &convenio)
{
    Plano p;
    if (convenio.isNull())
        return p;
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT CONVENIO, A_NOME, TABHON FROM CONVENIO WHERE CONVENIO = :CONVENIO"));
    q.setParam(QStringLiteral("CONVENIO"), convenio);
    q.open();
    if (!q.eof()) {
        p.convenio = q.value(0);
        p.nome = q.value(1).toString();
        p.tabhon = q.field(2).asInteger();
    }
    return p;
}

void TListaKits::linha(Kit &kit, const QVariant &codigo, const QString &descricao, const QString &convenio,
                       const QVariant &quantidade, const QVariant &unitario, const QVariant &total, bool vermelho)
{
    // Same order as the columns of m_linhas. The null in fifth place holds the seat of TOTALKIT
    // until leKits fills it, and the item number advances only here, so skipped lines leave no
    // gap.
    kit.linhas.push_back({kit.pacote, kit.nome, kit.plano, kit.nomePlano, QVariant(), ++kit.item, codigo, descricao, convenio,
                          quantidade, unitario, total, vermelho});
}

void TListaKits::leKits()
{
    // Prices are remembered for one run only; dropping them here makes a later run read current
    // ones.
    m_precos.clear();
    m_linhas.clear();
    Query kits(m_dados.sgbd().TransFatura());
    QString sql = QStringLiteral("SELECT Pacote1.PACOTE, Pacote1.NOME\nFROM PACOTE1 Pacote1\n");
    // An ATIVO that is null counts as active in both forms. The group form has a :GRUPO parameter,
    // which is why it is bound under the same test below.
    if (m_opcoes.todosGrupos())
        sql += QStringLiteral("WHERE (PACOTE1.PACOTE > 0) AND ((Pacote1.ATIVO <> 'N') OR (Pacote1.ATIVO IS NULL ) )");
    else
        sql += QStringLiteral("WHERE (PACOTE1.GRUPO = :GRUPO) AND ((Pacote1.ATIVO <> 'N') OR (Pacote1.ATIVO IS NULL))");
    kits.setSql(sql + QStringLiteral("\nORDER BY Pacote1.NOME"));
    if (!m_opcoes.todosGrupos())
        kits.setParam(QStringLiteral("GRUPO"), m_opcoes.grupo);

    const Plano escolhido = m_opcoes.convenio ? lePlano(*m_opcoes.convenio) : Plano{};
    // Must run before the loop: the section methods use m_consultas without checking it.
    preparaConsultas(escolhido);
    for (kits.open(); !kits.eof(); kits.next()) {
        Kit kit{kits.value(0), kits.value(1), escolhido.convenio, escolhido.nome, 0, {}, {}};
        if (m_opcoes.procedimentos) {
            procedimentosTabela(kit, escolhido);
            procedimentosConvenio(kit);
        }
        if (m_opcoes.matMed) {
            materiais(kit);
            extras(kit);
        }
        // Four values are enough here, as the resize below pads the rest with nulls, including the
        // ITEM that marks the row as a filler.
        if (kit.linhas.empty())
            kit.linhas.push_back({kit.pacote, kit.nome, kit.plano, kit.nomePlano});
        // Null rather than zero when values are off, so that no figure is stored for the footer.
        const QVariant total = m_opcoes.valor ? QVariant::fromValue(kit.total) : QVariant();
        for (QVariantList &l : kit.linhas) {
            l.resize(13);
            l[4] = total;
            m_linhas.addRow(l);
        }
    }
}

void TListaKits::preparaConsultas(const Plano &plano)
{
    Transaction &tr = m_dados.sgbd().TransFatura();
    m_consultas = std::make_unique<Consultas>(tr);
    Consultas &c = *m_consultas;
    c.tabela.setSql(QStringLiteral("SELECT PACOTE5.QUANTIDADE, PACOTE5.A_CODAMB, TABHONREL.*\n"
                                   "FROM PACOTE5\n"
                                   "INNER JOIN TABHONREL ON (TABHONREL.CODIGO = PACOTE5.CODIGOAMB)\n"
                                   "WHERE PACOTE5.PACOTE = :PACOTE\n"
                                   "ORDER BY TABHONREL.PROCEDIMENTO"));
    // Without values or a fee table the standard stays empty, and ColunaPadrao then yields no
    // column.
    if (m_opcoes.valor && plano.tabhon != 0) {
        Query t(tr);
        t.setSql(QStringLiteral("SELECT PADRAO FROM TABELAHON WHERE NUMERO = :NUMERO"));
        t.setParam(QStringLiteral("NUMERO"), plano.tabhon);
        c.padrao = t.singleValue().toString().trimmed();
    }
    c.servico.setSql(QStringLiteral("SELECT FIRST 1 A_NOME, A_CODAMB FROM SERVICOS Servicos\n"
                                    "WHERE Servicos.A_CODAMB = :A_CODAMB and Servicos.TABELA = :TABELA"));
    c.valorTabela.setSql(QStringLiteral("select valor+ filme+ porte+aux1+aux2+aux3 valor from valoramb_2020(:A_CODAMB,"
                                        " :CONVENIO, 'N', :DATA, 1, 0)"));

    // A line whose service is not registered is dropped by the inner join, while one whose plan is
    // not found stays, with an empty plan name, thanks to the left join.
    QString sql = QStringLiteral("SELECT PACOTE3.CONVENIO, PACOTE3.CODIGOAMB, PACOTE3.QUANTIDADE, Servicos.A_NOME,"
                                 " Servicos.A_TIPO, Servicos.A_AUXILIO, Servicos.A_PORTE, Servicos.TOTAL,"
                                 " Convenio.A_NOME CONVNOME\n"
                                 "FROM PACOTE3\n"
                                 "INNER JOIN SERVICOS Servicos ON (Servicos.CODIGOSERV = PACOTE3.CODIGOSERV)\n"
                                 "LEFT JOIN CONVENIO Convenio ON (Convenio.CONVENIO = PACOTE3.CONVENIO)\n"
                                 "WHERE PACOTE3.PACOTE = :PACOTE");
    // Must match the test in procedimentosConvenio that binds :CONVENIO; the extras query below
    // pairs with extras in the same way.
    if (m_opcoes.convenio)
        sql += QStringLiteral(" AND PACOTE3.CONVENIO = :CONVENIO");
    c.convenio.setSql(sql + QStringLiteral("\nORDER BY Convenio.A_NOME"));
    c.valorConvenio.setSql(QStringLiteral("select * from valoramb_2020(:a_codamb, :convenio, 'N', :DATA, 1, 0)"));

    c.materiais.setSql(QStringLiteral("SELECT PACOTE2.CODIGO, PACOTE2.QUANTIDADE, MatMed.A_NOME, MatMed.DIVISOR\n"
                                      "FROM PACOTE2\n"
                                      "INNER JOIN MATMED MatMed ON (MatMed.CODIGOMM = PACOTE2.CODIGO)\n"
                                      "WHERE PACOTE2.PACOTE = :PACOTE\n"
                                      "ORDER BY MatMed.A_NOME"));
    // Read by position in extras: 3 is the material's name and 5 the plan's. Both columns are
    // called A_NOME, so the name alone would not tell them apart.
    sql = QStringLiteral("SELECT P.CODIGOMM, P.QUANTIDADE, P.TIPO, MatMed.A_NOME, MatMed.DIVISOR, Convenio.A_NOME\n"
                         "FROM PACOTEEXTRA P\n"
                         "INNER JOIN MATMED MatMed ON (MatMed.CODIGOMM = P.CODIGOMM)\n"
                         "LEFT JOIN CONVENIO Convenio ON (Convenio.CONVENIO = P.CONVENIO)\n"
                         "WHERE P.PACOTE = :PACOTE");
    if (m_opcoes.convenio)
        sql += QStringLiteral(" AND P.CONVENIO = :CONVENIO");
    c.extras.setSql(sql + QStringLiteral("\nORDER BY P.CODIGOMM"));
}

// Lists the kit's procedures linked to the fee-table relation. With values on, the code is first
// translated to the plan's standard, then to the matching service, and only then priced, so the
// price depends on the code left by the earlier steps.
void TListaKits::procedimentosTabela(Kit &kit, const Plano &plano)
{
    Consultas &c = *m_consultas;
    Query &q = c.tabela;
    Query &servico = c.servico;
    Query &valor = c.valorTabela;
    const QString &padrao = c.padrao;
    q.close();
    q.setParam(QStringLiteral("PACOTE"), kit.pacote);
    for (q.open(); !q.eof(); q.next()) {
        const int quantidade = q.field(0).asInteger();
        if (quantidade < 1)
            continue;
        QString codigo = q.field(1).asString().trimmed();
        QString nome = q.fieldByName("PROCEDIMENTO").asString();
        if (!m_opcoes.valor) {
            linha(kit, codigo, nome, {}, quantidade, {}, {});
            continue;
        }
        // The text takes the place of the unit price, the total stays empty, and nothing is added
        // to the kit.
        if (plano.tabhon == 0) {
            linha(kit, codigo, nome, {}, quantidade, QStringLiteral("Não Vinculado"), {});
            continue;
        }
        if (const QString coluna = ColunaPadrao(padrao); !coluna.isEmpty())
            codigo = q.fieldByName(coluna).asString().trimmed();
        servico.close();
        servico.setParam(QStringLiteral("A_CODAMB"), codigo);
        servico.setParam(QStringLiteral("TABELA"), plano.tabhon);
        servico.open();
        // When no service matches, the line keeps the name from the relation and the code found so
        // far.
        if (!servico.eof()) {
            nome = servico.field(0).asString();
            codigo = servico.field(1).asString().trimmed();
        }
        servico.close();
        valor.close();
        valor.setParam(QStringLiteral("A_CODAMB"), codigo);
        valor.setParam(QStringLiteral("CONVENIO"), plano.convenio);
        valor.setParam(QStringLiteral("DATA"), Hoje());
        const Decimal unitario = Convert::toDecimal(valor.singleValue());
        // The unit is rounded before multiplying, so the total agrees with a unit shown to two
        // places: 10.125 becomes 10.12 and three of them make 30.36, not 30.375. Half-even sends a
        // tie to the even digit.
        const Decimal total = unitario.rounded(2, Decimal::Rounding::HalfEven) * Decimal(quantidade);
        kit.total += total;
        linha(kit, codigo, nome, {}, quantidade, QVariant::fromValue(unitario), QVariant::fromValue(total));
    }
}

// Lists the procedures registered per plan. The fee and film values come from the database, while
// the assistants' and anaesthesia shares are computed here from the service's own fields.
void TListaKits::procedimentosConvenio(Kit &kit)
{
    Query &q = m_consultas->convenio;
    Query &valor = m_consultas->valorConvenio;
    q.close();
    q.setParam(QStringLiteral("PACOTE"), kit.pacote);
    if (m_opcoes.convenio)
        q.setParam(QStringLiteral("CONVENIO"), *m_opcoes.convenio);

    for (q.open(); !q.eof(); q.next()) {
        const int quantidade = q.fieldByName("QUANTIDADE").asInteger();
        if (quantidade < 1)
            continue;
        const QString codigo = q.fieldByName("CODIGOAMB").asString().trimmed();
        const QString nome = q.fieldByName("A_NOME").asString();
        const QString plano = q.fieldByName("CONVNOME").asString();
        if (!m_opcoes.valor) {
            linha(kit, codigo, nome, plano, quantidade, {}, {});
            continue;
        }
        valor.close();
        valor.setParam(QStringLiteral("a_codamb"), codigo);
        valor.setParam(QStringLiteral("convenio"), q.fieldByName("CONVENIO").value());
        valor.setParam(QStringLiteral("DATA"), Hoje());
        valor.open();
        // Both keep their initial value when the price call returns no row, and the line is still
        // printed.
        Decimal honorario, filme;
        if (!valor.eof()) {
            honorario = valor.fieldByName("VALOR").asDecimal();
            filme = valor.fieldByName("FILME").asDecimal();
        }
        valor.close();
        Decimal auxiliares, anestesia;
        const QString tipo = q.fieldByName("A_TIPO").asString().trimmed().toUpper();
        // The empty test is needed because QString::contains finds an empty string in any text;
        // without it, a service with no kind would lose its shares.
        if (tipo.isEmpty() || !TiposSemAuxilio.contains(tipo)) {
            const Field &fTotal = q.fieldByName("TOTAL");
            // A null TOTAL counts as a factor of 1, but a stored 0 gives a base of 0 and so no
            // shares. With fee 100, film 20, null TOTAL, A_AUXILIO 2 and A_PORTE 4, the base is
            // 120, the assistants get 60, anaesthesia 12, and the unit is 192.
            const Decimal base = (fTotal.isNull() ? Decimal(1) : fTotal.asDecimal()) * (honorario + filme);
            switch (q.fieldByName("A_AUXILIO").asInteger()) {
            case 1: auxiliares = base * Decimal::fromScaled(30, 2); break;
            case 2: auxiliares = base * Decimal::fromScaled(50, 2); break;
            case 3: auxiliares = base * Decimal::fromScaled(70, 2); break;
            default: break;
            }
            // A size that is blank or not a whole number reads as 0 and adds no anaesthesia; 3
            // adds none either, 4 does.
            if (inteiro(q.fieldByName("A_PORTE").value()) > 3)
                anestesia = base * Decimal::fromScaled(10, 2);
        }
        const Decimal unitario = honorario + filme + auxiliares + anestesia;
        const Decimal total = unitario * Decimal(quantidade);
        kit.total += total;
        linha(kit, codigo, nome, plano, quantidade, QVariant::fromValue(unitario), QVariant::fromValue(total));
    }
}

// Caches the price as read, before the divisor, and applies the caller's divisor on each call. A
// price of 10 with divisor 3 gives 3.33, and a line of three then totals 9.99.
Decimal TListaKits::precoMaterial(int codigo, const QVariant &divisor)
{
    // Kits share their materials, and a price does not change within one run.
    auto conhecido = m_precos.constFind(codigo);
    if (conhecido == m_precos.constEnd()) {
        // Runs with the same code before the price is asked for; keep the two calls in this order.
        m_dados.MudaMatMed(codigo);
        conhecido = m_precos.insert(codigo, m_dados.PrecoMatMedConvenioBasico(codigo, false, Hoje()));
    }
    const Decimal preco = *conhecido;
    const Decimal d = Convert::toDecimal(divisor);
    // An empty or zero divisor means the price is already per unit.
    return (d.isZero() ? preco : preco / d).rounded(2, Decimal::Rounding::HalfEven);
}

// Adds the kit's materials. Code 0 is skipped, but the quantity is not tested as it is for
// procedures, so fractions and zero are printed as stored.
void TListaKits::materiais(Kit &kit)
{
    Query &q = m_consultas->materiais;
    q.close();
    q.setParam(QStringLiteral("PACOTE"), kit.pacote);
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.field(0).asInteger();
        if (codigo == 0)
            continue;
        const Decimal quantidade = q.field(1).asDecimal();
        if (!m_opcoes.valor) {
            linha(kit, codigo, q.field(2).asString(), {}, q.field(1).value(), {}, {});
            continue;
        }
        const Decimal unitario = precoMaterial(codigo, q.field(3).value());
        const Decimal total = quantidade * unitario;
        kit.total += total;
        linha(kit, codigo, q.field(2).asString(), {}, q.field(1).value(), QVariant::fromValue(unitario),
              QVariant::fromValue(total));
    }
}

// Adds the extra items, priced through the same cache as the materials. With a plan chosen only
// that plan's items are read; otherwise those of all plans appear, each with its plan's name.
void TListaKits::extras(Kit &kit)
{
    Query &q = m_consultas->extras;
    q.close();
    q.setParam(QStringLiteral("PACOTE"), kit.pacote);
    if (m_opcoes.convenio)
        q.setParam(QStringLiteral("CONVENIO"), *m_opcoes.convenio);
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.field(0).asInteger();
        if (codigo == 0)
            continue;
        const QString plano = q.field(5).asString();
        if (!m_opcoes.valor) {
            linha(kit, codigo, q.field(3).asString(), plano, q.field(1).value(), {}, {});
            continue;
        }
        const Decimal unitario = precoMaterial(codigo, q.field(4).value());
        const Decimal total = q.field(1).asDecimal() * unitario;
        kit.total += total;
        // The type is trimmed before comparing, so "+ " prints in black, while a blank or any
        // other type prints in red.
        linha(kit, codigo, q.field(3).asString(), plano, q.field(1).value(), QVariant::fromValue(unitario),
              QVariant::fromValue(total), q.field(2).asString().trimmed() != u"+");
    }
}
