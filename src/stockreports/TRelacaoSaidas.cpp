/*
 * Builds the list of stock exits, with items, costs and totals, as a report over two in-memory row
 * sets. The constructor writes the default query texts, lays out the bands and installs the hooks,
 * while reading waits for beforePrint. There the exits come first, then the items, costed product
 * by product and summed per exit, then the patients' names, and last the exit rows are completed
 * with total and patient. Query texts, captions and band switches set between construction and the
 * run therefore take effect. afterPrint closes the datasets and drops the cost query.
 */
#include "stockreports/TRelacaoSaidas.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "reportkit/RelatorioTabular.h"

#include <QSet>

namespace {

// Attendances whose patients one query reads; the numbers are whole numbers written in
// decimal, so no text reaches the statement.
constexpr int PacientesPorConsulta = 500;

} // namespace

// Rows are added by position, so these column lists must keep the same order as the values pushed
// in leSaidas and leItens. CODSAIDA must stay first in m_saidas because beforePrint reads it as
// l[0].
TRelacaoSaidas::TRelacaoSaidas(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : Saida1(TransZelva), Saida2(TransZelva), m_fatura(TransFatura),
      m_saidas({QStringLiteral("CODSAIDA"), QStringLiteral("PEDIDO"), QStringLiteral("CCUSTO"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODIGOINT"), QStringLiteral("A_NOME"),
                QStringLiteral("PACIENTE"), QStringLiteral("TOTAL")}),
      m_itens({QStringLiteral("CODSAIDA"), QStringLiteral("CODIGOMM"), QStringLiteral("DESCRICAO"), QStringLiteral("QUANTIDADE"), QStringLiteral("CMU"), QStringLiteral("TOTALPRODUTO"),
               QStringLiteral("INDICE")}),
      m_mobilia(*this, dados)
{
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
    // The pointer is captured, not the data, so the stock number is read at each run and `dados`
    // must outlive the report; a null one gives stock 0.
    EstoqueAtual = [dados] { return dados ? dados->w_NumFarmacia : 0; };
    Configuracao = [] { return ContextoSistema::atual().IniConfig(); };

    Saida1.setObjectName(QStringLiteral("Saida1"));
    Saida1.setReadOnly(true);
    Saida1.selectSql() = {
        QStringLiteral("SELECT Saida1.CODSAIDA, Saida1.PEDIDO, Saida1.CCUSTO, Saida1.DATA, Saida1.HORA, Saida1.CODIGOINT, "
          "Ccusto.A_NOME, Ccusto.CCUSTO"),
        QStringLiteral("FROM SAIDA1 Saida1"), QStringLiteral("INNER JOIN CCUSTO Ccusto ON  (Saida1.CCUSTO = Ccusto.CCUSTO)  "),
        QStringLiteral("WHERE SAIDA1.CODSAIDA = 1"), QStringLiteral("ORDER BY Saida1.DATA, Saida1.HORA")};
    // The items of all the exits at once: line 5 takes the exits' condition at each run.
    Saida2.setObjectName(QStringLiteral("Saida2"));
    Saida2.setReadOnly(true);
    // SAIDA1 is joined only so that the exits' condition can be applied here. The LEFT JOINs keep
    // items whose product or class is not found. The order must begin with CODSAIDA, because the
    // items band takes each exit's rows as one unbroken stretch.
    Saida2.selectSql() = {
        QStringLiteral("SELECT Saida2.CODSAIDA, Saida2.CODIGOMM, Produtos.A_NOME, Produtos.CODPUBLICO, Saida2.QUANTIDADE, "
          "Classes.INDICE"),
        QStringLiteral("FROM SAIDA2 Saida2"),
        QStringLiteral("INNER JOIN SAIDA1 Saida1 ON (Saida1.CODSAIDA = Saida2.CODSAIDA)"),
        QStringLiteral("LEFT JOIN PRODUTOS Produtos  ON  (Produtos.NUMERO = Saida2.CODIGOMM )  "),
        QStringLiteral("LEFT JOIN CLASSES Classes  ON  ( Classes.CLASSE = Produtos.TIPO )  "),
        QStringLiteral("WHERE SAIDA1.CODSAIDA = 1"),
        QStringLiteral(" and (saida2.codigomm is not null)"),
        QStringLiteral("ORDER BY Saida2.CODSAIDA, Saida2.SEQUENCIA")};

    m_fonteItens = std::make_unique<LinhasDoMestre>(m_itens, QStringLiteral("CODSAIDA"), m_saidas, QStringLiteral("CODSAIDA"));

    font.pointSize = 7;
    title = w_Titulo;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.label(QString(), {120, titulo.height - 5, 70, 4}).named(QStringLiteral("Numero")).alignRight().bold();
    // The hook already on the band is kept and called first, since the assignment below would
    // otherwise replace it.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // The texts are copied each time the band prints, so captions changed after construction
        // and the Numero computed by the run appear. A name with no element in the band is
        // skipped.
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}, {"Numero", &Numero}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    RelatorioTabular t;
    t.colunas = ColunasSaida();
    // These columns continue where ColunasSaida ends (50 + 10 = 60): 61 to 116, 117 to 135 and 137
    // to 190, the right edge shared with the totals and the items.
    t.colunas.push_back({.titulo = QStringLiteral("Centro de Custo"), .campo = QStringLiteral("A_NOME"), .x = 61, .largura = 55});
    t.colunas.push_back({.titulo = QStringLiteral("Prontuário"), .campo = QStringLiteral("CODIGOINT"), .x = 117, .largura = 18,
                         .alinhamento = Qt::AlignRight});
    t.colunas.push_back({.campo = QStringLiteral("PACIENTE"), .x = 137, .largura = 53});
    t.faixaTitulos = {5, QStringLiteral("Titulo1")};
    t.yTitulos = 0.5;
    t.fonte = &m_saidas;
    t.yLinha = 0.5;
    t.nomeLinha = QStringLiteral("Detalhe");
    // Label and value meet at 162 (140 + 22, or 137 + 25) and the value ends at 190. `soma` is
    // true for the date and report totals, which add up the exits' TOTAL, and false for the exit's
    // own footer, whose row already carries the finished figure.
    const auto total = [](const QString &rotulo, double x, double y, double largura, bool negrito, bool soma) {
        return std::vector<CelulaTabular>{
            {.texto = rotulo, .rect = Milimetros::r(x, y, largura), .negrito = negrito},
            {.campo = QStringLiteral("TOTAL"), .rect = Milimetros::r(162, y, 28), .alinhamento = Qt::AlignRight,
             .formato = QStringLiteral("#,##0.00"), .negrito = negrito, .soma = soma, .coluna = QStringLiteral("TOTALPRODUTO"),
             .tipo = CellKind::Money}};
    };
    // Date is the outer group and exit the inner one; Bandas reaches them as front() and back(),
    // so a change of order here must be matched there.
    t.grupos = {{.campo = QStringLiteral("DATA"),
                 .nome = QStringLiteral("GrupoData"),
                 .cabecalho = {6, {}, {}, {{.texto = QStringLiteral("Data:"), .rect = Milimetros::r(0, 1, 10), .negrito = true},
                                            {.campo = QStringLiteral("DATA"), .rect = Milimetros::r(10, 1, 20),
                                             .formato = QStringLiteral("dd/mm/yyyy"), .negrito = true}}},
                 .rodape = {6, QStringLiteral("QRBand2"), {}, total(QStringLiteral("Sub Total:"), 140, 1, 22, true, true)}},
                {.campo = QStringLiteral("CODSAIDA"),
                 .nome = QStringLiteral("QRGroup1"),
                 .rodape = {5, QStringLiteral("TotalporSaida"), {}, total(QStringLiteral("Total por Saída"), 137, 0.5, 25, false, false)}}};
    // Titles go through fromUtf8 because they hold accented letters; field names and formats are
    // plain ASCII.
    const auto item = [](const char *titulo, const char *campo, double x, double largura, bool direita, const char *formato) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = largura,
                             .alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft, .formato = QString::fromLatin1(formato)};
    };
    t.subTabelas = {{.colunas = {item("Codigo", "CODIGOMM", 8, 16, true, ""), item("Descrição do Produto", "DESCRICAO", 26, 100, false, ""),
                                 item("Quant.", "QUANTIDADE", 127, 18, true, "#,##0.00"), item("Custo", "CMU", 146, 20, true, "0.0000"),
                                 item("Total", "TOTALPRODUTO", 167, 23, true, "0.00")},
                     .fonte = m_fonteItens.get(),
                     .alturaLinha = 4,
                     .nomeLinha = QStringLiteral("QRSubDetail1"),
                     .faixaTitulos = {4, QStringLiteral("ChildBand1")}}};
    // the sub-totals and the total go under the items' "Total"
    t.subTabelas[0].colunas[4].coluna = QStringLiteral("TOTALPRODUTO");
    // The product code is a number used as a label, not an amount, hence the identifier kind.
    t.subTabelas[0].colunas[0].tipo = CellKind::Identifier;
    t.sumario = {7, QStringLiteral("QRBand1"), {}, total(QStringLiteral("Total:"), 140, 1.5, 22, true, true)};
    t.rodape = QStringLiteral("RelacaoSaidas");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // The two captions are passed as members because the line keeps references to them until it
    // prints.
    LinhaDepartamentos(*bandas.titulos, w_Depto1, w_Depto2);

    // Must follow monta, which creates the item band, groups and summary that Bandas switches.
    Bandas(false, false);

    beforePrint = [this](Report &) {
        const int estoque = EstoqueAtual ? EstoqueAtual() : 0;
        const IniFile *ini = Configuracao ? Configuracao() : nullptr;
        // Stock 3 named "Central" in config.ini gives "3-Central"; without a configuration it is
        // "3-".
        Numero = QString::number(estoque) + QStringLiteral("-")
                 + (ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + QString::number(estoque)) : QString());
        // Set before leItens runs, because custo compares it with "S" to pick the cost column.
        // With "S" the costs are asked for stock 1 whatever stock is running, though Numero still
        // shows the running one.
        matmedCpsSUS = Parametro ? Parametro(QStringLiteral("matmedCpsSUS")).trimmed() : QString();
        m_estoqueCusto = matmedCpsSUS == u"S" ? 1 : estoque;
        m_periodoCusto1 = w_DataInicial;
        // Extends the period to the end of its last day: "31/03/2026" becomes "31/03/2026 23:59".
        m_periodoCusto2 = w_DataFinal + QStringLiteral(" 23:59");
        // Cached costs hold only for one period and stock, and both may differ in the next run.
        m_custos.clear();
        ChamadasCusto = 0;
        std::vector<QVariantList> saidas = leSaidas();
        const QHash<qint64, Decimal> totais = leItens();
        const QHash<qint64, QString> pacientes = lePacientes(saidas);
        m_saidas.clear();
        const int colInt = m_saidas.indexOf(QStringLiteral("CODIGOINT")), colPac = m_saidas.indexOf(QStringLiteral("PACIENTE")),
                  colTotal = m_saidas.indexOf(QStringLiteral("TOTAL"));
        for (QVariantList &l : saidas) {
            const qint64 atendimento = l[colInt].toLongLong();
            // An account with no name found, or an exit without one, leaves PACIENTE null.
            if (pacientes.contains(atendimento))
                l[colPac] = pacientes.value(atendimento);
            // An exit with no costed item is missing from `totais` and receives a default Decimal.
            l[colTotal] = QVariant::fromValue(totais.value(l[0].toLongLong()));
            m_saidas.addRow(l);
        }
    };
    // The next run reads everything again.
    afterPrint = [this](Report &) {
        Saida1.close();
        Saida2.close();
        // custo prepares the query again at the next run; the rows read stay available through
        // saidas() and itens().
        m_cmu.reset();
    };
}

TRelacaoSaidas::~TRelacaoSaidas() = default;

// Can be called again before each run, as it sets every switch anew. With both arguments true,
// items, date subtotals and grand total are hidden but the total per exit still prints.
void TRelacaoSaidas::Bandas(bool resumo, bool totalPorSaida)
{
    wTotalPorSaida = totalPorSaida;
    DataBand &corpo = detail();
    corpo.subDetails().front()->enabled = !resumo && !totalPorSaida;
    corpo.groups().front()->footerBand()->visible = !resumo;
    summary().visible = !resumo;
    corpo.groups().back()->footerBand()->visible = totalPorSaida;
}

std::vector<ColunaTabular> TRelacaoSaidas::ColunasSaida()
{
    return {{.titulo = QStringLiteral("Número"), .campo = QStringLiteral("CODSAIDA"), .x = 0, .largura = 16, .alinhamento = Qt::AlignRight},
            {.titulo = QStringLiteral("Pedido"), .campo = QStringLiteral("PEDIDO"), .x = 17, .largura = 16, .alinhamento = Qt::AlignRight},
            {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 35, .largura = 14, .formato = QStringLiteral("dd/mm/yy")},
            {.titulo = QStringLiteral("Hora"), .campo = QStringLiteral("HORA"), .x = 50, .largura = 10, .formato = QStringLiteral("hh:nn")}};
}

void TRelacaoSaidas::LinhaDepartamentos(ReportBand &cabecalho, const QString &depto1, const QString &depto2)
{
    ReportBand &deptos = cabecalho.child(5);
    deptos.label(QStringLiteral("Departamento:"), {0, 0.5, 22, 4});
    deptos.label(QString(), {22, 0.5, 70, 4}).named(QStringLiteral("w_Depto1"));
    deptos.label(QStringLiteral("Até Departamento:"), {94, 0.5, 28, 4});
    deptos.label(QString(), {122, 0.5, 68, 4}).named(QStringLiteral("w_Depto2"));
    // The lambda holds references, so a later change to either text is printed, and a temporary
    // passed as argument would be gone by then. The elements need no null check because both were
    // named just above.
    deptos.beforePrint = [&depto1, &depto2](ReportBand &b, bool &) {
        b.element(QStringLiteral("w_Depto1"))->text = depto1;
        b.element(QStringLiteral("w_Depto2"))->text = depto2;
    };
}

QString TRelacaoSaidas::Descricao(const QString &nome, const QString &codigoPublico)
{
    const QString codigo = codigoPublico.trimmed();
    // "Soro " with code " 123 " gives "Soro (123)", while ".5" or "XXXX1" gives just "Soro". The
    // comparison is case-sensitive, so "xxxx1" is kept.
    if (codigo.isEmpty() || codigo.startsWith(u'.') || codigo.startsWith(QStringLiteral("XXXX")))
        return nome.trimmed();
    return nome.trimmed() + QStringLiteral(" (") + codigo + QStringLiteral(")");
}

std::vector<QVariantList> TRelacaoSaidas::leSaidas()
{
    std::vector<QVariantList> saidas;
    // Closing first makes open run the condition as it now stands.
    Saida1.close();
    Saida1.open();
    for (Saida1.first(); !Saida1.eof(); Saida1.next())
        saidas.push_back({Saida1.fieldByName("CODSAIDA").value(), Saida1.fieldByName("PEDIDO").value(),
                          Saida1.fieldByName("CCUSTO").value(), Saida1.fieldByName("DATA").value(),
                          Saida1.fieldByName("HORA").value(), Saida1.fieldByName("CODIGOINT").value(),
                          Saida1.fieldByName("A_NOME").value(), QVariant(), QVariant()});
    return saidas;
}

QHash<qint64, Decimal> TRelacaoSaidas::leItens()
{
    m_itens.clear();
    // Works on a copy, so Saida2 keeps its own text. Saida2 is not opened here: it supplies the
    // text and the transaction, and a separate Query reads the rows.
    QStringList sql = Saida2.selectSql();
    if (sql.size() > 5)
        sql[5] = Saida1.selectSql().value(3);
    Query q(Saida2.transaction());
    q.setSql(sql.join(u'\n'));
    QHash<qint64, Decimal> totais;
    for (q.open(); !q.eof(); q.next()) {
        const qint64 saida = q.fieldByName("CODSAIDA").value().toLongLong();
        const qint64 produto = q.fieldByName("CODIGOMM").value().toLongLong();
        const Decimal quantidade = q.fieldByName("QUANTIDADE").asDecimal();
        const std::optional<Decimal> cmu = custo(produto);
        QVariant total;
        // An item without a known cost is still listed, with cost and value blank, and adds
        // nothing to its exit. Items of 3 at 2.50 and 2 at 1.25 give 7.50 + 2.50 = 10.00 for the
        // exit.
        if (cmu) {
            const Decimal t = quantidade * *cmu;
            total = QVariant::fromValue(t);
            totais[saida] += t;
        }
        m_itens.addRow({saida, produto,
                        Descricao(q.fieldByName("A_NOME").asString(), q.fieldByName("CODPUBLICO").asString()),
                        QVariant::fromValue(quantidade), cmu ? QVariant::fromValue(*cmu) : QVariant(), total,
                        q.fieldByName("INDICE").value()});
    }
    // Must come after the last row is added, since the index maps each exit to its rows in
    // m_itens.
    m_fonteItens->indexa();
    return totais;
}

std::optional<Decimal> TRelacaoSaidas::custo(qint64 produto)
{
    // A missing cost is cached too, as an empty optional, so the database is not asked again for
    // that product. ChamadasCusto therefore counts distinct products, not items.
    const auto it = m_custos.constFind(produto);
    if (it != m_custos.constEnd())
        return *it;
    ++ChamadasCusto;
    // prepared once per run and run again for each product
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(Saida2.transaction());
        m_cmu->setSql(QStringLiteral("select * from produtocmu (:produto,:data1,:data2, :stok)"));
    }
    Query &q = *m_cmu;
    q.close();
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), m_periodoCusto1);
    q.setParam(QStringLiteral("data2"), m_periodoCusto2);
    q.setParam(QStringLiteral("stok"), m_estoqueCusto);
    q.open();
    std::optional<Decimal> c;
    // Only the first row counts. No row or a null column means cost unknown, which is kept apart
    // from a cost of zero.
    if (!q.eof()) {
        const Field &f = q.fieldByName(matmedCpsSUS == u"S" ? QStringLiteral("CUSTOE") : QStringLiteral("CUSTOS"));
        if (!f.isNull())
            c = f.asDecimal();
    }
    q.close();
    m_custos.insert(produto, c);
    return c;
}

QHash<qint64, QString> TRelacaoSaidas::lePacientes(const std::vector<QVariantList> &saidas)
{
    const int colInt = m_saidas.indexOf(QStringLiteral("CODIGOINT"));
    QList<qint64> atendimentos;
    QSet<qint64> vistos;
    for (const QVariantList &l : saidas) {
        const qint64 a = l[colInt].toLongLong();
        // A null account converts to 0 and is skipped, and a repeated one is asked for once. With
        // none left the loop below runs no query, so the list in "in (...)" is never empty.
        if (a > 0 && !vistos.contains(a)) {
            vistos.insert(a);
            atendimentos << a;
        }
    }
    QHash<qint64, QString> nomes;
    // With 1200 accounts the batches hold 500, 500 and 200 numbers; std::min stops the last one at
    // the end of the list.
    for (qsizetype i = 0; i < atendimentos.size(); i += PacientesPorConsulta) {
        QStringList numeros;
        for (qsizetype j = i; j < std::min(atendimentos.size(), i + PacientesPorConsulta); ++j)
            numeros << QString::number(atendimentos[j]);
        Query q(m_fatura);
        q.setSql(QStringLiteral("select cps1.codigocps, paciente.a_nome paciente from cps1 "
                   "left join paciente on cps1.codigopac=paciente.codigopac where cps1.codigocps in (")
                 + numeros.join(u',') + u')');
        for (q.open(); !q.eof(); q.next())
            nomes.insert(q.fieldByName("CODIGOCPS").value().toLongLong(), q.fieldByName("PACIENTE").asString());
    }
    return nomes;
}
