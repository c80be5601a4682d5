// The billing side's lookups whose contains searches read the name index: the procedure picker
// (name, alias and mnemonic at once), the professional lookup and the health-plan lookup. Each
// lists exactly what its statement lists over the whole table, and finds a row written on
// another connection at the next search.

#include "core/TDados.h"
#include "data/Database.h"
#include "lookups/TConsultaConvenio.h"
#include "lookups/TConsultaMedicos.h"
#include "lookups/TConsultaProc.h"
#include "lookups/AmbienteConsultasDedicadas.h"
#include "support/ComandosSql.h"

#include <QRegularExpression>

namespace {

// The dataset's statement without the key list the index added, with its bound values; the
// values of `campo` it lists.
QStringList peloSql(Dataset &ds, const QString &campo)
{
    QStringList linhas = ds.selectSql();
    static const QRegularExpression chaves(QStringLiteral(" ?AND [A-Z_.]+ IN \\([0-9,]*\\)$"));
    for (QString &l : linhas)
        l.remove(chaves);
    Query q(ds.transaction());
    q.setSql(linhas.join(u'\n'));
    for (int i = 0; i < ds.params().count(); ++i)
        q.setParam(ds.params().at(i).name(), ds.params().at(i).value());
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << q.fieldByName(campo).asString();
    return r;
}

bool pelasChaves(Dataset &ds, const QString &chave)
{
    for (const QString &l : ds.selectSql())
        if (l.contains(u' ' + chave + QStringLiteral(" IN (")))
            return true;
    return false;
}

// The text typed into the search box, and the timer's ticks until the search has run.
template <class Logica>
void digita(Logica &c, const QString &texto)
{
    c.w_BuscaChange(texto);
    for (int i = 0; i <= Logica::TicksAteBuscar; ++i)
        c.Timer1Timer();
}

// Writes on a connection of its own, as another workstation would.
void outraEstacao(AmbienteConsultasDedicadas &a, const QString &sql)
{
    Database outra(QStringLiteral("outra"));
    outra.setPath(a.ambiente.dbs.path(QStringLiteral("fatura")));
    executa(outra, sql);
    outra.disconnect();
}

class ProcIndice : public ConsultaSemJanela<TConsultaProc> {
protected:
    std::unique_ptr<TConsultaProc> c;

    // Enough services for the page of 51 to be cut from many candidates: the plan's two tables
    // and another, some inactive; the text sought in the name, the alias or the mnemonic only.
    void SetUp() override
    {
        Transaction &tr = a.sgbd().TransFatura();
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO SERVICOS (A_TIPO, TABELA, A_CODAMB, A_NOME, APELIDO, LAB, GRUPO, ATIVO) "
                                "VALUES ('C', :TABELA, :AMB, :NOME, :APELIDO, :LAB, 'C', :ATIVO)"));
        const char *nomes[] = {"Curativo simples ", "CURATIVO ESPECIAL ", "SESSÃO DE FISIOTERAPIA ", "RAIO-X DE TÓRAX "};
        for (int i = 0; i < 480; ++i) {
            q.setParam(QStringLiteral("TABELA"), i % 3 == 2 ? 9 : i % 3 + 1);
            q.setParam(QStringLiteral("AMB"), QStringLiteral("4%1").arg(i, 7, 10, QLatin1Char('0')));
            q.setParam(QStringLiteral("NOME"), QString::fromUtf8(nomes[i % 4]) + QString::number(i / 4));
            q.setParam(QStringLiteral("APELIDO"), i % 10 == 0 ? QStringLiteral("PENSO %1").arg(i) : QStringLiteral("AP %1").arg(i));
            q.setParam(QStringLiteral("LAB"), i % 25 == 0 ? QStringLiteral("XRAY") : QStringLiteral("L%1").arg(i));
            q.setParam(QStringLiteral("ATIVO"), i % 7 == 0 ? QStringLiteral("N") : QStringLiteral("S"));
            q.exec();
        }
        tr.commitRetaining();
        Dataset &convenio = a.ambiente.dados->Convenio();
        if (!convenio.active())
            convenio.open();
        ASSERT_TRUE(convenio.locate("A_NOME", QStringLiteral("UNIMED BELO HORIZONTE")));
        c = std::make_unique<TConsultaProc>(tr, *a.ambiente.dados, 0);
        tocaSemJanela(*c);
    }
};

TEST_F(ProcIndice, ContainsSearchesListWhatTheStatementListsAndFindNewServices)
{
    struct Caso {
        TConsultaProc::ModoBusca modo;
        TConsultaProc::TipoTabela tabela;
        const char *texto;
        bool porChaves; // the index answered
        bool linhas;
    };
    const Caso casos[] = {
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "curativo", true, true},   // page cut from many
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "SESSÃO DE F", true, true},
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "SESSAO", true, false},    // accents are the statement's
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "PENSO 1", true, true},    // the alias only
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "XRAY", true, true},       // the mnemonic only
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "x%3", true, true},        // "%" inside
        {TConsultaProc::PorNome, TConsultaProc::Honorarios, "%ESPECIAL 1", true, true},
        {TConsultaProc::PorApelido, TConsultaProc::Ambas, "%PENSO", true, true},  // alias order: every key
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "40000", false, true},     // a code, by the SQL
        {TConsultaProc::PorNome, TConsultaProc::Taxas, "RAIO-X", false, true},    // start-at, by the SQL
    };
    usuario = [&] {
        for (const Caso &k : casos) {
            SCOPED_TRACE(k.texto);
            c->TipoBuscaClick(k.modo);
            c->TipoTabelaClick(k.tabela);
            digitaEm(*c, QString::fromUtf8(k.texto));
            const QStringList lista = AmbienteConsultasDedicadas::coluna(c->Query1, "CODIGOSERV");
            EXPECT_EQ(lista, peloSql(c->Query1, QStringLiteral("CODIGOSERV")));
            EXPECT_EQ(!lista.isEmpty(), k.linhas);
            EXPECT_LE(lista.size(), TConsultaProc::LinhasPorBusca);
            EXPECT_EQ(pelasChaves(c->Query1, QStringLiteral("CODIGOSERV")), k.porChaves);
        }
        c->TipoBuscaClick(TConsultaProc::PorNome);
        c->TipoTabelaClick(TConsultaProc::Ambas);
        outraEstacao(a, QStringLiteral("UPDATE SERVICOS SET LAB = 'ZQW' WHERE A_NOME = 'CURATIVO ESPECIAL 2'"));
        digitaEm(*c, QStringLiteral("zqw"));
        EXPECT_EQ(AmbienteConsultasDedicadas::coluna(c->Query1, "A_NOME"), QStringList{"CURATIVO ESPECIAL 2"});
    };
    c->ShowModalParts();
}

TEST(ConsultasFaturaIndice, ProfessionalsAndPlansPartialSearchesListWhatTheStatementLists)
{
    AmbienteConsultasDedicadas a;
    Transaction &tr = a.sgbd().TransFatura();
    {
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO MEDICOS (A_NOME, A_GRUPOM, ESPECIAL, ATIVO) VALUES (:NOME, 1, :E, :ATIVO)"));
        for (int i = 0; i < 60; ++i) {
            q.setParam(QStringLiteral("NOME"), QStringLiteral("%1 DA SILVA %2").arg(i % 2 ? "JOÃO" : "MARIA").arg(i));
            q.setParam(QStringLiteral("E"), i % 5 == 0 ? QStringLiteral("99") : QStringLiteral("1")); // 99: no specialty
            q.setParam(QStringLiteral("ATIVO"), i % 4 == 0 ? QStringLiteral("N") : QStringLiteral("S"));
            q.exec();
        }
        q.setSql(QStringLiteral("INSERT INTO CONVENIO (A_NOME, LIBERADO) VALUES (:NOME, :L)"));
        for (int i = 0; i < 30; ++i) {
            q.setParam(QStringLiteral("NOME"), QStringLiteral("PLANO SAÚDE %1").arg(i));
            q.setParam(QStringLiteral("L"), i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("N"));
            q.exec();
        }
        tr.commitRetaining();
    }

    TConsultaMedicos medicos(tr, nullptr);
    medicos.exibeModal = [] { return 2; };
    medicos.Show();
    medicos.FormActivate();
    TConsultaConvenio convenios(tr);
    convenios.exibeModal = [] { return 2; };
    convenios.Show();
    convenios.FormActivate();
    struct Caso {
        const char *medico, *plano;
        bool parcial, soAtivos, porChaves;
    };
    const Caso casos[] = {
        {"silva", "saúde", true, true, true},
        {"JOÃO DA S 1", "PLANO SAÚDE 1", true, false, true}, // blanks become "%" or "%%"
        {"%SILVA 7", "%SAÚDE 7", false, true, true},     // as typed: ends at the text
        {"MARIA", "PLANO", false, true, false},          // start-at, by the SQL
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.medico);
        medicos.BuscaParcial = k.parcial;
        medicos.SoAtivos = k.soAtivos;
        digita(medicos, QString::fromUtf8(k.medico));
        const QStringList lista = AmbienteConsultasDedicadas::coluna(medicos.Query1, "A_MEDICOS");
        EXPECT_EQ(lista, peloSql(medicos.Query1, QStringLiteral("A_MEDICOS")));
        EXPECT_FALSE(lista.isEmpty());
        EXPECT_EQ(pelasChaves(medicos.Query1, QStringLiteral("M.A_MEDICOS")), k.porChaves);

        convenios.BuscaParcial = k.parcial;
        convenios.SoAtivo = k.soAtivos;
        digita(convenios, QString::fromUtf8(k.plano));
        const QStringList planos = AmbienteConsultasDedicadas::coluna(convenios.Query1, "CONVENIO");
        EXPECT_EQ(planos, peloSql(convenios.Query1, QStringLiteral("CONVENIO")));
        EXPECT_FALSE(planos.isEmpty());
        EXPECT_EQ(pelasChaves(convenios.Query1, QStringLiteral("CONVENIO")), k.porChaves);
    }

    outraEstacao(a, QStringLiteral("UPDATE MEDICOS SET A_NOME = 'PEDRO ÁLVARES' WHERE A_NOME = 'MARIA DA SILVA 2'"));
    outraEstacao(a, QStringLiteral("INSERT INTO CONVENIO (A_NOME, LIBERADO) VALUES ('AMIL NOVO', 'N')"));
    medicos.BuscaParcial = convenios.BuscaParcial = true;
    digita(medicos, QStringLiteral("ÁLVARES"));
    EXPECT_EQ(AmbienteConsultasDedicadas::coluna(medicos.Query1, "A_NOME"), QStringList{"PEDRO ÁLVARES"});
    digita(convenios, QStringLiteral("mil nov"));
    EXPECT_EQ(AmbienteConsultasDedicadas::coluna(convenios.Query1, "A_NOME"), QStringList{"AMIL NOVO"});
}

} // namespace
