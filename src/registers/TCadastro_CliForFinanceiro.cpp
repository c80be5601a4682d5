// The partner register's read-only views of the finance system (titles, instalments, cheques,
// receivables) and of the stock entries the partner supplied.

#include "registers/TCadastro_CliFor.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Decimal.h"
#include "data/Field.h"

namespace {

// Used both as the display format of the money fields and by moeda(), so a total printed under a
// grid has the same look as the column above it.
const QString Moeda = QStringLiteral("#,##0.00");

// Goes through Field::formatValue rather than a number formatter of its own, so labels and
// clipboard text follow the rules that apply to Numeric fields.
QString moeda(const Decimal &d)
{
    return Field::formatValue(QVariant::fromValue(d), FieldType::Numeric, Moeda);
}

} // namespace

// Sets up the datasets without opening them. The steps depend on each other: the label loop
// creates the fields with addField, and only then can fieldByName find them to set a display
// format. xCPR1 gets no SQL here because CarregaTitulos writes it on each load.
void TCadastro_CliFor::montaFinanceiro()
{
    // These four share the finance transaction. Without one they are still fully configured, and
    // abreNoFinanceiro then keeps them closed. Entradas and xCliente are outside this loop because
    // they do not depend on finance being present.
    for (Dataset *ds : {&xCPR1, &xCPR2, &Movimen, &CPRLista}) {
        ds->setReadOnly(true);
        if (m_trFin)
            ds->setTransaction(*m_trFin);
    }
    xCPR1.setObjectName(QStringLiteral("xCPR1"));
    xCPR2.setObjectName(QStringLiteral("xCPR2"));
    // Both joins are LEFT so that an instalment not yet settled, with no account and no movement,
    // still shows up with those columns null.
    xCPR2.setSelectSql(QStringLiteral(
        "SELECT CPR2.DOCUMENTO, CPR2.VENCIMENTO, CPR2.PREVISAO, CONTAS.A_NOME, CPR2.DATABAIXA, CPR2.PARCELA,\n"
        "  CPR2.ACRESCIMOPARCELA, CPR2.DESCONTOPARCELA, CPR2.VALORBAIXA, M.DATA2 AS CONCILIACAO, CPR2.NUMEROMOV,\n"
        "  M.OBSERVACAO\n"
        "FROM CPR2\n"
        "LEFT JOIN CONTAS ON (CONTAS.CONTA = CPR2.CONTABAIXA)\n"
        "LEFT JOIN MOVIMEN M ON (M.NUMERO = CPR2.NUMEROMOV)\n"
        "WHERE CPR2.NUMEROCPR = :NUMEROCPR\n"
        "ORDER BY CPR2.VENCIMENTO DESC"));
    Movimen.setObjectName(QStringLiteral("Movimen"));
    // The observation is cut to 40 characters for the grid. Any TIPO other than 'E', null
    // included, is shown as PAGAMENTO.
    Movimen.setSelectSql(QStringLiteral(
        "SELECT M.DATA1, M.DATA2, M.VALOR, M.NUMERO, M.CHEQUE,\n"
        "  CAST(SUBSTRING(M.OBSERVACAO FROM 1 FOR 40) AS VARCHAR(40)) AS OBS,\n"
        "  IIF(M.TIPO = 'E', 'RECEBIMENTO', 'PAGAMENTO') AS TIPO, C.A_NOME AS CONTA\n"
        "FROM MOVIMEN M\n"
        "LEFT JOIN CONTAS C ON (C.CONTA = M.CONTA)\n"
        "WHERE M.CODPORTADOR = :CLIFOR\n"
        "ORDER BY M.DATA1"));
    CPRLista.setObjectName(QStringLiteral("CPRLista"));
    // Gives one row per instalment, so CPR1.VALOR repeats: a title of 300 in three instalments of
    // 100 yields three rows with VALOR 300 and PARCELA 100. Sums must therefore use PARCELA. A
    // title without instalments does not appear, because of the inner join. OK and HISTORICO2 have
    // no label below but are read by DBGrid7DrawColumnCell and HistoricoAtual.
    CPRLista.setSelectSql(QStringLiteral(
        "SELECT CPR2.TIPODOC AS TIPODOC2, CPR1.NUMEROCPR, CPR1.TIPODOC, CPR1.EMISSAO, CPR2.VENCIMENTO, CPR2.DATABAIXA,\n"
        "  CPR2.PARCELA, CPR1.VALOR, CPR1.DOCUMENTO, CPR1.REFERENCIA, CPR2.FORMA, CPR2.COMPETENCIA, CPR2.PREVISAO,\n"
        "  CPR1.HISTORICO AS HISTORICO2, CPR1.OK, CADASTRO.NOME\n"
        "FROM CPR1\n"
        "INNER JOIN CPR2 ON (CPR2.NUMEROCPR = CPR1.NUMEROCPR)\n"
        "INNER JOIN CADASTRO ON (CADASTRO.FORNECEDOR = CPR1.CLIFOR)\n"
        "WHERE CPR1.CLIFOR = :CLIFOR AND CPR1.TIPO = 'R'\n"
        "ORDER BY CPR1.EMISSAO DESC, CPR2.VENCIMENTO"));

    Entradas.setObjectName(QStringLiteral("Entradas"));
    Entradas.setReadOnly(true);
    Entradas.setSelectSql(QStringLiteral(
        "SELECT E.NUMERO, E.NUMERONF, E.DATA, C.A_NOME AS NOMECCUSTO, E.TOTAL, E.STOK, S.A_NOME AS NOMEESTOQUE\n"
        "FROM ENTRA1 E\n"
        "LEFT JOIN CCUSTO C ON (C.CCUSTO = E.CCUSTO)\n"
        "LEFT JOIN ESTOQUE S ON (S.ESTOQUE = E.STOK)\n"
        "WHERE E.CLIFOR = :CLIFOR\n"
        "ORDER BY E.DATA DESC, E.NUMERO DESC"));
    xCliente.setObjectName(QStringLiteral("xCliente"));
    xCliente.setReadOnly(true);
    xCliente.setSelectSql(QStringLiteral(
        "select FORNECEDOR, NOME, CGC, FANTASIA, INSMUNICIPAL, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONE,\n"
        "  TELEFONE2, NUM0800, EMAIL, CONTATOPRINCIPAL, HTML, LOGO\n"
        "From CADASTRO\n"
        "WHERE FORNECEDOR = :FORNECEDOR"));

    const struct {
        Dataset *ds;
        std::initializer_list<std::pair<const char *, const char *>> rotulos;
    } rotulos[] = {
        {&xCPR1, {{"NUMEROCPR", "Núm."}, {"TIPODOC", "Tipo Doc"}, {"DOCUMENTO", "Documento"}, {"EMISSAO", "Emissão"},
                  {"VALOR", "Valor"}, {"TIPO", "Tipo"}, {"HISTORICO", "Histórico"}}},
        {&xCPR2, {{"DOCUMENTO", "Documento"}, {"VENCIMENTO", "Vencimento"}, {"PREVISAO", "Previsão"},
                  {"A_NOME", "Conta Corrente"}, {"DATABAIXA", "Data Baixa"}, {"PARCELA", "Parcela"},
                  {"ACRESCIMOPARCELA", "Acréscimo"}, {"DESCONTOPARCELA", "Desconto"}, {"VALORBAIXA", "Valor Baixa"},
                  {"CONCILIACAO", "Data Conciliação"}, {"NUMEROMOV", "nº Movimento"}, {"OBSERVACAO", "Observação"}}},
        {&Movimen, {{"DATA1", "Data Lanc."}, {"DATA2", "Data da Baixa"}, {"VALOR", "Valor"}, {"NUMERO", "Número"},
                    {"CHEQUE", "Cheque"}, {"OBS", "Obs"}, {"TIPO", "Tipo"}, {"CONTA", "Conta"}}},
        {&Entradas, {{"NUMERO", "Entrada"}, {"NUMERONF", "Nota Fiscal"}, {"DATA", "Data Entrada"},
                     {"NOMECCUSTO", "Centro de Custo"}, {"TOTAL", "Valor"}, {"STOK", "N. Estoque"},
                     {"NOMEESTOQUE", "Estoque"}}},
        {&CPRLista, {{"TIPODOC2", "Tp Bx"}, {"NUMEROCPR", "Código"}, {"TIPODOC", "Tipo Doc"}, {"EMISSAO", "Emissão"},
                     {"VENCIMENTO", "Vencimento"}, {"DATABAIXA", "Baixa"}, {"PARCELA", "Parcela"}, {"VALOR", "Valor"},
                     {"DOCUMENTO", "Documento"}, {"REFERENCIA", "Referência"}, {"FORMA", "Forma"},
                     {"COMPETENCIA", "Competência"}, {"PREVISAO", "Previsão"}}},
    };
    // The captions hold accented letters and are decoded as UTF-8; the column names are plain
    // ASCII, so Latin-1 is enough for them.
    for (const auto &r : rotulos)
        for (const auto &[campo, rotulo] : r.rotulos)
            r.ds->addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    // Each pair has to name a field that the label table has already added to that same dataset.
    const std::pair<Dataset *, const char *> valores[] = {
        {&xCPR1, "VALOR"},           {&xCPR2, "PARCELA"}, {&xCPR2, "ACRESCIMOPARCELA"}, {&xCPR2, "DESCONTOPARCELA"},
        {&xCPR2, "VALORBAIXA"},      {&Movimen, "VALOR"}, {&Entradas, "TOTAL"},         {&CPRLista, "VALOR"},
        {&CPRLista, "PARCELA"},
    };
    for (const auto &[ds, campo] : valores)
        ds->fieldByName(QLatin1String(campo)).setDisplayFormat(Moeda);
    // Receivables are read by the day they fall on: the weekday goes beside each date.
    for (const char *campo : {"EMISSAO", "VENCIMENTO", "DATABAIXA", "PREVISAO"})
        CPRLista.fieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("dd/mm/yyyy ddd"));

    // Makes xCPR2 the detail of xCPR1: moving to another title reloads its instalments.
    xCPR1.afterScroll.add(this, [this](Dataset &) { xCPR1DataChange(); });
}

// The one way the finance datasets are opened. Parameters have to be set before the call. With no
// finance transaction the dataset is left closed, not failed, which is why the readers here test
// active() before touching a field.
void TCadastro_CliFor::abreNoFinanceiro(Dataset &ds)
{
    ds.close();
    if (!m_trFin)
        return;
    ds.open();
}

// Reloads the titles of the current partner. The statement is rebuilt each time because its WHERE
// clause depends on SomenteCPR, and the TIPO parameter is set only when the statement contains it.
void TCadastro_CliFor::CarregaTitulos()
{
    xCPR1.close();
    // The kind comes from the user's settings: bound, never pasted into the statement.
    xCPR1.setSelectSql(QStringLiteral("select CPR1.NUMEROCPR, CPR1.TIPODOC, CPR1.DOCUMENTO, CPR1.EMISSAO, CPR1.VALOR, "
                                      "CPR1.TIPO, HISTORICO\n"
                                      "FROM CPR1 CPR1\n")
                       + (SomenteCPR.isEmpty() ? QStringLiteral("WHERE CPR1.CLIFOR = :CLIFOR\n")
                                               : QStringLiteral("WHERE CPR1.CLIFOR = :CLIFOR and cpr1.tipo = :TIPO\n"))
                       + QStringLiteral("ORDER BY CPR1.EMISSAO DESC, CPR1.NUMEROCPR DESC"));
    xCPR1.setParam(QStringLiteral("CLIFOR"), CodigoAtual());
    if (!SomenteCPR.isEmpty())
        xCPR1.setParam(QStringLiteral("TIPO"), SomenteCPR);
    // If the titles stay closed there is no row to scroll to, so the detail is refreshed by hand;
    // otherwise xCPR2 would go on showing the previous partner's instalments.
    abreNoFinanceiro(xCPR1);
    if (!xCPR1.active())
        xCPR1DataChange();
    // Cheques are read only while their page is the current one, so a change of partner has to
    // reload them here.
    if (m_subPagina == SubCheques)
        PageControl2Change(SubCheques);
}

// Follows the current title. With no title, 0 is bound as its number, so the parameter never keeps
// the one from the previous title.
void TCadastro_CliFor::xCPR1DataChange()
{
    const bool temTitulo = xCPR1.active() && !xCPR1.isEmpty();
    const QVariant numero = temTitulo ? xCPR1.fieldByName("NUMEROCPR").value() : QVariant(0);
    xCPR2.close();
    xCPR2.setParam(QStringLiteral("NUMEROCPR"), numero);
    abreNoFinanceiro(xCPR2);
    // The key is the prefix CPR plus the title number: title 1520 gives "CPR1520".
    // PageControl2Change builds the same key, so both must change together.
    if (m_subPagina == SubDocumentos && temTitulo)
        emit mostraDocumentosTitulo(QStringLiteral("CPR") + numero.toString());
}

// Remembers the page, because CarregaTitulos and xCPR1DataChange consult m_subPagina later to
// decide what else to refresh. Documents and cheques are fetched when their page is chosen; the
// other pages need no loading here.
void TCadastro_CliFor::PageControl2Change(int subPagina)
{
    m_subPagina = subPagina;
    if (subPagina == SubDocumentos) {
        if (xCPR1.active() && !xCPR1.isEmpty())
            emit mostraDocumentosTitulo(QStringLiteral("CPR") + xCPR1.fieldByName("NUMEROCPR").asString());
    } else if (subPagina == SubCheques) {
        Movimen.close();
        Movimen.setParam(QStringLiteral("CLIFOR"), CodigoAtual());
        abreNoFinanceiro(Movimen);
    }
}

// Turns the loaded titles into one bar each, without another query. It walks the same cursor the
// grid uses, so the position is noted first and put back afterwards. Closed titles give an empty
// list.
QList<TCadastro_CliFor::Barra> TCadastro_CliFor::GraficoMovimentacao()
{
    QList<Barra> barras;
    if (!xCPR1.active())
        return barras;
    const int atual = xCPR1.recNo();
    for (xCPR1.first(); !xCPR1.eof(); xCPR1.next())
        barras.append({xCPR1.fieldByName("EMISSAO").asDate(),
                       xCPR1.fieldByName("VALOR").asFloat()});
    // Record numbers count from 1; the range test skips the restore when the list is empty.
    if (atual >= 1 && atual <= xCPR1.recordCount())
        xCPR1.setRecNo(atual);
    // The query returns the newest title first, while a chart reads from old to new: March,
    // February, January becomes January, February, March.
    std::reverse(barras.begin(), barras.end());
    return barras;
}

// Opened directly and not through abreNoFinanceiro, since stock entries are available even when
// there is no finance database.
void TCadastro_CliFor::EntradasShow()
{
    Entradas.close();
    Entradas.setParam(QStringLiteral("CLIFOR"), CodigoAtual());
    Entradas.open();
}

bool TCadastro_CliFor::MostraReceber() const
{
    // A partner being typed in may not count as a row yet, so an empty dataset is accepted while
    // it is in edit.
    if (!Fornec.active() || (Fornec.isEmpty() && !Fornec.isEditing()))
        return false;
    const QString tipo = Fornec.fieldByName("TIPO").asString().trimmed();
    return tipo == u"Cliente" || tipo == u"Ambos";
}

// Loads everything the receivables page shows for the current partner. The signal comes last, so
// that whoever redraws on it finds the header, the rows and the totals already belonging to the
// same partner.
void TCadastro_CliFor::w_ClienteExit()
{
    const qint64 codigo = CodigoAtual();
    xCliente.close();
    xCliente.setParam(QStringLiteral("FORNECEDOR"), codigo);
    xCliente.open();
    // Cleared before the query runs, so a failed open cannot leave the previous partner's totals
    // on show.
    TotalTitulos = TotalAberto = QStringLiteral("0,00");
    CPRLista.close();
    CPRLista.setParam(QStringLiteral("CLIFOR"), codigo);
    abreNoFinanceiro(CPRLista);
    TotalizaTitulos();
    emit mudou();
}

// Adds up instalments, not title values. An instalment is open while DATABAIXA is null: three of
// 100 with one settled give a total of 300 and 200 open. Closed receivables give zero for both.
// The cursor is left on the first row, not where it was.
void TCadastro_CliFor::TotalizaTitulos()
{
    Decimal todos, aberto;
    if (CPRLista.active()) {
        for (CPRLista.first(); !CPRLista.eof(); CPRLista.next()) {
            const Decimal parcela = CPRLista.fieldByName("PARCELA").asDecimal();
            todos += parcela;
            if (CPRLista.fieldByName("DATABAIXA").isNull())
                aberto += parcela;
        }
        CPRLista.first();
    }
    TotalTitulos = moeda(todos);
    TotalAberto = moeda(aberto);
}

// Tells the grid's delegate how to paint a row, counted from 0. Rows 0, 2, 4 return the default;
// rows 1, 3, 5 are striped and may also be red. Values are asked for by row index, as painting
// concerns rows other than the current one.
TCadastro_CliFor::CorLinha TCadastro_CliFor::DBGrid7DrawColumnCell(int linha)
{
    CorLinha cor;
    if (linha % 2 == 0 || !CPRLista.active())
        return cor;
    cor.listrada = true;
    const QVariant tipo = CPRLista.valueAt(linha, CPRLista.fieldByName("TIPODOC2"));
    const QVariant ok = CPRLista.valueAt(linha, CPRLista.fieldByName("OK"));
    // Either condition is enough: the instalment's own document type is Perda, or the title is
    // marked N. A blank OK does not turn the row red.
    cor.vermelha = tipo.toString().trimmed() == u"Perda" || ok.toString().trimmed() == u"N";
    return cor;
}

// Feeds both the memo under the grid and the clipboard button, so the limit of 500 characters
// applies to what is copied as well.
QString TCadastro_CliFor::HistoricoAtual() const
{
    if (!CPRLista.active() || CPRLista.isEmpty())
        return {};
    return CPRLista.fieldByName("HISTORICO2").asString().left(500);
}

// This is the value of the whole title, not of the instalment on the selected row.
QString TCadastro_CliFor::ValorTituloAtual() const
{
    if (!CPRLista.active() || CPRLista.isEmpty())
        return {};
    return moeda(CPRLista.fieldByName("VALOR").asDecimal());
}

// Reads the partner loaded by w_ClienteExit, not the row being edited in Fornec.
QString TCadastro_CliFor::CnpjCliente() const
{
    if (!xCliente.active() || xCliente.isEmpty())
        return {};
    return xCliente.fieldByName("CGC").asString().trimmed();
}
