/*
 * Checks what callers of the generic lookup may rely on, using its logic without a window. Label3
 * names the kind, Parametros, Label6 and escreve narrow or position the list, and Show assembles
 * the query and lets a.usuario act; the number that function returns becomes the result of Show.
 * Afterwards le reads values from the chosen row. The same object serves successive showings, so
 * several tests check what is reset between them and what stays.
 */
#include "lookups/AmbienteConsulta.h"

#include "data/Query.h"

namespace {

class Contrato : public ::testing::Test {
protected:
    AmbienteConsulta a;
    // Refers to an object held by a, so a has to be declared before it.
    TConsulta &c = *a.consulta;
    // Last text the logic put into the search box, kept so that a test can tell it was written.
    QString escrito;

    // Stands in for the edit box: text set by the logic comes back through w_BuscaChange just as
    // typed text would. Without this echo the start text would raise no change, and the test that
    // it causes no search would prove nothing.
    void SetUp() override
    {
        // The window writes what the logic gives into the search box, which reports the change.
        QObject::connect(&c, &TConsulta::textoBuscaDefinido, [this](const QString &t) {
            escrito = t;
            c.w_BuscaChange(t);
        });
    }
    // Reads through a query of its own, so expected values do not come from the list under test
    // and its cursor stays where it was.
    QVariant unico(const QString &sql)
    {
        Query q(AmbienteConsulta::transacao(a.ambiente.sgbd->TransFatura()));
        q.setSql(sql);
        return q.singleValue();
    }
};

// The start text DIPI is shown but not searched, even after 30 ticks. Adding one letter makes it
// DIPIR, which counts as a change and is searched once the ticks have passed.
TEST_F(Contrato, TextoInicialNaoBuscaAteODigitarDeNovo)
{
    c.Label3 = "MatMed";
    c.TeclaInicial = "DIPI";
    QStringList primeiros;
    a.usuario = [&] {
        primeiros = a.coluna("A_NOME");
        a.ticks(30);
        EXPECT_EQ(a.coluna("A_NOME"), primeiros);
        EXPECT_FALSE(c.BuscaAlterada);
        c.w_BuscaChange(c.textoBusca() + "R");
        a.ticks(TConsulta::TicksAteBuscar + 1);
        return 1;
    };
    ASSERT_DB(c.Show("ShowMatMed"));
    EXPECT_EQ(escrito, "DIPI");
    ASSERT_FALSE(primeiros.isEmpty());
    EXPECT_FALSE(primeiros.first().startsWith("DIPI"));
    EXPECT_TRUE(a.coluna("A_NOME").first().startsWith("DIPIR"));
    EXPECT_TRUE(c.TeclaInicial.isEmpty());
    EXPECT_FALSE(c.Timer1.isActive());
}

// The typed text stops at the first letter that tells this row from its neighbours. Reading twice
// shows that this reader leaves the list open, unlike the one for CodigoUser.
TEST_F(Contrato, OkDevolveACodigoDaLinhaPelaPropriedadeDoTipo)
{
    c.Label3 = "MatMed";
    a.usuario = [&] {
        a.busca("dipirona sódica 500 mg/ml solução o");
        return 1;
    };
    ASSERT_EQ(c.Show("ShowMatMed"), 1);
    const QVariant esperado =
        unico("SELECT CODIGOMM FROM MATMED WHERE A_NOME = 'DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO ORAL GOTAS 20 ML'");
    EXPECT_EQ(c.le("CodigoMM").toLongLong(), esperado.toLongLong());
    EXPECT_EQ(c.le("CodigoMM").toLongLong(), esperado.toLongLong());
}

// Reading CodigoUser closes the list, so a second read throws until another Show. A caller that
// needs the value twice has to keep it.
TEST_F(Contrato, LeitorQueFechaSoPodeSerLidoUmaVez)
{
    c.Label3 = "Usuário";
    a.usuario = [] { return 1; };
    ASSERT_EQ(c.Show("ShowModalParts"), 1);
    EXPECT_EQ(c.le("CodigoUser").toInt(), 1);
    EXPECT_THROW(c.le("CodigoUser"), DataError);
    // The next showing reopens the list.
    ASSERT_EQ(c.Show("ShowModalParts"), 1);
    EXPECT_EQ(c.le("CodigoUser").toInt(), 1);
    EXPECT_THROW(c.le("NaoExiste"), DataError);
}

// On an empty list le returns an invalid QVariant and does not throw. The variable starts as 1 so
// that the invalid value can only have come from le.
TEST_F(Contrato, LeitorDeListaVaziaDeixaOValorDoChamador)
{
    c.Parametros = {{"CONVENIO", 999}};
    c.Label3 = "Plano";
    a.usuario = [] { return 1; };
    ASSERT_EQ(c.Show("ShowPlano"), 1);
    QVariant v = 1;
    EXPECT_NO_THROW(v = c.le("CodigoPlano"));
    EXPECT_FALSE(v.isValid());
}

// Kinds are matched by exact spelling: Usuario without its accent is not Usuário. Show then leaves
// the MatMed query in place, and until a known label is set neither typing nor a title click
// rewrites it.
TEST_F(Contrato, RotuloComOutraGrafiaNaoMontaNemReescreve)
{
    c.Label3 = "MatMed";
    ASSERT_DB(c.Show("ShowMatMed"));
    a.busca("dipi");
    const QStringList sql = c.Query1.selectSql();
    c.Label3 = "Usuario";
    ASSERT_DB(c.Show("ShowUsuario"));
    EXPECT_EQ(c.tipoMontado()->rotulo, QStringLiteral("MatMed"));
    EXPECT_EQ(c.Query1.selectSql(), sql);
    a.busca("zz");
    EXPECT_EQ(c.Query1.selectSql(), sql);
    c.DBGrid1TitleClick("A_LABO");
    EXPECT_EQ(c.Query1.selectSql(), sql);
}

// A search that found nothing must not outlive the showing: FormActivate puts back the kind's
// opening condition, whatever was typed before.
TEST_F(Contrato, AtivacaoRecomecaDaLinhaDoTipo)
{
    c.Label3 = "MatMed";
    a.usuario = [&] {
        a.busca("zzz");
        return 2;
    };
    ASSERT_EQ(c.Show("ShowMatMed"), 2);
    EXPECT_TRUE(c.Query1.isEmpty());
    a.usuario = [] { return 2; };
    c.FormActivate();
    EXPECT_FALSE(c.Query1.isEmpty());
    EXPECT_EQ(c.Query1.selectSql().at(1), QStringLiteral("WHERE A_NOME>='A' AND A_ATIVO<>'N'"));
}

TEST_F(Contrato, PresetPosicionaListaDePrecosETabelaSUSEDigitarNaoMuda)
{
    c.Parametros = {{"CONVENIO", 3}};
    // Written before Show, the value positions the list on that row. For this kind typing and the
    // down key then leave the cursor alone, so 102 is still what le returns.
    c.escreve("CodigoServ", 102);
    c.Label3 = "Procedimentos";
    a.usuario = [&] {
        a.busca("apend");
        c.w_BuscaKeyDown(false);
        return 1;
    };
    ASSERT_EQ(c.Show("ShowModalParts"), 1);
    EXPECT_EQ(c.titulo(), QStringLiteral("Selecione um Serviço/Procedimento"));
    EXPECT_EQ(c.le("CodigoServ").toInt(), 102);

    // Kept as text, since a number would lose the leading zero.
    c.escreve("CodSus", "0407020039");
    c.Label3 = "CODSUS";
    ASSERT_EQ(c.Show("ShowModalParts"), 1);
    EXPECT_EQ(c.le("CodSus").toString(), QStringLiteral("0407020039"));
    // Writers of the other kinds change nothing.
    c.Label3 = "MatMed";
    ASSERT_DB(c.Show("ShowMatMed"));
    const QVariant antes = c.le("CodigoMM");
    c.escreve("CodigoMM", 150);
    EXPECT_EQ(c.le("CodigoMM"), antes);
}

// The grid edit is never posted here; leaving with 1 is what saves it, as the separate query
// shows. The same exit also moves the shared patient dataset to the chosen row.
TEST_F(Contrato, PacienteCorrigidoNaGradeEFixado)
{
    c.Label3 = "Pacientes";
    QVariant codigo;
    a.usuario = [&] {
        EXPECT_TRUE(c.incluirVisivel());
        Dataset &ds = c.Query2;
        codigo = ds.fieldByName("CODIGOPAC").value();
        ds.edit();
        ds.fieldByName("IDENTIDADE").setAsString("MG-1234567");
        ds.fieldByName("TELEFONE").setAsString("31999990000");
        // The name is read-only in this grid, while the two fields above accept changes.
        EXPECT_THROW(ds.fieldByName("A_NOME").setAsString("OUTRO"), DataError);
        return 1;
    };
    ASSERT_EQ(c.Show("ShowPaciente"), 1);
    EXPECT_EQ(unico(QStringLiteral("SELECT IDENTIDADE FROM PACIENTE WHERE CODIGOPAC = %1").arg(codigo.toInt())).toString(),
              QStringLiteral("MG-1234567"));
    EXPECT_EQ(a.ambiente.dados->Paciente().fieldByName("CODIGOPAC").value().toInt(), codigo.toInt());
    // This read closes Query2, so whatever needs the open list has to come before it.
    EXPECT_DOUBLE_EQ(c.le("CodigoPacNo").toDouble(), codigo.toDouble());
    EXPECT_FALSE(c.Query2.active());
    EXPECT_THROW(c.le("CodigoPacNo"), DataError);
    // The next showing reopens the list, and "&Incluir" leaves with 6.
    a.usuario = [&] {
        EXPECT_FALSE(c.Query2.isEmpty());
        return 6;
    };
    EXPECT_EQ(c.Show("ShowPaciente"), 6);
    EXPECT_TRUE(c.Incluir);
}

// Starts with no kit marked, then makes one product of kit 1 inactive. The expectation holds as
// long as no other listed kit contains that product.
TEST_F(Contrato, KitComProdutoInativoEDesenhadoEmVermelho)
{
    c.SoAtivo = false;
    c.Label3 = "Kits";
    ASSERT_DB(c.Show("ShowKits"));
    EXPECT_TRUE(c.kitVisivel());
    const QStringList pacotes = a.coluna("PACOTE");
    for (int i = 0; i < pacotes.size(); ++i)
        EXPECT_FALSE(c.kitComProdutoInativo(i));
    a.ambiente.dbs.fatura().executeImmediate(
        "UPDATE MATMED SET A_ATIVO = 'N' WHERE CODIGOMM = (SELECT FIRST 1 CODIGO FROM PACOTE2 WHERE PACOTE = 1)");
    // The marks follow the data as of the last activation, so the list is reloaded after the
    // update.
    c.FormActivate();
    for (int i = 0; i < pacotes.size(); ++i)
        EXPECT_EQ(c.kitComProdutoInativo(i), a.coluna("PACOTE").at(i) == QLatin1String("1")) << i;
    c.FormClose();
}

TEST_F(Contrato, CodigoDoConselhoDoSolicitante)
{
    c.Label3 = "MEDICOSOL";
    a.usuario = [&] {
        a.busca("ana");
        return 1;
    };
    ASSERT_EQ(c.Show("ShowMedicoSol"), 1);
    EXPECT_EQ(c.le("MedicoSol").toString(), QStringLiteral("12345"));
    EXPECT_EQ(c.le("UfMedicoSol").toString(), QStringLiteral("MG"));
    EXPECT_EQ(c.le("ConselhoMedicoSol").toString(), QStringLiteral("1"));
    a.usuario = [&] {
        a.busca("cín");
        return 1;
    };
    ASSERT_EQ(c.Show("ShowMedicoSol"), 1);
    EXPECT_EQ(c.le("ConselhoMedicoSol").toString(), QString());
    // The match is exact and case-sensitive: crm gives an empty code, and so do COREN and the
    // empty text, instead of raising an error.
    const std::pair<const char *, const char *> tabela[] = {{"CRO", "2"},  {"CREFITO", "3"}, {"CRF", "5"},
                                                            {"CFF", "7"},  {"CRBM", "37"},   {"crm", ""},
                                                            {"COREN", ""}, {"", ""}};
    for (const auto &[tipo, codigo] : tabela)
        EXPECT_EQ(TiposConsulta::codigoConselho(tipo), QLatin1String(codigo)) << tipo;
}

// With a professional given, even the % search stays within that professional's two rows. Clearing
// the parameter selects another variant of the kind at the next Show, which lists more.
TEST_F(Contrato, EspecialidadesDoProfissionalOuTodas)
{
    c.Parametros = {{"A_MEDICOS", 1}};
    c.Label3 = "Especialidades do Profissional";
    ASSERT_DB(c.Show("ShowEspecialidadeMed"));
    EXPECT_EQ(a.coluna("CODESP").size(), 2);
    ASSERT_DB(a.busca("%"));
    EXPECT_EQ(a.coluna("CODESP").size(), 2);
    c.Parametros.clear();
    ASSERT_DB(c.Show("ShowEspecialidadeMed"));
    EXPECT_EQ(c.tipoMontado()->variante, QStringLiteral("SemProfissional"));
    EXPECT_GT(a.coluna("CODESP").size(), 2);
    ASSERT_DB(a.busca("%"));
    EXPECT_GT(a.coluna("CODESP").size(), 2);
}

TEST_F(Contrato, EquipamentosDoSetorDoPedido)
{
    c.Label3 = "Patrim";
    ASSERT_DB(c.Show("ShowPatrim"));
    EXPECT_TRUE(c.Query1.isEmpty());
    c.Label6 = "4";
    ASSERT_DB(c.Show("ShowPatrim"));
    EXPECT_EQ(a.coluna("PRODUTO").size(), 3);
    // Label6 is treated as one value and not as SQL: this text names no sector, so the list is
    // empty instead of holding every row.
    c.Label6 = "4 OR 1=1";
    ASSERT_DB(c.Show("ShowPatrim"));
    EXPECT_TRUE(c.Query1.isEmpty());
}

TEST_F(Contrato, MunicipiosDoEstadoDoPacienteAtual)
{
    c.Label3 = "LocalizarIBGEMun";
    ASSERT_DB(c.Show("ShowLocalizarIBGEMun"));
    EXPECT_TRUE(c.Query1.isEmpty());
    EXPECT_TRUE(c.maiusculas());
    // The state comes from the shared patient dataset and is read on Show, so the lookup has to be
    // shown again after the patient changes.
    a.ambiente.dados->FixaPaciente(unico("SELECT FIRST 1 CODIGOPAC FROM PACIENTE WHERE UF = 'MG'").toString());
    ASSERT_DB(c.Show("ShowLocalizarIBGEMun"));
    // This loop would also pass on an empty list, hence the check for rows after it.
    for (const QString &uf : a.coluna("UFSIGLA"))
        EXPECT_EQ(uf, QStringLiteral("MG"));
    EXPECT_FALSE(c.Query1.isEmpty());
}

// Looks up a single row by key, apart from the list on screen. A key without a row and an unknown
// kind both give an empty optional, whereas a column the kind does not offer throws.
TEST_F(Contrato, DescreveALinhaDeUmCodigoSemMexerNaLista)
{
    c.Label3 = "MatMed";
    ASSERT_DB(c.Show("ShowMatMed"));
    const QStringList sql = c.Query1.selectSql();
    const qlonglong codigo = unico("SELECT FIRST 1 CODIGOMM FROM MATMED WHERE A_NOME STARTING WITH 'DIPIRONA'").toLongLong();
    std::optional<QVariantMap> linha;
    ASSERT_DB(linha = c.descreve("MatMed", codigo));
    ASSERT_TRUE(linha.has_value());
    EXPECT_TRUE(linha->value("A_NOME").toString().startsWith("DIPIRONA"));
    EXPECT_EQ(c.Query1.selectSql(), sql);
    // Codes that name no row, or do not fit the key, are no row; never SQL.
    EXPECT_FALSE(c.descreve("MatMed", 999999).has_value());
    EXPECT_FALSE(c.descreve("MatMed", "abc").has_value());
    EXPECT_FALSE(c.descreve("MatMed", "1 OR 1=1").has_value());
    EXPECT_FALSE(c.descreve("Usuario", 1).has_value());
    // Keys named by an alias or shared by joined tables, and a column asked for by name.
    EXPECT_TRUE(c.descreve("CID10Proc", "K359").has_value());
    EXPECT_TRUE(c.descreve("Brasindice", "CEFTRIAXONA 1 G FA").has_value());
    EXPECT_TRUE(c.descreve("MEDICOSOL", "12345").has_value());
    EXPECT_TRUE(c.descreve("MEDICOSOL", "MG", "UF").has_value());
    EXPECT_THROW(c.descreve("MEDICOSOL", "x", "SENHA"), DataError);
    EXPECT_TRUE(c.descreve("Patrim", 1).has_value());
}

} // namespace
