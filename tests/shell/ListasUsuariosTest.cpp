/*
 * Prints the user listings (screen rights, profiles, birthdays, departments, logins) to PDF and
 * checks the text read back with pdftotext. Each test builds a Listas, which holds its own demo
 * databases and temporary folder, writes any extra rows with executa, and makes a report or a
 * filter form on the transaction from tr(). The rows go in before pdf() runs the report, since its
 * text is checked against them. contem then looks for expected fragments and total reads the
 * printed record count; textos skips the PDF and reads element texts from a prepared document.
 */
#include "core/TDadosAmbiente.h"
#include "report/ReportTestHelpers.h"

#include "base/SilentAbort.h"
#include "report/ReportDocument.h"
#include "reportkit/FuncoesRelatorio.h"
#include "shell/TFiltroDeptoForm.h"
#include "shell/TFiltroTelaLog.h"
#include "shell/TListaAcesso.h"
#include "shell/TListaAcesso2.h"
#include "shell/TListaPerfil.h"
#include "shell/TListaUserDepto.h"
#include "shell/TListaUserNasc.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The demo company and users (1 ADMINISTRADOR without a birth date, 2 MARIA
// born in August, 3 JOÃO born in April) with user 1 logged in.
struct Listas {
    // cria() runs before the lines that go through a.dados. Vendedor is opened on CODIGO 1, the
    // same user as UsuarioEmUso, so the loaded row and the logged-in code agree.
    Listas()
    {
        a.cria();
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.NomeEmpresa = QStringLiteral("Tarnisco Sistemas");
        a.ctx.sitecoorporativo = QStringLiteral("www.tarnisco.com.br");
        a.dados->MudaEmpresa(1);
        Dataset &vendedor = a.dados->Vendedor();
        vendedor.setParam(QStringLiteral("CODIGO"), 1);
        vendedor.open();
    }

    Transaction &tr() { return a.sgbd->TransFatura(); }

    // The report as PDF, read back as text (blanks between columns squeezed to
    // one).
    QString pdf(Report &r, const QString &nome)
    {
        const QString arquivo = dir.filePath(nome + QStringLiteral(".pdf"));
        const ExportResult res = ExportaRelatorioPDF(r, arquivo);
        EXPECT_TRUE(res.ok) << res.message.toStdString();
        // -layout keeps the cells of a printed row on one text line, and "-" sends the text to
        // standard output, from where runTool returns it.
        QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // Line breaks are left alone, so a fragment such as "Kits S N N" matches only cells
        // printed side by side on one row.
        texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
        return texto;
    }

    AmbienteDados a{TestDatabases::Content::Demo};
    QTemporaryDir dir;
};

// Each missing fragment is reported on its own with the full text, as EXPECT_TRUE does not leave
// the loop.
void contem(const QString &texto, const QStringList &esperados)
{
    for (const QString &e : esperados)
        EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n--- in ---\n" << texto.toStdString();
}

// Gives -1 when the total line is absent, so a report without it cannot be taken for one that
// counted 0 records.
int total(const QString &texto)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Total de Registros: (\\d+)")).match(texto);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The texts of one named element, page after page.
QStringList textos(const ReportDocument &doc, const QString &elemento)
{
    QStringList r;
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items)
            if (i.element == elemento)
                r << i.text;
    return r;
}

} // namespace

TEST(ListasDeAcesso, RightsOfOneUserOrOfEveryUserGroupedByUser)
{
    Listas l;
    TListaAcesso lista(l.tr());
    // With false the listing is held to user 3; with true, further down, the same 3 no longer
    // limits it and user 2 appears too.
    lista.setUsuario(false, 3);
    QString t = l.pdf(lista, QStringLiteral("acesso3"));
    contem(t, {"HOSPITAL SÃO LUCAS LTDA", "Listagem de Acesso por Usuário", "Usuário: 3 JOÃO ENFERMAGEM",
               "Data Cadastro:", "Ativo: S", "Nome da Rotina", "Solicitação de Devolução S S N", "ListaAcesso",
               "Tarnisco Sistemas", "www.tarnisco.com.br", "Página: 1"});
    EXPECT_FALSE(t.contains(QStringLiteral("MARIA FARMACÊUTICA")) && t.contains(QStringLiteral("Usuário: 2")));
    EXPECT_EQ(total(t), 5);

    lista.setUsuario(true, 3);
    t = l.pdf(lista, QStringLiteral("acessos"));
    contem(t, {"Usuário: 2 MARIA FARMACÊUTICA", "Usuário: 3 JOÃO ENFERMAGEM"});
    EXPECT_EQ(total(t), conta(l.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR > 0"));
    EXPECT_FALSE(lista.Dados.active()) << "closed after printing";
}

TEST(ListasDeAcesso, ProfilesWithTheirRightsAndUsersOfOneScreen)
{
    Listas l;
    // The profiles go in against alphabetical order, so the positions checked below come from the
    // report's sorting and not from insertion order.
    executa(l.a.dbs.fatura(), "INSERT INTO FUNCAO (NOME) VALUES ('FARMÁCIA CLÍNICA')");
    executa(l.a.dbs.fatura(), "INSERT INTO FUNCAO (NOME) VALUES ('ALMOXARIFE')");
    executa(l.a.dbs.fatura(), "INSERT INTO PERFILAL (FUNCAO, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR) "
              "SELECT FUNCAO, 'Kits', 'S', 'N', 'N' FROM FUNCAO WHERE NOME = 'FARMÁCIA "
              "CLÍNICA'");
    executa(l.a.dbs.fatura(), "INSERT INTO PERFILAL (FUNCAO, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR) "
              "SELECT FUNCAO, 'Produtos', 'S', 'S', 'S' FROM FUNCAO WHERE NOME = "
              "'FARMÁCIA CLÍNICA'");
    executa(l.a.dbs.fatura(), "INSERT INTO PERFILAL (FUNCAO, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR) "
              "SELECT FUNCAO, 'Fornecedores', 'N', 'N', 'N' FROM FUNCAO WHERE NOME = "
              "'ALMOXARIFE'");
    TListaPerfil perfis(l.tr());
    const QString t = l.pdf(perfis, QStringLiteral("perfis"));
    contem(t, {"Listagem de Perfil de Usuários", "Perfil: ALMOXARIFE", "Perfil: FARMÁCIA CLÍNICA", "Kits S N N",
               "Produtos S S S", "ListaPerfil"});
    // Profile, its right, next profile: the two comparisons together show that rights are printed
    // under their own profile and profiles by name.
    EXPECT_LT(t.indexOf(QStringLiteral("ALMOXARIFE")), t.indexOf(QStringLiteral("Fornecedores")));
    EXPECT_LT(t.indexOf(QStringLiteral("Fornecedores")), t.indexOf(QStringLiteral("FARMÁCIA CLÍNICA")));
    EXPECT_EQ(total(t), 3);

    // Users of one screen: only those with a row for it.
    TListaAcesso2 tela(l.tr());
    tela.setPrograma(QStringLiteral("Consumo por Paciente"));
    const QString t2 = l.pdf(tela, QStringLiteral("tela"));
    contem(t2, {"Listagem de Usuários com Acesso a Tela", "Tela: Consumo por Paciente", "Nome da Usuário",
                "JOÃO ENFERMAGEM N N N", "ListaAcesso2"});
    EXPECT_EQ(total(t2), conta(l.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE "
                                                              "PROGRAMA = 'Consumo por Paciente'"));
}

TEST(ListasDeUsuarios, BirthdaysByMonthNumberedFromOneInEachMonth)
{
    Listas l;
    // Inserted last but born on 2 April, before user 3 on the 10th, so number 1 in that month
    // shows ordering by day.
    executa(l.a.dbs.fatura(), "INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, DEPTO, ATIVO, NASCIMENTO, "
              "TELEFONE1) "
              "VALUES ('0', 'ANA ABRIL', 'ANA', 2, 'S', '1990-04-02', '3133334444')");
    TListaUserNasc lista(l.tr());
    ReportDocument doc;
    ASSERT_DB(doc = lista.prepare());
    // No date first (an empty month), then April (ANA day 2, JOÃO day 10), then
    // August.
    EXPECT_EQ(textos(doc, QStringLiteral("Numero")), (QStringList{"1", "1", "2", "1"}));
    const QString t = l.pdf(lista, QStringLiteral("aniversarios"));
    contem(t, {"Listagem de Aniversariantes", "Mês: 4", "Mês: 8", "1 ANA ABRIL 3133334444 2", "2 JOÃO ENFERMAGEM",
               "Telefone Sec", "ListaUserNasc"});
    EXPECT_LT(t.indexOf(QStringLiteral("ADMINISTRADOR")), t.indexOf(QStringLiteral("Mês: 4")));
    EXPECT_EQ(total(t), 4);
}

TEST(ListasDeUsuarios, ActiveUsersByDepartment)
{
    Listas l;
    // Two edge cases: user 3 is blocked and must drop out of the listing, while the new user's
    // department 99 has no row and the user must still be listed.
    executa(l.a.dbs.fatura(), "UPDATE USUARIOS SET ATIVO = 'B' WHERE CODIGO = 3");
    executa(l.a.dbs.fatura(), "INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, DEPTO, ATIVO, "
              "BAIRRO, EMAIL) "
              "VALUES ('0', 'SEM SETOR', 'SS', 99, 'S', 'CENTRO', "
              "'ss@hsaolucas.com.br')");
    TFiltroDeptoForm filtro(l.tr());
    filtro.LeDepartamentos();
    ASSERT_GE(filtro.Departamentos().size(), 2u);
    EXPECT_EQ(filtro.Departamentos().at(1).nome, QStringLiteral("002 - FARMÁCIA"));

    QString t = l.pdf(filtro.TelaClick(), QStringLiteral("deptos"));
    contem(t, {"Usuários por Departamento", "Depto: FARMÁCIA", "MARIA FARMACÊUTICA",
               "FARMACÊUTICA RESPONSÁVEL 12345 12/03/2018", "Bairro: SION", "E-mail: farmacia@hsaolucas.com.br",
               "SEM SETOR", "xListaUserDepto"});
    EXPECT_FALSE(t.contains(QStringLiteral("JOÃO ENFERMAGEM"))) << "a blocked user is not listed";
    // The user of a department that does not exist comes first, under an empty
    // name.
    EXPECT_LT(t.indexOf(QStringLiteral("SEM SETOR")), t.indexOf(QStringLiteral("Depto: FARMÁCIA")));
    // Three demo users plus the one added, less the blocked one.
    EXPECT_EQ(total(t), 3);

    filtro.Todos = false;
    EXPECT_THROW(filtro.TelaClick(), SilentAbort);
    EXPECT_EQ(l.a.prompter.texts().size(), 1);
    // An index into Departamentos, not a department code: 1 is the entry "002 - FARMÁCIA".
    filtro.Departamento = 1;
    t = l.pdf(filtro.TelaClick(), QStringLiteral("farmacia"));
    contem(t, {"Depto: FARMÁCIA", "MARIA FARMACÊUTICA"});
    EXPECT_FALSE(t.contains(QStringLiteral("SEM SETOR")));
    EXPECT_EQ(total(t), 1);
}

TEST(ListasDeUsuarios, LoginsOfAUserInAPeriodAndSystem)
{
    Listas l;
    // Three of these names must stay out of the filter's list, whether written in upper, lower or
    // mixed case; COMPRAS must come in, sorted among the others.
    executa(l.a.dbs.fatura(), "INSERT INTO SISTEMA (NOME) VALUES ('Update')");
    executa(l.a.dbs.fatura(), "INSERT INTO SISTEMA (NOME) VALUES ('BACKUP')");
    executa(l.a.dbs.fatura(), "INSERT INTO SISTEMA (NOME) VALUES ('lancador')");
    executa(l.a.dbs.fatura(), "INSERT INTO SISTEMA (NOME) VALUES ('COMPRAS')");
    const QDate hoje = QDate::currentDate();
    // SAIDA stays NULL, so these are sessions without a recorded logout, and they must be listed
    // all the same.
    const auto loga = [&](int usuario, const QString &sistema, const QDateTime &entrada, const QString &ip) {
        executa(l.a.dbs.fatura(), QStringLiteral("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, "
                                 "ENTRADA, SAIDA, IP, VERSAO) VALUES "
                                 "(%1, '%2', '%3', NULL, '%4', 'Estoque-2.3.4')")
                      .arg(usuario)
                      .arg(sistema, entrada.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), ip));
    };
    // Half a minute from each end of the day: a period that stopped at 00:00 of its last date
    // would lose the second one.
    loga(2, QStringLiteral("ESTOQUE"), QDateTime(hoje, QTime(0, 0, 30)), QStringLiteral("10.0.0.1"));
    loga(2, QStringLiteral("ESTOQUE"), QDateTime(hoje, QTime(23, 59, 30)), QStringLiteral("10.0.0.2"));
    // Stored in lower case, yet it has to be found when FATURAMENTO is chosen below.
    loga(2, QStringLiteral("faturamento"), QDateTime(hoje, QTime(12, 0)), QStringLiteral("10.0.0.3"));
    loga(2, QStringLiteral("ESTOQUE"), QDateTime(hoje.addDays(-1), QTime(12, 0)), QStringLiteral("10.0.0.4"));
    loga(3, QStringLiteral("ESTOQUE"), QDateTime(hoje, QTime(12, 0)), QStringLiteral("10.0.0.5"));

    TFiltroTelaLog filtro(l.tr());
    filtro.codUsuario = 2;
    filtro.FormActivate();
    EXPECT_EQ(filtro.Sistemas, (QStringList{"Todos", "COMPRAS", "ESTOQUE", "FATURAMENTO", "FINANCEIRO"}));
    EXPECT_EQ(filtro.Sistema, 0);
    filtro.IntervaloChange(0);
    EXPECT_EQ(filtro.De, hoje);
    EXPECT_EQ(filtro.Ate, hoje);

    QString t = l.pdf(filtro.TelaClick(), QStringLiteral("log"));
    contem(t, {"Lista de Log de Usuário", "Cód.: 2 Nome: MARIA FARMACÊUTICA", "Data: " + hoje.toString("dd/MM/yyyy"),
               "10.0.0.1", "10.0.0.2", "10.0.0.3", "Estoque-2.3.4 ESTOQUE", "ListaLogUser"});
    EXPECT_FALSE(t.contains(QStringLiteral("10.0.0.4")));
    EXPECT_FALSE(t.contains(QStringLiteral("10.0.0.5")));
    // The two ends of the day and the noon login; yesterday's and user 3's are out.
    EXPECT_EQ(total(t), 3);

    filtro.Sistema = int(filtro.Sistemas.indexOf(QStringLiteral("FATURAMENTO")));
    t = l.pdf(filtro.TelaClick(), QStringLiteral("logfat"));
    EXPECT_EQ(total(t), 1);
    contem(t, {"10.0.0.3"});

    filtro.Sistema = 0;
    // Interval 2 reaches back at least to yesterday: three logins from today and one from
    // yesterday make 4, still without user 3.
    filtro.IntervaloChange(2);
    t = l.pdf(filtro.TelaClick(), QStringLiteral("log7"));
    EXPECT_EQ(total(t), 4);
    contem(t, {"Data: " + hoje.addDays(-1).toString("dd/MM/yyyy")});
}
