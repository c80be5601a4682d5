/*
 * Searches the supplier register by name, trade name or CNPJ/CPF and hands back the code of the
 * chosen row. Typing and filter changes only reset the tick count and mark the search as changed;
 * the timer later rebuilds the query through monta, while a tab change calls monta directly. The
 * chosen code is read once, since reading it closes the list.
 */
#include "lookups/TConsultaFor.h"
#include "lookups/DescricaoConsulta.h"

#include "core/FuncoesTexto.h"
#include "core/FuncoesValidacao.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

namespace {

// Cuts by position without looking at the characters: sizes 2, 3, 3, 4, 2 with "../-" turn
// "12345678000195" into "12.345.678/0001-95". A separator is added only when text follows it, so
// "12345" gives "12.345"; text beyond the last group is appended as it is. There must be at least
// one separator fewer than there are sizes.
QString agrupa(const QString &s, std::initializer_list<int> tamanhos, const QString &separadores)
{
    QString r;
    int pos = 0;
    int i = 0;
    for (int t : tamanhos) {
        if (i > 0 && pos < s.size())
            r += separadores.at(i - 1);
        r += s.mid(pos, t);
        pos += t;
        ++i;
    }
    if (pos < s.size())
        r += s.mid(pos);
    return r;
}

} // namespace

QString FormataCNPJCPF(const QString &cgc, const QString &cpf)
{
    const QString cnpj = cgc.trimmed();
    const QString pf = cpf.trimmed();
    const QString a = cnpj.isEmpty() ? QString() : agrupa(cnpj, {2, 3, 3, 4, 2}, QStringLiteral("../-"));
    const QString b = pf.isEmpty() ? QString() : agrupa(pf, {3, 3, 3, 2}, QStringLiteral("..-"));
    if (!a.isEmpty() && !b.isEmpty())
        return a + u'|' + b;
    return a.isEmpty() ? b : a;
}

TConsultaFor::TConsultaFor(Transaction &TransZelva, QObject *parent)
    : ConsultaIncremental(TransZelva, IntervaloTimer, parent)
{
    Query1.setSelectSql(QStringLiteral("SELECT FIRST 25 FORNECEDOR, NOME, FANTASIA, CGC, CPF, TELEFONE, UF, CIDADE \n"
                                       "FROM Cadastro\n"
                                       "WHERE NOME >= '0' and (ativo = 'S' or ativo is null)\n"
                                       "ORDER BY NOME\n"
                                       "ASC"));
    // Both numbers joined need 18 + 1 + 14 = 33 characters, which fits the width of 35. The
    // calculation reads CGC and CPF, so every SELECT given to Query1 must keep those columns.
    Field &cnpjcpf = Query1.addCalculatedField(QStringLiteral("CNPJCPF"), FieldType::String, 35);
    cnpjcpf.setDisplayLabel(QStringLiteral("CNPJ/CPF"));
    Query1.onCalcFields.add(this, [](Dataset &d) {
        d.fieldByName("CNPJCPF")
            .setValue(FormataCNPJCPF(d.fieldByName("CGC").asString(),
                                     d.fieldByName("CPF").asString()));
    });
}

int TConsultaFor::ShowFornecedor()
{
    return exibeModal ? exibeModal() : 0;
}

// Gives nothing for a closed or empty list or a null code. The code is copied before the close,
// and a second call finds the list closed.
std::optional<qlonglong> TConsultaFor::CodigoForNo()
{
    if (!Query1.active() || Query1.isEmpty())
        return std::nullopt;
    const Field &f = Query1.fieldByName("FORNECEDOR");
    const std::optional<qlonglong> codigo = f.isNull() ? std::nullopt : std::optional<qlonglong>(f.asLargeInt());
    Query1.close();
    return codigo;
}

void TConsultaFor::FormActivate()
{
    // A listener that fills the search box may come back through w_BuscaChange, so the count and
    // the changed flag are reset after this signal.
    emit textoBuscaDefinido(TeclaInicial);
    m_texto = TeclaInicial;
    Timer1.start();
    ContaTicks = 0;
    BuscaAlterada = false;
    // The first time the first list; afterwards the last search, with the values it bound.
    if (!Query1.active())
        Query1.open();
    emit listaMudou();
}

void TConsultaFor::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaFor::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsultaFor::monta(bool tiraSeparadores)
{
    QStringList l;
    l << QStringLiteral("SELECT FIRST 25 FORNECEDOR, NOME, FANTASIA, CGC, CPF, TELEFONE, UF, CIDADE")
      << QStringLiteral("FROM Cadastro");
    const QString aparado = m_texto.trimmed();
    QString valor;
    // The cast fixes the parameter's length, and the bound value is cut to the same
    // TamanhoMaximoBusca below; the two must stay equal.
    const QString parametro = QStringLiteral("CAST(:BUSCA AS VARCHAR(%1))").arg(TamanhoMaximoBusca);
    // Two leading digits select the document search: "12.345" looks in CGC and CPF, while "7" or
    // "3M" is searched as a name.
    if (SoNumeros(QStringView(aparado).left(2)) && aparado.size() >= 2) {
        valor = aparado;
        if (tiraSeparadores)
            for (QChar ch : {u'.', u'/', u'-'})
                valor = TiraCaractere(valor, ch);
        l << QStringLiteral("WHERE ((CGC LIKE '%' || %1 || '%') OR (CPF LIKE '%' || %1 || '%'))").arg(parametro);
    } else {
        valor = SemBrancosNoFim(m_texto);
        l << (m_aba == Fantasia ? QStringLiteral("WHERE FANTASIA LIKE '%' || %1 || '%'").arg(parametro)
                                : QStringLiteral("WHERE NOME LIKE '%' || %1 || '%'").arg(parametro));
    }
    if (SomenteAtivos)
        l << QStringLiteral("AND ((ATIVO='S') OR (ATIVO IS NULL))");
    if (w_filtro == u"Cliente" || w_filtro == u"Fornecedor")
        l << QStringLiteral("AND ((tipo=:TIPO) or (tipo='Ambos'))");
    l << (m_aba == Fantasia ? QStringLiteral("ORDER BY FANTASIA") : QStringLiteral("ORDER BY NOME"));
    Query1.close();
    Query1.selectSql() = l;
    Query1.setParam(QStringLiteral("BUSCA"), valor.left(TamanhoMaximoBusca));
    // This condition must match the one that adds the TIPO line, as the parameter exists only
    // then. Other filter values leave the type unrestricted.
    if (w_filtro == u"Cliente" || w_filtro == u"Fornecedor")
        Query1.setParam(QStringLiteral("TIPO"), w_filtro);
    Query1.open();
    emit listaMudou();
}

void TConsultaFor::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        monta(true);
    });
}

void TConsultaFor::w_BuscaKeyDown(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    const QString nome = Query1.fieldByName("NOME").asString();
    emit textoBuscaDefinido(nome);
    // Makes the row's name the current search text and restarts the tick count.
    w_BuscaChange(nome);
}

void TConsultaFor::SomenteAtivosClick(bool marcado)
{
    SomenteAtivos = marcado;
    ContaTicks = 0;
    BuscaAlterada = true;
}

void TConsultaFor::w_filtroClick(const QString &item)
{
    w_filtro = item;
    ContaTicks = 0;
    BuscaAlterada = true;
}

void TConsultaFor::PageControl1Change(int aba)
{
    m_aba = aba;
    // The list follows the tab at once, with the text as typed.
    monta(false);
}

void TConsultaFor::FormClose()
{
    // Query1 stays open so that CodigoForNo can still read the chosen row after the window closes.
    Timer1.stop();
}

// Has no active-only condition, so the code of an inactive supplier is still described.
std::optional<QVariantMap> TConsultaFor::Descreve(Transaction &tr, const QVariant &chave)
{
    return LinhaPorCodigo(tr,
                          QStringLiteral("SELECT FORNECEDOR, NOME, FANTASIA, CGC, CPF, TIPO, ATIVO "
                                         "FROM CADASTRO WHERE FORNECEDOR = :FORNECEDOR"),
                          QStringLiteral("FORNECEDOR"), chave);
}
