/*
 * Searches the procedure list by name, nickname, mnemonic or code and adds a computed price to its
 * rows. ShowModalParts() must come first: it reads the agreement and the plan from TDados and
 * settles whether rows come from SERVICOS or from the SERVICOSCONVENIO procedure. The statement
 * lives in four slots: source, WHERE, ORDER BY and direction. User actions rewrite single slots,
 * and abre() runs the result with the values in m_valores. Typed text waits for Timer1Timer(),
 * which builds the complete WHERE line.
 */
#include "lookups/TConsultaProc.h"

#include "core/TDados.h"
#include "data/Transaction.h"
#include "lookups/DescricaoConsulta.h"
#include "ui/BuscaIncremental.h"

namespace {

// Besides feeding the SELECT, this text is split at ", " by colunaDaLista(), so the separator and
// the upper case must be kept when a column is added.
const QString colunas = QStringLiteral("CODIGOSERV, APELIDO, LAB, A_NOME, GRUPO, A_CODAMB, CO, CH, A_FILME, CHB, SP, "
                                       "TABELA, ATIVO, A_PORTE, A_AUXILIO, AUTORIZACAO, GRUPOSUS");
// Stands as a whole WHERE line. Its OR has no brackets, so a further AND would bind to the IS NULL
// part alone.
const QString ativos = QStringLiteral("WHERE ATIVO<>'N' OR ATIVO IS NULL");

// The two extra characters leave room for a "%" on both sides of a text of full length.
QString parametro(const char *nome)
{
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(QLatin1String(nome)).arg(TamanhoMaximoBusca + 2);
}

// Blanks around the digits are ignored, so " 1010 " counts as a code, while an empty text does
// not.
bool soDigitos(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

// Columns a title click may order and search by: the list's own.
bool colunaDaLista(const QString &campo)
{
    static const QStringList lista = colunas.split(QStringLiteral(", "));
    return lista.contains(campo.toUpper());
}

} // namespace

// The position in this list is the value of Tipo, and the first letter is what the search compares
// with A_TIPO: Tipo 2 gives 'B'. Position 0 means no filter. Reordering the items changes the
// meaning of a given Tipo.
const QStringList &TConsultaProc::itensTipo()
{
    static const QStringList itens = {
        QStringLiteral("Todos"),
        QStringLiteral("A- Aparelhos Especiais"),
        QStringLiteral("B- Consultas"),
        QStringLiteral("C- Cirurgia/Procedimentos Especiais"),
        QStringLiteral("D- Diarias"),
        QStringLiteral("E- Exame Laboratório"),
        QStringLiteral("G- Gasoterapia"),
        QStringLiteral("H- Honorário Médico"),
        QStringLiteral("M- Mamografia"),
        QStringLiteral("N- Nebulização"),
        QStringLiteral("O- Hemoterapia"),
        QStringLiteral("P- Exames Especiais"),
        QStringLiteral("Q- Tomografia"),
        QStringLiteral("R- Raio-X"),
        QStringLiteral("Q- Tomografia"),
        QStringLiteral("T- Taxas"),
        QStringLiteral("S- Fisioterapia"),
        QStringLiteral("U- Ultrasom"),
        QStringLiteral("V- Avaliações Assistenciais"),
    };
    return itens;
}

// Gives a condition to append to a WHERE line, so it starts with " AND". Plan 2 leaves out type
// 'E', plans from 3 up keep just 'E', and a null TIPOPROC passes in both cases. Null, non-numeric
// or lower plan codes add no condition: " 3 " is read as 3, "X" gives an empty text.
QString TConsultaProc::filtroPlano(const QVariant &codigoPla)
{
    if (codigoPla.isNull() || !codigoPla.isValid())
        return {};
    bool ok = false;
    const int plano = codigoPla.toString().trimmed().toInt(&ok);
    if (!ok)
        return {};
    if (plano == 2)
        return QStringLiteral(" AND (TIPOPROC  IS NULL OR TIPOPROC<>'E')");
    if (plano >= 3)
        return QStringLiteral(" AND (TIPOPROC  IS NULL OR TIPOPROC='E')");
    return {};
}

TConsultaProc::TConsultaProc(Transaction &TransFatura, TDados &dados, int buscaprocedimento, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), m_tr(TransFatura), m_dados(dados), m_valor(TransFatura)
{
    // Source and WHERE stay empty until montaOrigem() fills them, so the list cannot be opened
    // straight after construction.
    Query1.selectSql() = {QString(), QString(), QStringLiteral("ORDER BY A_NOME"), QStringLiteral("ASC")};
    const struct {
        const char *campo;
        const char *titulo;
    } visiveis[] = {
        {"GRUPO", ""},         {"GRUPOSUS", "  "},     {"A_CODAMB", "Cod. AMB"},   {"A_NOME", "Descrição"},
        {"APELIDO", "Apelido"}, {"LAB", "MnM"},        {"A_PORTE", "Porte"},       {"A_AUXILIO", "Auxilio"},
        {"AUTORIZACAO", "Autorização?"}, {"CODIGOSERV", "Codigo"}, {"ATIVO", "Ativo"},
    };
    // The titles contain accented letters and are decoded as UTF-8; the field names are plain
    // ASCII.
    for (const auto &c : visiveis)
        Query1.addField(QString::fromLatin1(c.campo)).setDisplayLabel(QString::fromUtf8(c.titulo));
    Field &total = Query1.addCalculatedField(QStringLiteral("TotalGeral"), FieldType::Numeric);
    total.setDisplayLabel(QStringLiteral("Total"));
    total.setDisplayFormat(QStringLiteral("#,##0.00"));
    Query1.onCalcFields.add(this, [this](Dataset &ds) { QueryCalcFields(ds); });
    // Prepared once and used again by TotalGeral() for row after row, with new parameters.
    m_valor.setSql(QStringLiteral("select * from valorambexato(:codigoserv, :a_codamb,:convenio,'N',"
                                  "cast('now' as timestamp),1,0)"));

    // A value outside the range leaves m_modo at its initial value, which also keeps the array
    // lookup in montaOrdem() within bounds.
    if (buscaprocedimento >= PorNome && buscaprocedimento <= PorMinemonico)
        m_modo = ModoBusca(buscaprocedimento);
    montaOrdem();
    TeclaInicial.clear();
}

// Writes the source and the unsearched WHERE line. The agreement, DataProc and m_plano are put
// into the text as procedure arguments, so they must be set before this call; distinto counts just
// in that branch.
void TConsultaProc::montaOrigem(bool distinto)
{
    if (m_mista) {
        Query1.selectSql()[0] = QStringLiteral("SELECT FIRST %1 %2%3 FROM SERVICOSCONVENIO(%4,'%5',%6)")
                                    .arg(LinhasPorBusca)
                                    .arg(distinto ? QStringLiteral("distinct ") : QString(), colunas)
                                    .arg(m_convenio)
                                    .arg(DataProc.toString(QStringLiteral("MM/dd/yyyy")), m_plano);
        Query1.selectSql()[1] = ativos;
    } else {
        Query1.selectSql()[0] = QStringLiteral("Select FIRST %1 %2 from SERVICOS").arg(LinhasPorBusca).arg(colunas);
        // condicaoTabela() starts with " AND ", and mid(5) cuts those five characters: " AND
        // (TABELA=4)" becomes "WHERE (TABELA=4)".
        Query1.selectSql()[1] = QStringLiteral("WHERE ") + condicaoTabela(m_tipoTabela == Ambas).mid(5);
    }
    // The new WHERE line has no parameters, so values bound for the last search must not reach it.
    m_valores.clear();
}

// With TabProc 4 and TabTaxa 7, ambas gives "(TABELA=4 or TABELA=7)". Otherwise Honorarios picks 4
// and any other type picks 7. The brackets keep the OR apart from the conditions around it.
QString TConsultaProc::condicaoTabela(bool ambas) const
{
    const int p = m_dados.TabProc;
    const int t = m_dados.TabTaxa;
    if (ambas)
        return QStringLiteral(" AND (TABELA=%1 or TABELA=%2)").arg(p).arg(t);
    if (m_tipoTabela == Honorarios)
        return QStringLiteral(" AND (TABELA=%1)").arg(p);
    return QStringLiteral(" AND (TABELA=%1)").arg(t);
}

void TConsultaProc::montaOrdem()
{
    // Indexed by m_modo, so the order must follow the values of ModoBusca.
    static const char *ordem[] = {"ORDER BY A_NOME", "ORDER BY APELIDO", "ORDER BY LAB"};
    Query1.selectSql()[2] = QString::fromLatin1(ordem[m_modo]);
    Query1.selectSql()[3] = QStringLiteral("ASC");
}

void TConsultaProc::montaBanner()
{
    QList<int> tabelas;
    if (m_tipoTabela != Taxas)
        tabelas << m_dados.TabProc;
    if (m_tipoTabela != Honorarios)
        tabelas << m_dados.TabTaxa;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT DESCRICAO FROM TABELAHON\n"
                            "WHERE (NUMERO = :P) OR (NUMERO = :T)\n"
                            "ORDER BY TIPO"));
    // With a single table chosen, the first and the last entry are the same, so P and T get the
    // same number and the query returns that table's rows. The list is never empty, as Taxas and
    // Honorarios exclude one table each.
    q.setParam(QStringLiteral("P"), tabelas.value(0));
    q.setParam(QStringLiteral("T"), tabelas.value(tabelas.size() - 1));
    q.open();
    QStringList nomes;
    for (; !q.eof(); q.next())
        nomes << q.field(0).asString().trimmed();
    q.close();
    m_banner = nomes.join(QStringLiteral(" + "));
}

// Binds m_valores to the statement as it stands, so whoever changes the WHERE line has to set
// matching values before this call.
void TConsultaProc::abre()
{
    Query1.close();
    for (auto it = m_valores.begin(); it != m_valores.end(); ++it)
        Query1.setParam(it.key(), it.value());
    Query1.open();
}

// Prepares the list for the current agreement and plan and shows it. The order counts:
// BuscarTabela() comes before montaOrigem(), which reads the table numbers, and the date must be
// filled in before it becomes part of the source. Without exibeModal the list is still opened and
// the result is 0.
int TConsultaProc::ShowModalParts()
{
    Dataset &convenio = m_dados.Convenio();
    m_convenio = ValorAtual(convenio, "CONVENIO").toInt();
    m_mista = ValorAtual(convenio, "TABELAMISTA").toString() == u"S";
    if (DataProc.isNull())
        DataProc = QDate::currentDate();
    m_dados.BuscarTabela();
    m_grupoSus = ValorAtual(convenio, "FROMCONVENIO").toInt() == 10;
    if (m_grupoSus) {
        Dataset &tabela = m_dados.TabelaHon();
        if (!tabela.active())
            tabela.open();
        // Puts TabelaHon on the row of the current procedure table, in the case where FROMCONVENIO
        // is 10.
        tabela.locate(QStringLiteral("NUMERO"), m_dados.TabProc);
    }
    w_CampoGrupo = m_grupoSus ? QStringLiteral("GRUPOSUS") : QStringLiteral("GRUPO");
    Dataset &cps = m_dados.CPS1();
    const QVariant codigoPla = ValorAtual(cps, "CODIGOPLA");
    m_filtroConta = filtroPlano(codigoPla);
    // The plan is written into the procedure call without quotes, so an empty one must become "1"
    // or the call would lack an argument.
    m_plano = codigoPla.toString().trimmed().isEmpty() ? QStringLiteral("1") : codigoPla.toString().trimmed();
    montaOrigem(true);
    montaOrdem();
    abre();
    emit colunasMudaram();
    return exibeModal ? exibeModal() : 0;
}

void TConsultaProc::FormActivate()
{
    m_dados.BuscarTabela();
    Dataset &convenio = m_dados.Convenio();
    Dataset &cps = m_dados.CPS1();
    // With an account row present, the group column shows if TABCBHPM is filled or m_grupoSus is
    // set. Without one, m_grupoSus is required and checaTipoTabelaConv() must agree as well.
    if (cps.active() && !cps.isEmpty()) {
        if (ValorAtual(convenio, "TABCBHPM").isNull())
            m_grupoVisivel = m_grupoSus;
        else
            m_grupoVisivel = true;
    } else {
        m_grupoVisivel = m_grupoSus && m_dados.checaTipoTabelaConv(m_convenio);
    }
    montaBanner();
    emit colunasMudaram();
    m_texto = TeclaInicial;
    emit textoBuscaDefinido(TeclaInicial);
    // Reset after the signal, because a box that reports its new text through w_BuscaChange()
    // would raise the flag again and start a search on opening.
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
}

void TConsultaProc::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaProc::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar, true);
}

void TConsultaProc::w_BuscaEnter()
{
    Timer1.start();
}

// Builds the WHERE line for the typed text: first the name or code test, then table or active
// filter, type and plan. The values are collected aside and stored together with the line, so the
// two cannot get out of step.
void TConsultaProc::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const QString s = m_texto.toUpper().left(TamanhoMaximoBusca);
    const QString semFim = SemBrancosNoFim(s);
    // "ORDER BY " has nine characters, so mid(9, 15) gives the bare column: "ORDER BY LAB" yields
    // "LAB". The sort column therefore also steers what is searched.
    const QString o = Query1.selectSql().value(2).mid(9, 15).trimmed().toUpper();
    const QString contem = QStringLiteral("WHERE ((UPPER(A_NOME) LIKE %1) OR (UPPER(APELIDO) LIKE %2) OR "
                                          "(UPPER(LAB) LIKE %3)) ")
                               .arg(parametro("C1"), parametro("C2"), parametro("C3"));
    const QString inicio = QStringLiteral("WHERE UPPER(%1) >= ") + parametro("BUSCA") + u' ';
    QVariantMap valores;
    bool contemAlguma = false;
    // Besides returning the line, both helpers fill in the values it needs, so just the one for
    // the chosen branch may be called. Typing RAIO binds "%RAIO%" three times here, while
    // usaInicio() binds RAIO for a >= test.
    auto usaContem = [&] {
        contemAlguma = true;
        for (const char *n : {"C1", "C2", "C3"})
            valores.insert(QString::fromLatin1(n), u'%' + s + u'%');
        return contem;
    };
    auto usaInicio = [&](const QString &coluna) {
        valores.insert(QStringLiteral("BUSCA"), s);
        return inicio.arg(coluna);
    };
    bool porCodigo = false;
    QString linha;
    if (o != u"A_NOME" && o != u"APELIDO") {
        // Sorted by another column, the search starts from the text in that column, so the rows
        // follow on in the order shown.
        linha = usaInicio(colunaDaLista(o) ? o : QStringLiteral("A_NOME"));
    } else if (m_modo == PorApelido) {
        linha = semFim.startsWith(u'%') ? usaContem() : usaInicio(QStringLiteral("APELIDO"));
    } else if (soDigitos(s)) {
        porCodigo = true;
        // Digits search for codes that begin with them: "1010" binds "1010%". With m_grupoSus set,
        // the group is put in front of the code, so the digits must start with the group.
        valores.insert(QStringLiteral("BUSCA"), s.trimmed() + u'%');
        linha = (m_grupoSus ? QStringLiteral("WHERE GRUPOSUS||A_CODAMB LIKE ") : QStringLiteral("WHERE A_CODAMB LIKE "))
                + parametro("BUSCA") + u' ';
    } else if (m_tipoTabela == Ambas) {
        linha = usaContem();
    } else {
        linha = semFim.startsWith(u'%')
                    ? usaContem()
                    : usaInicio(m_modo == PorMinemonico ? QStringLiteral("LAB") : QStringLiteral("A_NOME"));
    }
    if (!m_mista)
        linha += condicaoTabela(porCodigo || m_tipoTabela == Ambas);
    else
        linha += QStringLiteral(" AND (ATIVO<>'N' OR ATIVO IS NULL)");
    // Positions outside the list, such as -1 for no selection, add no filter, just like 0.
    if (Tipo > 0 && Tipo < itensTipo().size())
        // The plan's own list has no SERVICOS to qualify the column with.
        linha += QStringLiteral(" AND (%1A_TIPO='%2')")
                     .arg(m_mista ? QString() : QStringLiteral("SERVICOS."), itensTipo().at(Tipo).left(1));
    linha += m_filtroConta;
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        Query1.selectSql()[1] = linha;
        Query1.selectSql()[3] = QStringLiteral(" ASC");
        m_valores = valores;
        // The index is tried for "contains" searches on SERVICOS. Rows of the mixed list come from
        // a procedure, and a >= search has no pattern, so both go straight to SQL.
        if (!contemAlguma || m_mista || !buscaPeloIndice(linha, u'%' + s + u'%'))
            abre();
    });
}

// The list's own statement on the keys the name index offers lists what it would list over
// the whole table: the first keys while the list is in the index's (name) order, all of them
// in another; too many for one statement leaves it to the SQL alone.
bool TConsultaProc::buscaPeloIndice(const QString &linha, const QString &padrao)
{
    const QStringList &l = Query1.selectSql();
    // Trimmed because Timer1Timer() writes the direction with a leading blank, while other methods
    // write it without one.
    const bool ordemDoIndice = l.value(2) == u"ORDER BY A_NOME" && l.value(3).trimmed() == u"ASC";
    return m_indice.lista(Query1, IndiceNomes::Servicos(),
                          {padrao, 1, linha, QStringLiteral("CODIGOSERV"), LinhasPorBusca, ordemDoIndice}, [&] { abre(); });
}

void TConsultaProc::w_BuscaSeta(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    // A text that starts with "%" is a pattern the user may go on editing, so moving through the
    // list does not replace it.
    if (!m_texto.startsWith(u'%'))
        emit textoBuscaDefinido(Query1.fieldByName("A_NOME").asString());
}

// Runs no query itself: raising BuscaAlterada makes the timer repeat the search in the new mode
// after the usual pause.
void TConsultaProc::TipoBuscaClick(ModoBusca modo)
{
    m_modo = modo;
    Query1.selectSql()[2] = modo == PorApelido ? QStringLiteral("ORDER BY APELIDO") : QStringLiteral("ORDER BY A_NOME");
    ContaTicks = 0;
    BuscaAlterada = true;
    emit colunasMudaram();
}

void TConsultaProc::TipoTabelaClick(TipoTabela tipo)
{
    m_tipoTabela = tipo;
    Query1.close();
    // Puts back the unsearched WHERE line, so the new table type is listed from its beginning and
    // the typed text does not filter it until the next search.
    montaOrigem(false);
    montaOrdem();
    abre();
    montaBanner();
    emit colunasMudaram();
}

void TConsultaProc::MostrarValoresClick(bool marcado)
{
    MostrarValores = marcado;
    emit colunasMudaram();
    // The total is computed while rows are read, so the list must be reopened, after the flag is
    // set, for the column to fill or empty.
    abre();
}

void TConsultaProc::DBGrid1TitleClick(const QString &campo, const QString &titulo)
{
    // The column name goes into the SQL text itself, where no parameter can stand, so names
    // outside the list are refused. TotalGeral is computed here and unknown to the database.
    if (campo.compare(QLatin1String("TotalGeral"), Qt::CaseInsensitive) == 0 || !colunaDaLista(campo))
        return;
    m_rotuloBusca = QStringLiteral("Buscar por ") + titulo;
    Query1.selectSql()[2] = QStringLiteral("ORDER BY ") + campo.toUpper();
    Query1.selectSql()[3] = Query1.selectSql().value(3) == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    abre();
}

// Puts the clicked name in the box without searching at once: the timer is stopped until
// w_BuscaEnter() or FormActivate() starts it again.
void TConsultaProc::DBGrid1CellClick()
{
    Timer1.stop();
    if (!Query1.active() || Query1.isEmpty())
        return;
    const QString nome = Query1.fieldByName(campoNome()).asString();
    if (nome.isEmpty())
        return;
    emit textoBuscaDefinido(nome);
    m_texto = nome;
    // Set after the signal, since a change reported by the box resets the count to 0. Starting at
    // the limit, the search comes without the usual wait once the timer runs again.
    ContaTicks = TicksAteBuscar;
    BuscaAlterada = true;
}

void TConsultaProc::FormClose()
{
    Timer1.stop();
}

QString TConsultaProc::CodigoAMB() const
{
    if (!Query1.active() || Query1.isEmpty())
        return {};
    return Query1.fieldByName("A_CODAMB").asString();
}

// 0 stands for no procedure, so a caller has to test for it.
int TConsultaProc::CodigoServ() const
{
    if (!Query1.active() || Query1.isEmpty())
        return 0;
    return Query1.fieldByName("CODIGOSERV").asInteger();
}

// Adds six parts of the price from the first row of valorambexato: VALOR 100, FILME 20 and AUX1 30
// with the rest at 0 give 150. No row gives the default Decimal. It uses m_convenio, so the
// agreement must have been read by ShowModalParts().
Decimal TConsultaProc::TotalGeral(int codigoServ, const QString &codigoAmb)
{
    m_valor.close();
    m_valor.setParam(QStringLiteral("codigoserv"), codigoServ);
    m_valor.setParam(QStringLiteral("a_codamb"), codigoAmb);
    m_valor.setParam(QStringLiteral("convenio"), m_convenio);
    m_valor.open();
    Decimal total;
    if (!m_valor.eof())
        for (const char *c : {"VALOR", "FILME", "AUX1", "AUX2", "AUX3", "PORTE"})
            total += m_valor.fieldByName(c).asDecimal();
    m_valor.close();
    return total;
}

void TConsultaProc::QueryCalcFields(Dataset &ds)
{
    // Pricing costs one query per row, so it is skipped and the column left unset unless the user
    // asks for values.
    if (!MostrarValores)
        return;
    ds.fieldByName("TotalGeral")
        .setAsDecimal(TotalGeral(ds.fieldByName("CODIGOSERV").asInteger(),
                                 ds.fieldByName("A_CODAMB").asString()));
}
