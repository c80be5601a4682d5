#include "lookups/AmbienteConsulta.h"
#include "lookups/TipoConsulta.h"

#include <QRegularExpression>

namespace {

// The show method that builds a kind row (the plain specialty list is what the specialties
// of a professional become without one).
QString metodoDaLinha(const TipoConsulta &t)
{
    for (const MetodoConsulta &m : TiposConsulta::metodos())
        if (m.rotulo == t.rotulo && m.variante == t.variante)
            return m.metodo;
    for (const MetodoConsulta &m : TiposConsulta::metodos())
        if (m.rotulo == t.rotulo && m.variante.isEmpty())
            return m.metodo;
    return {};
}

class CadaTipo : public ::testing::TestWithParam<size_t> {
protected:
    const TipoConsulta &tipo() const { return TiposConsulta::tipos().at(GetParam()); }
};

// Every kind builds, opens with the demo data, lists rows, shows only columns it selects,
// searches (start-at and partial), sorts by each column where it sorts, and gives its result.
TEST_P(CadaTipo, MontaAbreBuscaOrdenaELe)
{
    const TipoConsulta &t = tipo();
    AmbienteConsulta a;
    TConsulta &c = *a.consulta;
    c.Parametros = {{"UF", "MG"}, {"CONVENIO", 3}, {"CPS2_CODIGOAMB", "40304361"}};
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
    ASSERT_EQ(c.tipoMontado(), &t);
    EXPECT_FALSE(c.titulo().isEmpty());
    Dataset &ds = *c.grade();
    ASSERT_TRUE(ds.active());
    EXPECT_FALSE(ds.isEmpty()) << "the demo data has no row for " << t.rotulo.toStdString();
    for (const ColunaConsulta &col : t.colunas)
        EXPECT_NE(ds.findField(col.campo), nullptr) << col.campo.toStdString();
    const ResultadoConsulta *r = TiposConsulta::resultadoPadrao(t.rotulo, t.variante);
    ASSERT_NE(r, nullptr);
    QVariant v;
    EXPECT_DB(v = c.le(r->propriedade));
    EXPECT_TRUE(v.isValid()) << r->propriedade.toStdString();

    if (t.linhaBusca >= 0) {
        EXPECT_DB(a.busca(QStringLiteral("A")));
        EXPECT_TRUE(ds.active());
        EXPECT_DB(a.busca(QStringLiteral("d'a %x"), true));
        EXPECT_TRUE(ds.active());
        EXPECT_FALSE(c.BuscaAlterada);
        for (int i = 0; i < ds.selectSql().size(); ++i)
            EXPECT_FALSE(ds.selectSql().at(i).contains(u'\'') && ds.selectSql().at(i).contains(QLatin1String("d'a")));
    }
    if (t.linhaOrdem >= 0) {
        for (const ColunaConsulta &col : t.colunas) {
            EXPECT_DB(c.DBGrid1TitleClick(col.campo));
            EXPECT_TRUE(ds.active()) << col.campo.toStdString();
        }
    }

    EXPECT_DB(c.FormActivate());
    c.FormClose();
}

std::string nomeDoTipo(const ::testing::TestParamInfo<size_t> &info)
{
    const TipoConsulta &t = TiposConsulta::tipos().at(info.param);
    QString n = t.rotulo + t.variante;
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return std::to_string(info.param) + "_" + n.toStdString();
}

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
        EXPECT_LT(t.linhaBusca, int(t.linhas.size()));
        EXPECT_LT(t.linhaOrdem, int(t.linhas.size()));
    }
    for (const ResultadoConsulta &r : TiposConsulta::resultados())
        EXPECT_NE(TiposConsulta::tipo(r.rotulo, r.variante), nullptr) << r.propriedade.toStdString();
    for (const char *rotulo : {"Usuário", "Convênio", "Lista Contatos", "Especialidades do Profissional"})
        EXPECT_NE(TiposConsulta::tipo(QString::fromUtf8(rotulo)), nullptr) << rotulo;
    EXPECT_EQ(TiposConsulta::tipo(QStringLiteral("Usuario")), nullptr);
}

} // namespace
