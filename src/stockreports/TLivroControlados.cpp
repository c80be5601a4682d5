/*
 * Produces the controlled-products book: for each product, an opening balance, its dated movements
 * with a running balance, and its totals. The constructor copies the statement lines, declares the
 * row columns and lets `monta` build the bands; `calcula` then runs before each output. It writes
 * the filter lines, walks `Produtos`, and for each product reads the opening balance and the
 * movements, holding the rows back until the totals are known. Patient names come through the
 * second transaction, the other data through the first. The bands and `calcula` meet in `m_linhas`
 * and in the element names.
 */
#include "stockreports/TLivroControlados.h"

#include "stockreports/RelatorioAnalise.h"

#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"

#include <QColor>

namespace {

const QColor Verde = QColor::fromRgb(0xCE, 0xFE, 0xCE); // 13565902 as the designed BGR value

// Text that does not fit the format gives an invalid date, which `literal` in turn renders as an
// empty string.
QDate dataDoRotulo(const QString &texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// Month first, for the date literals written into the filter lines: 5 March 2026 becomes
// 03/05/2026. The parameters of INVENTARIO are day first, so the two formats must not be swapped.
QString literal(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// Positions of the cells in a row. `NomesColunas` must list the same names in the same order,
// because the columns are added from that list while the cells are filled by these indexes.
// NColunas stays last, as it gives the row its size.
enum Coluna { PRODUTO, A_NOME, TIPOMC, SALDOANT, DATA, NOME, DOCUMENTO, ENTRADAS, SAIDAS, PERDAS, SALDO, OBSERVACAO,
              COR, TOTENT, TOTSAI, TOTPER, NColunas };
const char *const NomesColunas[] = {"PRODUTO", "A_NOME", "TIPOMC", "SALDOANT", "DATA", "NOME", "DOCUMENTO", "ENTRADAS",
                                    "SAIDAS", "PERDAS", "SALDO", "OBSERVACAO", "COR", "TOTENT", "TOTSAI", "TOTPER"};

} // namespace

const QStringList TLivroControlados::LinhasProdutos = {
    QStringLiteral("SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.PSALDOANT, Produtos.TIPOMC"),
    QStringLiteral("FROM PRODUTOS Produtos"),
    QStringLiteral("WHERE Produtos.CONTROLADO = 'S'"),
    QStringLiteral("ORDER BY Produtos.TIPOMC, Produtos.A_NOME"),
};

// UNION ALL: two equal lines of one document are two movements, not one. Each select also
// brings what the row prints about its document (supplier and invoice, exit type, attendance,
// cost centre and note), so the book reads no document once per line.
const QStringList TLivroControlados::LinhasMovimentos = {
    QStringLiteral("SELECT Entra1.DATA, COALESCE(Entra2.QUANTIDADE, 0) AS QUANTIDADE, Entra2.FATOR, CAST('E' AS CHAR(1)) AS TIPO, "
      "CAST('X' AS CHAR(1)) AS TIPOM, Entra1.NUMERO AS NUMEROX, Entra2.LOTE, Entra2.VALIDADE, Entra1.NUMERONF, "
      "Entra1.TIPOENTRADA, CAST(Cadastro.NOME AS VARCHAR(60)) AS FONTE, CAST(NULL AS CHAR(1)) AS TIPOSAIDA, "
      "CAST(NULL AS BLOB SUB_TYPE TEXT) AS OBSERVACAO, CAST(NULL AS INTEGER) AS CODIGOINT, 0 AS CABECALHO"),
    QStringLiteral("FROM ENTRA2 Entra2"),
    QStringLiteral("INNER JOIN ENTRA1 Entra1 ON (Entra1.NUMERO = Entra2.ENTRADA) "
      "LEFT JOIN CADASTRO Cadastro ON (Cadastro.FORNECEDOR = Entra1.CLIFOR)"),
    QStringLiteral("WHERE 0 = 0"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT Saida2.DATA, COALESCE(Saida2.QUANTIDADE, 0), Saida2.FATOR, 'S', 'X', Saida2.CODSAIDA, Saida2.LOTE, "
      "Saida2.VALIDADE, NULL, NULL, C.A_NOME, S1.TIPOSAIDA, S1.OBSERVACAO, S1.CODIGOINT, "
      "IIF(S1.CODSAIDA IS NULL, 0, IIF(C.CCUSTO IS NULL, 1, 2))"),
    QStringLiteral("FROM SAIDA2 Saida2 LEFT JOIN SAIDA1 S1 ON (S1.CODSAIDA = Saida2.CODSAIDA) "
      "LEFT JOIN CCUSTO C ON (C.CCUSTO = S1.CCUSTO)"),
    QStringLiteral("WHERE 0 = 0"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT Dev1.DATA, COALESCE(Dev2.QUANTIDADE, 0), Dev2.FATOR, 'D', Dev1.TIPODEV, Dev1.NUMERO, Dev2.LOTE, "
      "Dev2.VALIDADE, NULL, NULL, NULL, NULL, NULL, NULL, 0"),
    QStringLiteral("FROM DEV2 Dev2"),
    QStringLiteral("INNER JOIN DEV1 Dev1 ON (Dev1.NUMERO = Dev2.CODDEV)"),
    QStringLiteral("WHERE 0 = 0"),
    QStringLiteral("ORDER BY 1"),
};

// `m_fatura` is held as a reference, so the billing transaction must outlive the report.
TLivroControlados::TLivroControlados(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : Produtos(TransZelva), m_fatura(TransFatura), m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = LinhasProdutos;
    // A copy per instance: `calcula` overwrites its filter lines at each output, and the shared
    // constant has to stay as it is.
    CCMU_AGORA = LinhasMovimentos;
    for (const char *c : NomesColunas)
        m_linhas.addColumn(QString::fromLatin1(c));
    monta();
    beforePrint = [this](Report &) { calcula(); };
    afterPrint = [this](Report &) { Produtos.close(); };
}

// Each part appears only when it has something to show. Lot " A12 " with expiry 31 October 2027
// gives ", Lt: A12, Valido:31/10/27"; with neither, the result is empty and the name it is
// appended to stays unchanged.
QString TLivroControlados::SufixoLote(const QString &lote, const QDate &validade)
{
    QString s;
    if (!lote.trimmed().isEmpty())
        s = QStringLiteral(", Lt: ") + lote.trimmed();
    if (validade.isValid())
        s += QStringLiteral(", Valido:") + validade.toString(QStringLiteral("dd/MM/yy"));
    return s;
}

QStringList TLivroControlados::LinhasFiltro(const QDate &inicio, const QDate &fim, const QString &estoque,
                                            int centroCusto)
{
    // Each select reaches the cost centre of its own document: the exit line carries its
    // header's, entries and returns keep it on the header.
    const auto custo = [centroCusto](const char *tabela) {
        return centroCusto > 0 ? QStringLiteral(" AND %1.CCUSTO=%2").arg(QString::fromLatin1(tabela)).arg(centroCusto) : QString();
    };
    // The period's last day counts whole: documents carry their time of day.
    const QString periodo = QStringLiteral(" >= '") + literal(inicio) + QStringLiteral("' AND %1.DATA <= '") + literal(fim) + QStringLiteral(" 23:59:59' ");
    // Empty or non-numeric text converts to 0, which means no stock condition. Since the number is
    // written back from the integer, the raw text never enters the statement.
    const int stok = estoque.trimmed().toInt();
    if (stok != 0) {
        const QString s = QString::number(stok);
        return {QStringLiteral("WHERE entra2.MOVSTOK = '") + s + QStringLiteral("' and entra2.numero = :NUMERO AND  Entra1.DATA") +
                    periodo.arg(QStringLiteral("Entra1")) + custo("Entra1"),
                QStringLiteral("WHERE saida2.MOVSTOK = '") + s + QStringLiteral("' and saida2.codigomm = :NUMERO AND Saida2.DATA") +
                    periodo.arg(QStringLiteral("Saida2")) + custo("Saida2"),
                QStringLiteral("WHERE dev2.MOVSTOK = '") + s + QStringLiteral("' and dev2.numero = :NUMERO AND Dev1.DATA") +
                    periodo.arg(QStringLiteral("Dev1")) + custo("Dev1")};
    }
    // Exits are matched on `codigomm` and dated by their own line, while entries and returns are
    // matched on `numero` and dated by their header.
    return {QStringLiteral("WHERE (entra2.numero = :NUMERO) AND Entra1.DATA") + periodo.arg(QStringLiteral("Entra1")) + custo("Entra1"),
            QStringLiteral("WHERE (saida2.codigomm = :NUMERO) AND Saida2.DATA") + periodo.arg(QStringLiteral("Saida2")) + custo("Saida2"),
            QStringLiteral("WHERE (dev2.numero = :NUMERO) AND Dev1.DATA") + periodo.arg(QStringLiteral("Dev1")) + custo("Dev1")};
}

// The opening balance is computed by the INVENTARIO procedure, narrowed to one product by the
// condition passed as text in CONSULTA. Stock 0 is passed on as it is. If the procedure returns no
// row, the balance starts from zero.
Decimal TLivroControlados::saldoAnterior(int produto, const QDate &inicio, const QDate &fim)
{
    Query q(Produtos.transaction());
    q.setSql(QStringLiteral("SELECT SALDOANTERIOR from INVENTARIO( :DATA1, :DATA2, :ESTOQUE, :CONSULTA )"));
    q.setParam(QStringLiteral("DATA1"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("DATA2"), fim.toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("ESTOQUE"), x_Estoque.trimmed().toInt());
    q.setParam(QStringLiteral("CONSULTA"), QStringLiteral("WHERE NUMERO=") + QString::number(produto));
    q.open();
    return q.eof() ? Decimal() : Convert::toDecimal(q.value(QStringLiteral("SALDOANTERIOR")));
}

// Looks up the patient of an attendance, remembering the answer for the rest of the output. An
// empty result is remembered too, so an attendance without a patient is not queried again; the
// caller takes an empty name as "keep the name already chosen".
QString TLivroControlados::nomePaciente(int atendimento)
{
    const auto achado = m_pacientes.constFind(atendimento);
    if (achado != m_pacientes.cend())
        return achado.value();
    // Counted after the cache has been tried, so the figure is the number of queries run and not
    // the number of names asked for.
    ++m_consultasPaciente;
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT PACIENTE.A_NOME FROM CPS1 INNER JOIN PACIENTE ON ( PACIENTE.CODIGOPAC = CPS1.CODIGOPAC ) "
               "WHERE CPS1.CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    q.open();
    const QString nome = q.eof() ? QString() : q.value(QStringLiteral("A_NOME")).toString().trimmed();
    m_pacientes.insert(atendimento, q.eof() ? QString() : nome);
    return nome;
}

void TLivroControlados::calcula()
{
    // Rows, names and counter all start afresh, so a patient renamed between two outputs shows the
    // new name.
    m_linhas.clear();
    m_pacientes.clear();
    m_consultasPaciente = 0;
    const QDate inicio = dataDoRotulo(w_DataInicial), fim = dataDoRotulo(w_DataFinal);
    const QStringList filtros = LinhasFiltro(inicio, fim, x_Estoque, CentroCusto);
    // These positions are the three WHERE lines of the union. Inserting a line into
    // `LinhasMovimentos` moves them, and these indexes must follow.
    CCMU_AGORA[3] = filtros[0];
    CCMU_AGORA[7] = filtros[1];
    CCMU_AGORA[12] = filtros[2];
    if (ReportElement *e = element(QStringLiteral("w_Titulo")))
        e->text = w_Titulo;
    if (ReportElement *e = element(QStringLiteral("w_DataInicial")))
        e->text = w_DataInicial;
    if (ReportElement *e = element(QStringLiteral("w_DataFinal")))
        e->text = w_DataFinal;
    // the stock chosen in the filter, not the user's own: the book may read another or all
    if (ReportElement *e = element(QStringLiteral("Numero"))) {
        const int estoque = x_Estoque.trimmed().toInt();
        e->text = estoque == 0 ? QStringLiteral("Todos") : QString::number(estoque);
    }
    // The front group is the product group that `monta` creates. The option is applied at each
    // output because the bands are built once, before the dialog has set it.
    detail().groups().front()->forceNewPage = x_PulaPagina;

    // Created after the filter lines are in place, since it receives the statement as it stands
    // now; inside the loop just the product parameter changes.
    Query movimentos(Produtos.transaction());
    movimentos.sql() = CCMU_AGORA;

    // Declared outside the product loop, so the alternation runs on from one product to the next.
    // It flips before being stored, which makes the first row green.
    bool verde = false;
    Produtos.close();
    Produtos.open();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int produto = Produtos.fieldByName("NUMERO").value().toInt();
        // Rows wait here because each one carries the totals of its product, which are known only
        // after the last movement.
        std::vector<QVariantList> linhas;
        movimentos.close();
        movimentos.setParam(QStringLiteral("NUMERO"), produto);
        movimentos.open();
        // Tested before the opening balance is read, so a product that will not be printed does
        // not cost a call to INVENTARIO.
        const bool comMovimento = !movimentos.eof();
        if (!comMovimento && !x_SemMovimento)
            continue;
        // Exact, so a balance that comes back to nothing prints and sums as nothing.
        const Decimal anterior = saldoAnterior(produto, inicio, fim);
        Decimal saldo = anterior, entradas, saidas, perdas;
        // Captures `saldo` by reference and stores its value at the moment of the call, so it has
        // to be called after the movement has been applied. A `coluna` of -1 leaves the entry,
        // exit and loss cells empty.
        const auto linha = [&](const QVariant &data, const QString &nome, const QVariant &documento, int coluna,
                               Decimal quantidade, const QVariant &observacao) {
            QVariantList l(NColunas);
            l[PRODUTO] = produto;
            l[A_NOME] = Produtos.fieldByName("A_NOME").value().toString().trimmed();
            l[TIPOMC] = Produtos.fieldByName("TIPOMC").value();
            l[SALDOANT] = QVariant::fromValue(anterior);
            l[DATA] = data;
            l[NOME] = nome;
            l[DOCUMENTO] = documento;
            if (coluna >= 0)
                l[coluna] = QVariant::fromValue(quantidade);
            l[SALDO] = QVariant::fromValue(saldo);
            l[OBSERVACAO] = observacao;
            verde = !verde;
            l[COR] = verde;
            linhas.push_back(l);
        };
        // A product without movement gets a single row without date or document, whose balance
        // equals the opening one; the product header and footer thus still have a row to print
        // from.
        if (!comMovimento)
            linha(QVariant(), QString(), QVariant(), -1, Decimal(), QVariant());
        for (; !movimentos.eof(); movimentos.next()) {
            // The quantity is converted by the factor of its line: 2 with factor 10 counts as 20.
            // A null or zero factor is read as 1, since multiplying by 0 would make the movement
            // vanish from the balance.
            const int fatorLido = movimentos.value(QStringLiteral("FATOR")).toInt();
            const Decimal quantidade =
                Convert::toDecimal(movimentos.value(QStringLiteral("QUANTIDADE"))) * Decimal(fatorLido == 0 ? 1 : fatorLido);
            const QString tipo = movimentos.value(QStringLiteral("TIPO")).toString().trimmed();
            const QVariant numerox = movimentos.value(QStringLiteral("NUMEROX"));
            xLoteValidade = SufixoLote(movimentos.value(QStringLiteral("LOTE")).toString(),
                                       movimentos.value(QStringLiteral("VALIDADE")).toDateTime().date());
            QString nome;
            QVariant documento, observacao;
            int coluna = -1;
            // Entries show the invoice number, except type 3, which shows the number of the entry
            // itself.
            if (tipo == u"E") {
                entradas += quantidade;
                saldo += quantidade;
                coluna = ENTRADAS;
                documento = movimentos.value(QStringLiteral("TIPOENTRADA")).toString().trimmed() == u"3" ? numerox
                                                                                           : movimentos.value(QStringLiteral("NUMERONF"));
                nome = movimentos.value(QStringLiteral("FONTE")).toString().trimmed() + xLoteValidade;
            } else if (tipo == u"D") {
                // Returns have no column of their own: they raise the balance and count among the
                // entries. Type 9 differs just in the wording.
                entradas += quantidade;
                saldo += quantidade;
                coluna = ENTRADAS;
                nome = (movimentos.value(QStringLiteral("TIPOM")).toString().trimmed() == u"9" ? QStringLiteral("INVENTÁRIO")
                                                                                   : QStringLiteral("DEVOLUÇÃO")) +
                       xLoteValidade;
                documento = numerox;
            } else if (tipo == u"S") {
                // The balance drops by the quantity whether the exit proves to be consumption or
                // loss; the branches below decide only which column and total receive it.
                saldo -= quantidade;
                coluna = SAIDAS;
                // 0: no header; 1: a header whose cost centre is gone; 2: header and cost centre
                const int cabecalho = movimentos.value(QStringLiteral("CABECALHO")).toInt();
                const QVariant atendimento = movimentos.value(QStringLiteral("CODIGOINT"));
                QString tipoSaida;
                // The name is settled by successive overrides: the transfer wording first, then
                // the cost centre when the attendance is zero, then the patient if one is found.
                // Changing the order of these blocks changes who is printed as the consumer.
                if (cabecalho == 2) {
                    tipoSaida = movimentos.value(QStringLiteral("TIPOSAIDA")).toString().trimmed();
                    if (tipoSaida == u"4") {
                        nome = QStringLiteral("TRANSFERENCIA") + xLoteValidade;
                        documento = numerox;
                    }
                    if (!atendimento.isNull() && atendimento.toLongLong() == 0)
                        nome = movimentos.value(QStringLiteral("FONTE")).toString().trimmed() + xLoteValidade;
                    observacao = movimentos.value(QStringLiteral("OBSERVACAO"));
                }
                // A null attendance skips this step. Otherwise the exit number becomes the
                // document even if no patient is found, and the name chosen above stays.
                if (cabecalho >= 1 && !atendimento.isNull()) {
                    documento = numerox;
                    const QString paciente = nomePaciente(atendimento.toInt());
                    if (!paciente.isEmpty())
                        nome = paciente + xLoteValidade;
                }
                // Exit types 6 and 0 are losses and are left out of the exits total. The type is
                // read only when the header and its cost centre both exist, so other exits have an
                // empty type here and count as ordinary exits.
                if (tipoSaida == u"6" || tipoSaida == u"0") {
                    perdas += quantidade;
                    coluna = PERDAS;
                } else {
                    saidas += quantidade;
                }
            }
            linha(movimentos.value(QStringLiteral("DATA")), nome, documento, coluna, quantidade, observacao);
        }
        // The last balance equals opening + entries − exits − losses. Opening 10, an entry of 5
        // and a type 6 exit of 3 leave 12, with totals 5, 0 and 3. Writing the totals on all rows
        // of the product lets the footer read them whichever row is current.
        for (QVariantList &l : linhas) {
            l[TOTENT] = QVariant::fromValue(entradas);
            l[TOTSAI] = QVariant::fromValue(saidas);
            l[TOTPER] = QVariant::fromValue(perdas);
            m_linhas.addRow(l);
        }
    }
    movimentos.close();
    // Rewinds the source after filling it, so the layout starts from the first row.
    m_linhas.first();
}

// Runs once, from the constructor, and fixes the geometry; what varies between outputs is left to
// named elements and to the rows.
void TLivroControlados::monta()
{
    page.orientation = PageOrientation::Landscape;
    title = QStringLiteral("Livro de Controlados");
    font.pointSize = 7;
    // Full width of the table: the last column starts at 244 and is 33 wide, ending at 277, where
    // the footer rule also ends.
    const double L = 277;

    ReportBand &cab = pageHeader(30);
    const double topo = m_mobilia.BlocoEmpresa(cab, QString());
    // The header is cut to what the company block used plus 6 for the period row, whose labels are
    // 4 high.
    cab.height = topo + 6;
    cab.label(QStringLiteral("Data:"), {0, topo, 10, 4}).bold();
    cab.label(QStringLiteral("de"), {10, topo, 5, 4});
    cab.label(QString(), {15, topo, 18, 4}).named(QStringLiteral("w_DataInicial"));
    cab.label(QStringLiteral("até"), {33, topo, 6, 4});
    cab.label(QString(), {39, topo, 18, 4}).named(QStringLiteral("w_DataFinal"));
    cab.label(QStringLiteral("Estoque:"), {60, topo, 14, 4}).bold();
    cab.label(QString(), {74, topo, 10, 4}).named(QStringLiteral("Numero"));

    const QString inteiro = QStringLiteral("#,##0"), quantidade = QStringLiteral("0.####");
    using RelatorioAnalise::Negrito;
    // The four quantity columns are 20 wide and start at 129, 149, 169 and 189, so they touch and
    // end at 209. That leaves 212 to 242 free for the signature before the notes at 244.
    const auto movimento = [&](const QString &titulo, const QString &campo, double x) {
        return ColunaTabular{.titulo = titulo, .campo = campo, .x = x, .largura = 20, .alinhamento = Qt::AlignRight,
                             .formato = quantidade};
    };
    // each product's totals under the column they total
    const auto total = [&](const QString &campo, double x, const QString &coluna) {
        return CelulaTabular{.campo = campo, .rect = Milimetros::r(x, 1, 20), .alinhamento = Qt::AlignRight, .formato = inteiro,
                             .negrito = true, .coluna = coluna};
    };
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 0, .largura = 16,
                  .formato = QStringLiteral("dd/mm/yyyy")},
                 // A long source with its lot and validity goes on to further lines rather than being cut.
                 {.titulo = QStringLiteral("Fonte/Consumido por"), .campo = QStringLiteral("NOME"), .x = 17, .largura = 90,
                  .nome = QStringLiteral("NOME"), .quebra = true},
                 {.titulo = QStringLiteral("Documento"), .campo = QStringLiteral("DOCUMENTO"), .x = 108, .largura = 20,
                  .tipo = CellKind::Identifier},
                 movimento(QStringLiteral("Entradas"), QStringLiteral("ENTRADAS"), 129),
                 movimento(QStringLiteral("Saidas"), QStringLiteral("SAIDAS"), 149),
                 movimento(QStringLiteral("Perdas"), QStringLiteral("PERDAS"), 169),
                 movimento(QStringLiteral("Saldo Atual"), QStringLiteral("SALDO"), 189),
                 {.titulo = QStringLiteral("Observação"), .campo = QStringLiteral("OBSERVACAO"), .x = 244, .largura = 33}};
    // the titles open each product, under its line
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    // "Movimentação" spans 129 to 189, exactly the entries, exits and losses columns. The column
    // titles go at 5, below it.
    t.faixaTitulos.celulas = {{.texto = QStringLiteral("Movimentação"), .rect = Milimetros::r(129, 0.5, 60),
                               .alinhamento = Qt::AlignHCenter, .negrito = true},
                              Negrito(QStringLiteral("Assinatura"), Milimetros::r(212, 5, 30))};
    t.yTitulos = 5;
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    // Grouped on the product number, so two products with the same name remain separate. The rows
    // of one product are adjacent because `calcula` adds them in one go.
    t.grupos = {{.campo = QStringLiteral("PRODUTO"),
                 .cabecalho = {6, {}, {}, {Negrito(QStringLiteral("Produto:"), Milimetros::r(0, 1, 14)),
                                           Negrito({}, Milimetros::r(14, 1, 14), QStringLiteral("PRODUTO")),
                                           Negrito({}, Milimetros::r(30, 1, 150), QStringLiteral("A_NOME")),
                                           Negrito(QStringLiteral("Classificação Item:"), Milimetros::r(190, 1, 30)),
                                           Negrito({}, Milimetros::r(220, 1, 12), QStringLiteral("TIPOMC"))}},
                 .rodape = {6, {}, {QLineF(0, 0.3, L, 0.3)},
                            {Negrito(QStringLiteral("Total Entradas"), Milimetros::r(60, 1, 30)), total(QStringLiteral("TOTENT"), 90, QStringLiteral("ENTRADAS")),
                             Negrito(QStringLiteral("Total Saidas:"), Milimetros::r(120, 1, 25)), total(QStringLiteral("TOTSAI"), 145, QStringLiteral("SAIDAS")),
                             Negrito(QStringLiteral("Total por Perdas:"), Milimetros::r(175, 1, 30)),
                             total(QStringLiteral("TOTPER"), 205, QStringLiteral("PERDAS"))}}}};
    t.rodape = QStringLiteral("LivroControlados");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);

    // The titles hang as a child band under the product line, and the opening balance as a child
    // of the titles, which gives the printing order product, titles, opening balance, movements.
    ReportBand &titulos = bandas.grupos.front()->header().child(10);
    m_mobilia.ColoreComCorRelatorio(titulos);
    t.titulosEm(titulos);
    ReportBand &anterior = titulos.child(5);
    anterior.label(QStringLiteral("Saldo Anterior"), {108, 0.5, 40, 4}).bold();
    // Placed at 189 with width 20, the same as the balance column, so the opening figure lines up
    // with the running balances below it.
    anterior.field(QStringLiteral("SALDOANT"), {189, 0.5, 20, 4}).format(quantidade).alignRight().bold().named(QStringLiteral("w_SaldoAnterior")).under(QStringLiteral("SALDO"));

    // the signature is a rule on each row, under its title
    ReportBand &linha = bandas.dados->band();
    // Runs from 212 to 242, the same span as the "Assinatura" title.
    linha.line(QLineF(212, 4.5, 242, 4.5), 0.1);
    // The colour comes from the flag stored in the current row, so it depends on the data and not
    // on how many times a band has been drawn.
    linha.beforePrint = [this](ReportBand &b, bool &) {
        b.background = m_linhas.value(QStringLiteral("COR")).toBool() ? Verde : QColor(Qt::white);
    };
}
