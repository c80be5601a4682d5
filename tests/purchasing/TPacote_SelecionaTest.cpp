// The check-list selector over copies of the demo databases: the three kinds of list, the kit
// that turns any list into its services, the plan filter, the search, and the codes handed back.

#include "purchasing/AmbienteCotacao.h"

#include "purchasing/TPacote_Seleciona.h"

namespace {

// Known services and kits are added to the billing database, then a selector is given its kind in
// Tipo_Pesquisa and activated, which fills Linhas. Ticks are set by line index, and OK turns them
// into the codes of Lista_PK. Choosing a kit replaces the lines, so indexes found earlier no
// longer apply. The kind has to be set before activation, and so does the patient account when its
// plan is to filter the list.
class TPacote_SelecionaTest : public AmbienteCotacao {
protected:
    void SetUp() override
    {
        AmbienteCotacao::SetUp();
        // Services 1-3; kit "EXAMES DE ROTINA" (selectable) lists 3, 1 and 2 in that order, 1
        // being of kind "A", 2 of kind "E", 3 of none; "AVALIACAO INICIAL" is unmarked, of the list but not of the services;
        // "CIRURGIA" is of another group.
        const struct {
            const char *grupo, *codigo, *nome;
            QVariant lab, tipo;
        } servicos[] = {
            {"10", "0301001", "CONSULTA EM CLINICA", QStringLiteral("LABX"), QStringLiteral("A")},
            {"04", "0205002", "ULTRASSOM ABDOMEN", QVariant(), QStringLiteral("E")},
            {"02", "0202003", "HEMOGRAMA COMPLETO", QStringLiteral("LABY"), QVariant()},
        };
        qint64 s[3];
        // New keys continue from the highest one present, so they don't collide with the demo
        // rows.
        const qint64 maior = le(a.dbs.fatura(), QStringLiteral("SELECT COALESCE(MAX(CODIGOSERV), 0) FROM SERVICOS")).toLongLong();
        for (int i = 0; i < 3; ++i)
            s[i] = le(a.dbs.fatura(), QStringLiteral("INSERT INTO SERVICOS (CODIGOSERV, GRUPOSUS, A_CODAMB, A_NOME, LAB, TIPOPROC) "
                                     "VALUES (:K, :G, :C, :N, :L, :T) RETURNING CODIGOSERV"),
                      {{QStringLiteral("K"), maior + 1 + i},
                       {QStringLiteral("G"), QLatin1String(servicos[i].grupo)},
                       {QStringLiteral("C"), QLatin1String(servicos[i].codigo)},
                       {QStringLiteral("N"), QLatin1String(servicos[i].nome)},
                       {QStringLiteral("L"), servicos[i].lab},
                       {QStringLiteral("T"), servicos[i].tipo}})
                       .toLongLong();
        const qint64 ultimoPacote = le(a.dbs.fatura(), QStringLiteral("SELECT COALESCE(MAX(PACOTE), 0) FROM PACOTE1")).toLongLong();
        // Takes the kit's offset from the highest existing key. A null ATIVO makes an unmarked
        // kit, which is a different case from 'S'.
        auto pacote = [&](int k, const char *nome, const char *grupo, const QVariant &ativo) {
            return le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (:K, :N, :G, :A) RETURNING PACOTE"),
                      {{QStringLiteral("K"), ultimoPacote + k},
                       {QStringLiteral("N"), QString::fromUtf8(nome)},
                       {QStringLiteral("G"), QString::fromUtf8(grupo)},
                       {QStringLiteral("A"), ativo}})
                .toLongLong();
        };
        const qint64 rotina = pacote(1, "EXAMES DE ROTINA", "Selecionáveis", QStringLiteral("S"));
        const qint64 avaliacao = pacote(2, "AVALIACAO INICIAL", "Selecionáveis", QVariant());
        const qint64 cirurgia = pacote(3, "CIRURGIA", "Outros", QStringLiteral("S"));
        const qint64 ultimoIndice = le(a.dbs.fatura(), QStringLiteral("SELECT COALESCE(MAX(INDICE), 0) FROM PACOTE3")).toLongLong();
        int k = 0;
        // INDICE grows with each row, and the routine kit gets its services as 3, 1, 2. An
        // expected list in that order therefore can't come from sorting by service key or by name.
        for (const auto &[p, servico] : {std::pair{rotina, s[2]}, {rotina, s[0]}, {rotina, s[1]}, {avaliacao, s[0]}, {cirurgia, s[1]}})
            le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV) VALUES (:I, :P, 1, 'X', :S) "
                              "RETURNING INDICE"),
               {{QStringLiteral("I"), ultimoIndice + ++k}, {QStringLiteral("P"), p}, {QStringLiteral("S"), servico}});
        (void)cirurgia;
    }
    // Reads the codes in line order, so comparing them checks the sorting as well as the content.
    static QStringList codigos(const TPacote_Seleciona &s)
    {
        QStringList c;
        for (const auto &l : s.Linhas)
            c << l.codigo;
        return c;
    }
};

TEST_F(TPacote_SelecionaTest, SupplierListReturnsTheTickedCodesInListOrderAndNothingWhenNoneIsTicked)
{
    // This supplier covers three things at once: no CNPJ, a null ATIVO that still counts as
    // active, and a name that sorts to the top of the list.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET CGC = NULL, CPF = '12345678901', NOME = 'AAA PESSOA FISICA', ATIVO = NULL "
                           "WHERE FORNECEDOR = (SELECT MIN(FORNECEDOR) FROM CADASTRO)"), {});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET ATIVO = 'N', NOME = 'AAB INATIVO' WHERE FORNECEDOR = (SELECT MAX(FORNECEDOR) "
                           "FROM CADASTRO)"), {});
    const qint64 primeiro = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toLongLong();
    TPacote_Seleciona s(*a.dados);
    s.Tipo_Pesquisa = 1;
    s.Ativa();
    EXPECT_EQ(s.Colunas, (QStringList{QStringLiteral("Cód."), QStringLiteral("Descrição"), QStringLiteral("Tipo"),
                                      QStringLiteral("CNPJ/CPF"), QStringLiteral("FORNECEDOR")}));
    ASSERT_GE(s.Linhas.size(), 2);
    EXPECT_EQ(s.Linhas[0].codigo, QString::number(primeiro));
    EXPECT_EQ(s.Linhas[0].valores.at(3).toString().trimmed(), QStringLiteral("12345678901")) << "no CNPJ shows the CPF";
    // The search ignores case and returns -1 when no line matches. The supplier renamed to AAB
    // would have matched had it been listed.
    EXPECT_EQ(s.Busca(QStringLiteral("aab")), -1) << "inactive suppliers are not listed";
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE COALESCE(ATIVO, 'S') = 'S'")), s.Linhas.size());

    // Confirming with nothing ticked is valid and leaves an empty result.
    s.OK();
    EXPECT_TRUE(s.Lista_PK.isEmpty());

    // Takes the third line, or the last when there are fewer: with two lines, min(2, 1) gives 1.
    const int terceiro = std::min(2, int(s.Linhas.size()) - 1);
    // The later line is ticked first, so the expected result shows that list order decides and not
    // the order of ticking.
    s.Marca(terceiro, true);
    s.Marca(0, true);
    s.OK();
    EXPECT_EQ(s.Lista_PK, (QStringList{s.Linhas[0].codigo, s.Linhas[terceiro].codigo}));
    s.MarcaTodos(true);
    s.OK();
    EXPECT_EQ(s.Lista_PK, codigos(s));
    // Lista_PK still holds every code from the previous confirmation, so OK must rebuild it and
    // not add to it.
    s.MarcaTodos(false);
    s.OK();
    EXPECT_TRUE(s.Lista_PK.isEmpty());
    EXPECT_EQ(s.Busca(QStringLiteral("aaa pes")), 0);
}

TEST_F(TPacote_SelecionaTest, ServiceKindsAndAChosenKitReturnServiceCodes)
{
    TPacote_Seleciona s(*a.dados);
    s.Tipo_Pesquisa = 2;
    s.Ativa();
    const int consulta = s.Busca(QStringLiteral("consulta em"));
    ASSERT_GE(consulta, 0);
    // A service listed by kind carries its plain procedure code. The same service listed through a
    // kit has its group in front.
    EXPECT_EQ(s.Linhas[consulta].codigo, QStringLiteral("0301001"));
    EXPECT_EQ(s.Busca(QStringLiteral("ULTRASSOM ABD")), -1) << "services without a manufacturer are left out";

    // Kits: the selectable ones, active or unmarked, by name; the first one is shown.
    ASSERT_EQ(s.Pacotes.size(), 2);
    EXPECT_EQ(s.Pacotes[0].nome, QStringLiteral("AVALIACAO INICIAL"));
    EXPECT_EQ(s.Pacotes[1].nome, QStringLiteral("EXAMES DE ROTINA"));
    // The first kit is only displayed at this point; the lines above were still the services by
    // kind. They change when EscolhePacote is called.
    EXPECT_EQ(s.PacoteAtual, 0);

    // A kit turns the list into its services, in the kit's order, coded by SUS group and procedure.
    s.EscolhePacote(1);
    // The code is GRUPOSUS followed by A_CODAMB: "02" and "0202003" give "020202003", and "10" and
    // "0301001" give "100301001".
    EXPECT_EQ(codigos(s), (QStringList{QStringLiteral("020202003"), QStringLiteral("100301001"), QStringLiteral("040205002")}));
    s.Marca(2, true);
    s.OK();
    EXPECT_EQ(s.Lista_PK, QStringList{QStringLiteral("040205002")});
    // An inactive kit's services are not listed.
    s.EscolhePacote(0);
    // The kit has a service row, but its ATIVO is null. That is enough to be offered as a kit and
    // not enough to list its services.
    EXPECT_TRUE(s.Linhas.isEmpty());

    // Kind 3 lists every selectable kit's services, filtered by the loaded account's plan.
    TPacote_Seleciona k(*a.dados);
    // A new selector is used so that nothing remains of the kit chosen above.
    k.Tipo_Pesquisa = 3;
    k.Ativa();
    // No account is loaded here, so no plan filters the list. The unmarked kit and the one from
    // the other group add no lines.
    EXPECT_EQ(codigos(k), (QStringList{QStringLiteral("020202003"), QStringLiteral("100301001"), QStringLiteral("040205002")}));
    EXPECT_EQ(k.Busca(QStringLiteral("hemo")), 0);
    EXPECT_TRUE(k.SelecionarTodosVisivel);
}

TEST_F(TPacote_SelecionaTest, PlanOfTheLoadedAccountFiltersTheKitServicesByKind)
{
    Dataset &cps = a.dados->CPS1();
    // Plan 1 keeps all three services, plan 2 drops the ultrasound of kind "E" and plan 3 drops
    // the consultation of kind "A". The blood count has no kind and stays under every plan.
    const struct {
        int plano;
        QStringList esperados;
    } casos[] = {
        {1, {QStringLiteral("020202003"), QStringLiteral("100301001"), QStringLiteral("040205002")}},
        {2, {QStringLiteral("020202003"), QStringLiteral("100301001")}},
        {3, {QStringLiteral("020202003"), QStringLiteral("040205002")}},
    };
    const QVariant conta1 = le(a.dbs.fatura(), QStringLiteral("SELECT FIRST 1 CODIGOCPS FROM CPS1"));
    ASSERT_FALSE(conta1.isNull()) << "the demo data has patient accounts";
    for (const auto &k : casos) {
        SCOPED_TRACE(k.plano);
        Transaction f(a.dbs.fatura());
        executa(f, QStringLiteral("UPDATE CPS1 SET CODIGOPLA = %1 WHERE CODIGOCPS = %2").arg(k.plano).arg(conta1.toLongLong()));
        // The dataset is closed before its SQL changes, and opening it again reads the plan just
        // written. Its single row is the loaded account.
        cps.close();
        cps.setSelectSql(QStringLiteral("SELECT * FROM CPS1 WHERE CODIGOCPS = %1").arg(conta1.toLongLong()));
        cps.open();
        // Built after the account is open, because the list is filled on activation with the plan
        // found at that moment.
        TPacote_Seleciona s(*a.dados);
        s.Tipo_Pesquisa = 3;
        s.Ativa();
        EXPECT_EQ(codigos(s), k.esperados);
    }
}

} // namespace
