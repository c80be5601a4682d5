// The import of one stock entry into a finance title, and the run over all listed entries.
//
// The title, its instalments and its apportionment are written as one unit of work on the
// finance transaction: a stop after the title was posted (a missing link, an entry without
// nature, a database error) leaves no title behind, so the next import cannot take a half
// title for a finished one. The entry's mark is committed on its own connection once the
// title is.

#include "integrations/TImportaNotasEstoque.h"
#include "base/ControleDeErro.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TExterno.h"
#include "core/TSGBD.h"
#include "documento/UnidadeDeTrabalho.h"
#include "data/Transaction.h"

#include <QScopeGuard>

namespace {

// Turns the current stock entry into an accounts-payable title. importaAtual reads the entry's
// instalments and apportionment into vectors, posts CPR1, then posts one CPR2 per instalment and
// writes its CPR3 rows through rateioPorNatureza or rateioPorLinhas, as the company parameter
// MostraCalcEntrada decides. The order is fixed, because instalments carry the title's number and
// apportionment rows carry the instalment's. A validated title, or one already there for the
// entry, leads to marcaEntrada. The flag m_unica separates a single import, which reports its
// result and reapplies the filter, from ExportarTudoClick, which reapplies it once at the end.
Decimal arredonda(const Decimal &d)
{
    // A tie goes to the even cent, so 2.345 becomes 2.34 and 2.355 becomes 2.36.
    return d.rounded(2, Decimal::Rounding::HalfEven);
}

} // namespace

// Runs in a unit of work of its own on the list's transaction, apart from the finance one. If it
// fails after the title was committed, the title stands, and the next import finds it by NUMEROSTK
// and sets the mark then.
void TImportaNotasEstoque::marcaEntrada(const QVariant &numero, const QVariant &titulo)
{
    Transaction &tr = transacaoEstoque();
    UnidadeDeTrabalho unidade(tr);
    Query q(tr);
    q.setSql(QStringLiteral("UPDATE ENTRA1 SET IMPORTADA = 'S', LANCAFIN = :LANCAFIN, DATAIMPORT = :DATAIMPORT\n"
                            "WHERE NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("LANCAFIN"), titulo);
    q.setParam(QStringLiteral("DATAIMPORT"), QDate::currentDate());
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.exec();
    unidade.confirma();
}

// Gives the supplier's code in this installation. An entry from the own stock already carries it;
// an external entry carries the other installation's code, so the supplier is matched by tax
// number and created here when it is not found.
int TImportaNotasEstoque::fornecedorDoTitulo()
{
    if (!temExterno())
        return Entradas.fieldByName("CLIFOR").asInteger();
    const QString cnpj = Entradas.fieldByName("CGC").asString().trimmed();
    if (cnpj.isEmpty())
        recusa(Prompter::Kind::Warning, QStringLiteral("impossível Importar Fornecedor sem CNPJ"));
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE CGC = :CGC"));
    q.setParam(QStringLiteral("CGC"), cnpj);
    q.open();
    if (!q.eof())
        return q.field(0).asInteger();
    q.close();
    // The result is text; anything that is not a number becomes 0 and is refused by the check
    // below.
    const int codigo = m_dados.CriarFornecedorExterno(cnpj, externo().TransZelva()).trimmed().toInt();
    // A title needs a supplier of this installation; the other installation may not know the
    // tax number either.
    if (codigo <= 0)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Fornecedor de CNPJ ") + cnpj + QStringLiteral(" não encontrado no banco externo."));
    return codigo;
}

// The configured department comes before the one of the entry's stock. The result is 0 when
// neither gives one, that is, with no setting and no stock row.
qint64 TImportaNotasEstoque::departamentoImportacao()
{
    if (!m_deptoImportacao.isEmpty())
        return m_deptoImportacao.toLongLong();
    return Estoque.active() && !Estoque.isEmpty() ? Estoque.fieldByName("CENTROCUSTOFIN").asLargeInt()
                                                   : 0;
}

// Applies only to external entries. It checks that some nature here is linked to the external code
// through DEPARA, but does not translate: callers go on to write the code they passed in. A linked
// row whose own code is 0 does not count.
void TImportaNotasEstoque::checaNatureza(qint64 custos)
{
    if (!temExterno())
        return;
    Query q(*m_dados.sgbd().TransFinanceiro());
    q.setSql(QStringLiteral("SELECT FIRST 1 CUSTOS FROM CUSTOS WHERE DEPARA = :CODIGO AND CUSTOS <> 0"));
    q.setParam(QStringLiteral("CODIGO"), custos);
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Natureza de Operação sem vinculo externo."));
}

// The same check for departments: it either returns with nothing changed or refuses, which stops
// the whole import.
void TImportaNotasEstoque::checaDepartamento(qint64 depto)
{
    if (!temExterno())
        return;
    Query q(*m_dados.sgbd().TransFinanceiro());
    q.setSql(QStringLiteral("SELECT FIRST 1 DEPTO FROM DEPARTAMENTO WHERE DEPARA = :CODIGO AND DEPTO <> 0"));
    q.setParam(QStringLiteral("CODIGO"), depto);
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Departamento sem vinculo externo."));
}

// Writes one apportionment row and leaves both rounding and commit to the callers. An indiceCpr2
// of 0 means the row is not tied to an instalment.
void TImportaNotasEstoque::gravaCPR3(int titulo, const QDateTime &vencimento, qint64 depto, qint64 custos,
                                     const Decimal &valor, qint64 indiceCpr2)
{
    Dataset &cpr3 = m_dados.CPR3();
    cpr3.append();
    cpr3.fieldByName("NUMEROCPR").setValue(titulo);
    cpr3.fieldByName("VENCIMENTO").setValue(vencimento.date());
    cpr3.fieldByName("DEPTO").setValue(depto);
    cpr3.fieldByName("CUSTOS").setValue(custos);
    cpr3.fieldByName("VALOR").setValue(QVariant::fromValue(valor));
    cpr3.fieldByName("INDICECPR2").setValue(indiceCpr2);
    cpr3.post();
}

// Splits one instalment in proportion to the net line values of each nature. An instalment of
// 100.00 over natures worth 300.00 and 100.00 gives 75.00 and 25.00. The department is the same
// for each row.
void TImportaNotasEstoque::rateioPorNatureza(int titulo, const Parcela &p, qint64 indiceCpr2, const QVariant &numero)
{
    Distribuicao.close();
    Distribuicao.open();
    if (Distribuicao.isEmpty() || Distribuicao.fieldByName("CONTAS").asString().trimmed().isEmpty()) {
        Prompter::current().message(
            Prompter::Kind::Error,
            QStringLiteral("Necessario cadastrar a natureza de operação em um produto!\rFornecedor: ")
                + Entradas.fieldByName("NOME").asString() + QStringLiteral("\r") + QStringLiteral("Entrada: ")
                + numero.toString() + QStringLiteral("\r") + QStringLiteral("Documento: ")
                + Entradas.fieldByName("NUMERONF").asString() + QStringLiteral("\r") + QStringLiteral("Valor R$ ")
                + Entradas.fieldByName("TOTAL").asDecimal().toBrString(2),
            Prompter::Ok, QStringLiteral("Natureza Inválida"));
        // The user has just seen the message, so the exception carries none. It still passes
        // through the catch in importaAtual, which drops the title being built.
        throw SilentAbort();
    }
    struct Linha {
        qint64 contas;
        Decimal total;
    };
    // The rows are collected first because no share can be worked out before the sum is complete.
    std::vector<Linha> linhas;
    Decimal soma;
    for (Distribuicao.first(); !Distribuicao.eof(); Distribuicao.next()) {
        const Decimal total = Distribuicao.fieldByName("TOTAL").asDecimal();
        linhas.push_back({Distribuicao.fieldByName("CONTAS").asString().trimmed().toLongLong(), total});
        soma += total;
    }
    const qint64 depto = departamentoImportacao();
    for (const Linha &l : linhas) {
        checaNatureza(l.contas);
        checaDepartamento(depto);
        // A sum of zero gives shares of zero instead of a division by zero. Multiplying before
        // dividing keeps the quotient's own rounding out of the product.
        const Decimal valor = soma.isZero() ? Decimal() : arredonda(p.valor * l.total / soma);
        gravaCPR3(titulo, p.vencimento, depto, l.contas, valor, indiceCpr2);
    }
}

// Apportions instalment k by the entry's own rows, trying three cases in turn: a row whose value
// equals the instalment's is taken whole; otherwise the rows share the instalment in proportion,
// if their total is positive; otherwise a single row takes all of it.
void TImportaNotasEstoque::rateioPorLinhas(int titulo, const Parcela &p, int k, qint64 indiceCpr2,
                                          const QVariant &numero, const std::vector<Rateio> &linhas)
{
    // With option C and an external database, department 11 replaces the department of each row.
    const auto deptoDe = [this](const Rateio &r) { return m_opcoes.C && temExterno() ? qint64(11) : r.depto; };
    if (!linhas.empty() && !m_opcoes.B)
        checaNatureza(linhas.front().custos);

    std::vector<const Rateio *> iguais;
    for (const Rateio &r : linhas)
        if (r.valor == p.valor)
            iguais.push_back(&r);

    qint64 depto = 0, custos = 0;
    Decimal valor;
    if (!iguais.empty()) {
        // Equal rows are dealt out in turn by the instalment's position, which starts at 1. With
        // two matching rows, instalment 1 takes the first, 2 the second and 3 the first again. The
        // position counts the instalments without a match too.
        const Rateio &r = *iguais.at(size_t((k - 1) % int(iguais.size())));
        checaNatureza(r.custos);
        depto = deptoDe(r);
        checaDepartamento(depto);
        custos = r.custos;
        valor = r.valor;
    } else {
        Decimal t;
        for (const Rateio &r : linhas)
            t += r.valor;
        // For an instalment of 300.00 and rows of 400.00 and 200.00, the total is 600.00 and the
        // shares are 200.00 and 100.00.
        if (t > Decimal()) {
            for (const Rateio &r : linhas) {
                checaNatureza(r.custos);
                const qint64 d = deptoDe(r);
                checaDepartamento(d);
                gravaCPR3(titulo, p.vencimento, d, r.custos, p.valor * r.valor / t, indiceCpr2);
            }
            return;
        }
        // Reached when the rows add up to zero or less, or when there are none. A lone row still
        // tells department and nature, so it takes the instalment's full value.
        if (linhas.size() == 1) {
            depto = deptoDe(linhas.front());
            custos = linhas.front().custos;
            valor = p.valor;
        }
    }
    // Both are still 0 when no case above applied, for example with no rows at all; a chosen row
    // lacking one of them is stopped here as well.
    if (depto == 0 || custos == 0)
        recusa(Prompter::Kind::Error,
               QStringLiteral("Nota sem centro de custo/depto. Favor checar entrada: ") + numero.toString());
    gravaCPR3(titulo, p.vencimento, depto, custos, valor, indiceCpr2);
}

// Used when the title was split by nature but the entry has apportionment rows of its own: those
// replace what rateioPorNatureza wrote. The delete runs on the finance transaction, so it is
// undone with the title if a later check refuses.
void TImportaNotasEstoque::substituiPorRateioDaEntrada(int titulo, const std::vector<Parcela> &parcelas,
                                                       const std::vector<Rateio> &linhas)
{
    Query apaga(*m_dados.sgbd().TransFinanceiro());
    apaga.setSql(QStringLiteral("delete from cpr3 where numerocpr = :NUMEROCPR"));
    apaga.setParam(QStringLiteral("NUMEROCPR"), titulo);
    apaga.exec();
    // The delete went past the dataset, which is reopened so that it does not go on holding the
    // deleted rows.
    m_dados.CPR3().close();
    m_dados.CPR3().open();
    size_t i = 0;
    for (const Rateio &r : linhas) {
        // Rows and due dates are paired by position, and the last date repeats: three rows over
        // two instalments get dates 1, 2 and 2. Without instalments the date is empty.
        const Parcela &p = parcelas.empty() ? Parcela{} : parcelas.at(std::min(i, parcelas.size() - 1));
        checaNatureza(r.custos);
        const qint64 depto = m_opcoes.C && temExterno() ? qint64(11) : r.depto;
        checaDepartamento(depto);
        gravaCPR3(titulo, p.vencimento, depto, r.custos, arredonda(r.valor), 0);
        if (i + 1 < parcelas.size())
            ++i;
    }
}

// Goes from the apportionment up to the title, so that child rows are dropped before the row they
// belong to. Datasets that are not being edited are left alone.
void TImportaNotasEstoque::cancelaPendentes()
{
    for (Dataset *d : {&m_dados.CPR3(), &m_dados.CPR2(), &m_dados.CPR1()})
        if (d->isEditing())
            d->cancel();
}

bool TImportaNotasEstoque::ExportarLancamentosClick()
{
    if (!Entradas.active() || Entradas.isEmpty())
        return importaAtual();
    const bool ok = importaAtual();
    // Reached only when importaAtual returns; a refusal is thrown past this point and leaves the
    // list unfiltered anew.
    if (m_unica)
        reaplicaFiltro();
    return ok;
}

// Returns true when the entry has its title and its mark, and false when there is nothing to
// import or the title was not validated, even if the user kept it. Refusals and database errors
// leave as exceptions.
bool TImportaNotasEstoque::importaAtual()
{
    Prompter &p = Prompter::current();
    if (!Entradas.active() || Entradas.isEmpty()) {
        p.information(QStringLiteral("Não existem registros para exportar!"));
        return false;
    }
    const QVariant numero = Entradas.fieldByName("NUMERO").value();
    Transaction &financeiro = *m_dados.sgbd().TransFinanceiro();

    {
        // An entry that already has a title gets no second one; only its mark is written again.
        // The match is on NUMEROSTK alone, so a title kept without validation is found here too.
        // During a run over the whole list the warning is left out.
        Query busca(financeiro);
        busca.setSql(QStringLiteral("SELECT NUMEROCPR \nFROM CPR1\nWHERE NUMEROSTK = :NUMERO"));
        busca.setParam(QStringLiteral("NUMERO"), numero);
        busca.open();
        if (!busca.eof()) {
            const QVariant titulo = busca.field(0).value();
            busca.close();
            if (m_unica)
                p.warning(QStringLiteral("Atenção! Registro de Entrada no Estoque, já importado conf. CPR num. ")
                          + titulo.toString());
            marcaEntrada(numero, titulo);
            reabreLista(numero);
            return true;
        }
    }

    // Both parameter checks come before anything is written, so a refusal here has nothing to
    // undo.
    if (m_soImpComCCusto == u"S" && rateio.isEmpty())
        recusa(Prompter::Kind::Error,
               QStringLiteral("Atenção! Nota de entrada sem valor para o Centro de Custos, Favor corrigir.\r"
                              "Parametro \"SoImpComCCustoNotaEstoque\" "));
    if (m_soImpComParcelas == u"S" && Parcelas.isEmpty())
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção! Nota de entrada sem parcelas!, Favor corrigir.\r"
                                                     "Parametro \"SoImpComParcelasNotaEstoque\" "));

    // The caption names each step while it runs; however the import ends (saved, refused by
    // the finance database, not validated) the window's title is its own again.
    const auto tituloDaJanela = qScopeGuard([this] { setCaption(QStringLiteral("Importar Notas do Estoque")); });
    setCaption(QStringLiteral("Busquei a nota no financeiro"));
    // The rows are copied out because the apportionment goes through them once or more for each
    // instalment, which a dataset cursor would make awkward.
    std::vector<Rateio> linhas;
    for (rateio.first(); !rateio.eof(); rateio.next())
        linhas.push_back({rateio.fieldByName("CUSTOS").asLargeInt(), rateio.fieldByName("DEPTO").asLargeInt(),
                          rateio.fieldByName("VALOR").asDecimal()});
    rateio.first();
    // A first row with an explicit zero is refused; a first row whose value is null passes this
    // check.
    if (!linhas.empty() && !rateio.fieldByName("VALOR").isNull() && linhas.front().valor.isZero())
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção! Nota de entrada sem valor para o Centro de Custos!  "));
    // Values are rounded here so that rateioPorLinhas can compare them exactly: an instalment of
    // 333.333 becomes 333.33 and matches a row of 333.33.
    std::vector<Parcela> parcelas;
    for (Parcelas.first(); !Parcelas.eof(); Parcelas.next())
        parcelas.push_back(
            {Parcelas.fieldByName("VENCIMENTO").asDateTime(), arredonda(Parcelas.fieldByName("VALOR").asDecimal())});
    Parcelas.first();

    Dataset &cpr1 = m_dados.CPR1();
    Dataset &cpr2 = m_dados.CPR2();
    Dataset &cpr3 = m_dados.CPR3();
    for (Dataset *d : {&cpr1, &cpr2, &cpr3, &m_dados.Fornec()})
        if (!d->active())
            d->open();
    // These datasets belong to TDados and may hold an edit begun elsewhere. That edit is
    // cancelled, not saved. This happens before the try block, so the clean-up has to be called
    // here.
    if (cpr1.isEditing() || cpr2.isEditing() || cpr3.isEditing()) {
        p.warning(QStringLiteral("Existe CPR em Edição no Momento. impossível importar"));
        cancelaPendentes();
        throw SilentAbort();
    }

    // Settled before the unit of work begins, so an entry without a usable supplier is refused
    // before any title exists.
    const int fornecedor = fornecedorDoTitulo();
    const bool porNatureza = parametroEmpresa("MostraCalcEntrada") == u"S";

    UnidadeDeTrabalho unidade(financeiro);
    int titulo = 0;
    bool validado = false;
    try {
        setCaption(QStringLiteral("Adição em CPR1"));
        const QDate emissao = Entradas.fieldByName("DATAENTR").asDate();
        QDate vencimento = emissao;
        // The first instalment's due date, unless it falls before the invoice was issued.
        if (!parcelas.empty() && parcelas.front().vencimento.isValid()
            && parcelas.front().vencimento.date() >= emissao)
            vencimento = parcelas.front().vencimento.date();
        const QString nf = Entradas.fieldByName("NUMERONF").asString();
        const QString nome = Entradas.fieldByName("NOME").asString().trimmed();
        const qsizetype branco = nome.indexOf(u' ');
        // Only the first word of the supplier's name is used, with its blank: invoice 123 of "ALFA
        // BETA" gives "NF 123-ALFA ", and a name of one word gives "NF 123-".
        const QString historico =
            QStringLiteral("NF ") + nf.trimmed() + u'-' + (branco < 0 ? QString() : nome.left(branco + 1));
        const QDate data = Entradas.fieldByName("DATA").asDate();

        cpr1.append();
        cpr1.fieldByName("CLIFOR").setValue(fornecedor);
        cpr1.fieldByName("EMISSAO").setValue(emissao);
        cpr1.fieldByName("COMPETENCIA").setValue(data.isValid() ? data : emissao);
        cpr1.fieldByName("VENCIMENTO").setValue(vencimento);
        cpr1.fieldByName("TIPODOC").setValue(QStringLiteral("N. Fiscal"));
        cpr1.fieldByName("DOCUMENTO").setValue(Entradas.fieldByName("NUMERONF").value());
        cpr1.fieldByName("HISTORICO").setValue(historico);
        cpr1.fieldByName("TIPO").setValue(QStringLiteral("P"));
        // Each part is rounded before adding. DESCONTOCOM raises the value here and is counted
        // again in DESCONTO below, so the two offset each other: 1000.00 with DESCONTOCOM 50.00,
        // freight 30.00 and tax 20.00 gives a value of 1100.00 and a discount of 50.00 plus the
        // entry's DESCONTO.
        const Decimal valor = arredonda(Entradas.fieldByName("TOTAL").asDecimal())
                              + arredonda(Entradas.fieldByName("DESCONTOCOM").asDecimal())
                              + arredonda(Entradas.fieldByName("VALORFRETE").asDecimal())
                              + arredonda(Entradas.fieldByName("IMPOSTO").asDecimal());
        cpr1.fieldByName("VALOR").setValue(QVariant::fromValue(valor));
        for (const char *campo : {"IRRF", "ISS", "INSS", "CSL", "PIS", "COFINS", "TAXAJUROS"})
            cpr1.fieldByName(campo).setValue(0);
        cpr1.fieldByName("DESCONTO")
            .setValue(QVariant::fromValue(arredonda(Entradas.fieldByName("DESCONTO").asDecimal())
                                          + arredonda(Entradas.fieldByName("DESCONTOCOM").asDecimal())));
        cpr1.fieldByName("LANCAZELVA").setValue(numero);
        // This is the link by which a later import and the external image import find the title.
        cpr1.fieldByName("NUMEROSTK").setValue(numero);
        cpr1.post();
        titulo = cpr1.postedValue(QStringLiteral("NUMEROCPR")).toInt();
        // When the post does not hand back the key, the highest title number of this entry is
        // taken. The query runs on the same transaction, so it sees the row not yet committed.
        if (titulo == 0) {
            Query q(financeiro);
            q.setSql(QStringLiteral("SELECT MAX(NUMEROCPR) FROM CPR1 WHERE NUMEROSTK = :NUMERO"));
            q.setParam(QStringLiteral("NUMERO"), numero);
            titulo = q.singleValue().toInt();
        }
        if (titulo == 0)
            recusa(Prompter::Kind::Error, QStringLiteral("Erro na criação do contas a pagar"));

        setCaption(QStringLiteral("Adição em Parcelas"));
        // Reads back the number of the instalment just posted, taken as the highest one of the
        // title. The CPR3 rows need it, so it is queried again after each post.
        Query indice(financeiro);
        indice.setSql(QStringLiteral("SELECT first 1 NUMERO, parcela FROM CPR2\n"
                                     "WHERE NUMEROCPR = :NUMEROCPR\n"
                                     "order by numero desc"));
        int k = 0;
        for (const Parcela &parcela : parcelas) {
            ++k;
            cpr2.append();
            cpr2.fieldByName("NUMEROCPR").setValue(titulo);
            cpr2.fieldByName("DOCUMENTO").setValue(Entradas.fieldByName("NUMERONF").asString().trimmed());
            cpr2.fieldByName("VENCIMENTO").setValue(parcela.vencimento.date());
            cpr2.fieldByName("PREVISAO").setValue(parcela.vencimento.date());
            cpr2.fieldByName("PARCELA").setValue(QVariant::fromValue(parcela.valor));
            cpr2.fieldByName("TIPODOC").setValue(QStringLiteral("Entrada"));
            if (k == 1) {
                cpr2.fieldByName("DESCONTOPARCELA").setValue(0);
                cpr2.fieldByName("IMPOSTO").setValue(QVariant());
            }
            cpr2.post();
            indice.close();
            indice.setParam(QStringLiteral("NUMEROCPR"), titulo);
            indice.open();
            const qint64 indiceCpr2 = indice.eof() ? 0 : indice.field(0).asLargeInt();
            indice.close();
            cpr2.locate(QStringLiteral("NUMERO"), indiceCpr2);
            if (porNatureza)
                rateioPorNatureza(titulo, parcela, indiceCpr2, numero);
            else
                rateioPorLinhas(titulo, parcela, k, indiceCpr2, numero, linhas);
        }

        setCaption(QStringLiteral("Atualização das Previsões nas Parcelas"));
        {
            Query previsao(financeiro);
            // IS DISTINCT FROM also counts a null PREVISAO as different, so empty ones are filled,
            // while rows that already agree are not touched.
            previsao.setSql(QStringLiteral("UPDATE CPR2 SET PREVISAO = VENCIMENTO\n"
                                           "WHERE NUMEROCPR = :NUMEROCPR AND PREVISAO IS DISTINCT FROM VENCIMENTO"));
            previsao.setParam(QStringLiteral("NUMEROCPR"), titulo);
            previsao.exec();
        }

        if (porNatureza) {
            setCaption(QStringLiteral("Entrada no parametro MostraCalcEntrada"));
            // The split by nature has already run for each instalment, so its refusals hold even
            // when its rows are replaced here. Without rows in the entry, that split stays.
            if (!linhas.empty())
                substituiPorRateioDaEntrada(titulo, parcelas, linhas);
        }

        setCaption(QStringLiteral("Validando o Lançamento CPR1"));
        // The check commits nothing, so VALIDADO is read on the same transaction, and the title
        // can still be kept or dropped.
        ValidaCPR(QString::number(titulo));
        {
            Query q(financeiro);
            q.setSql(QStringLiteral("SELECT VALIDADO FROM CPR1 WHERE NUMEROCPR = :NUMEROCPR"));
            q.setParam(QStringLiteral("NUMEROCPR"), titulo);
            validado = q.singleValue().toString() == u"S";
        }
        // Closed before the title's fate is decided, so that none goes on showing rows that may be
        // undone.
        for (Dataset *d : {&cpr3, &cpr2, &cpr1})
            d->close();
        if (validado) {
            unidade.confirma();
        } else {
            p.warning(QStringLiteral("Titulo não validado. Favor checar entrada: ") + numero.toString());
            const int resposta = p.message(Prompter::Kind::Confirmation, QStringLiteral("Deseja Cancelar Importação?"),
                                           Prompter::Ok | Prompter::Cancel);
            // Cancel keeps the title, unmarked, for the finance staff to mend.
            if (resposta != Prompter::mrOk)
                unidade.confirma();
        }
    } catch (...) {
        // Pending edits are dropped before the datasets close. The rethrow then leaves the unit of
        // work unconfirmed, which undoes whatever was posted.
        cancelaPendentes();
        for (Dataset *d : {&cpr3, &cpr2, &cpr1})
            d->close();
        throw;
    }

    // The mark follows the finance commit. In the opposite order, a failed commit would leave an
    // entry marked as passed with no title behind it.
    if (validado) {
        marcaEntrada(numero, titulo);
        if (m_unica)
            p.information(QStringLiteral("Importação Realizada com Sucesso\rC.P.R nº ") + QString::number(titulo));
    }
    return validado;
}

// Stays silent when the failed entry was the last one, since nothing was left undone after it.
void TImportaNotasEstoque::avisaInterrupcao(const QVariant &entrada, size_t restantes)
{
    // The run stops at the first entry that does not pass; the entries after it are left as
    // they were, and the user is told which entry to mend before running it again.
    if (restantes == 0)
        return;
    Prompter::current().warning(
        QStringLiteral("Exportação interrompida na entrada %1.\r%2 entrada(s) seguinte(s) da lista não foi(ram) "
                       "exportada(s). Corrija a entrada %1 e exporte novamente.")
            .arg(entrada.toString())
            .arg(restantes));
}

void TImportaNotasEstoque::ExportarTudoClick()
{
    m_unica = false;
    // Runs on each way out of the method. The flag is reset first, so it is back to single import
    // even if reapplying the filter fails.
    const auto termina = [this] {
        m_unica = true;
        reaplicaFiltro();
    };
    try {
        if (!Entradas.active() || Entradas.isEmpty()) {
            importaAtual();
        } else {
            // The numbers first: every import reads the list again.
            std::vector<QVariant> numeros;
            // Record numbers start at 1 and the current row is included: from row 3 of 5, the
            // entries of rows 3, 4 and 5 are collected.
            for (int linha = Entradas.recNo(); linha <= Entradas.recordCount(); ++linha) {
                Entradas.setRecNo(linha);
                numeros.push_back(Entradas.fieldByName("NUMERO").value());
            }
            for (size_t i = 0; i < numeros.size(); ++i) {
                const QVariant &n = numeros[i];
                // Found again by number, because positions may shift when the list is reread. An
                // entry no longer listed is passed over and does not count as a failure.
                if (!Entradas.locate(QStringLiteral("NUMERO"), n))
                    continue;
                bool passou = false;
                // An exception is reported here and leaves passou false, so a refusal and a title
                // that was not validated stop the run in the same way.
                try {
                    passou = importaAtual();
                } catch (...) {
                    // The entry's own refusal first, then where the run stopped.
                    ControleDeErroException(std::current_exception());
                }
                if (!passou) {
                    // The index starts at 0: a failure at the third of ten entries has i = 2 and
                    // leaves 10 - 2 - 1 = 7 entries.
                    avisaInterrupcao(n, numeros.size() - i - 1);
                    break;
                }
            }
        }
    } catch (const SilentAbort &) {
        // A SilentAbort that gets this far ends the run without a further message; other
        // exceptions go on to the caller after the same reset.
        termina();
        return;
    } catch (...) {
        termina();
        throw;
    }
    termina();
}
