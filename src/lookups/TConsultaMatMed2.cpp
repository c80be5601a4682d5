/*
 * Runs the incremental search over the MATMED catalogue and works out the price shown on each row.
 * FormActivate opens a first list and starts the timer; key events then only record the text and
 * reset the tick count, and Timer1Timer turns that text into a new WHERE clause. Each reopening
 * goes through abre, which binds the stored search value again, so sorting or showing prices keeps
 * the current search. Prices are filled in as a calculated field by CalcMatMed, which reads the
 * current row of the health plan dataset in TDados.
 */
#include "lookups/TConsultaMatMed2.h"

#include "core/TDados.h"
#include "data/Transaction.h"
#include "lookups/DescricaoConsulta.h"
#include "ui/BuscaIncremental.h"

namespace {

// The leading space matters: this is appended directly to a finished WHERE clause.
const QString genericos = QStringLiteral(" and generico = 'S'");

} // namespace

// The select text is kept in four slots: columns, WHERE, ORDER BY and direction. Later methods
// replace slot 1 or 2 by index, so the order of the slots must not change.
TConsultaMatMed2::TConsultaMatMed2(Transaction &TransFatura, TDados &dados, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), m_dados(dados), m_precoConvenio(TransFatura),
      m_precoData(TransFatura), m_codigoAmb(TransFatura)
{
    // The billing code rides along so the price of each row can tell a SIMPRO material.
    Query1.selectSql() = {QStringLiteral("SELECT FIRST 18 CODIGOMM, A_NOME, APRESENTA, A_LABO, A_CODAMB FROM MATMED"),
                          QString(), QStringLiteral("ORDER BY A_NOME"), QStringLiteral("ASC")};
    Query1.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Descrição"));
    Query1.addField(QStringLiteral("CODIGOMM")).setDisplayLabel(QStringLiteral("Codigo"));
    Query1.addField(QStringLiteral("APRESENTA")).setDisplayLabel(QStringLiteral("Apresentação"));
    Query1.addField(QStringLiteral("A_LABO")).setDisplayLabel(QStringLiteral("Marca"));
    Field &preco = Query1.addCalculatedField(QStringLiteral("PRECO"), FieldType::Numeric);
    preco.setDisplayLabel(QStringLiteral("Preço"));
    preco.setDisplayFormat(QStringLiteral("#,##0.00"));
    Query1.onCalcFields.add(this, [this](Dataset &ds) { QueryCalcFields(ds); });

    // CalcMatMed reads VALOR here, and PRECO in the next query, by position, so the column order
    // is part of the contract.
    m_precoConvenio.setSql(QStringLiteral("SELECT FIRST 1 CONVENIO, CODIGOMM, VALOR FROM MATMEDCONV\n"
                                          "WHERE CODIGOMM = :CODIGOMM AND CONVENIO = :CONVENIO"));
    m_precoData.setSql(QStringLiteral("SELECT FIRST 1 CODIGOMM, PRECO FROM MATMEDP\n"
                                      "WHERE CODIGOMM = :CODIGOMM AND DATA <= :DATA\n"
                                      "ORDER BY DATA DESC"));
    m_codigoAmb.setSql(QStringLiteral("SELECT A_CODAMB FROM MATMED WHERE CODIGOMM = :CODIGOMM"));
    TeclaInicial.clear();
}

// The list opened by FormActivate has a literal in its WHERE clause and no :BUSCA, so the value is
// bound only when the marker is present.
void TConsultaMatMed2::abre()
{
    Query1.close();
    if (Query1.selectSql().value(1).contains(QLatin1String(":BUSCA")))
        Query1.setParam(QStringLiteral("BUSCA"), m_valorBusca);
    Query1.open();
}

int TConsultaMatMed2::ShowModalParts()
{
    return exibeModal ? exibeModal() : 0;
}

int TConsultaMatMed2::CodigoMM() const
{
    if (!Query1.active() || Query1.isEmpty())
        return 0;
    return Query1.fieldByName("CODIGOMM").asInteger();
}

// The first list does not use TeclaInicial as its search value. A non-empty one is marked as a
// pending change, which leaves the search itself to the timer. Only the WHERE slot is rebuilt, so
// a sort order chosen in an earlier showing stays.
void TConsultaMatMed2::FormActivate()
{
    Timer1.start();
    ContaTicks = 0;
    BuscaAlterada = false;
    m_texto = TeclaInicial;
    emit textoBuscaDefinido(TeclaInicial);
    if (!TeclaInicial.isEmpty()) {
        ContaTicks = 0;
        BuscaAlterada = true;
    }
    const QString operador = m_texto.startsWith(u'%') ? QStringLiteral("like") : QStringLiteral(">=");
    Query1.selectSql()[1] = QStringLiteral("WHERE A_NOME ") + operador
                            + QStringLiteral(" 'A' AND A_ATIVO <> 'N' AND A_CODAMB <> '99999999'")
                            + (SomenteGenericos ? genericos : QString());
    m_valorBusca.clear();
    abre();
}

void TConsultaMatMed2::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaMatMed2::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar, true);
}

void TConsultaMatMed2::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const QString texto = SemBrancosNoFim(m_texto).left(TamanhoMaximoBusca);
    const bool parcial = BuscaParcial || texto.startsWith(u'%');
    const QString linha = AplicaModeloBusca(QStringLiteral("WHERE A_NOME {op} {busca}"),
                                            parcial ? QStringLiteral("LIKE") : QStringLiteral(">="))
                          + QStringLiteral(" AND A_CODAMB <> '") + CodigoAmbExcluido
                          + QStringLiteral("' and a_ativo <> 'N'") + (SomenteGenericos ? genericos : QString());
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        Query1.selectSql()[1] = linha;
        // With "DIP", a partial search binds "%DIP%" and a start-at search binds "DIP" for the >=
        // comparison.
        m_valorBusca = parcial ? u'%' + texto + u'%' : texto;
        abre();
    });
}

void TConsultaMatMed2::w_BuscaSeta(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    // A text starting with "%" is a pattern the user is still browsing with, so the row's name
    // does not replace it.
    if (!m_texto.startsWith(u'%'))
        emit textoBuscaDefinido(Query1.fieldByName("A_NOME").asString());
}

void TConsultaMatMed2::w_BuscaDblClick()
{
    emit textoBuscaDefinido(QString());
}

// PRECO is calculated on the client and is no column of MATMED, so it cannot be sorted on. As the
// query takes the first 18 rows, a new order can also change which items are listed.
void TConsultaMatMed2::DBGrid1TitleClick(const QString &campo)
{
    if (campo.compare(QLatin1String("PRECO"), Qt::CaseInsensitive) == 0 || !Query1.findField(campo))
        return;
    Query1.selectSql()[2] = QStringLiteral("ORDER BY ") + campo.toUpper();
    abre();
}

// Reopening makes the calculated field run again for the rows under the new setting.
void TConsultaMatMed2::MostrarValoresClick(bool marcado)
{
    MostrarValores = marcado;
    emit valoresMostrados(marcado);
    abre();
}

// The list stays as it is until the WHERE clause is next built, by a timer search or by
// FormActivate.
void TConsultaMatMed2::SomenteGenericosClick(bool marcado)
{
    SomenteGenericos = marcado;
}

// Query1 stays open so that CodigoMM can still be read after the window has closed.
void TConsultaMatMed2::FormClose()
{
    Timer1.stop();
}

void TConsultaMatMed2::QueryCalcFields(Dataset &ds)
{
    // Leaves PRECO unset and spares the price queries for each row while prices are hidden.
    if (!MostrarValores)
        return;
    ds.fieldByName("PRECO")
        .setAsDecimal(CalcMatMed(ds.fieldByName("CODIGOMM").asInteger(), QDateTime::currentDateTime(),
                                 ds.fieldByName("A_CODAMB").asString()));
}

Decimal TConsultaMatMed2::CalcMatMed(int codigo, const QDateTime &momento)
{
    m_codigoAmb.close();
    m_codigoAmb.setParam(QStringLiteral("CODIGOMM"), codigo);
    m_codigoAmb.open();
    const QString codigoAmb = m_codigoAmb.eof() ? QString() : m_codigoAmb.field(0).asString();
    m_codigoAmb.close();
    return CalcMatMed(codigo, momento, codigoAmb);
}

// A plan price wins outright: it is returned rounded, without the SIMPRO raise and without the
// marking of zero. Otherwise the latest price dated on or before the day of `momento` applies. An
// item with no such price gives 0, unlike one whose latest price is 0, which gives
// PrecoZeroMarcado.
Decimal TConsultaMatMed2::CalcMatMed(int codigo, const QDateTime &momento, const QString &codigoAmb)
{
    Dataset &convenio = m_dados.Convenio();
    m_precoConvenio.close();
    m_precoConvenio.setParam(QStringLiteral("CODIGOMM"), codigo);
    m_precoConvenio.setParam(QStringLiteral("CONVENIO"), ValorAtual(convenio, "CONVENIO").toInt());
    m_precoConvenio.open();
    if (!m_precoConvenio.eof()) {
        const Decimal valor = m_precoConvenio.field(2).asDecimal().rounded(2, Decimal::Rounding::HalfEven);
        m_precoConvenio.close();
        return valor;
    }
    m_precoConvenio.close();

    Decimal fator(1);
    // Both the plan's flag and the item's billing code must match. A SIMPRO of 10 gives a factor
    // of 1.1, so a price of 10.15 becomes 11.165 and rounds half-even to 11.16.
    if (ValorAtual(convenio, "SIMPROX").toString() == u"S" && codigoAmb.trimmed() == CodigoAmbSimpro)
        fator = Decimal(1) + Convert::toDecimal(ValorAtual(convenio, "SIMPRO")) / Decimal(100);

    m_precoData.close();
    m_precoData.setParam(QStringLiteral("CODIGOMM"), codigo);
    m_precoData.setParam(QStringLiteral("DATA"), momento.date());
    m_precoData.open();
    Decimal preco;
    if (!m_precoData.eof()) {
        const Decimal p = m_precoData.field(1).asDecimal();
        preco = p == Decimal() ? Decimal(PrecoZeroMarcado) : (p * fator).rounded(2, Decimal::Rounding::HalfEven);
    }
    m_precoData.close();
    return preco;
}
