/*
 * Drives the screen that checks what stock was charged to a hospital attendance: it lists the
 * exits and returns of products, who entered them, and the attendance's prescriptions and nursing
 * notes. Edit1Exit loads the attendance and w_ProcessaClick turns the typed filters into one
 * Filtro, from which MontaWhere builds a condition for each of four stock queries. Those queries
 * are kept as text with fixed line positions, so filtering and sorting each replace their own
 * lines and leave the other's alone. Stock data comes through the zelva transaction, attendance
 * and user data through fatura. The prescription and nursing datasets open when MudaAba enters
 * their page and close when it leaves.
 */
#include "patientcare/TAuditConta.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "core/TTabFiltroZelva.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/DrenagemConta.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "rtf/TextoRtf.h"

namespace {

// The lines of the stock queries that the screen rewrites.
constexpr int LinhaWhere = 6;
constexpr int LinhaOrderBy = 7;
constexpr int LinhaDirecao = 8;
// The WHERE line of the central data module's attendance.
constexpr int LinhaWhereCPS1 = 4;

// Blank text counts as not a number, as does "12a", and goes to recusa with a message that nothing
// was consulted. Call it before closing or changing any dataset, so that the message holds.
qint64 inteiroDigitado(const QString &texto, const QString &oque)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Warning, u'"' + texto.trimmed() + QStringLiteral("\" não é um número válido de ") + oque
                                            + QStringLiteral(". Nada foi consultado."));
    return n;
}

// Unlike the numbers, a blank or impossible hour such as "25:00" is not refused: the caller's
// default silently takes its place.
QTime horaDigitada(const QString &texto, const QTime &padrao)
{
    const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm"));
    return t.isValid() ? t : padrao;
}

} // namespace

// Prepares the text, titles and formats of the datasets without opening any of them. The database
// may still be read here, because iniciaCentrosCusto looks up the range of cost centres. dados may
// be null; what depends on the shared module is then skipped.
TAuditConta::TAuditConta(Transaction &zelva, Transaction &fatura, TDados *dados, QObject *parent)
    : QObject(parent), Paciente(fatura), Paciente1(fatura), ConsultaSaida(zelva), ConsultaDevolucao(zelva),
      RelacaoSaidas(zelva), RelacaoDevolucoes(zelva), NotaMed(fatura), Evolucao(fatura),
      w_Inicio(QDate::currentDate()), w_Fim(QDate::currentDate()), m_zelva(zelva), m_fatura(fatura), m_dados(dados)
{
    const auto prepara = [](Dataset &ds, const char *nome, const QString &sql) {
        ds.setObjectName(QString::fromLatin1(nome));
        ds.setReadOnly(true);
        ds.setSelectSql(sql);
    };
    // The LEFT JOINs keep the attendance's row when its insurer or doctor has no match, so
    // Edit1Exit can still read the admission date and the plan.
    prepara(Paciente, "Paciente",
            QStringLiteral("SELECT CPS1.CONVENIO, CPS1.A_DATAFAT, CPS1.A_HORA, CPS1.MATRICULA, CPS1.A_GUIA, CPS1.A_TIPO,\n"
                           "CPS1.A_CID, CPS1.CODIGOPAC, CPS1.CODIGOCPS, CPS1.DATASAIDA, CPS1.HORASAIDA, CPS1.MEDRESP,\n"
                           "CPS1.PRINCIPAL, CPS1.CODIGOPLA, CPS1.ESPECIALIDADE, CONVENIO.A_NOME AS NOMECONVENIO,\n"
                           "MEDICOS.A_NOME AS NOMEMEDICO\n"
                           "FROM CPS1 LEFT JOIN CONVENIO ON (CONVENIO.CONVENIO = CPS1.CONVENIO)\n"
                           "LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = CPS1.MEDRESP)\n"
                           "WHERE CPS1.CODIGOCPS = :CODIGOCPS"));
    prepara(Paciente1, "Paciente1", QStringLiteral("SELECT A_NOME FROM PACIENTE WHERE CODIGOPAC = :CODIGOPAC"));
    // Lines of one product keep the order they were written in: the expense sheet takes the lot
    // of the first.
    prepara(ConsultaSaida, "ConsultaSaida",
            QStringLiteral(
                "SELECT SAIDA1.CODSAIDA, SAIDA1.CCUSTO, SAIDA1.DATA, SAIDA1.HORA, SAIDA1.CODIGOINT, SAIDA1.CODIGO,\n"
                "SAIDA1.A_CODIGO1, SAIDA1.DATA1, SAIDA1.DATA2, SAIDA1.STOK, SAIDA2.CODIGOMM, SAIDA2.LOTE, SAIDA2.VALIDADE,\n"
                "SAIDA2.SEQUENCIA, SAIDA2.QUANTIDADE, SAIDA2.CODIGOBARRA, PRODUTOS.NUMERO, PRODUTOS.A_NOME, PRODUTOS.TIPO,\n"
                "CCUSTO.A_NOME AS A_NOME1, CLASSES.AGRUPAMENTO, PV1.CODIGO AS PVCODIGO, PV1.A_CODIGO1 AS PVA_CODIGO1,\n"
                "PV1.DATA1 AS PVDATA1, PV1.DATA2 AS PVDATA2 FROM SAIDA1 INNER JOIN SAIDA2 ON (SAIDA2.CODSAIDA = SAIDA1.CODSAIDA)\n"
                "INNER JOIN CCUSTO ON (CCUSTO.CCUSTO = SAIDA1.CCUSTO) INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO = SAIDA2.CODIGOMM) "
                "INNER JOIN CLASSES ON (CLASSES.CLASSE = PRODUTOS.TIPO) LEFT JOIN PV1 ON (PV1.NUMERO = SAIDA1.PEDIDO)\n"
                "\n"
                "ORDER BY Produtos.TIPO, Produtos.A_NOME, Saida2.SEQUENCIA\n"
                "ASC"));
    // Follows the nine-line layout of ConsultaSaida. The aliases let Responsabilidade read both
    // queries by the same names: the request in SOLDEV1 comes back as PVCODIGO, PVDATA1 and so on,
    // just as PV1 does for exits. NUMERO is the return note here, so the product's number comes as
    // NUMERO2.
    prepara(ConsultaDevolucao, "ConsultaDevolucao",
            QStringLiteral(
                "SELECT DEV1.NUMERO, DEV1.DATA, DEV1.HORA, DEV1.CCUSTO, DEV1.CODIGO, DEV1.A_CODIGO1, DEV1.DATA1, DEV1.DATA2,\n"
                "DEV1.CODIGOINT, DEV1.STOK, DEV2.NUMERO AS CODIGOMM, DEV2.QUANTIDADE, DEV2.LOTE, DEV2.VALIDADE, DEV2.CODIGOBARRA,\n"
                "PRODUTOS.NUMERO AS NUMERO2, PRODUTOS.A_NOME, PRODUTOS.TIPO, CCUSTO.A_NOME AS A_NOME1,\n"
                "SOLDEV1.CODIGO AS PVCODIGO, SOLDEV1.A_CODIGO1 AS PVA_CODIGO1, SOLDEV1.DATA1 AS PVDATA1, SOLDEV1.DATA2 AS PVDATA2\n"
                "FROM DEV1 INNER JOIN DEV2 ON (DEV2.CODDEV = DEV1.NUMERO) INNER JOIN CCUSTO ON (CCUSTO.CCUSTO = DEV1.CCUSTO)\n"
                "INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO = DEV2.NUMERO) LEFT JOIN SOLDEV1 ON (SOLDEV1.NUMERO = DEV1.PEDIDO)\n"
                "\n"
                "ORDER BY Produtos.TIPO, Produtos.A_NOME, Dev2.SEQUENCIA\n"
                "ASC"));
    // The blank lines are padding: three lines of SQL at 0 to 2 and four blanks at 3 to 6 put the
    // WHERE at the same position as in the item queries and the ORDER BY right after it. DISTINCT
    // gives one row per exit, however many item lines the join finds.
    prepara(RelacaoSaidas, "RelacaoSaidas",
            QStringLiteral("SELECT DISTINCT SAIDA1.CODSAIDA, SAIDA1.IMPRESSO\n"
                           "FROM SAIDA1\n"
                           "LEFT JOIN SAIDA2 ON (SAIDA2.CODSAIDA = SAIDA1.CODSAIDA)\n\n\n\n"
                           "\n"
                           "ORDER BY SAIDA1.CODSAIDA\n"));
    prepara(RelacaoDevolucoes, "RelacaoDevolucoes",
            QStringLiteral("SELECT DISTINCT DEV1.NUMERO, DEV1.IMPRESSO\n"
                           "FROM DEV1\n"
                           "LEFT JOIN DEV2 ON (DEV2.CODDEV = DEV1.NUMERO)\n\n\n\n"
                           "\n"
                           "ORDER BY DEV1.NUMERO\n"));
    // Newest prescription first, by number. MudaAba fills the three parameters before each
    // opening.
    prepara(NotaMed, "NotaMed",
            QStringLiteral("SELECT NOTAMED.A_NOTAMED, NOTAMED.CODIGOCPS, NOTAMED.DATAHORA, NOTAMED.IMPRESSO, MEDICOS.A_NOME\n"
                           "FROM NOTAMED LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = NOTAMED.A_MEDICOS)\n"
                           "WHERE NotaMed.CODIGOCPS = :w_NotaMed AND NOTAMED.DATAHORA >= :w_Data1 AND NOTAMED.DATAHORA <= :w_Data2\n"
                           "ORDER BY NOTAMED.A_NOTAMED DESC"));
    prepara(Evolucao, "Evolucao",
            QStringLiteral("SELECT EVOLUCAO, CODIGOCPS, DATAHORA, CONTEUDO, IMPRESSO, TIPO, USER1, DATAUSER1, USER2, DATAUSER2\n"
                           "FROM EVOLUCAOENF\n"
                           "WHERE CODIGOCPS = :CODIGOCPS AND TIPO = :TIPO\n"
                           "ORDER BY DATAHORA, EVOLUCAO"));

    // Declares the fields while the datasets are still closed, which is why the display formats
    // below are set after the titles. The titles hold accented letters and are read as UTF-8;
    // field names are plain Latin text.
    const auto titulos = [](Dataset &ds, std::initializer_list<std::pair<const char *, const char *>> lista) {
        for (const auto &[campo, titulo] : lista)
            ds.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    };
    titulos(ConsultaSaida, {{"CODIGOINT", "Atend."}, {"DATA", "Data"}, {"HORA", "Hora"}, {"NUMERO", "Produto"},
                            {"A_NOME", "Descrição do Produto"}, {"QUANTIDADE", "Quant."}, {"LOTE", "Lote"},
                            {"VALIDADE", "Validade"}, {"CODIGOBARRA", "Rastreabilidade"}, {"STOK", "Estoque"}});
    titulos(ConsultaDevolucao, {{"CODIGOINT", "Atend."}, {"DATA", "Data"}, {"HORA", "Hora"}, {"NUMERO2", "Produto"},
                                {"A_NOME", "Descrição do Produto"}, {"QUANTIDADE", "Quant."}, {"LOTE", "Lote"},
                                {"VALIDADE", "Validade"}, {"CODIGOBARRA", "Rastreabilidade"}, {"STOK", "Estoque"}});
    for (Dataset *ds : {&ConsultaSaida, &ConsultaDevolucao}) {
        ds->fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yy"));
        ds->fieldByName("HORA").setDisplayFormat(QStringLiteral("hh:nn"));
        ds->fieldByName("VALIDADE").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
    // The drain page lists the shared module's treatments of the attendance.
    if (m_dados) {
        titulos(m_dados->Inter2(), {{"TRATAMENTO", "Código"}, {"NOME", "Tratamento"}, {"A_VIA", "Via"},
                                    {"A_DATA", "Data"}, {"A_HORA", "Hora"}, {"A_DATAFIM", "Data Fim"},
                                    {"A_ENVIO", "Envio"}, {"A_VALOR", "Valor"}, {"A_VALOR1", "Valor 2"},
                                    {"TOTAL", "Total"}});
        // The start hour is stored on the database's day zero; only the hour means anything.
        m_dados->Inter2().fieldByName(QStringLiteral("A_HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    }
    titulos(RelacaoSaidas, {{"CODSAIDA", "CodSaida"}, {"IMPRESSO", "Impresso"}});
    titulos(RelacaoDevolucoes, {{"NUMERO", "CodDev"}, {"IMPRESSO", "Impresso"}});
    titulos(NotaMed, {{"A_NOTAMED", "Nº Presc."}, {"DATAHORA", "Data e Hora"}, {"A_NOME", "Médico"},
                      {"IMPRESSO", "Foi Impresso?"}});
    NotaMed.fieldByName("DATAHORA").setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));
    titulos(Evolucao, {{"EVOLUCAO", "nº"}, {"DATAHORA", "Data e Hora"}, {"CONTEUDO", "Conteudo"}, {"IMPRESSO", "Impresso?"}});
    Evolucao.fieldByName("DATAHORA").setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));

    // An empty Ordem means no column has been chosen yet, and the sort written in the SQL applies:
    // product type, name, then sequence.
    for (Grade g : {Grade::Saida, Grade::Devolucao})
        m_ordem[int(g)] = {};

    // The right is a prohibition: when VerificaAcesso answers true, the drain page is hidden. User
    // 1 is not asked, and without a context or a shared module AbaDrenarVisivel keeps its initial
    // value.
    if (ContextoSistema::existe()) {
        const ContextoSistema &ctx = ContextoSistema::atual();
        if (ctx.UsuarioEmUso != u"1" && m_dados)
            AbaDrenarVisivel = !VerificaAcesso(QStringLiteral("Bloquear Drenagem para Conta"), 0, 0, 0, QStringLiteral("P"));
    }
    iniciaCentrosCusto();
}

TAuditConta::~TAuditConta() = default;

// Sets the starting range of cost centres, both ends included. The shared filter table is
// preferred, and the current rows of its two lists give the ends; if there is no such table or it
// does not open, the lowest and highest codes in CCUSTO are used.
void TAuditConta::iniciaCentrosCusto()
{
    TTabFiltroZelva *tab = ContextoSistema::existe() ? ContextoSistema::atual().tabFiltroZelva : nullptr;
    if (tab && tab->AbreTabelaCustos()) {
        w_Custo1 = tab->Custos1()->fieldByName("CCUSTO").asInteger();
        w_Custo2 = tab->Custos2()->fieldByName("CCUSTO").asInteger();
        return;
    }
    Query q(m_zelva);
    q.setSql(QStringLiteral("SELECT MIN(CCUSTO), MAX(CCUSTO) FROM CCUSTO"));
    q.open();
    if (!q.eof()) {
        w_Custo1 = q.field(0).asInteger();
        w_Custo2 = q.field(1).asInteger();
    }
}

QList<QPair<int, QString>> TAuditConta::CentrosCusto()
{
    QList<QPair<int, QString>> lista;
    Query q(m_zelva);
    q.setSql(QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY CCUSTO"));
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asInteger(), q.field(1).asString()});
    return lista;
}

// Agrees with FiltroAtual, which reads Edit1 unless all accounts are chosen and would refuse it
// blank.
bool TAuditConta::ProcessaHabilitado() const
{
    return !Edit1.trimmed().isEmpty() || w_TodasContas;
}

// ---------------------------------------------------------------- the attendance

bool TAuditConta::Edit1Exit()
{
    if (Edit1.trimmed().isEmpty())
        return false;
    const qint64 numero = inteiroDigitado(Edit1, QStringLiteral("atendimento"));
    Query existe(m_fatura);
    existe.setSql(QStringLiteral("SELECT COUNT(*) FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
    existe.setParam(QStringLiteral("CODIGOCPS"), numero);
    // An unknown number leaves the figures of the attendance loaded before.
    if (existe.singleValue().toInt() == 0) {
        Prompter::current().warning(QStringLiteral("Prontuário não Encontrado"));
        return false;
    }
    // Paciente must be open before Paciente1, whose parameter is the patient code read from it.
    Paciente.close();
    Paciente.setParam(QStringLiteral("CODIGOCPS"), numero);
    Paciente.open();
    Paciente1.close();
    Paciente1.setParam(QStringLiteral("CODIGOPAC"), Paciente.fieldByName("CODIGOPAC").value());
    Paciente1.open();
    const Field &admissao = Paciente.fieldByName("A_DATAFAT");
    // The period starts at admission; without an admission date the earlier start stays.
    if (!admissao.isNull())
        w_Inicio = admissao.asDate();
    // With a shared module its CPS1 dataset has to move to this attendance as well, and the plan
    // read there replaces this one.
    int plano = Paciente.fieldByName("CODIGOPLA").asInteger();
    if (m_dados)
        plano = PosicionaAtendimento(numero);
    // Going back to the items page makes MudaAba close what the other page had open for the
    // previous attendance. MudaAba does not signal the change itself, so the view is told here.
    if (m_aba != Aba::Itens) {
        MudaAba(Aba::Itens);
        emit mostraAba(Aba::Itens);
    }
    ImprimeConsumoHabilitado = true;
    // Plans 3 and 7 are the ones SintesePermanencia.h describes as internments; under other plans
    // draining stays disabled.
    DrenarHabilitado = plano == 3 || plano == 7;
    emit alterado();
    return true;
}

// Moves the shared module's attendance by rewriting its WHERE line and reopening it, so whatever
// else uses that dataset sees the new attendance too. The 0 before the number does not change its
// value: 1234 becomes 01234.
int TAuditConta::PosicionaAtendimento(qint64 numero)
{
    Dataset &cps = m_dados->CPS1();
    cps.close();
    // A number, never typed text: callers pass a checked whole number.
    cps.selectSql()[LinhaWhereCPS1] = QStringLiteral("WHERE CODIGOCPS=0") + QString::number(numero);
    cps.open();
    return cps.fieldByName("CODIGOPLA").asInteger();
}

// The old name is cleared before the number is checked, so refused text does not leave another
// product's name on the screen. An unknown product gives no message, just an empty name.
void TAuditConta::w_ProdExit()
{
    const QString codigo = w_Prod.trimmed();
    w_Produtos.clear();
    if (!codigo.isEmpty()) {
        const qint64 numero = inteiroDigitado(codigo, QStringLiteral("produto"));
        Query q(m_zelva);
        q.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), numero);
        q.open();
        if (!q.eof())
            w_Produtos = q.field(0).asString();
    }
    emit alterado();
}

// ---------------------------------------------------------------- the query

TAuditConta::Filtro TAuditConta::FiltroAtual() const
{
    Filtro f;
    f.todasContas = w_TodasContas;
    if (!f.todasContas)
        f.atendimento = inteiroDigitado(Edit1, QStringLiteral("atendimento"));
    f.inicio = w_Inicio;
    f.fim = w_Fim;
    f.hora1 = horaDigitada(w_Hora1, QTime(0, 0));
    f.hora2 = horaDigitada(w_Hora2, QTime(23, 59));
    f.custo1 = w_Custo1;
    f.custo2 = w_Custo2;
    f.todasNotas = CheckBox2;
    if (!f.todasNotas)
        f.notaSaida = inteiroDigitado(w_NotaSaida, QStringLiteral("nota de saída"));
    f.todosProdutos = CheckBox3;
    if (!f.todosProdutos)
        f.produto = inteiroDigitado(w_Prod, QStringLiteral("produto"));
    return f;
}

// Builds the condition and its parameters together, so each value travels as a parameter and the
// text holds nothing typed. The two document lists ignore the chosen note and product; attendance,
// period and cost centres apply to all four queries.
TAuditConta::Condicao TAuditConta::MontaWhere(const Filtro &f, Consulta c)
{
    const bool saidas = c == Consulta::Saida || c == Consulta::RelacaoSaidas;
    const bool lista = c == Consulta::RelacaoSaidas || c == Consulta::RelacaoDevolucoes;
    const QString cab = saidas ? QStringLiteral("SAIDA1") : QStringLiteral("DEV1");
    Condicao r;
    QStringList e;
    if (f.todasContas) {
        // Leaves out documents whose attendance is zero or null, that is, those charged to no
        // attendance.
        e << cab + QStringLiteral(".CODIGOINT>0");
    } else {
        e << cab + QStringLiteral(".CODIGOINT = :codigoint");
        r.parametros.insert(QStringLiteral("codigoint"), f.atendimento);
    }
    // The typed hours count only for the exits query with all products and all notes. They bound
    // one continuous span, not a window in each day: from day 1 at 08:00 to day 3 at 18:00, an
    // exit on day 2 at 22:00 is included.
    if (c == Consulta::Saida && f.todosProdutos && f.todasNotas) {
        e << QStringLiteral("CAST( SAIDA1.DATA AS DATE ) + CAST( SAIDA1.HORA AS TIME ) BETWEEN :INICIO AND :FIM");
        r.parametros.insert(QStringLiteral("INICIO"), QDateTime(f.inicio, f.hora1));
        r.parametros.insert(QStringLiteral("FIM"), QDateTime(f.fim, f.hora2));
    } else {
        // The whole end day, whatever time of day a date column holds.
        e << cab + QStringLiteral(".DATA >= :DATA1 AND ") + cab + QStringLiteral(".DATA < :DATA2");
        r.parametros.insert(QStringLiteral("DATA1"), QDateTime(f.inicio, QTime(0, 0)));
        // An end day of 10 March gives DATA < 11 March 00:00, so a row stamped 10 March 15:20
        // counts and one of 11 March does not.
        r.parametros.insert(QStringLiteral("DATA2"), QDateTime(f.fim.addDays(1), QTime(0, 0)));
    }
    e << QStringLiteral("%1.CCUSTO >= :w_Custo1 AND %1.CCUSTO <= :w_Custo2").arg(saidas ? QStringLiteral("Saida1") : QStringLiteral("Dev1"));
    r.parametros.insert(QStringLiteral("w_Custo1"), f.custo1);
    r.parametros.insert(QStringLiteral("w_Custo2"), f.custo2);
    // The document lists reach the item table through a LEFT JOIN, so this test is what drops
    // documents without item lines.
    e << (saidas ? QStringLiteral("Saida2.CODIGOMM is not null") : QStringLiteral("Dev2.NUMERO is not null"));
    if (!lista) {
        // A return is a document of its own: the exit number chosen does not name one.
        if (!f.todasNotas && c == Consulta::Saida) {
            e << QStringLiteral("Saida1.CODSAIDA = :CODSAIDA");
            r.parametros.insert(QStringLiteral("CODSAIDA"), f.notaSaida);
        }
        if (!f.todosProdutos) {
            e << (saidas ? QStringLiteral("Saida2.CODIGOMM = :PRODUTO") : QStringLiteral("Dev2.NUMERO = :PRODUTO"));
            r.parametros.insert(QStringLiteral("PRODUTO"), f.produto);
        }
    }
    r.where = QStringLiteral("WHERE ") + e.join(QStringLiteral(" AND "));
    return r;
}

// Replaces just the WHERE line, so a sort chosen by OrdenaColuna survives a new search. The old
// parameters are cleared because the set varies: PRODUTO, for one, exists only while a single
// product is chosen.
void TAuditConta::abre(Dataset &ds, Consulta c, const Filtro &f)
{
    const Condicao cond = MontaWhere(f, c);
    ds.close();
    ds.selectSql()[LinhaWhere] = cond.where;
    ds.params().clearAll();
    for (auto it = cond.parametros.cbegin(); it != cond.parametros.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

void TAuditConta::w_ProcessaClick()
{
    const QString prod = w_Prod.trimmed();
    // Must come before FiltroAtual, which would refuse a blank product. The option stays on
    // afterwards, so later searches also cover all products until it is turned off.
    if (prod.isEmpty() || prod == u"0")
        CheckBox3 = true;
    // Every typed number is checked before anything is queried.
    const Filtro f = FiltroAtual();
    abre(ConsultaSaida, Consulta::Saida, f);
    abre(RelacaoSaidas, Consulta::RelacaoSaidas, f);
    abre(ConsultaDevolucao, Consulta::Devolucao, f);
    abre(RelacaoDevolucoes, Consulta::RelacaoDevolucoes, f);
    emit alterado();
}

// ---------------------------------------------------------------- sorting

QString TAuditConta::OrderBy(Grade g, const QString &campo)
{
    const QString c = campo.toUpper();
    if (c == u"NUMERO" || c == u"NUMERO2")
        return QStringLiteral("ORDER BY Produtos.NUMERO");
    if (c == u"A_NOME")
        return QStringLiteral("ORDER BY Produtos.A_NOME");
    const bool saida = g == Grade::Saida;
    if (c == u"QUANTIDADE" || c == u"LOTE" || c == u"VALIDADE" || c == u"CODIGOBARRA")
        return (saida ? QStringLiteral("ORDER BY Saida2.") : QStringLiteral("ORDER BY Dev2.")) + c;
    if (c == u"CODIGOINT" || c == u"DATA" || c == u"HORA" || c == u"STOK")
        return (saida ? QStringLiteral("ORDER BY Saida1.") : QStringLiteral("ORDER BY Dev1.")) + c;
    return {};
}

void TAuditConta::OrdenaColuna(Grade grade, const QString &campo)
{
    const QString orderBy = OrderBy(grade, campo);
    // Only the grid's own columns name a sort; the text never comes from elsewhere.
    if (orderBy.isEmpty())
        return;
    Ordem &o = m_ordem[int(grade)];
    // The first click on LOTE sorts ascending, the second descending, the third ascending again; a
    // click on another column starts over at ascending. Ascending is stored as empty text, which
    // SQL takes as the default direction.
    if (o.campo.compare(campo, Qt::CaseInsensitive) == 0)
        o.direcao = o.direcao.isEmpty() ? QStringLiteral("DESC") : QString();
    else
        o.direcao.clear();
    o.campo = campo.toUpper();
    Dataset &ds = consulta(grade);
    // A closed query stays closed: the new lines wait in its text for the next search. An open one
    // is read again with the parameters it already has.
    const bool aberta = ds.active();
    ds.close();
    ds.selectSql()[LinhaOrderBy] = orderBy;
    ds.selectSql()[LinhaDirecao] = o.direcao;
    if (aberta)
        ds.open();
    emit alterado();
}

// The name comes in upper case, and empty until a column has been sorted.
QString TAuditConta::ColunaOrdenada(Grade grade) const
{
    return m_ordem[int(grade)].campo;
}

bool TAuditConta::Descendente(Grade grade) const
{
    return m_ordem[int(grade)].direcao == u"DESC";
}

// Padding makes "72140011" and "72140011 " equal. leftJustified does not shorten longer text, so a
// code of ten characters never matches.
bool TAuditConta::AgrupamentoDestacado(const QString &agrupamento)
{
    // The column is CHAR(9): the group is stored blank-padded, whether or not it is read back so.
    return agrupamento.leftJustified(9, u' ') == QStringLiteral("72140011 ");
}

// ---------------------------------------------------------------- responsibility box

QString TAuditConta::nomeUsuario(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toLongLong() == 0)
        return {};
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo.toLongLong());
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

// Traces an item back to its purchase entry. The entry line's sequence is the ten characters after
// the first one of the bar code: "A00000123459" gives "0000012345", so 12345. A code whose ten
// characters are not a number, or a sequence not found, adds nothing to the text.
QString TAuditConta::rastreabilidade(const QString &codigoBarra, const QString &lote, const QString &validade)
{
    bool ok = false;
    const qint64 sequencia = codigoBarra.mid(1, 10).trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    Query q(m_zelva);
    q.setSql(QStringLiteral("SELECT E1.NUMERO, E1.DATAENTR, E1.NUMERONF, C.NOME, C.CGC\n"
                            "FROM ENTRA2 E2\n"
                            "INNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA)\n"
                            "INNER JOIN CADASTRO C ON (C.FORNECEDOR=E1.CLIFOR)\n"
                            "WHERE E2.SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        return {};
    // Fields are read by their position in the SELECT, so the two must change together. Position 4
    // (CGC) is printed before position 3 (NOME).
    const Field &data = q.field(1);
    return QStringLiteral("\n\n * * *RASTREABILIDADE * * * \nEntrada:") + q.field(0).asString()
        + QStringLiteral(", Data:") + (data.isNull() ? QString() : data.asDate().toString(QStringLiteral("dd/MM/yyyy")))
        + QStringLiteral(", NF:") + q.field(2).asString() + u'\n' + q.field(4).asString() + QStringLiteral(" - ")
        + q.field(3).asString() + QStringLiteral("\nLote:") + lote + QStringLiteral("\nValidade:") + validade;
}

// Describes the current row of the grid. The result is empty only when the query is closed or has
// no rows; otherwise it holds at least the dashed line, so BotaoAuditoriaClick shows a box even
// when no user is found.
QString TAuditConta::Responsabilidade(Grade grade)
{
    Dataset &ds = consulta(grade);
    if (!ds.active() || ds.isEmpty())
        return {};
    const bool saida = grade == Grade::Saida;
    const auto data = [&ds](const char *campo) {
        const Field &f = ds.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    };
    QString t;
    const QString criou = nomeUsuario(ds.fieldByName("CODIGO").value());
    if (!criou.isEmpty())
        t += (saida ? QStringLiteral("Responsável pela inclusão da Nota de Saida: ")
                    : QStringLiteral("Responsável pela inclusão da Nota de Devolucão: "))
            + criou + QStringLiteral("\nData da Inclusão nota de Saida:") + data("DATA1");
    const QVariant ultimo = ds.fieldByName("A_CODIGO1").value();
    const QString alterou = nomeUsuario(ultimo);
    if (!alterou.isEmpty())
        t += u'\n'
            + (saida ? QStringLiteral("Responsável pela Ult. Alteração Nota de Saida:")
                     : QStringLiteral("Responsável pela Ult. Alteração Nota de Devolucão:"))
            + alterou + QStringLiteral("\nData da Ultima Alteração da Nota de Saida:") + data("DATA2");
    t += u'\n' + QString(40, u'-') + u'x' + QString(40, u'-');
    // Documents without an order have nulls here because of the LEFT JOIN, and both order sections
    // are then left out.
    const QString pedido = nomeUsuario(ds.fieldByName("PVCODIGO").value());
    if (!pedido.isEmpty())
        t += QStringLiteral("\nResponsável pela inclusão do Pedido: ") + pedido
            + QStringLiteral("\nData da Inclusão Pedido:") + data("PVDATA1");
    const QString pedidoAlterou = nomeUsuario(ds.fieldByName("PVA_CODIGO1").value());
    if (!pedidoAlterou.isEmpty())
        t += QStringLiteral("\nResponsável pela Ult. Alteração do Pedido:") + pedidoAlterou
            + QStringLiteral("\nData da Ultima Alteração do Pedido:") + data("PVDATA2");
    const QString codigo = ds.fieldByName("CODIGOBARRA").asString();
    if (!codigo.trimmed().isEmpty()) {
        const Field &val = ds.fieldByName("VALIDADE");
        t += rastreabilidade(codigo, ds.fieldByName("LOTE").asString(),
                             val.isNull() ? QString() : val.asDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    return t;
}

void TAuditConta::BotaoAuditoriaClick(Grade grade)
{
    const QString texto = Responsabilidade(grade);
    if (!texto.isEmpty())
        Prompter::current().information(texto);
}

// ---------------------------------------------------------------- pages

void TAuditConta::reabreTratamentos()
{
    if (!m_dados || Edit1.trimmed().isEmpty())
        return;
    bool ok = false;
    const qint64 numero = Edit1.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    Dataset &inter2 = m_dados->Inter2();
    inter2.close();
    inter2.setParam(QStringLiteral("CODIGOCPS"), numero);
    inter2.open();
}

// Closes what the page being left had open, then loads the new page. Choosing the current page
// again does nothing, not even a refresh. Without a valid attendance number the prescription and
// nursing pages stay empty.
void TAuditConta::MudaAba(Aba nova)
{
    if (nova == m_aba)
        return;
    switch (m_aba) {
    case Aba::Drenar:
        if (m_dados)
            m_dados->Inter2().close();
        break;
    case Aba::Prescricoes: NotaMed.close(); break;
    case Aba::Evolucao: Evolucao.close(); break;
    default: break;
    }
    m_aba = nova;
    bool ok = false;
    const qint64 numero = Edit1.trimmed().toLongLong(&ok);
    switch (nova) {
    case Aba::Drenar:
        reabreTratamentos();
        break;
    case Aba::Prescricoes:
        if (ok) {
            NotaMed.close();
            NotaMed.setParam(QStringLiteral("w_NotaMed"), numero);
            // The prescriptions follow the screen's period, from the start of its first day to
            // 23:59 of its last; the nursing notes are not limited by date.
            NotaMed.setParam(QStringLiteral("w_Data1"), QDateTime(w_Inicio, QTime(0, 0)));
            NotaMed.setParam(QStringLiteral("w_Data2"), QDateTime(w_Fim, QTime(23, 59)));
            NotaMed.open();
        }
        break;
    case Aba::Evolucao:
        // Each entry to the page starts at type 1, whichever type was shown last.
        if (ok)
            MudaEvolucao(1);
        break;
    default: break;
    }
}

// The type is remembered even when the number is invalid; the dataset then stays closed and
// TextoEvolucao and HtmlEvolucao return empty text.
void TAuditConta::MudaEvolucao(int tipo)
{
    m_tipoEvolucao = tipo;
    bool ok = false;
    const qint64 numero = Edit1.trimmed().toLongLong(&ok);
    Evolucao.close();
    if (!ok)
        return;
    Evolucao.setParam(QStringLiteral("CODIGOCPS"), numero);
    Evolucao.setParam(QStringLiteral("TIPO"), QString::number(tipo));
    Evolucao.open();
}

QString TAuditConta::TextoEvolucao() const
{
    if (!Evolucao.active() || Evolucao.isEmpty())
        return {};
    return TextoRtf::texto(Evolucao.fieldByName("CONTEUDO").asString());
}

// The stored note is RTF: it is parsed into a document first and then written as HTML, where
// TextoEvolucao takes the plain text.
QString TAuditConta::HtmlEvolucao() const
{
    if (!Evolucao.active() || Evolucao.isEmpty())
        return {};
    return TextoRtf::html(TextoRtf::documento(Evolucao.fieldByName("CONTEUDO").asString()));
}

void TAuditConta::BitBtn3Click()
{
    if (!NotaMed.active() || NotaMed.isEmpty())
        return;
    RelatoriosPrescricao::PedidoPrescricao p;
    p.prescricao = NotaMed.fieldByName("A_NOTAMED").asString();
    NotaMed.disableControls();
    // The destructor turns the controls back on however the function ends, even if printing
    // throws; without it the grid could stay frozen.
    struct Religa {
        Dataset &ds;
        ~Religa() { ds.enableControls(); }
    } religa{NotaMed};
    RelatoriosPrescricao::Imprime(p, nullptr);
}

// A function placed in Drenagem takes over the whole operation; otherwise DrenagemConta carries it
// out.
void TAuditConta::BitBtn1Click()
{
    if (Drenagem)
        Drenagem(*this);
    else
        DrenagemConta(*this).Executa();
}

void TAuditConta::BitBtn2Click()
{
    ImprimeConsumo(*this);
}

void TAuditConta::BitBtn4Click()
{
    ImprimeResumo(*this);
}

// Needs a ContextoSistema that exists and has its sgbd set, since both are used here untested.
// Only dados may be null, as the other constructor checks it.
TAuditConta::TAuditConta(QObject *parent)
    : TAuditConta(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().sgbd->TransFatura(),
                  ContextoSistema::atual().dados, parent)
{
}
