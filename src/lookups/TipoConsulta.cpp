/*
 * Keeps the lookup catalogue as fixed tables and answers questions about it. One table links
 * method names to type labels, another links each result property to the dataset and field its
 * value is read from; label and variant are what joins them. The functions in TiposConsulta scan
 * these tables from the top and return the first match, so the order of rows matters wherever a
 * name or label is repeated. The pointers they return lead into static tables that are not changed
 * after they are built, so callers may keep them but must not free them.
 */
#include "lookups/TipoConsulta.h"

namespace {

using F = FonteConsulta;
using R = TipoResultado;

// This variant marks rows that belong to the ShowModalParts form of a lookup; the same text is
// used in both tables and has to match exactly.
const QString ModalParts = QStringLiteral("ModalParts");

// A label may have several rows: its own Show method, a ShowModalParts row, or both. Labels are
// compared letter by letter, accents and case included, so "Usuário" here must be spelled just as
// in criaResultados.
std::vector<MetodoConsulta> criaMetodos()
{
    const QString MP = QStringLiteral("ShowModalParts");
    // Most rows give only a method and a label; they get an empty variant and sempre as false.
    const auto m = [](const QString &metodo, const QString &rotulo, const QString &variante = {}, bool sempre = false) {
        return MetodoConsulta{metodo, rotulo, variante, sempre};
    };
    // "Mneumonico" has two methods of its own, told apart by the variant: ShowMNM has none and
    // ShowMNM2 has "MNM2". Some ShowModalParts rows, such as "ALA" and "SIMPRO", carry no variant.
    return {
        m("ShowMatMed", "MatMed"),
        m("ShowMedicos", "Medicos"),
        m(MP, "Medicos", ModalParts),
        m("ShowKits", "Kits"),
        m(MP, "Kits", ModalParts),
        m("ShowUsuario", "Usuário"),
        m(MP, "Usuário"),
        m("ShowUnidadeNegocio", "UnidadeNegocio"),
        m(MP, "UnidadeNegocio", ModalParts),
        m("ShowMatColeta", "MatColeta"),
        m("ShowProcedimento", "Procedimentos"),
        m(MP, "Procedimentos", ModalParts),
        m("ShowPatrim", "Patrim"),
        m("ShowLocalizarIBGEMun", "LocalizarIBGEMun"),
        m(MP, "LocalizarIBGEMun", ModalParts),
        m(MP, "ALA"),
        m("ShowAlimento", "Alimentos"),
        m("ShowAtendimentoSUS", "AtendimentoSUS", {}, true),
        m("ShowBras", "Brasindice"),
        m(MP, "Brasindice", ModalParts),
        m("ShowCBOSUS", "CBO", {}, true),
        m("ShowCid10", "CID10"),
        m(MP, "CID10", ModalParts),
        m("ShowCidHomem", "CID10H"),
        m(MP, "CID10H", ModalParts),
        m("ShowCidMulher", "CID10M"),
        m(MP, "CID10M", ModalParts),
        m("ShowCid10Proc", "CID10Proc"),
        m(MP, "CID10Proc"),
        m("ShowClinica", "Clinica", {}, true),
        m("ShowConvenio", "Convênio"),
        m("ShowDaih210", "DAIH210"),
        m(MP, "DAIH210"),
        m("ShowDiagnosticoEnf", "DiagnosticoEnf", {}, true),
        m("ShowDispositivo", "Dispositivos"),
        m("ShowEspecialSUS", "EspecialSUS", {}, true),
        m("ShowEspecialidade", "Especialidade", {}, true),
        m("ShowEspecialidadeMed", "Especialidades do Profissional", {}, true),
        m(MP, "EVENTOS"),
        m("ShowFEtariaSUS", "FEtariaSUS", {}, true),
        m("ShowGlosa", "Glosas"),
        m("ShowGlosaTiss", "GlosaTiss"),
        m("ShowGrauParticipacao", "GrauParticipacao", {}, true),
        m(MP, "GrauParticipacao", ModalParts),
        m("ShowGrupoSUS", "GrupoSUS", {}, true),
        m("ShowGrupoSUS2", "GrupoSUS2", {}, true),
        m("ShowKits1", "Kits1"),
        m(MP, "Kits1", ModalParts),
        m("ShowLaudoPadrao", "LaudoPadrao", {}, true),
        m("ShowListaContatos", "Lista Contatos"),
        m(MP, "Lista Contatos", ModalParts),
        m("ShowMatMed2", "MatMed2"),
        m(MP, "MatMedConvenio"),
        m("ShowXMedicos", "MedicosX"),
        m(MP, "MedicosX", ModalParts),
        m("ShowMedicoSol", "MEDICOSOL"),
        m(MP, "MEDICOSOL", ModalParts),
        m("ShowMNM", "Mneumonico", {}, true),
        m("ShowMNM2", "Mneumonico", "MNM2", true),
        m(MP, "NOTADEBITO"),
        m("ShowPlano", "Plano"),
        m(MP, "SIMPRO"),
        m("ShowSolucoes", "Solucoes", {}, true),
        m("ShowTabelaHon", "TabelaHon", {}, true),
        m(MP, "TabelaHon"),
        m("ShowTecnico", "Tecnico"),
        m("ShowTipoConselho", "TipoConselho"),
        m(MP, "TipoConselho", ModalParts),
        m("ShowTipoLogradouro", "TipoLogradouro", {}, true),
        m("ShowTratamento", "Tratamento"),
        m(MP, "Tratamento", ModalParts),
        m("ShowUnidadeMedidas", "UnidadeMedida", {}, true),
        m("ShowPaciente", "Pacientes"),
        m(MP, "CODSUS"),
    };
}

// Each row names the result property, its label and variant, the dataset and field that hold the
// value, and the value's type. Nearly all read Query1; the exceptions are CodigoServ from Precos,
// CodigoPacNo from Query2 and CodSus from TabSus.
std::vector<ResultadoConsulta> criaResultados()
{
    // These two writers are used by one row each: LocalizaPrecos by CodigoServ and LocalizaTabSus
    // by CodSus.
    const auto LP = EscritorResultado::LocalizaPrecos;
    const auto LT = EscritorResultado::LocalizaTabSus;
    // The values are positional. A row that needs the last one, as BrasIndice does for
    // "ITEM||APRESENTACAO", must spell out the flag and the writer before it, while shorter rows
    // take the defaults. "MEDICOSOL" fills three properties, and ConselhoMedicoSol among them
    // names no field.
    return {
        {"CodigoMM", "MatMed", {}, F::Query1, "CODIGOMM", R::Inteiro},
        {"A_Medicos", "Medicos", {}, F::Query1, "A_MEDICOS", R::Inteiro},
        {"Pacote", "Kits", {}, F::Query1, "PACOTE", R::Inteiro},
        {"CodigoUser", "Usuário", {}, F::Query1, "CODIGO", R::Inteiro, true},
        {"UnidadeNegocio", "UnidadeNegocio", {}, F::Query1, "CODIGO", R::Inteiro, true},
        {"MatColeta", "MatColeta", {}, F::Query1, "INDICE", R::Inteiro},
        {"CodigoProcedimento", "Procedimentos", {}, F::Query1, "CBHPM04", R::Texto, true},
        {"CodigoServ", "Procedimentos", ModalParts, F::Precos, "CODIGOSERV", R::Inteiro, false, LP},
        {"CodigoPatrim", "Patrim", {}, F::Query1, "PRODUTO", R::Inteiro, true},
        {"LocalizarIBGEMun", "LocalizarIBGEMun", {}, F::Query1, "MUNCOD", R::Texto},
        {"ala", "ALA", {}, F::Query1, "A_ALA", R::Inteiro, true},
        {"CodigoAlimento", "Alimentos", {}, F::Query1, "CODIGO", R::Inteiro, true},
        {"AtendimentoSUS", "AtendimentoSUS", {}, F::Query1, "CODIGO", R::Texto},
        {"BrasIndice", "Brasindice", {}, F::Query1, "ITEM", R::Texto, false, EscritorResultado::Ignora,
         "ITEM||APRESENTACAO"},
        {"CBOSUS", "CBO", {}, F::Query1, "CODIGO", R::Inteiro},
        {"CID10", "CID10", {}, F::Query1, "CID10", R::Texto},
        {"CID10H", "CID10H", {}, F::Query1, "CID10", R::Texto},
        {"CID10M", "CID10M", {}, F::Query1, "CID10", R::Texto},
        {"CID10Proc", "CID10Proc", {}, F::Query1, "CID10", R::Texto, false, EscritorResultado::Ignora, "cidproc.cid10"},
        {"Clinica", "Clinica", {}, F::Query1, "CNPJ", R::Texto},
        {"CodigoConv", "Convênio", {}, F::Query1, "CONVENIO", R::Inteiro, true},
        {"MN_IBGE", "DAIH210", {}, F::Query1, "MN_IBGE", R::Texto},
        {"DiagnosticoEnf", "DiagnosticoEnf", {}, F::Query1, "ID_GRUPO", R::Inteiro, true},
        {"Dispositivo", "Dispositivos", {}, F::Query1, "INDICE", R::Inteiro},
        {"EspecialSUS", "EspecialSUS", {}, F::Query1, "CODIGO", R::Texto},
        {"Especialidade", "Especialidade", {}, F::Query1, "CODESP", R::Texto},
        {"Especialidade", "Especialidades do Profissional", {}, F::Query1, "CODESP", R::Texto},
        {"EVENTO", "EVENTOS", {}, F::Query1, "INDICE", R::Texto},
        {"FEtariaSUS", "FEtariaSUS", {}, F::Query1, "CODIGO", R::Texto},
        {"CodigoGlosa", "Glosas", {}, F::Query1, "NUMERO", R::Inteiro, true},
        {"CodigoGlosaTiss", "GlosaTiss", {}, F::Query1, "CODIGO", R::Inteiro, true},
        {"GrauParticipacao", "GrauParticipacao", {}, F::Query1, "CODIGO", R::Inteiro, true},
        {"GrupoSUS", "GrupoSUS", {}, F::Query1, "GRUPO", R::Texto},
        {"GrupoSUS2", "GrupoSUS2", {}, F::Query1, "CODIGO", R::Texto},
        {"Pacote1", "Kits1", {}, F::Query1, "A_PACOTE", R::Inteiro},
        {"LaudoPadrao", "LaudoPadrao", {}, F::Query1, "LAUDO", R::Texto, true},
        {"ListaContato", "Lista Contatos", {}, F::Query1, "CODIGO", R::Texto},
        {"CodigoMM2", "MatMed2", {}, F::Query1, "CODIGOMM", R::Inteiro},
        {"CodigoPl", "MatMedConvenio", {}, F::Query1, "CODTISS", R::Inteiro, true},
        {"X_Medicos", "MedicosX", {}, F::Query1, "A_MEDICOS", R::Inteiro},
        {"MedicoSol", "MEDICOSOL", {}, F::Query1, "CRM", R::Texto},
        {"UfMedicoSol", "MEDICOSOL", {}, F::Query1, "UF", R::Texto},
        {"ConselhoMedicoSol", "MEDICOSOL", {}, F::Query1, {}, R::Texto},
        {"mnm", "Mneumonico", {}, F::Query1, "MNM", R::Texto, true},
        {"mnm2", "Mneumonico", "MNM2", F::Query1, "MNM", R::Texto, true},
        {"NotaDebito", "NOTADEBITO", {}, F::Query1, "ID", R::Inteiro, true},
        {"CodigoPlano", "Plano", {}, F::Query1, "CODIGO", R::Inteiro, true},
        {"SIMPRO", "SIMPRO", {}, F::Query1, "CD_SIMPRO", R::Texto},
        {"Solucoes", "Solucoes", {}, F::Query1, "INDICE", R::Texto},
        {"TabelaHon", "TabelaHon", {}, F::Query1, "NUMERO", R::Inteiro},
        {"CodigoTecnico", "Tecnico", {}, F::Query1, "FORNECEDOR", R::Inteiro, true},
        {"TipoConselho", "TipoConselho", {}, F::Query1, "CODIGO", R::Texto},
        {"TipoLogradouro", "TipoLogradouro", {}, F::Query1, "LOGR_CODIGO", R::Texto},
        {"Tratamento", "Tratamento", {}, F::Query1, "TRATAMENTO", R::Inteiro},
        {"UNIDADE_MEDIDAMM", "UnidadeMedida", {}, F::Query1, "ID_TISS60", R::Inteiro},
        {"CodigoPacNo", "Pacientes", {}, F::Query2, "CODIGOPAC", R::Real, true},
        {"CodSus", "CODSUS", {}, F::TabSus, "IP_COD", R::Texto, false, LT},
    };
}

} // namespace

namespace TiposConsulta {

const std::vector<TipoConsulta> &tipos()
{
    // Built at the first call and then shared by all callers for the rest of the run.
    static const std::vector<TipoConsulta> t = criaTabelaDeTipos();
    return t;
}

const std::vector<MetodoConsulta> &metodos()
{
    // Building at the first call, not at program start, lets ModalParts be ready by then. A static
    // initialiser in another file should not call this, since ModalParts may not exist yet at that
    // point.
    static const std::vector<MetodoConsulta> m = criaMetodos();
    return m;
}

const std::vector<ResultadoConsulta> &resultados()
{
    static const std::vector<ResultadoConsulta> r = criaResultados();
    return r;
}

const TipoConsulta *tipo(const QString &rotulo, const QString &variante)
{
    // Both label and variant have to match; unlike resultadoPadrao, there is no fallback to the
    // row without a variant.
    for (const TipoConsulta &t : tipos())
        if (t.rotulo == rotulo && t.variante == variante)
            return &t;
    return nullptr;
}

const MetodoConsulta *metodo(const QString &nome)
{
    // ShowModalParts stands in many rows, so that name gives only its first one, "Medicos"; the
    // label is needed to tell the others apart.
    for (const MetodoConsulta &m : metodos())
        if (m.metodo == nome)
            return &m;
    return nullptr;
}

const ResultadoConsulta *resultado(const QString &propriedade)
{
    // "Especialidade" occurs twice. The search by property gives the row labelled "Especialidade",
    // not the one labelled "Especialidades do Profissional".
    for (const ResultadoConsulta &r : resultados())
        if (r.propriedade == propriedade)
            return &r;
    return nullptr;
}

// Prefers the row with the exact variant and otherwise falls back to the label's first row without
// one. "Procedimentos" with "ModalParts" gives CodigoServ, while "Medicos" with "ModalParts" has
// no such row and gives A_Medicos.
const ResultadoConsulta *resultadoPadrao(const QString &rotulo, const QString &variante)
{
    const ResultadoConsulta *qualquer = nullptr;
    for (const ResultadoConsulta &r : resultados()) {
        if (r.rotulo != rotulo)
            continue;
        // Where several rows share label and variant the first wins, so "MEDICOSOL" yields
        // MedicoSol; its rows must keep that order.
        if (r.variante == variante)
            return &r;
        // Only remembered, not returned, because the exact variant may come further down:
        // CodigoProcedimento stands before CodigoServ.
        if (r.variante.isEmpty() && !qualquer)
            qualquer = &r;
    }
    // Still null when no row has the label, or when its rows all carry some other variant.
    return qualquer;
}

QString metodoDoTipo(const QString &rotulo)
{
    // The first pass looks for a method of the label's own, with no variant: "Kits" gives
    // ShowKits, and "Mneumonico" gives ShowMNM rather than ShowMNM2.
    for (const MetodoConsulta &m : metodos())
        if (m.rotulo == rotulo && m.metodo != QLatin1String("ShowModalParts") && m.variante.isEmpty())
            return m.metodo;
    // The second pass accepts any row, for labels such as "ALA" or "CODSUS" that have only
    // ShowModalParts.
    for (const MetodoConsulta &m : metodos())
        if (m.rotulo == rotulo)
            return m.metodo;
    // An unknown label gives an empty name.
    return {};
}

// Translates the abbreviation of a professional council into its code, kept as text: "CRM" gives
// "1" and "CRN" gives "36".
QString codigoConselho(const QString &tipoConselho)
{
    // The codes are not consecutive, so they are listed in pairs and cannot be worked out from the
    // position.
    static const std::pair<const char *, const char *> tabela[] = {
        {"CRM", "1"}, {"CRO", "2"}, {"CREFITO", "3"}, {"CRP", "4"}, {"CRF", "5"},
        {"CFF", "7"}, {"CRB", "11"}, {"CRN", "36"}, {"CRBM", "37"},
    };
    // The comparison is exact: "crm" or "CRM " finds nothing.
    for (const auto &[nome, codigo] : tabela)
        if (tipoConselho == QLatin1String(nome))
            return QString::fromLatin1(codigo);
    // A council outside the table gives an empty string, which callers have to expect.
    return {};
}

} // namespace TiposConsulta
