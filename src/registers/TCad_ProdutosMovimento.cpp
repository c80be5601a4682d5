// The movement page of the product register: the product's entry, exit and return lines in a
// period with their monthly charts, the deletion of exit and return lines, and the log page.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/IniFile.h"
#include "core/TTabFiltroZelva.h"
#include "data/Query.h"

namespace {

// A field name with its column title; the title is UTF-8 because of its accents.
struct Rotulo {
    const char *campo;
    const char *titulo;
};

void rotula(Dataset &ds, std::initializer_list<Rotulo> rotulos)
{
    for (const Rotulo &r : rotulos)
        ds.addField(QString::fromLatin1(r.campo)).setDisplayLabel(QString::fromUtf8(r.titulo));
}

// Trims the code first, as a fixed-width column may return it padded: "1 " finds "1". An unknown
// or empty code gives an empty string, so the grid shows a blank and not an error.
QString nomeDaTabela(const QString &codigo, std::initializer_list<std::pair<const char *, const char *>> nomes)
{
    const QString c = codigo.trimmed();
    for (const auto &[k, v] : nomes)
        if (c == QLatin1String(k))
            return QString::fromUtf8(v);
    return {};
}

// The parts of each list's statement: its columns and joins, the product-period-stock
// condition, the cost-centre and type conditions, the order.
struct Consulta {
    const char *select;
    const char *condicao;
    // Optional parts start with " AND" because they are glued to the end of the condition. This
    // one is empty in the monthly sums, whose condition already holds the cost centres.
    const char *custo;
    const char *tipo;
    // Closes the statement: ORDER BY in the lists, GROUP BY in the monthly sums.
    const char *ordem;
};

// The header dates are compared as "DATA + 0": a period of a year would otherwise lead the
// optimiser to walk the date index over every document of the year instead of the product's lines.
const Consulta ConsultaEntradas{
    "SELECT CADASTRO.NOME, ENTRA1.CLIFOR, ENTRA2.NUMERO, ENTRA2.LOTE, ENTRA2.VALIDADE,\n"
    " ENTRA2.QUANTIDADE * ENTRA2.FATOR AS QUANT, ENTRA2.UNITARIO, ENTRA2.DESCONTO, ENTRA2.IPI, ENTRA2.ENTRADA,\n"
    " ENTRA2.LIQUIDO, ENTRA1.DATA, ENTRA1.HORA, ENTRA1.STOK, ENTRA1.CCUSTO, CCUSTO.A_NOME AS DESCRICAO,\n"
    " ENTRA2.SEQUENCIA, ENTRA2.SALDO_RASTREADO, ENTRA2.DATA1, ENTRA1.TIPOENTRADA\n"
    "FROM ENTRA2\n"
    "INNER JOIN ENTRA1 ON (ENTRA2.ENTRADA = ENTRA1.NUMERO)\n"
    "LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = ENTRA1.CLIFOR)\n"
    "LEFT JOIN CCUSTO ON (CCUSTO.CCUSTO = ENTRA1.CCUSTO)",
    "WHERE ENTRA2.NUMERO = :NUMERO AND ENTRA1.DATA + 0 >= :DE AND ENTRA1.DATA + 0 < :ATE\n"
    " AND CAST(ENTRA1.STOK AS INTEGER) BETWEEN :STOK1 AND :STOK2",
    " AND ENTRA1.CCUSTO BETWEEN :CUSTO1 AND :CUSTO2",
    " AND ENTRA1.TIPOENTRADA = :TIPO",
    "ORDER BY ENTRA1.DATA DESC, ENTRA2.SEQUENCIA DESC",
};

// Period, stock and cost centre are tested on the line itself, not on the header as in the
// entries. The left join keeps a line without a SAIDA1 row, but the type condition drops it,
// because its TIPOSAIDA is null. The cost centre shown is the header's, while the one filtered is
// the line's.
const Consulta ConsultaSaidas{
    "SELECT SAIDA2.SEQUENCIA, SAIDA2.CODSAIDA, SAIDA2.QUANTIDADE, SAIDA2.DATA, SAIDA2.MOVSTOK, SAIDA2.LOTE,\n"
    " SAIDA2.VALIDADE, SAIDA2.CODIGOBARRA, SAIDA2.DATAUSER1, COALESCE(SAIDA1.CODIGOINT, 0) AS CODIGOINT,\n"
    " SAIDA1.TIPOSAIDA, SAIDA1.CCUSTO, CCUSTO.A_NOME\n"
    "FROM SAIDA2\n"
    "LEFT JOIN SAIDA1 ON (SAIDA1.CODSAIDA = SAIDA2.CODSAIDA)\n"
    "LEFT JOIN CCUSTO ON (CCUSTO.CCUSTO = SAIDA1.CCUSTO)",
    "WHERE SAIDA2.CODIGOMM = :NUMERO AND SAIDA2.DATA >= :DE AND SAIDA2.DATA < :ATE\n"
    " AND CAST(SAIDA2.MOVSTOK AS INTEGER) BETWEEN :STOK1 AND :STOK2",
    " AND SAIDA2.CCUSTO BETWEEN :CUSTO1 AND :CUSTO2",
    " AND SAIDA1.TIPOSAIDA = :TIPO",
    "ORDER BY SAIDA2.DATA DESC, SAIDA2.SEQUENCIA DESC",
};

// DEV2.NUMERO is the product and DEV2.CODDEV the document, whereas DEV1.NUMERO is the document.
// Date, stock and cost centre exist for this list only through the header, hence the inner join.
const Consulta ConsultaDevolucao{
    "SELECT DEV2.SEQUENCIA, DEV2.NUMERO, DEV2.QUANTIDADE, DEV2.CODDEV, DEV1.DATA, DEV1.HORA,\n"
    " COALESCE(DEV1.CODIGOINT, 0) AS CODIGOINT, DEV1.STOK, DEV1.TIPODEV, DEV1.CCUSTO, CCUSTO.A_NOME,\n"
    " DEV2.LOTE, DEV2.VALIDADE, DEV2.CODIGOBARRA\n"
    "FROM DEV2\n"
    "INNER JOIN DEV1 ON (DEV2.CODDEV = DEV1.NUMERO)\n"
    "LEFT JOIN CCUSTO ON (CCUSTO.CCUSTO = DEV1.CCUSTO)",
    "WHERE DEV2.NUMERO = :NUMERO AND DEV1.DATA + 0 >= :DE AND DEV1.DATA + 0 < :ATE\n"
    " AND CAST(DEV1.STOK AS INTEGER) BETWEEN :STOK1 AND :STOK2",
    " AND DEV1.CCUSTO BETWEEN :CUSTO1 AND :CUSTO2",
    " AND DEV1.TIPODEV = :TIPO",
    "ORDER BY DEV1.DATA DESC, DEV2.SEQUENCIA DESC",
};

// The monthly sums: the same lines of the year, always by cost centre.
const Consulta GraficoEntradasSql{
    "SELECT EXTRACT(MONTH FROM ENTRA1.DATA) AS MES, SUM(ENTRA2.QUANTIDADE * ENTRA2.FATOR) AS QTDE FROM ENTRA2\n"
    "INNER JOIN ENTRA1 ON (ENTRA2.ENTRADA = ENTRA1.NUMERO)",
    "WHERE ENTRA2.NUMERO = :NUMERO AND ENTRA1.DATA + 0 >= :DE AND ENTRA1.DATA + 0 < :ATE\n"
    " AND CAST(ENTRA1.STOK AS INTEGER) BETWEEN :STOK1 AND :STOK2 AND ENTRA1.CCUSTO BETWEEN :CUSTO1 AND :CUSTO2",
    "",
    " AND ENTRA1.TIPOENTRADA = :TIPO",
    "GROUP BY 1",
};

// Months come from the header's date, while the list of exits uses the line's. Lines without a
// cost centre are counted too; the brackets around that OR are needed, since AND binds tighter and
// without them such lines of other products would be summed as well.
const Consulta GraficoSaidasSql{
    "SELECT EXTRACT(MONTH FROM SAIDA1.DATA) AS MES, SUM(SAIDA2.QUANTIDADE) AS QTDE FROM SAIDA2\n"
    "INNER JOIN SAIDA1 ON (SAIDA1.CODSAIDA = SAIDA2.CODSAIDA)",
    "WHERE SAIDA2.CODIGOMM = :NUMERO AND SAIDA1.DATA + 0 >= :DE AND SAIDA1.DATA + 0 < :ATE\n"
    " AND CAST(SAIDA2.MOVSTOK AS INTEGER) BETWEEN :STOK1 AND :STOK2\n"
    " AND (SAIDA2.CCUSTO BETWEEN :CUSTO1 AND :CUSTO2 OR SAIDA2.CCUSTO IS NULL)",
    "",
    " AND SAIDA1.TIPOSAIDA = :TIPO",
    "GROUP BY 1",
};

// A month without returns yields no row; Meses() supplies its zero.
const Consulta GraficoDevolucaoSql{
    "SELECT EXTRACT(MONTH FROM DEV1.DATA) AS MES, SUM(DEV2.QUANTIDADE) AS QTDE FROM DEV2\n"
    "INNER JOIN DEV1 ON (DEV2.CODDEV = DEV1.NUMERO)",
    "WHERE DEV2.NUMERO = :NUMERO AND DEV1.DATA + 0 >= :DE AND DEV1.DATA + 0 < :ATE\n"
    " AND CAST(DEV1.STOK AS INTEGER) BETWEEN :STOK1 AND :STOK2 AND DEV1.CCUSTO BETWEEN :CUSTO1 AND :CUSTO2",
    "",
    " AND DEV1.TIPODEV = :TIPO",
    "GROUP BY 1",
};

// The procedure takes product, year and stock range only, so the cost centres and the type chosen
// on the page do not affect this chart. It must return MES and QTDE, the columns Meses() reads.
const QString SaidasSemEmprestimo = QStringLiteral("select * from SAIDASANO3(:NUMERO, :ANO, :STOK1, :STOK2)");

// Joins the parts in the order SQL demands: the conditions must follow the one that holds WHERE
// and come before ORDER BY or GROUP BY. With custo true and tipo false, the entries get their
// WHERE, the CCUSTO range and the order, with no :TIPO to fill.
QString monta(const Consulta &c, bool custo, bool tipo)
{
    QString sql = QString::fromLatin1(c.select) + u'\n' + QString::fromLatin1(c.condicao);
    if (custo)
        sql += QString::fromLatin1(c.custo);
    if (tipo)
        sql += QString::fromLatin1(c.tipo);
    return sql + u'\n' + QString::fromLatin1(c.ordem);
}

} // namespace

// Prepares titles, calculated columns and handlers. Apart from the log, the datasets get no
// statement here: abreMovimento() builds it at each search, because the conditions vary with the
// filters.
void TCad_Produtos::montaMovimento()
{
    Entradas.setObjectName(QStringLiteral("Entradas"));
    Entradas.setReadOnly(true);
    rotula(Entradas, {{"NOME", "Nome do Fornecedor"},
                      {"CLIFOR", "Fornecedor"},
                      {"NUMERO", "Produto"},
                      {"LOTE", "Lote"},
                      {"VALIDADE", "Validade"},
                      {"QUANT", "Quant."},
                      {"UNITARIO", "Unitário"},
                      {"DESCONTO", "Desc. %"},
                      {"IPI", "IPI %"},
                      {"ENTRADA", "Entrada nº"},
                      {"LIQUIDO", "Líquido"},
                      {"DATA", "Data"},
                      {"HORA", "Hora"},
                      {"STOK", "Estoque"},
                      {"CCUSTO", "C.Custo"},
                      {"DESCRICAO", "Descrição"},
                      {"SEQUENCIA", "Chave"},
                      {"SALDO_RASTREADO", "Saldo RS"},
                      {"DATA1", "Criado em"}});
    Entradas.addCalculatedField(QStringLiteral("UNITARIOCALC"), FieldType::Numeric)
        .setDisplayLabel(QStringLiteral("Unit. Calc."));
    // Net unit price: the discount comes off first and IPI is then added to the reduced price. For
    // 10.00 with 5% discount and 10% IPI, 10.00 * 95 / 100 = 9.50 and 9.50 * 110 / 100 = 10.45. A
    // percentage of zero or below leaves the price as it is.
    Entradas.onCalcFields.add(this, [](Dataset &ds) {
        Decimal unitario = ds.fieldByName("UNITARIO").asDecimal();
        // fromRaw() takes the number already scaled by Factor, so this is exactly 100.
        const Decimal cem = Decimal::fromRaw(100 * Decimal::Factor);
        const Decimal desconto = ds.fieldByName("DESCONTO").asDecimal();
        const Decimal ipi = ds.fieldByName("IPI").asDecimal();
        if (desconto > Decimal())
            unitario = unitario * (cem - desconto) / cem;
        if (ipi > Decimal())
            unitario = unitario * (cem + ipi) / cem;
        ds.fieldByName("UNITARIOCALC").setValue(QVariant::fromValue(unitario));
    });

    Saidas.setObjectName(QStringLiteral("Saidas"));
    // The statement joins the header and the cost centre, so the table and key named here are what
    // limits a deletion to the SAIDA2 line.
    Saidas.setTable(QStringLiteral("SAIDA2"), QStringLiteral("SEQUENCIA"));
    Saidas.setCommitAfterPost(true);
    rotula(Saidas, {{"SEQUENCIA", "Chave"},
                    {"CODSAIDA", "Saída nº"},
                    {"QUANTIDADE", "Quant."},
                    {"DATA", "Data"},
                    {"MOVSTOK", "Estoque"},
                    {"LOTE", "Lote"},
                    {"VALIDADE", "Validade"},
                    {"CODIGOBARRA", "Cód. Barra"},
                    {"DATAUSER1", "Criado em"},
                    {"CODIGOINT", "Conta"},
                    {"CCUSTO", "C.Custo"},
                    {"A_NOME", "Descrição"}});
    Saidas.addCalculatedField(QStringLiteral("NOMETIPO"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Tipo"));
    // The name is worked out from the code in each row and not read from the database. A line
    // without a header has no TIPOSAIDA and gets a blank name.
    Saidas.onCalcFields.add(this, [](Dataset &ds) {
        ds.fieldByName("NOMETIPO")
            .setValue(NomeTipoSaida(ds.fieldByName("TIPOSAIDA").asString()));
    });

    Devolucao.setObjectName(QStringLiteral("Devolucao"));
    Devolucao.setTable(QStringLiteral("DEV2"), QStringLiteral("SEQUENCIA"));
    Devolucao.setCommitAfterPost(true);
    rotula(Devolucao, {{"SEQUENCIA", "Chave"},
                       {"NUMERO", "Produto"},
                       {"QUANTIDADE", "Quant."},
                       {"CODDEV", "Devolução nº"},
                       {"DATA", "Data"},
                       {"HORA", "Hora"},
                       {"CODIGOINT", "Conta"},
                       {"STOK", "Estoque"},
                       {"TIPODEV", "Tipo"},
                       {"CCUSTO", "C.Custo"},
                       {"A_NOME", "Descrição"},
                       {"LOTE", "Lote"},
                       {"VALIDADE", "Validade"},
                       {"CODIGOBARRA", "Cód. Barra"}});
    Devolucao.addCalculatedField(QStringLiteral("NOMETIPO"), FieldType::String, 30)
        .setDisplayLabel(QStringLiteral("Nome Tipo"));
    Devolucao.onCalcFields.add(this, [](Dataset &ds) {
        ds.fieldByName("NOMETIPO")
            .setValue(NomeTipoDevolucao(ds.fieldByName("TIPODEV").asString()));
    });
    // Exits and returns share one guard, which tells them apart by the dataset's address. Entries
    // need none, as their list is read-only.
    for (Dataset *ds : {&Saidas, &Devolucao})
        ds->beforeDelete.add(this, [this](Dataset &d) { DevolucaoBeforeDelete(d); });

    for (Dataset *ds : {&GraficoEntradas, &GraficoSaidas, &GraficoDevolucao})
        ds->setReadOnly(true);
    GraficoEntradas.setObjectName(QStringLiteral("GraficoEntradas"));
    GraficoSaidas.setObjectName(QStringLiteral("GraficoSaidas"));
    GraficoDevolucao.setObjectName(QStringLiteral("GraficoDevolucao"));

    Log.setObjectName(QStringLiteral("Log"));
    Log.setReadOnly(true);
    // Rows are found by destination product only; INDICE settles the order of rows with the same
    // DATA.
    Log.setSelectSql(QStringLiteral("SELECT TIPO, STATUS, DATA, CHAVE, STOK, PRODUTOORIGEM, PRODUTODESTINO,\n"
                                    " QUANTIDADEORIGEM, QUANTIDADEDESTINO, USUARIO, IP1, VERSAO1\n"
                                    "FROM LOGMOVIMENTACAO\n"
                                    "WHERE PRODUTODESTINO = :NUMERO\n"
                                    "ORDER BY DATA DESC, INDICE DESC"));
    rotula(Log, {{"TIPO", "Tipo"},
                 {"STATUS", "Status"},
                 {"DATA", "Data"},
                 {"CHAVE", "Chave"},
                 {"STOK", "Estoque"},
                 {"PRODUTOORIGEM", "Prod. Origem"},
                 {"PRODUTODESTINO", "Prod. Destino"},
                 {"QUANTIDADEORIGEM", "Quant. Origem"},
                 {"QUANTIDADEDESTINO", "Quant. Destino"},
                 {"USUARIO", "Usuário"},
                 {"IP1", "IP"},
                 {"VERSAO1", "Versão"}});

    // Today is read once, so the four dates below agree even around midnight. ImpDe and ImpAte run
    // from the first of the current month to today: on 17 May, 1 May to 17 May.
    const QDate hoje = QDate::currentDate();
    De = DataInicialIntervalo(Intervalo, hoje);
    Ate = DataFinalIntervalo(Intervalo, hoje);
    ImpDe = QDate(hoje.year(), hoje.month(), 1);
    ImpAte = hoje;
}

// The first character of each item is the code abreMovimento() compares with the database; the
// text after the dash is for the user. The first item must remain the one meaning no type filter,
// because the search recognises it by its position.
QStringList TCad_Produtos::ItensTipo(Aba aba, bool doacao)
{
    const char *const entradas[] = {"*Todos*", "1-Compra", "2-Receb. de Emprestimo", "4-Devolução Emprestimo",
                                    "3-Transferência", "5-Fracionado", "6-Desconto", "7-Consignados", "8-Comodato",
                                    "9-Ajuste no Estoque", "0-Troca", "P-Transf. entre Projetos"};
    const char *const saidas[] = {"*Todos*",
                                  "1-Saida",
                                  "2-Emprestimo",
                                  "3-Pag. de Emprestimo",
                                  "4-Transferência",
                                  "5-Fracionado",
                                  "6-Por Perda",
                                  "7-Por Doação",
                                  "8-Por Manipulação",
                                  "9-Ajuste de Estoque",
                                  "0-Por perda de Validade",
                                  "A-Particular Venda",
                                  "B-Consignado",
                                  "C-Troca",
                                  "D-Dev. para Fornecedor",
                                  "E-Transferência Cancelada",
                                  "P-Transf. Entre Projetos"};
    const char *const devolucoes[] = {"*Todos*", "1-Devolução", "9-Ajuste de Estoque", "0-Perda por Validade"};
    QStringList itens;
    switch (aba) {
    case Aba::Entradas:
        for (const char *i : entradas)
            itens << QString::fromUtf8(i);
        // Position 6 holds the item with code 6, so an item added or moved before it would shift
        // this replacement onto another type. Only the text changes; the code searched stays 6.
        if (doacao)
            itens[6] = QStringLiteral("6-Doação");
        break;
    case Aba::Saidas:
        for (const char *i : saidas)
            itens << QString::fromUtf8(i);
        break;
    case Aba::Devolucoes:
        for (const char *i : devolucoes)
            itens << QString::fromUtf8(i);
        break;
    }
    return itens;
}

// Takes the bare code, as stored in TIPOSAIDA, not the "1-Saida" form of the filter items.
QString TCad_Produtos::NomeTipoSaida(const QString &codigo)
{
    return nomeDaTabela(codigo, {{"1", "Saida"},
                                 {"2", "Emprestimo"},
                                 {"3", "Pag. de Emprestimo"},
                                 {"4", "Transferência"},
                                 {"5", "Fracionado"},
                                 {"6", "Por Perda"},
                                 {"7", "Por Doação"},
                                 {"8", "Por Manipulação"},
                                 {"9", "Ajuste de Estoque"},
                                 {"0", "Por Perda de Validade"},
                                 {"A", "Particular Venda"},
                                 {"B", "Consignado"},
                                 {"C", "Troca"},
                                 {"D", "Dev. para Fornecedor"},
                                 {"E", "Transferência Cancelada"}});
}

QString TCad_Produtos::NomeTipoDevolucao(const QString &codigo)
{
    return nomeDaTabela(codigo, {{"1", "Devolucao"}, {"9", "Ajuste de Estoque"}, {"0", "Perda por Validade"}});
}

// Sets the dates only; the lists keep the old period until the next search.
void TCad_Produtos::w_IntervaloChange(int indice)
{
    Intervalo = indice;
    const QDate hoje = QDate::currentDate();
    De = DataInicialIntervalo(indice, hoje);
    Ate = DataFinalIntervalo(indice, hoje);
}

// Showing the page prepares the filter ranges and then opens the entries tab; hiding it closes the
// lists and charts. The flag is set first, so that reabreListas() can repeat the search after a
// move to another product.
void TCad_Produtos::MovimentoVisivel(bool visivel)
{
    m_movimentoVisivel = visivel;
    if (!visivel) {
        for (Dataset *ds : {&Entradas, &Saidas, &Devolucao, &GraficoEntradas, &GraficoSaidas, &GraficoDevolucao})
            ds->close();
        return;
    }
    // The default stock is filled in only while both ends are 0, so a range chosen earlier
    // survives hiding and showing the page.
    if (EstoqueDe == 0 && EstoqueAte == 0)
        EstoqueDe = EstoqueAte = EstoqueDaCopia();
    // The list is rebuilt at each showing; without this it would gain a second copy of each cost
    // centre.
    CentrosCusto.clear();
    TTabFiltroZelva *filtro = ContextoSistema::existe() ? ContextoSistema::atual().tabFiltroZelva : nullptr;
    // The cost centres come from the shared filter table when it exists and opens, otherwise
    // straight from CCUSTO. Both branches store number and trimmed name in the same form.
    if (filtro && filtro->AbreTabelaCustos()) {
        Dataset &c = *filtro->Custos1();
        for (c.first(); !c.eof(); c.next())
            CentrosCusto.push_back({c.field(0).asInteger(), c.field(1).asString().trimmed()});
    } else {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY CCUSTO"));
        for (q.open(); !q.eof(); q.next())
            CentrosCusto.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    }
    // The full range is preset by taking the first and last entries, which relies on the list
    // being sorted by number, as the query above does. The number of the cost centre sits in the
    // member called estoque. An empty list gives 0 to 0.
    CustoDe = CentrosCusto.empty() ? 0 : CentrosCusto.front().estoque;
    CustoAte = CentrosCusto.empty() ? 0 : CentrosCusto.back().estoque;
    PageControl2Change(Aba::Entradas);
}

// The same code means different things on each tab (4 is a returned loan in entries, a transfer in
// exits), so the type list is replaced and the choice goes back to the first item. AbaAtual must
// be set before abreMovimento(), which picks its statements by it.
void TCad_Produtos::PageControl2Change(Aba aba)
{
    AbaAtual = aba;
    for (Dataset *ds : {&Entradas, &Saidas, &Devolucao})
        ds->close();
    TiposMovimento = ItensTipo(aba, parametro(QStringLiteral("MudarOpcao6Entrada")) == u"S");
    TipoMovimento = TiposMovimento.first();
    abreMovimento(false);
}

// The user's explicit search: cost centres and type now count in the list, which they do not when
// a tab is first opened.
void TCad_Produtos::AtualGraficoClick()
{
    abreMovimento(true);
}

// Only notes the choice; it takes effect at the next search with filters.
void TCad_Produtos::cbTodosMovimentosClick(bool marcado)
{
    FiltraTipo = marcado;
}

// Reads the list of the current tab and its monthly chart. Both are closed before the checks, so
// that leaving early shows empty grids and not the lines of the previous product.
void TCad_Produtos::abreMovimento(bool comFiltros)
{
    // Kept so that reabreListas() can repeat the same kind of search for another product.
    m_movimentoFiltrado = comFiltros;
    const Consulta *lista = nullptr;
    const Consulta *grafico = nullptr;
    Dataset *ds = nullptr;
    Dataset *dsGrafico = nullptr;
    switch (AbaAtual) {
    case Aba::Entradas:
        lista = &ConsultaEntradas, grafico = &GraficoEntradasSql, ds = &Entradas, dsGrafico = &GraficoEntradas;
        break;
    case Aba::Saidas:
        lista = &ConsultaSaidas, grafico = &GraficoSaidasSql, ds = &Saidas, dsGrafico = &GraficoSaidas;
        break;
    case Aba::Devolucoes:
        lista = &ConsultaDevolucao, grafico = &GraficoDevolucaoSql, ds = &Devolucao, dsGrafico = &GraficoDevolucao;
        break;
    }
    ds->close();
    dsGrafico->close();
    const qint64 numero = NumeroAtual();
    if (numero == 0 || Produtos.state() == Dataset::State::Insert || !De.isValid() || !Ate.isValid())
        return;
    // "4-Transferência" gives "4", the code stored in the header.
    const QString tipo = TipoMovimento.left(1);
    // The type counts only in a filtered search, with the option marked and an item other than the
    // first chosen.
    const bool porTipo = comFiltros && FiltraTipo && !TipoMovimento.isEmpty() && TipoMovimento != TiposMovimento.value(0);

    // The two flags must match the statement they serve: CUSTO1, CUSTO2 and TIPO are set only
    // where the text contains them.
    auto parametros = [&](Dataset &d, const QDateTime &de, const QDateTime &ate, bool custo, bool tipado) {
        d.setParam(QStringLiteral("NUMERO"), numero);
        d.setParam(QStringLiteral("DE"), de);
        d.setParam(QStringLiteral("ATE"), ate);
        d.setParam(QStringLiteral("STOK1"), EstoqueDe);
        d.setParam(QStringLiteral("STOK2"), EstoqueAte);
        if (custo) {
            d.setParam(QStringLiteral("CUSTO1"), CustoDe);
            d.setParam(QStringLiteral("CUSTO2"), CustoAte);
        }
        if (tipado)
            d.setParam(QStringLiteral("TIPO"), tipo);
    };

    ds->setSelectSql(monta(*lista, comFiltros, porTipo));
    // The end is exclusive and one day later: with Ate on 31 March the limit is 1 April at 00:00,
    // so a line of 31 March at 15:30 is still included.
    parametros(*ds, QDateTime(De, QTime(0, 0)), QDateTime(Ate.addDays(1), QTime(0, 0)), comFiltros, porTipo);
    ds->open();

    // The chart covers one whole calendar year, that of the start date: a period from 15 December
    // 2023 to 10 January 2024 charts 2023 only.
    const int ano = De.year();
    if (AbaAtual == Aba::Saidas && RetirarPagEmprestimos) {
        dsGrafico->setSelectSql(SaidasSemEmprestimo);
        dsGrafico->setParam(QStringLiteral("NUMERO"), numero);
        dsGrafico->setParam(QStringLiteral("ANO"), ano);
        dsGrafico->setParam(QStringLiteral("STOK1"), EstoqueDe);
        dsGrafico->setParam(QStringLiteral("STOK2"), EstoqueAte);
    } else {
        // The cost part is empty in the chart statements, hence false here, but their condition
        // names CUSTO1 and CUSTO2, hence true for the parameters below. The chart therefore
        // respects the cost range even when the list ignores it.
        dsGrafico->setSelectSql(monta(*grafico, false, porTipo));
        parametros(*dsGrafico, QDateTime(QDate(ano, 1, 1), QTime(0, 0)), QDateTime(QDate(ano + 1, 1, 1), QTime(0, 0)),
                   true, porTipo);
    }
    dsGrafico->open();
}

// Turns the chart rows into twelve values, January at index 0, so MES 3 adds to meses[2]. Months
// without a row stay 0, and a closed dataset gives twelve zeros. The walk leaves the dataset at
// its end.
QList<double> TCad_Produtos::Meses(Aba aba)
{
    Dataset &ds = aba == Aba::Entradas ? GraficoEntradas : aba == Aba::Saidas ? GraficoSaidas : GraficoDevolucao;
    QList<double> meses(12, 0.0);
    if (!ds.active())
        return meses;
    for (ds.first(); !ds.eof(); ds.next()) {
        const int mes = ds.fieldByName("MES").asInteger();
        // Guards the index: a MES outside 1 to 12 would fall outside the list.
        if (mes >= 1 && mes <= 12)
            meses[mes - 1] += ds.fieldByName("QTDE").asDecimal().toDouble();
    }
    return meses;
}

// Runs before a line of Saidas or Devolucao is deleted and stops the deletion by throwing. It asks
// for the password first and then checks that the document has not been printed; returning
// normally lets the deletion go on.
void TCad_Produtos::DevolucaoBeforeDelete(Dataset &ds)
{
    const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
    // Without a context or a configured entry this stays empty, and the condition below then
    // refuses the deletion whatever is typed.
    const QString senha =
        config ? config->readString(QStringLiteral("main"), QStringLiteral("senhaexclusaomovimento")) : QString();
    QString digitada = QStringLiteral("*");
    if (!Prompter::current().input(QStringLiteral("Senha"), QStringLiteral("entre com a senha"), digitada, true)
        || senha.isEmpty() || digitada != senha)
        throw SilentAbort();

    // A printed document is closed: its lines were billed and handed over as printed.
    const bool saida = &ds == &Saidas;
    Query q(m_trZelva);
    // The line's key leads to its header, and IMPRESSO is read from the database at this moment,
    // since neither list carries that column. Both statements return document number and mark in
    // the same positions, so the check below serves both.
    q.setSql(saida ? QStringLiteral("SELECT S1.CODSAIDA, S1.IMPRESSO FROM SAIDA2 S2 "
                                    "INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA = S2.CODSAIDA) WHERE S2.SEQUENCIA = :SEQUENCIA")
                   : QStringLiteral("SELECT D1.NUMERO, D1.IMPRESSO FROM DEV2 D2 "
                                    "INNER JOIN DEV1 D1 ON (D1.NUMERO = D2.CODDEV) WHERE D2.SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), ds.fieldByName("SEQUENCIA").value());
    q.open();
    if (!q.eof() && q.value(1).toString().trimmed() == u"S") {
        // The number is copied before the query closes, because the message still needs it.
        const QString documento = q.value(0).toString();
        q.close();
        recusa(Prompter::Kind::Warning,
               saida ? QStringLiteral("A saída nº %1 já foi impressa e está travada: a linha não pode ser excluída.")
                           .arg(documento)
                     : QStringLiteral("A devolução nº %1 já foi impressa e está travada: a linha não pode ser excluída.")
                           .arg(documento));
    }
    q.close();
}

// Also called by reabreListas() for a new product, so it closes the log first and opens it with
// the current number. The log has no master set here, hence the parameter is filled by hand; with
// no product or one being inserted it stays closed.
void TCad_Produtos::LogVisivel(bool visivel)
{
    m_logVisivel = visivel;
    Log.close();
    if (!visivel || NumeroAtual() == 0 || Produtos.state() == Dataset::State::Insert)
        return;
    Log.setParam(QStringLiteral("NUMERO"), NumeroAtual());
    Log.open();
}
