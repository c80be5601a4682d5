/*
 * Keeps a text grid of products against cost centres and refills it as the user types. The
 * constructor reads the cost centres once and loads a first list. After that, edits in the search
 * box only mark a search as pending, and Timer1Timer() runs it once the typing has paused, through
 * preencheGrade(), which emits gradeMudou() for the view. FormActivate() and FormClose() start and
 * stop the timer around each showing.
 */
#include "lookups/TConsultaMatMedCC.h"

#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

TConsultaMatMedCC::TConsultaMatMedCC(Transaction &TransZelva, QObject *parent)
    : ConsultaIncremental(TransZelva, IntervaloTimer, parent), Query2(TransZelva), Saldos(TransZelva)
{
    Query2.setReadOnly(true);
    Query1.setSelectSql(QStringLiteral("SELECT FIRST 15 NUMERO, A_NOME\nFROM PRODUTOS\n"
                                       "WHERE A_NOME >= 'A' AND ATIVO <> 'N'\nORDER BY A_NOME\nASC"));
    Query2.setSelectSql(QStringLiteral("SELECT CCUSTO, A_NOME\nFROM CCUSTO\n"
                                       "WHERE A_NOME >= 'A' AND ( MOVIMENTAESTOQUE = 'S' OR MOVIMENTAESTOQUE IS NULL )\n"
                                       "ORDER BY A_NOME\nASC"));
    Saldos.setSql(QStringLiteral("select SALDO from PRODUTOCENTRODECUSTO( :PRODUTO, :CCUSTO )"));
    Query2.open();
    m_titulos << QStringLiteral("Descrição do Produto") << QStringLiteral("Codigo");
    for (Query2.first(); !Query2.eof(); Query2.next()) {
        // m_ccustos and m_titulos grow together after the two fixed titles, so the cost centre at
        // index i has its balance in grid column i + 2.
        m_ccustos << Query2.field(0).asLargeInt();
        m_titulos << Query2.field(1).asString().trimmed();
    }
    Query1.open();
    preencheGrade();
}

int TConsultaMatMedCC::ShowModal()
{
    // Without an exibeModal callback the result is 0, which a caller testing for 1 takes as
    // cancelled.
    return exibeModal ? exibeModal() : 0;
}

void TConsultaMatMedCC::preencheGrade()
{
    m_grid.clear();
    m_grid << m_titulos;
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        const qlonglong produto = Query1.fieldByName("NUMERO").asLargeInt();
        QStringList linha{Query1.fieldByName("A_NOME").asString().trimmed(), QString::number(produto)};
        for (qlonglong cc : m_ccustos) {
            Saldos.setParam(QStringLiteral("PRODUTO"), produto);
            Saldos.setParam(QStringLiteral("CCUSTO"), cc);
            Saldos.open();
            // No row or a NULL balance gives an empty cell, so it can be told apart from a balance
            // of zero.
            linha << (Saldos.eof() || Saldos.field(0).isNull() ? QString() : Saldos.field(0).asString());
            Saldos.close();
        }
        m_grid << linha;
    }
    // Filling left the cursor at the end; w_BuscaKeyDown() moves from the current row, so it goes
    // back to the first. Grid row 0 holds the titles, hence selection 1.
    Query1.first();
    linhaSelecionada = 1;
    emit gradeMudou();
}

std::optional<qlonglong> TConsultaMatMedCC::Numero() const
{
    // With no products the grid holds just the titles, so its size is 1 and the default selection
    // of 1 is already out of range.
    if (linhaSelecionada < 1 || linhaSelecionada >= m_grid.size())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = m_grid.at(linhaSelecionada).value(1).toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

void TConsultaMatMedCC::FormActivate()
{
    Timer1.start();
    ContaTicks = 0;
    BuscaAlterada = false;
    if (!TeclaInicial.isEmpty()) {
        emit textoBuscaDefinido(TeclaInicial);
        // Marks the search as pending after the reset above, so the timer will run it for the
        // start text.
        w_BuscaChange(TeclaInicial);
    } else {
        emit textoBuscaDefinido(QString());
        m_texto.clear();
    }
}

void TConsultaMatMedCC::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaMatMedCC::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsultaMatMedCC::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const QString t = SemBrancosNoFim(m_texto);
    ExecutaBusca(ContaTicks, BuscaAlterada, nullptr, [&] {
        Query1.close();
        // Names from the text onwards are listed, not just those that begin with it: DIP can also
        // bring names starting with DO. The bound text is cut to the same length as the CAST, so
        // it fits the declared type.
        Query1.selectSql()[2] = QStringLiteral("WHERE A_NOME >= upper(CAST(:BUSCA AS VARCHAR(%1))) AND ATIVO <> 'N'")
                                    .arg(TamanhoMaximoBusca);
        Query1.setParam(QStringLiteral("BUSCA"), t.left(TamanhoMaximoBusca));
        Query1.open();
        preencheGrade();
    });
}

void TConsultaMatMedCC::w_BuscaKeyDown(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    const QString nome = Query1.fieldByName("A_NOME").asString();
    emit textoBuscaDefinido(nome);
    // The arrow also counts as an edit, so after the pause the list is read again starting at this
    // name.
    w_BuscaChange(nome);
}

void TConsultaMatMedCC::FormClose()
{
    Timer1.stop();
}
