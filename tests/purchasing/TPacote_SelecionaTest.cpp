// The check-list selector over copies of the demo databases: the three kinds of list, the kit
// that turns any list into its services, the plan filter, the search, and the codes handed back.

#include "purchasing/AmbienteCotacao.h"

#include "purchasing/TPacote_Seleciona.h"

namespace {

class TPacote_SelecionaTest : public AmbienteCotacao {
protected:
    void SetUp() override
    {
        AmbienteCotacao::SetUp();
        Transaction f(a.dbs.fatura());
        // Services 1-3; kit 900 (selectable) lists 3, 1 and 2 in that order, 2 being of kind "E";
        // kit 901 is inactive for the services list; kit 902 is of another group.
        const char *servicos[][5] = {
            {"990001", "10", "0301001", "CONSULTA EM CLINICA", "LABX"},
            {"990002", "04", "0205002", "ULTRASSOM ABDOMEN", nullptr},
            {"990003", "02", "0202003", "HEMOGRAMA COMPLETO", "LABY"},
        };
        for (const auto &s : servicos)
            executaConfirmando(f,
                               QStringLiteral("INSERT INTO SERVICOS (CODIGOSERV, GRUPOSUS, A_CODAMB, A_NOME, LAB, TIPOPROC) "
                                              "VALUES (%1, '%2', '%3', '%4', %5, %6)")
                                   .arg(QLatin1String(s[0]), QLatin1String(s[1]), QLatin1String(s[2]), QLatin1String(s[3]),
                                        s[4] ? QStringLiteral("'%1'").arg(QLatin1String(s[4])) : QStringLiteral("NULL"),
                                        QLatin1String(s[0]) == u"990002" ? QStringLiteral("'E'") : QStringLiteral("NULL")));
        executaConfirmando(f, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES "
                                             "(900, 'EXAMES DE ROTINA', 'Selecionáveis', 'S')"));
        executaConfirmando(f, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES "
                                             "(901, 'AVALIACAO INICIAL', 'Selecionáveis', NULL)"));
        executaConfirmando(f, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES "
                                             "(902, 'CIRURGIA', 'Outros', 'S')"));
        int indice = 990000;
        for (const auto &[pacote, servico] : {std::pair{900, 990003}, {900, 990001}, {900, 990002}, {901, 990001}, {902, 990002}})
            executaConfirmando(f, QStringLiteral("INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV) "
                                                 "VALUES (%1, %2, 1, 'X', %3)")
                                      .arg(++indice)
                                      .arg(pacote)
                                      .arg(servico));
    }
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
    escreve(QStringLiteral("UPDATE CADASTRO SET CGC = NULL, CPF = '12345678901', NOME = 'AAA PESSOA FISICA', ATIVO = NULL "
                           "WHERE FORNECEDOR = (SELECT MIN(FORNECEDOR) FROM CADASTRO)"));
    escreve(QStringLiteral("UPDATE CADASTRO SET ATIVO = 'N', NOME = 'AAB INATIVO' WHERE FORNECEDOR = (SELECT MAX(FORNECEDOR) "
                           "FROM CADASTRO)"));
    const qint64 primeiro = le(QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toLongLong();
    TPacote_Seleciona s(*a.dados);
    s.Tipo_Pesquisa = 1;
    s.Ativa();
    EXPECT_EQ(s.Colunas, (QStringList{QStringLiteral("Cód."), QStringLiteral("Descrição"), QStringLiteral("Tipo"),
                                      QStringLiteral("CNPJ/CPF"), QStringLiteral("FORNECEDOR")}));
    ASSERT_GE(s.Linhas.size(), 2);
    EXPECT_EQ(s.Linhas[0].codigo, QString::number(primeiro));
    EXPECT_EQ(s.Linhas[0].valores.at(3).toString().trimmed(), QStringLiteral("12345678901")) << "no CNPJ shows the CPF";
    EXPECT_EQ(s.Busca(QStringLiteral("aab")), -1) << "inactive suppliers are not listed";
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE COALESCE(ATIVO, 'S') = 'S'")), s.Linhas.size());

    s.OK();
    EXPECT_TRUE(s.Lista_PK.isEmpty());

    const int terceiro = std::min(2, int(s.Linhas.size()) - 1);
    s.Marca(terceiro, true);
    s.Marca(0, true);
    s.OK();
    EXPECT_EQ(s.Lista_PK, (QStringList{s.Linhas[0].codigo, s.Linhas[terceiro].codigo}));
    s.MarcaTodos(true);
    s.OK();
    EXPECT_EQ(s.Lista_PK, codigos(s));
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
    EXPECT_EQ(s.Linhas[consulta].codigo, QStringLiteral("0301001"));
    EXPECT_EQ(s.Busca(QStringLiteral("ULTRASSOM ABD")), -1) << "services without a manufacturer are left out";

    // Kits: the selectable ones, active or unmarked, by name; the first one is shown.
    ASSERT_EQ(s.Pacotes.size(), 2);
    EXPECT_EQ(s.Pacotes[0].nome, QStringLiteral("AVALIACAO INICIAL"));
    EXPECT_EQ(s.Pacotes[1].nome, QStringLiteral("EXAMES DE ROTINA"));
    EXPECT_EQ(s.PacoteAtual, 0);

    // A kit turns the list into its services, in the kit's order, coded by SUS group and procedure.
    s.EscolhePacote(1);
    EXPECT_EQ(codigos(s), (QStringList{QStringLiteral("020202003"), QStringLiteral("100301001"), QStringLiteral("040205002")}));
    s.Marca(2, true);
    s.OK();
    EXPECT_EQ(s.Lista_PK, QStringList{QStringLiteral("040205002")});
    // An inactive kit's services are not listed.
    s.EscolhePacote(0);
    EXPECT_TRUE(s.Linhas.isEmpty());

    // Kind 3 lists every selectable kit's services, filtered by the loaded account's plan.
    TPacote_Seleciona k(*a.dados);
    k.Tipo_Pesquisa = 3;
    k.Ativa();
    EXPECT_EQ(codigos(k), (QStringList{QStringLiteral("020202003"), QStringLiteral("100301001"), QStringLiteral("040205002")}));
    EXPECT_EQ(k.Busca(QStringLiteral("hemo")), 0);
    EXPECT_TRUE(k.SelecionarTodosVisivel);
}

TEST_F(TPacote_SelecionaTest, PlanOfTheLoadedAccountFiltersTheKitServicesByKind)
{
    Dataset &cps = a.dados->CPS1();
    const struct {
        int plano;
        QStringList esperados;
    } casos[] = {
        {1, {QStringLiteral("020202003"), QStringLiteral("100301001"), QStringLiteral("040205002")}},
        {2, {QStringLiteral("020202003"), QStringLiteral("100301001")}},
        {3, {QStringLiteral("040205002")}},
    };
    const QVariant conta1 = le(QStringLiteral("SELECT FIRST 1 CODIGOCPS FROM CPS1"), {}, QStringLiteral("fatura"));
    ASSERT_FALSE(conta1.isNull()) << "the demo data has patient accounts";
    for (const auto &k : casos) {
        SCOPED_TRACE(k.plano);
        Transaction f(a.dbs.fatura());
        executaConfirmando(f, QStringLiteral("UPDATE CPS1 SET CODIGOPLA = %1 WHERE CODIGOCPS = %2").arg(k.plano).arg(conta1.toLongLong()));
        cps.close();
        cps.setSelectSql(QStringLiteral("SELECT * FROM CPS1 WHERE CODIGOCPS = %1").arg(conta1.toLongLong()));
        cps.open();
        TPacote_Seleciona s(*a.dados);
        s.Tipo_Pesquisa = 3;
        s.Ativa();
        EXPECT_EQ(codigos(s), k.esperados);
    }
}

} // namespace
