/*
 * Checks the two tables that describe the lookup dialogs' kinds, one behind TiposConsulta and one
 * behind TConsultaFin. A parameterised test takes each row of the first table through a full visit
 * on demo data: show, read the result, search, sort, reactivate, close. Other tests check that
 * methods, kinds and results refer to each other. The last one compares known rows with their
 * written SQL and columns, or with a digest of their fields, so a change to a table shows up as a
 * named row.
 */
#include "lookups/AmbienteConsulta.h"
#include "lookups/TConsultaFin.h"
#include "lookups/TipoConsulta.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// The show method that builds a kind row (the plain specialty list is what the specialties
// of a professional become without one).
QString metodoDaLinha(const TipoConsulta &t)
{
    // The exact pair of label and variant is tried first. The second loop falls back to the
    // label's method without a variant, which is how the row SemProfissional is reached. An empty
    // result makes the calling test fail at its assertion.
    for (const MetodoConsulta &m : TiposConsulta::metodos())
        if (m.rotulo == t.rotulo && m.variante == t.variante)
            return m.metodo;
    for (const MetodoConsulta &m : TiposConsulta::metodos())
        if (m.rotulo == t.rotulo && m.variante.isEmpty())
            return m.metodo;
    return {};
}

// The parameter is a position in tipos(), so a test instance follows whatever row stands there.
class CadaTipo : public ::testing::TestWithParam<size_t> {
protected:
    // Returns the table's own row and not a copy; the test relies on this when it compares
    // addresses.
    const TipoConsulta &tipo() const { return TiposConsulta::tipos().at(GetParam()); }
};

// Every kind builds, opens with the demo data, lists rows, shows only columns it selects,
// searches (start-at and partial), sorts by each column where it sorts, and gives its result.
TEST_P(CadaTipo, MontaAbreBuscaOrdenaELe)
{
    const TipoConsulta &t = tipo();
    AmbienteConsulta a;
    TConsulta &c = *a.consulta;
    // One set of caller values is meant to serve each kind, so a kind that needs a new parameter
    // must have it added here or its list may come up empty.
    c.Parametros = {{"UF", "MG"}, {"CONVENIO", 3}, {"CPS2_CODIGOAMB", "40304361"}};
    // SemProfissional is what Show falls back to when the professional is missing, so its row can
    // be reached only by leaving A_MEDICOS out.
    if (t.variante != QLatin1String("SemProfissional"))
        c.Parametros.insert("A_MEDICOS", 1);
    c.Label6 = "4";
    c.CodigoAMB = "31003079";
    c.CodAMBGrupo = "31003079";
    c.x_CodigoAMB = "40805026";
    c.Label3 = t.rotulo;
    const QString metodo = metodoDaLinha(t);
    ASSERT_FALSE(metodo.isEmpty()) << "no show method builds " << t.rotulo.toStdString();

    ASSERT_DB(c.Show(metodo));
    // Compares addresses: building another row with the same label but a different variant would
    // fail.
    ASSERT_EQ(c.tipoMontado(), &t);
    EXPECT_FALSE(c.titulo().isEmpty());
    Dataset &ds = *c.grade();
    ASSERT_TRUE(ds.active());
    EXPECT_FALSE(ds.isEmpty()) << "the demo data has no row for " << t.rotulo.toStdString();
    for (const ColunaConsulta &col : t.colunas)
        EXPECT_NE(ds.findField(col.campo), nullptr) << col.campo.toStdString();
    // le is asked for the property that the table gives as this kind's default result. It must be
    // valid, since the list was just checked to hold a row.
    const ResultadoConsulta *r = TiposConsulta::resultadoPadrao(t.rotulo, t.variante);
    ASSERT_NE(r, nullptr);
    QVariant v;
    EXPECT_DB(v = c.le(r->propriedade));
    EXPECT_TRUE(v.isValid()) << r->propriedade.toStdString();

    // A negative index means the kind has no search line, and the whole search part is skipped.
    if (t.linhaBusca >= 0) {
        EXPECT_DB(a.busca(QStringLiteral("A")));
        EXPECT_TRUE(ds.active());
        // The quote would break SQL put together from the typed text, and the % is a wildcard, so
        // this one text tries both in a partial search. Finding rows is not required, just that
        // the query opens.
        EXPECT_DB(a.busca(QStringLiteral("d'a %x"), true));
        EXPECT_TRUE(ds.active());
        EXPECT_FALSE(c.BuscaAlterada);
        // Looks through the SQL line by line for the typed d'a, which must not have been written
        // into the statement.
        for (int i = 0; i < ds.selectSql().size(); ++i)
            EXPECT_FALSE(ds.selectSql().at(i).contains(u'\'') && ds.selectSql().at(i).contains(QLatin1String("d'a")));
    }
    if (t.linhaOrdem >= 0) {
        // Each visible column is clicked in turn on the same open dialog, so a sort also has to
        // replace the one before it cleanly.
        for (const ColunaConsulta &col : t.colunas) {
            EXPECT_DB(c.DBGrid1TitleClick(col.campo));
            EXPECT_TRUE(ds.active()) << col.campo.toStdString();
        }
    }

    // A reactivation must still run after the searches and sorts have altered the SQL.
    EXPECT_DB(c.FormActivate());
    c.FormClose();
}

std::string nomeDoTipo(const ::testing::TestParamInfo<size_t> &info)
{
    const TipoConsulta &t = TiposConsulta::tipos().at(info.param);
    // Test names may hold just letters, digits and underscores, so other characters are replaced:
    // "Usuário" becomes Usu_rio. The position put in front keeps names unique when two labels end
    // up alike.
    QString n = t.rotulo + t.variante;
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return std::to_string(info.param) + "_" + n.toStdString();
}

// One test for each row. The range follows the table's size, so an added row is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Todos, CadaTipo, ::testing::Range<size_t>(0, TiposConsulta::tipos().size()), nomeDoTipo);

// The table itself: every show method names a kind row, every kind a result, every result a
// kind, and the labels callers compare are spelled as they use them.
TEST(TabelaDeTipos, MetodosTiposEResultadosSeCorrespondem)
{
    for (const MetodoConsulta &m : TiposConsulta::metodos())
        EXPECT_NE(TiposConsulta::tipo(m.rotulo, m.variante), nullptr) << m.metodo.toStdString();
    for (const TipoConsulta &t : TiposConsulta::tipos()) {
        EXPECT_NE(TiposConsulta::resultadoPadrao(t.rotulo, t.variante), nullptr) << t.rotulo.toStdString();
        EXPECT_FALSE(TiposConsulta::metodoDoTipo(t.rotulo).isEmpty()) << t.rotulo.toStdString();
        // Both fields are indexes into linhas, with a negative value for none, so the comparison
        // needs the size as a signed int; against an unsigned size, -1 would turn into a huge
        // number.
        EXPECT_LT(t.linhaBusca, int(t.linhas.size()));
        EXPECT_LT(t.linhaOrdem, int(t.linhas.size()));
    }
    for (const ResultadoConsulta &r : TiposConsulta::resultados())
        EXPECT_NE(TiposConsulta::tipo(r.rotulo, r.variante), nullptr) << r.propriedade.toStdString();
    for (const char *rotulo : {"Usuário", "Convênio", "Lista Contatos", "Especialidades do Profissional"})
        EXPECT_NE(TiposConsulta::tipo(QString::fromUtf8(rotulo)), nullptr) << rotulo;
    // The accent is part of the label: "Usuário" is found and "Usuario" is not.
    EXPECT_EQ(TiposConsulta::tipo(QStringLiteral("Usuario")), nullptr);
}

// A row as the dialog shows and runs it: title, SQL lines and columns (field, title, width).
template <class Tipo>
QString comoEscrito(const Tipo &t)
{
    // A template because both row types have titulo, linhas and colunas. A column comes out as
    // A_MEDICOS:Codigo:0.
    QStringList colunas;
    for (const ColunaConsulta &c : t.colunas)
        colunas << QStringLiteral("%1:%2:%3").arg(c.campo, c.titulo).arg(c.largura);
    // SQL lines are joined with a bar, so two bars in a row in an expected text can mean an empty
    // line, as before ORDER BY in CUSTOSCONTAS. Elsewhere in that same text they are SQL's own
    // concatenation.
    return t.titulo + u'\n' + t.linhas.join(u'|') + u'\n' + colunas.join(u' ');
}

// Every field of a row, written out (the name index by its table), to compare a row with what
// it was.
QString inteiro(const TipoConsulta &t)
{
    // Turns enums, flags and indexes alike into their number, so the order of an enum's values is
    // part of the digest too.
    const auto n = [](auto v) { return QString::number(int(v)); };
    // The digests below depend on this exact sequence of fields. Adding, removing or moving one
    // changes the digest of each row, and a new field of the struct goes unnoticed until it is
    // listed here.
    return QStringList{comoEscrito(t), t.rotulo, t.variante, n(t.banco), n(t.fonte), n(t.linhaAtivacao),
                       t.textoAtivacao, n(t.ativacaoCompleta), n(t.linhaBusca), t.busca, n(t.curingaSoAntes),
                       n(t.linhaOrdem), n(t.linhaSoAtivo), t.textoSoAtivo, n(t.edicao), n(t.maiusculas),
                       t.ordemAlternativa, t.ativacaoAlternativa, t.buscaAlternativa, n(t.irParaTela), n(t.kit),
                       t.parametroExigido, t.varianteSemParametro, t.indice ? t.indice().tabela : QString(),
                       t.chaveIndice}
        .join(u'\n');
}

// The same for the financial table, whose rows have other fields. The overload is picked by the
// row's type.
QString inteiro(const TipoConsultaFin &t)
{
    const auto n = [](auto v) { return QString::number(int(v)); };
    return QStringList{comoEscrito(t), t.rotulo, t.variante, n(t.fatura), n(t.contas), n(t.naturezas),
                       t.ativacao, n(t.ativacaoCompleta), t.busca, n(t.usaParcial), n(t.usaSoAtivo),
                       n(t.sempreContem), n(t.ordenavel)}
        .join(u'\n');
}

QString resumo(const QString &texto)
{
    // The first 16 hex digits of the SHA-1, which is 8 of its 20 bytes. An intended change to a
    // row means putting its new digest in the table below.
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Both kind tables are written out row by row; the rows that are one kind seen by another show
// method must keep what makes them differ, and the tables their size and order.
TEST(TabelasDeTipos, LinhasConhecidas)
{
    // escrito holds the row as written by comoEscrito in the first two tables, and a digest of 16
    // digits in the last two.
    struct Caso {
        const char *rotulo, *variante, *escrito;
    } const genericos[] = {
        {"Medicos", "ModalParts",
         "Selecione um Profissional\n"
         "SELECT FIRST 18 MEDICOS.A_MEDICOS, MEDICOS.A_NOME, MEDICOS.A_CREMEB, MEDICOS.A_GRUPOM, Medicos.SUS, "
         "Medicos.CNES, Medicos.EMAIL, Medicos.TELEFONE1, Medicos.TELEFONE3, |GRUPOMED.A_NOMEGRUPO, Medicos.A_CPF, "
         "especialidade.cbosus FROM MEDICOS|left outer join especialidade on (medicos.especial=especialidade.codesp)|"
         "LEFT OUTER JOIN GRUPOMED ON (MEDICOS.A_GRUPOM=GRUPOMED.A_GRUPOM)|WHERE A_MEDICOS >= 1 AND MEDICOS.ATIVO='S' |"
         "ORDER BY MEDICOS.A_NOME|ASC\n"
         "A_MEDICOS:Codigo:0 A_NOME:Nome do Profissional:0 A_CREMEB:Nº Cons. Prof.:0 A_NOMEGRUPO:Grupo Profissional:160 "
         "A_CPF:CPF:110 TELEFONE1:Telefone:100 TELEFONE3:Celular:100 EMAIL:Email:200"},
        {"UnidadeNegocio", "ModalParts",
         "Selecione uma Unidade de Negócio\n"
         "select FIRST 18 CODIGO, NOME from UNIDADENEGOCIO|WHERE NOME>='A' |AND (ATIVO = 'S' OR ATIVO IS NULL )|"
         "ORDER BY NOME|ASC\n"
         "CODIGO:Codigo:0 NOME:Descrição da Unidade de Negócio:0"},
        {"CID10M", "ModalParts",
         "Selecione um CID-10 para o Sexo Feminino\n"
         "select FIRST 200 CID10 ,DESCR from CID|WHERE DESCR>='A' AND RESTRSEXO<>'1' |ORDER BY DESCR|ASC\n"
         "DESCR:Descrição:0 CID10:Codigo:0"},
        {"MatMed2", "",
         "Selecione um Material/Medicamento\n"
         "SELECT FIRST 18 CODIGOMM, A_NOME, APRESENTA, A_LABO FROM MATMED|"
         "WHERE A_NOME>='A' AND A_ATIVO<>'N' AND A_CODAMB<>'99999999'|ORDER BY A_NOME\n"
         "A_NOME:Descrição:0 CODIGOMM:Codigo:0 APRESENTA:Apresentação:0 A_LABO:Laboratório:0"},
        {"Mneumonico", "MNM2",
         "Selecione um Mneumonico\n"
         "SELECT LAUDOPADRX.LAUDO, LAUDOPADRX.MNM FROM LAUDOPADRX|LEFT JOIN VINCULORX ON (VINCULORX.LAUDO=LAUDOPADRX.LAUDO )|"
         "WHERE LaudoPadRx.LAUDO>='A' AND LaudoPadRx.LAUDOTIPO='1' |AND ( VINCULORX.A_CODAMB1 = :X_CODIGOAMB)|"
         "ORDER BY LaudoPadRx.LAUDO\n"
         "LAUDO:Descrição:0 MNM:Mneumonico:0"},
        {"TipoConselho", "ModalParts",
         "Selecione o Tipo do Conselho\n"
         "SELECT FIRST 18 CODIGO, DESCRICAO FROM Tiss12|WHERE DESCRICAO>='A' |ORDER BY DESCRICAO|ASC\n"
         "DESCRICAO:Descrição:0 CODIGO:Codigo:0"},
    };
    for (const Caso &k : genericos) {
        const TipoConsulta *t = TiposConsulta::tipo(QString::fromUtf8(k.rotulo), QString::fromUtf8(k.variante));
        // Stops the test before the row is dereferenced, and names the pair that was not found.
        ASSERT_NE(t, nullptr) << k.rotulo << " " << k.variante;
        EXPECT_EQ(comoEscrito(*t), QString::fromUtf8(k.escrito)) << k.rotulo << " " << k.variante;
    }
    const TipoConsulta *matMed2 = TiposConsulta::tipo(QStringLiteral("MatMed2"));
    // No line is rewritten on activation for this row, hence -1.
    EXPECT_EQ(matMed2->linhaAtivacao, -1);
    // The search template leaves operator and value open. The opening SQL above has the same
    // condition with >='A' in their place, so the other two conditions must agree in both texts.
    EXPECT_EQ(matMed2->busca, QStringLiteral("WHERE A_NOME {op} {busca} AND A_ATIVO<>'N' AND A_CODAMB<>'99999999'"));
    // Compares function addresses: the row must use this very name index and not another one that
    // returns the same table.
    EXPECT_EQ(matMed2->indice, &IndiceNomes::MatMed);
    const TipoConsulta *ibge = TiposConsulta::tipo(QStringLiteral("LocalizarIBGEMun"), QStringLiteral("ModalParts"));
    EXPECT_EQ(ibge->busca, QStringLiteral("WHERE Caduf.UFSIGLA = 'BA' and  MUNNOMEX {op} {busca}"));
    EXPECT_TRUE(ibge->maiusculas);
    // A row added or removed must be counted here. First, third and last place are pinned as well,
    // since the tests above address rows by position.
    ASSERT_EQ(TiposConsulta::tipos().size(), 71u);
    EXPECT_EQ(TiposConsulta::tipos().front().rotulo, QStringLiteral("MatMed"));
    EXPECT_EQ(TiposConsulta::tipos().at(2).variante, QStringLiteral("ModalParts"));
    EXPECT_EQ(TiposConsulta::tipos().back().rotulo, QStringLiteral("CODSUS"));

    const Caso financeiros[] = {
        {"CUSTOSCONTAS", "ModalParts",
         "Selecione uma Natureza de Operação\n"
         "SELECT CUSTOS, CONTAS, CONTABILX, A_NOME, LISTAR, (select first 1 (c.contas || ' - ' || c.a_nome) from custos c "
         "where contas < custos.contas and listar='S' order by contas desc) as grupo FROM CUSTOS|"
         "WHERE (coalesce(ATIVO,'S')<>'N') AND A_NOME>='A' ||ORDER BY CONTAS, A_NOME|ASC\n"
         "CUSTOS:Cod.:40 GRUPO:Grupo:280 CONTAS:Classificação:0 A_NOME:Descrição:300 CONTABILX:Contábil:80"},
        {"Brasindice", "",
         "Selecione um Medicamento do Brasindice\n"
         "SELECT MED_DESC, MED_CODI FROM BRASINDICE1|WHERE MED_DESC>='A' |ORDER BY MED_DESC|ASC\n"
         "MED_DESC:Descrição:0 MED_CODI:Codigo:0"},
        {"Kits", "ModalParts",
         "Selecione um Kit\n"
         "SELECT PACOTE, NOME FROM Pacote1|WHERE NOME>='A' |ORDER BY NOME|ASC\n"
         "PACOTE:Codigo:0 NOME:Descrição do Kit:0"},
        {"CID10", "ModalParts",
         "Selecione um CID-10\n"
         "SELECT CID10, DESCR, RESTRSEXO from CID|WHERE DESCR >='A' |ORDER BY DESCR|ASC\n"
         "DESCR:Descrição:0 CID10:Codigo:0 RESTRSEXO:Rest. a Sexo:0"},
    };
    for (const Caso &k : financeiros) {
        const TipoConsultaFin *t = TConsultaFin::tipo(QString::fromUtf8(k.rotulo), QString::fromUtf8(k.variante));
        ASSERT_NE(t, nullptr) << k.rotulo << " " << k.variante;
        // Besides the text, the variant itself is compared, so getting a row of the same label
        // under another variant does not pass.
        EXPECT_EQ(t->variante, QString::fromUtf8(k.variante)) << k.rotulo;
        EXPECT_EQ(comoEscrito(*t), QString::fromUtf8(k.escrito)) << k.rotulo << " " << k.variante;
    }
    // Size and both ends of the financial table are fixed in the same way.
    ASSERT_EQ(TConsultaFin::tipos().size(), 21u);
    EXPECT_EQ(TConsultaFin::tipos().front().rotulo, QStringLiteral("CUSTOS"));
    EXPECT_EQ(TConsultaFin::tipos().back().rotulo, QStringLiteral("ExternoNatureza"));

    // The variants written as their base row and what differs are, field for field, the rows
    // they were when each was written out whole (a digest of every field; the message shows
    // the row as it is now).
    const Caso variantes[] = {
        {"Medicos", "ModalParts", "918e2c2edc5bf2ea"},         {"Kits", "ModalParts", "659e4be2c40bf65e"},
        {"UnidadeNegocio", "ModalParts", "8d2b1bc92ad62976"},  {"LocalizarIBGEMun", "ModalParts", "35329020a5ffa9cf"},
        {"Brasindice", "ModalParts", "525ba90d91a6c3f6"},      {"CID10", "ModalParts", "96954b8d2f0cd392"},
        {"CID10H", "ModalParts", "fbe1db85708fb9b4"},          {"CID10M", "ModalParts", "6c1e5834d61271bf"},
        {"GrauParticipacao", "ModalParts", "4bd24c819ce90711"}, {"Kits1", "ModalParts", "0048d7753c9820a9"},
        {"Lista Contatos", "ModalParts", "44a442a7e9b7a8d0"},  {"MedicosX", "ModalParts", "dfa8309c1c1268a4"},
        {"MEDICOSOL", "ModalParts", "545836e36899daea"},       {"Mneumonico", "MNM2", "1a0b6e87206e050e"},
        {"TipoConselho", "ModalParts", "8cdfedf4ac98aa4b"},    {"Tratamento", "ModalParts", "6a5e96dfe4e1fd0f"},
    };
    for (const Caso &k : variantes) {
        const TipoConsulta *t = TiposConsulta::tipo(QString::fromUtf8(k.rotulo), QString::fromUtf8(k.variante));
        ASSERT_NE(t, nullptr) << k.rotulo << " " << k.variante;
        EXPECT_EQ(resumo(inteiro(*t)), QLatin1String(k.escrito)) << inteiro(*t).toStdString();
    }
    // CUSTOSCONTAS is listed under both of its variants, so the plain row and the ModalParts row
    // are each held to their own digest.
    const Caso variantesFin[] = {
        {"CUSTOSCONTAS", "ModalParts", "088589793a953ff7"}, {"CUSTOSCONTAS", "", "7fb87714dd480136"},
        {"ATIVIDADEFEDERAL", "ModalParts", "6887e9d07e60dd59"}, {"Brasindice", "ModalParts", "e17bfcf728d521b1"},
        {"Kits", "ModalParts", "a98bbcbce61eb66e"},         {"Kits1", "ModalParts", "fb38001534dfddf7"},
        {"CID10", "ModalParts", "7eee790138864dff"},
    };
    for (const Caso &k : variantesFin) {
        const TipoConsultaFin *t = TConsultaFin::tipo(QString::fromUtf8(k.rotulo), QString::fromUtf8(k.variante));
        ASSERT_NE(t, nullptr) << k.rotulo << " " << k.variante;
        EXPECT_EQ(t->variante, QString::fromUtf8(k.variante)) << k.rotulo;
        EXPECT_EQ(resumo(inteiro(*t)), QLatin1String(k.escrito)) << inteiro(*t).toStdString();
    }
}

} // namespace
