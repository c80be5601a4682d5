/*
 * Prepares and drives three datasets: the editable product grid over RESUMO and two read-only
 * lists of billing lines. The constructor defines their SQL and fields, and FormActivate opens the
 * grid from LinhasResumo, whose lines TituloClick edits to change the order. The billing lists
 * take the product from the grid's current row and the period from the shared FiltroRelatorio, so
 * the grid must be open and positioned before they show anything useful. Printing passes the same
 * period and the cost centre range to a report created on first use.
 */
#include "stockreports/TCad_Consumo.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "reportkit/FiltroRelatorio.h"
#include "stockreports/ResultadoConsumo.h"
#include "stockreports/TRelatorioResultado.h"

#include <QLocale>

namespace {

// The stored figure columns, in the grid's order, with their titles.
struct Coluna {
    const char *campo;
    const char *titulo;
    // Null leaves the field without a display format from this table.
    const char *formato;
};
// The table also serves TituloClick as the list of sortable columns. An entry that is neither
// calculated nor A_NOME must be a column of RESUMO, because it is sorted with the prefix "R.", and
// must appear in the SELECT of montaResumo.
const Coluna kColunas[] = {
    {"CODIGO", "Codigo", nullptr},
    {"A_NOME", "Produto", nullptr},
    {"QUANT_FATURA", "Quant. Cobrar=S", "#,##0"},
    {"QUANT_FATURA1", "Quant. Cobrar=N", "#,##0"},
    {"UNITARIOFATURADO", "Unitário", "#,##0.00"},
    {"VALORFATURADO", "Total Faturado", "#,##0.00"},
    {"QUANT_CONSUMO", "Saidas", "#,##0"},
    {"DEVOLUCAO", "Devoluções", "#,##0"},
    {"CONSUMO", "Consumo", "#,##0"},
    {"ULTCOMPRA", "Valor", "#,##0.00"},
    {"TOTALCONSUMO", "Custo Consumo", "#,##0.00"},
    {"LUCRO", "Resultado", "#,##0.00"},
    {"DATAULTCOMPRA", "Data Ult. Compra", nullptr},
};

// A class without a grouping code is no excluded class.
const QString kFiltroGrade = QStringLiteral("WHERE R.CODIGO > 0 AND (COALESCE(C.AGRUPAMENTO, '') <> '99999999')");

// These columns exist only in the dataset, filled by onCalcFields, so they can be neither stored
// nor named in ORDER BY. A new calculated column has to be added here as well as in kColunas.
bool calculada(const QString &campo)
{
    return campo == u"UNITARIOFATURADO" || campo == u"CONSUMO" || campo == u"TOTALCONSUMO" || campo == u"LUCRO";
}

} // namespace

TCad_Consumo::TCad_Consumo(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : QObject(parent), Resumo(dados.sgbd().TransZelva()), Pacientes(dados.sgbd().TransFatura()),
      Pacientes1(dados.sgbd().TransFatura()), m_dados(dados),
      m_filtro(std::make_unique<FiltroRelatorio>(dados, tabFiltroZelva, nullptr))
{
    Agora = [] { return QTime::currentTime(); };
    FiltroRelatorio &f = *m_filtro;
    f.Caption = QStringLiteral("Calculo de Consumo");
    f.w_Intervalo = 3;
    f.w_Data2 = f.Hoje();
    // Custos() dereferences the range it looks up, so this must come before any use of it.
    f.adicionaFaixa(FaixaFiltro::Tipo::Custos);
    connect(&f, &FiltroRelatorio::alterado, this, &TCad_Consumo::alterado);
    montaResumo();
    montaPacientes();
}

// Defined here, where FiltroRelatorio and TRelatorioResultado are complete types; the header only
// declares them, and unique_ptr needs the full type to delete them.
TCad_Consumo::~TCad_Consumo() = default;

FaixaFiltro &TCad_Consumo::Custos() const
{
    return *m_filtro->faixa(FaixaFiltro::Tipo::Custos);
}

QString TCad_Consumo::LinhaAtendimento(bool ambulatorio, bool emergencia)
{
    // The case of both kinds is tested first, or the next test would reduce it to kind 1. With the
    // default flags (false, true) the result is "AND CPS1.CODIGOPLA = 2".
    if (ambulatorio && emergencia)
        return QStringLiteral("AND CPS1.CODIGOPLA < 3");
    if (ambulatorio)
        return QStringLiteral("AND CPS1.CODIGOPLA = 1");
    if (emergencia)
        return QStringLiteral("AND CPS1.CODIGOPLA = 2");
    return {};
}

Decimal TCad_Consumo::Arredonda2(const Decimal &v)
{
    // A tie goes to the even digit: 2.345 becomes 2.34 and 2.355 becomes 2.36.
    return v.rounded(2, Decimal::Rounding::HalfEven);
}

// ---- product grid

void TCad_Consumo::montaResumo()
{
    Resumo.setObjectName(QStringLiteral("Resumo"));
    // Positions matter: TituloClick overwrites index 5 (order) and index 6 (direction), so a line
    // inserted before them would make it replace the wrong part of the query.
    LinhasResumo = {QStringLiteral("SELECT R.CODIGO, P.A_NOME, R.QUANT_FATURA, R.QUANT_FATURA1, R.QUANT_CONSUMO, R.DEVOLUCAO, "
                      "R.DATAULTCOMPRA, R.ULTCOMPRA, R.VALORFATURADO"),
                    QStringLiteral("FROM RESUMO R"),
                    QStringLiteral("INNER JOIN PRODUTOS P ON (P.NUMERO = R.CODIGO)"),
                    QStringLiteral("INNER JOIN CLASSES C ON (C.CLASSE = P.TIPO)"),
                    kFiltroGrade,
                    QStringLiteral("ORDER BY P.A_NOME"),
                    QStringLiteral("ASC")};
    Resumo.setInsertSql(QStringLiteral("INSERT INTO RESUMO (CODIGO, QUANT_FATURA, QUANT_FATURA1, QUANT_CONSUMO, DEVOLUCAO, "
                          "DATAULTCOMPRA, ULTCOMPRA, VALORFATURADO)\n"
                          "VALUES (:CODIGO, :QUANT_FATURA, :QUANT_FATURA1, :QUANT_CONSUMO, :DEVOLUCAO, :DATAULTCOMPRA, "
                          ":ULTCOMPRA, :VALORFATURADO)"));
    // The key is matched by :OLD_CODIGO, separate from the :CODIGO being written, so the statement
    // can still name the row when the code itself changes.
    Resumo.setModifySql(QStringLiteral("UPDATE RESUMO SET CODIGO = :CODIGO, QUANT_FATURA = :QUANT_FATURA, "
                          "QUANT_FATURA1 = :QUANT_FATURA1, QUANT_CONSUMO = :QUANT_CONSUMO, DEVOLUCAO = :DEVOLUCAO, "
                          "DATAULTCOMPRA = :DATAULTCOMPRA, ULTCOMPRA = :ULTCOMPRA, VALORFATURADO = :VALORFATURADO\n"
                          "WHERE CODIGO = :OLD_CODIGO"));
    Resumo.setDeleteSql(QStringLiteral("DELETE FROM RESUMO WHERE CODIGO = :OLD_CODIGO"));
    Resumo.setKeyFields(QStringLiteral("CODIGO"));
    Resumo.setCommitAfterPost(true);
    for (const Coluna &c : kColunas) {
        const QString campo = QString::fromLatin1(c.campo);
        Field &f = calculada(campo) ? Resumo.addCalculatedField(campo, FieldType::Numeric) : Resumo.addField(campo);
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        if (c.formato)
            f.setDisplayFormat(QString::fromLatin1(c.formato));
        // A_NOME comes from the joined PRODUTOS and none of the statements above writes it, so an
        // edit could not be stored.
        if (calculada(campo) || campo == u"A_NOME")
            f.setReadOnly(true);
    }
    Resumo.fieldByName("DATAULTCOMPRA").setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Derives the four calculated columns from the stored ones on each row. QUANT_FATURA1, the
    // quantity not charged, is not passed on, so it has no effect on the result.
    Resumo.onCalcFields.add(this, [](Dataset &d) {
        const auto v = [&d](const char *campo) { return d.fieldByName(campo).asDecimal(); };
        const ResultadoConsumo r = ResultadoConsumo::De(v("QUANT_FATURA"), v("QUANT_CONSUMO"), v("DEVOLUCAO"), v("ULTCOMPRA"),
                                                        v("VALORFATURADO"));
        d.fieldByName("UNITARIOFATURADO").setAsDecimal(r.unitario);
        d.fieldByName("CONSUMO").setAsDecimal(r.consumo);
        d.fieldByName("TOTALCONSUMO").setAsDecimal(r.totalConsumo);
        d.fieldByName("LUCRO").setAsDecimal(r.lucro);
    });
}

void TCad_Consumo::AbreResumo()
{
    // The dataset is closed before its SQL is replaced; a changed order takes effect only through
    // this reopening.
    Resumo.close();
    Resumo.setSelectSql(LinhasResumo.join(u'\n'));
    Resumo.open();
    emit alterado();
}

void TCad_Consumo::FormActivate()
{
    m_filtro->FormActivate();
    // AbreResumo closes the dataset, so a row still being edited keeps the grid as it is.
    if (!Resumo.isEditing())
        AbreResumo();
}

void TCad_Consumo::TituloClick(const QString &campo)
{
    // A closed grid or one with a row in edit ignores the click, direction included.
    if (Resumo.state() != Dataset::State::Browse)
        return;
    // The direction flips whatever the column. On a fresh grid, a click on QUANT_CONSUMO gives
    // "ORDER BY R.QUANT_CONSUMO" with DESC; a following click on LUCRO, which is calculated, keeps
    // that column and returns to ASC.
    LinhasResumo[6] = LinhasResumo[6] == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    if (campo == u"A_NOME")
        LinhasResumo[5] = QStringLiteral("ORDER BY P.A_NOME");
    else if (!calculada(campo)) {
        // only the grid's own columns may become the order, never another text
        for (const Coluna &c : kColunas)
            if (campo == QLatin1String(c.campo))
                LinhasResumo[5] = QStringLiteral("ORDER BY R.") + campo;
    }
    AbreResumo();
}

// ---- tab "Faturado"

void TCad_Consumo::montaPacientes()
{
    Pacientes.setObjectName(QStringLiteral("Pacientes"));
    Pacientes.setReadOnly(true);
    // "Order by 2" counts selected columns and means cps.data here and in the second query; a
    // column put before it would change the order.
    Pacientes.setSelectSql(
        QStringLiteral("select (select convenio.a_nome from convenio where convenio.convenio = cps.convenio) as nomeconvenio, "
          "cps.data, cps.codigocps, cps.hora, cps.valor, cps.glosa, CPs.cobrar, cps.codigopla, cps.quantidade\n"
          "from cps(:CONSULTA)\n"
          "where (dhe = 'M')\n"
          "and (CPS.CODIGOSERV= :PRODUTO)\n"
          "Order by 2, CPS.CODIGOSERV ASC, CPS.DATA"));
    Pacientes1.setObjectName(QStringLiteral("Pacientes1"));
    Pacientes1.setReadOnly(true);
    // The dates are tested again on the billing lines because ArgumentoInternamento only picks
    // attendances by the date in inter32; such an attendance may also have lines outside the
    // period.
    Pacientes1.setSelectSql(QStringLiteral("select cps.CONVENIO, cps.data, cps.codigocps, cps.hora, cps.valor, cps.glosa, "
                              "cps.quantidade\n"
                              "from cps(:CONSULTA)\n"
                              "where (dhe = 'M')\n"
                              "and ( CPS.CODIGOSERV = :PRODUTO) and ( CPS.DATA BETWEEN :DATA1 and :DATA2)\n"
                              "Order by 2, CPS.CODIGOSERV ASC, CPS.DATA"));
    const std::pair<const char *, const char *> titulos[] = {
        {"DATA", "Data"},       {"HORA", "Hora"},   {"CODIGOCPS", "Cod. CPS"}, {"NOMECONVENIO", "Convênio"},
        {"CODIGOPLA", "Tipo Atendimento"}, {"QUANTIDADE", "Qtd."}, {"VALOR", "Total"}, {"GLOSA", "Glosa"},
        {"COBRAR", "Cobrar"}};
    for (const auto &[campo, titulo] : titulos) {
        Field &f = Pacientes.addField(QString::fromLatin1(campo));
        f.setDisplayLabel(QString::fromUtf8(titulo));
    }
    const std::pair<const char *, const char *> titulos1[] = {
        {"DATA", "Data"}, {"HORA", "Hora"}, {"CODIGOCPS", "Cod. CPS"}, {"CONVENIO", "Convênio"},
        {"QUANTIDADE", "Qtd"}, {"VALOR", "Total"}, {"GLOSA", "Glosa"}};
    for (const auto &[campo, titulo] : titulos1)
        Pacientes1.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    // fieldByName needs the fields, so this follows both loops above.
    for (Dataset *d : {&Pacientes, &Pacientes1}) {
        d->fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->fieldByName("HORA").setDisplayFormat(QStringLiteral("hh:mm"));
        d->fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
        d->fieldByName("GLOSA").setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

QString TCad_Consumo::ArgumentoAtendimentos(const QDate &inicio, const QDate &fim)
{
    // Month first: 5 to 9 March 2024 gives "between '03/05/2024' and '03/09/2024'". A day-first
    // format would swap day and month.
    const QString f = QStringLiteral("MM/dd/yyyy");
    return QStringLiteral("where (a_datafat between '") + inicio.toString(f) + QStringLiteral("' and '") + fim.toString(f)
           + QStringLiteral("') and (codigopla <> 3)");
}

QString TCad_Consumo::ArgumentoInternamento(int produto, const QDate &inicio, const QDate &fim)
{
    // The text becomes part of a statement, so the int and QDate parameters matter: they leave no
    // way for typed text to enter it.
    const QString f = QStringLiteral("MM/dd/yyyy");
    return QStringLiteral("where ( codigocps in ( select codigoint from inter32 where (codigomm = ") + QString::number(produto)
           + QStringLiteral(") and (a_data between '") + inicio.toString(f) + QStringLiteral("' and '") + fim.toString(f) + QStringLiteral("')))");
}

int TCad_Consumo::produtoAtual() const
{
    // 0 can stand for "no product" because kFiltroGrade admits only codes above 0 to the grid.
    if (!Resumo.active() || Resumo.isEmpty())
        return 0;
    return Resumo.fieldByName("CODIGO").asInteger();
}

void TCad_Consumo::abreFaturado(int aba)
{
    const QDate inicio = m_filtro->w_Data1, fim = m_filtro->w_Data2;
    // With an empty grid this is 0 and the query still runs, looking for product 0.
    const int produto = produtoAtual();
    Dataset &ds = aba == 0 ? Pacientes : Pacientes1;
    ds.close();
    // the argument is a parameter: CPS runs it as the condition of its own statement
    ds.setParam(QStringLiteral("CONSULTA"), aba == 0 ? ArgumentoAtendimentos(inicio, fim)
                                        : ArgumentoInternamento(produto, inicio, fim));
    ds.setParam(QStringLiteral("PRODUTO"), produto);
    // Only the SQL of Pacientes1 has these two parameters.
    if (aba != 0) {
        ds.setParam(QStringLiteral("DATA1"), inicio);
        ds.setParam(QStringLiteral("DATA2"), fim);
    }
    ds.open();
}

void TCad_Consumo::FaturadoShow(int aba)
{
    if (aba != 0) {
        abreFaturado(aba);
        emit alterado();
        return;
    }
    // The totals are cleared and announced before the query, so the previous product's figures do
    // not stay on screen while it runs, nor if opening fails.
    QuantTotal = QStringLiteral("0");
    ValorTotal = QStringLiteral("0,00");
    emit alterado();
    abreFaturado(0);
    qint64 quantidade = 0;
    Decimal valor;
    Field &cobrar = Pacientes.fieldByName("COBRAR");
    Field &qtd = Pacientes.fieldByName("QUANTIDADE");
    Field &total = Pacientes.fieldByName("VALOR");
    // Attached views do not follow the cursor through the loop; it goes back to the first line
    // before they are enabled again.
    Pacientes.disableControls();
    // Lines with COBRAR other than "S" stay listed but are not summed: S 2 for 10.00, N 5 for
    // 40.00 and S 1 for 5.50 give "3" and "15,50".
    for (Pacientes.first(); !Pacientes.eof(); Pacientes.next())
        if (cobrar.asString() == u"S") {
            quantidade += qtd.asLargeInt();
            valor += total.asDecimal();
        }
    Pacientes.first();
    Pacientes.enableControls();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QuantTotal = br.toString(quantidade);
    ValorTotal = valor.toBrString(2);
    emit alterado();
}

void TCad_Consumo::AbaFaturadoChange(int aba)
{
    // QuantTotal and ValorTotal keep what FaturadoShow(0) last put there.
    abreFaturado(aba);
    emit alterado();
}

// ---- report

TRelatorioResultado &TCad_Consumo::Relatorio()
{
    // Created at the first request and then reused, so settings from an earlier print remain until
    // ImprimirClick overwrites them.
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelatorioResultado>(m_dados.sgbd().TransZelva(), &m_dados);
    return *m_relatorio;
}

void TCad_Consumo::ImprimirClick()
{
    TRelatorioResultado &rel = Relatorio();
    FaixaFiltro &custos = Custos();
    // Period and range must be set before Saida produces the report. They are read from the filter
    // at this moment and nothing is recalculated, so they label the rows as last stored.
    rel.Periodo(m_filtro->w_Data1, m_filtro->w_Data2);
    rel.Custos(custos.chaveInicial().toString(), custos.chaveFinal().toString());
    m_filtro->Saida(rel, FiltroRelatorio::TagTela);
}
